#!/bin/sh
# A power cut after --keep-notes runs, on a real file system where only the
# tool's own syncs save the new file: an ext4 image on a loop device,
# mounted noauto_da_alloc, so that ext4's rescue of files renamed or
# truncated without a sync does not stand in for them. Four runs, each in a
# folder of its own: by a rename and written in place (romcalls.h has a
# second hard link), each with a new file shorter and longer than the old.
# Then, with no sync, a copy of the image is taken some seconds later,
# which is what the disk would hold had the power gone then. Mounted (its
# journal replayed), each romcalls.h must be its new file, byte for byte:
# the run has synced it (and its folder) before it returned. An old file
# would mean a rename not yet on the disk; anything else, lost notes.
# Skips (exit 77) where loop devices cannot be had.
#   power_cut_test.sh MKROMCALLS SAMPLE_LIST [SECONDS...]
# The default delays: at once, and after the journal's commit interval
# (5 s) but before the delayed writeback (30 s), where a file renamed over
# another, or written over, without a sync comes back as blocks never
# written.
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

# The old file: the sample's, with notes in every block. The shorter new
# file comes from a list without every second entry after the first 100
# (their notes go to the kept section, in fewer bytes than their blocks);
# the longer one from the list with 60 entries more.
mkdir "$work/disk" "$work/copy" "$work/old"
cp "$sample" "$work/old/exec.inc"
(cd "$work/old" && "$tool" >/dev/null)
sed -e 's/^; Use : \r$/; Use : filled in by hand\r/' \
    -e 's/^;Input> \r$/;Input> d0.w: the value\r/' \
    "$work/old/romcalls.h" > "$work/old.h"
awk '/ = / && ++records > 100 && records % 2 == 0 { next } { print }' \
    "$sample" > "$work/shorter.inc"
cp "$sample" "$work/longer.inc"
i=0
while [ $i -lt 60 ]; do
  printf 'Added_Entry_%d = %d\r\n' $i $((i * 4)) >> "$work/longer.inc"
  i=$((i + 1))
done

cases="rename-shorter rename-longer in-place-shorter in-place-longer"
for case in $cases; do
  mkdir "$work/$case"
  cp "$work/${case##*-}.inc" "$work/$case/exec.inc"
  cp "$work/old.h" "$work/$case/romcalls.h"
  (cd "$work/$case" && "$tool" --keep-notes >/dev/null)
  old_size=$(stat -c %s "$work/old.h")
  new_size=$(stat -c %s "$work/$case/romcalls.h")
  case $case in
    *shorter) [ "$new_size" -lt "$old_size" ] ;;
    *longer) [ "$new_size" -gt "$old_size" ] ;;
  esac || {
    echo "$case: the new file has $new_size bytes, the old one $old_size"
    exit 1
  }
done

failures=0
for delay in "$@"; do
  rm -f "$work/disk.img" "$work/copy.img"
  truncate -s 64M "$work/disk.img"
  mkfs.ext4 -q -F "$work/disk.img"
  disk=$(losetup -f --show "$work/disk.img") || skip "no free loop device"
  mount -o noauto_da_alloc "$disk" "$work/disk" ||
    skip "cannot mount a loop device here"
  for case in $cases; do
    mkdir "$work/disk/$case"
    cp "$work/$case/exec.inc" "$work/disk/$case/exec.inc"
    cp "$work/old.h" "$work/disk/$case/romcalls.h"
    case $case in
      in-place-*) ln "$work/disk/$case/romcalls.h" "$work/disk/$case/mine.h" ;;
    esac
  done
  sync
  for case in $cases; do
    before=$(stat -c %i "$work/disk/$case/romcalls.h")
    (cd "$work/disk/$case" && "$tool" --keep-notes >/dev/null)
    after=$(stat -c %i "$work/disk/$case/romcalls.h")
    case $case in
      in-place-*) expected_inode=$before ;;
      *) expected_inode=$after ;;
    esac
    if [ "$after" != "$expected_inode" ] ||
       { [ "$case" != "${case#rename}" ] && [ "$after" = "$before" ]; }; then
      echo "$case: romcalls.h was not replaced the way this case asks"
      failures=$((failures + 1))
    fi
  done
  sleep "$delay"
  # The power goes: whatever the file system has not yet sent to the
  # disk is lost.
  cp --sparse=always "$work/disk.img" "$work/copy.img"
  umount "$work/disk"
  losetup -d "$disk"
  disk=""

  copy=$(losetup -f --show "$work/copy.img")
  mount "$copy" "$work/copy"
  for case in $cases; do
    files=romcalls.h
    case $case in in-place-*) files="romcalls.h mine.h" ;; esac
    for file in $files; do
      found=$work/copy/$case/$file
      what="power cut $delay s after the run, $case, $file"
      if cmp -s "$found" "$work/$case/romcalls.h"; then
        echo "$what: the new file"
      elif cmp -s "$found" "$work/old.h"; then
        echo "$what: the old file, though the run had ended"
        failures=$((failures + 1))
      else
        size=$(stat -c %s "$found" 2>/dev/null || echo none)
        echo "$what: neither file (size $size;" \
             "$(tr -d '\000' < "$found" 2>/dev/null | wc -c) bytes that" \
             "are not NUL)"
        failures=$((failures + 1))
      fi
    done
    leftovers=$(find "$work/copy/$case" -maxdepth 1 -name 'romcalls.h.*' |
                wc -l)
    if [ "$leftovers" -ne 0 ]; then
      echo "power cut $delay s after the run, $case: $leftovers files left"
      failures=$((failures + 1))
    fi
  done
  umount "$work/copy"
  losetup -d "$copy"
  copy=""
done
[ "$failures" -eq 0 ]
