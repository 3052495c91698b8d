#!/bin/sh
# The language server in a real editor: Debian's Neovim, headless, with
# its built-in client, started as the guide tells, on an assembler file
# of a folder whose romcalls.h has notes. The hover of a ROM call under the
# cursor must show them. Skips (exit 77) where nvim is missing.
#   neovim_client_test.sh TOOL
set -eu
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v nvim >/dev/null 2>&1 || {
  echo "neovim client test skipped: nvim is not installed"
  exit 77
}

work=$(mktemp -d "${TMPDIR:-/tmp}/mkromcalls_neovim.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'JUMP_TABLE_SIZE = 12\r\nAlpha = 0\r\nRecvDel = 4\r\nGamma = 8\r\n' > exec.inc
"$tool" >/dev/null
sed "/^; Function : RecvDel /,/^; Use : /s/^; Use : \r\$/; Use : deletes the file it received\r/" \
  romcalls.h > romcalls.new
mv romcalls.new romcalls.h
printf '\tjsr\ttios::RecvDel\n\trts\n' > main.asm

# The guide's configuration for Neovim 0.7 and later.
cat > init.lua <<EOF
vim.api.nvim_create_autocmd('FileType', {
  pattern = { 'asm', 'nasm', 'masm' },
  callback = function(args)
    local client = vim.lsp.start_client({
      name = 'mkromcalls',
      cmd = { '$tool', '--language-server' },
      root_dir = vim.fn.getcwd(),
    })
    vim.lsp.buf_attach_client(args.buf, client)
  end,
})
EOF
# A hover on the name, once the client has started, written to hover.txt;
# then the editor quits.
cat > hover.lua <<'EOF'
local function finish(text)
  vim.fn.writefile(vim.split(text, '\n'), 'hover.txt')
  vim.cmd('qa!')
end
local attached = vim.wait(20000, function()
  for _, client in pairs(vim.lsp.buf_get_clients(0)) do
    if client.initialized then return true end
  end
  return false
end, 50)
if not attached then finish('NO CLIENT') end
vim.api.nvim_win_set_cursor(0, { 1, 12 })
local params = vim.lsp.util.make_position_params()
local answers = vim.lsp.buf_request_sync(0, 'textDocument/hover', params, 20000)
local said = {}
for _, answer in pairs(answers or {}) do
  if answer.result and answer.result.contents then
    table.insert(said, answer.result.contents.value)
  end
end
finish(#said > 0 and table.concat(said, '\n') or 'NO HOVER')
EOF
timeout 60 nvim --headless -n -u init.lua main.asm -c 'luafile hover.lua' \
  >nvim.out 2>&1 || true

if grep -q '; Use : deletes the file it received' hover.txt 2>/dev/null &&
   grep -q '_ROM_CALL_1' hover.txt; then
  echo "neovim: the hover of tios::RecvDel shows its notes"
  exit 0
fi
echo "FAILED: neovim's hover did not show the notes:"
cat hover.txt 2>/dev/null || echo "(no hover.txt)"
cat nvim.out
exit 1
