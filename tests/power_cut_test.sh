#!/bin/sh
# A power cut after a --keep-notes run, on a real file system: an ext4
# image with default options on a loop device, an old romcalls.h with notes
# in every block made durable, a --keep-notes run with a list that moves two
# entries, and then, with no sync, a copy of the image taken some seconds
# later, which is what the disk would hold had the power gone then. Mounted
# (its journal replayed), the copy's romcalls.h must be the new file, byte
# for byte: the run has synced it and its folder before it returned. An old
# file would mean a rename not yet on the disk; anything else, lost notes.
# Skips (exit 77) where loop devices cannot be had.
#   power_cut_test.sh MKROMCALLS SAMPLE_LIST [SECONDS...]
# The default delays: at once, and after the journal's commit interval
# (5 s) but before the delayed writeback (30 s), where a file renamed over
# another without a sync comes back as blocks never written.
set -eu
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
sample=$2
shift 2
[ $# -gt 0 ] || set -- 0 8

skip() {
  echo "power-cut test skipped: $1"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "loop devices and mounts need root"
for command in losetup mkfs.ext4 mount umount; do
  command -v "$command" >/dev/null 2>&1 || skip "no $command here"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/mkromcalls_power_cut.XXXXXX")
disk=""
copy=""
cleanup() {
  for point in "$work/copy" "$work/disk"; do
    mountpoint -q "$point" 2>/dev/null && umount "$point"
  done
  [ -n "$copy" ] && losetup -d "$copy" 2>/dev/null
  [ -n "$disk" ] && losetup -d "$disk" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The old file: the sample's, with notes in every block. The new list
# moves two entries to each other's slots, so that the new file differs
# from the old and is no longer than it.
mkdir "$work/inputs" "$work/expected" "$work/disk" "$work/copy"
cp "$sample" "$work/inputs/exec.inc"
(cd "$work/inputs" && "$tool" >/dev/null)
sed -e 's/^; Use : \r$/; Use : filled in by hand\r/' \
    -e 's/^;Input> \r$/;Input> d0.w: the value\r/' \
    "$work/inputs/romcalls.h" > "$work/inputs/old.h"
sed -e 's/^Unlock_Send_Str = 1200/Unlock_Send_Str = 1208/' \
    -e 's/^ClipListError = 1208/ClipListError = 1200/' \
    "$sample" > "$work/inputs/new.inc"
cp "$work/inputs/new.inc" "$work/expected/exec.inc"
cp "$work/inputs/old.h" "$work/expected/romcalls.h"
(cd "$work/expected" && "$tool" --keep-notes >/dev/null)
if cmp -s "$work/inputs/old.h" "$work/expected/romcalls.h"; then
  echo "the new file does not differ from the old one"
  exit 1
fi

failures=0
for delay in "$@"; do
  rm -f "$work/disk.img" "$work/copy.img"
  truncate -s 64M "$work/disk.img"
  mkfs.ext4 -q -F "$work/disk.img"
  disk=$(losetup -f --show "$work/disk.img") || skip "no free loop device"
  mount "$disk" "$work/disk" || skip "cannot mount a loop device here"
  cp "$work/inputs/new.inc" "$work/disk/exec.inc"
  cp "$work/inputs/old.h" "$work/disk/romcalls.h"
  sync
  (cd "$work/disk" && "$tool" --keep-notes >/dev/null)
  sleep "$delay"
  # The power goes: whatever the file system has not yet sent to the
  # disk is lost.
  cp --sparse=always "$work/disk.img" "$work/copy.img"
  umount "$work/disk"
  losetup -d "$disk"
  disk=""

  copy=$(losetup -f --show "$work/copy.img")
  mount "$copy" "$work/copy"
  if cmp -s "$work/copy/romcalls.h" "$work/expected/romcalls.h"; then
    echo "power cut $delay s after the run: romcalls.h is the new file"
  elif cmp -s "$work/copy/romcalls.h" "$work/inputs/old.h"; then
    echo "power cut $delay s after the run: romcalls.h is the old file," \
         "though the run had ended"
    failures=$((failures + 1))
  else
    size=$(stat -c %s "$work/copy/romcalls.h" 2>/dev/null || echo none)
    echo "power cut $delay s after the run: romcalls.h is neither file" \
         "(size $size; $(tr -d '\000' < "$work/copy/romcalls.h" 2>/dev/null |
                          wc -c) bytes that are not NUL)"
    failures=$((failures + 1))
  fi
  leftovers=$(find "$work/copy" -maxdepth 1 -name 'romcalls.h.*' | wc -l)
  if [ "$leftovers" -ne 0 ]; then
    echo "power cut $delay s after the run: $leftovers temporary files left"
    failures=$((failures + 1))
  fi
  umount "$work/copy"
  losetup -d "$copy"
  copy=""
done
[ "$failures" -eq 0 ]
