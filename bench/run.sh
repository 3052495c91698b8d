#!/usr/bin/env bash
# Whole-program benchmark. First the size users have, a list of 1,500
# records: the tool and cat copying the romcalls.h it produced, each started
# 100 times in a row by a small launcher (no shell inside the timed span), in
# alternating batches; the median of the batch ratios, the peak memory and
# the page faults of one run. Then the plain run over the romcalls.h it
# wrote, against the run into an empty folder and against the release from
# before the plain run looked for notes (eeb3949, built here from the
# repository as this one is), and how fast that look reads. Between them,
# --keep-notes at 1,500 records with notes in every block: with the same
# list against the plain run, and with one entry fewer against the floor of
# a safe replacement; and --diff against --check, with one entry moved and
# with 750 of them. Then a list of a million records: into an empty folder
# against the same floor, the time per record at three sizes, the peak
# memory; over its own romcalls.h against that release and against cat of
# the same bytes into the existing file; the look's speed; and the scanner
# and writer micro-benchmarks.
#   bench/run.sh   (MKROMCALLS_BENCH_RUNS=N for N timed runs of the large
#                   lists, default 7; MKROMCALLS_BENCH_BATCHES=N for N batches
#                   of 100 runs at 1,500 records, default 9)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${MKROMCALLS_BENCH_RUNS:-7}
(( runs >= 5 )) || { echo "MKROMCALLS_BENCH_RUNS must be at least 5" >&2; exit 2; }
batches=${MKROMCALLS_BENCH_BATCHES:-9}
(( batches >= 7 )) || { echo "MKROMCALLS_BENCH_BATCHES must be at least 7" >&2; exit 2; }
runs_per_batch=100

scripts/ensure-packages.sh cmake make g++ libbenchmark-dev time
cmake --preset benchmark >/dev/null
cmake --build --preset benchmark --parallel "$(nproc)" >/dev/null
tool=$PWD/build/benchmark/converter/mkromcalls
look_speed=$PWD/build/benchmark/bench/look_speed
make_list=$PWD/build/benchmark/bench/make_list
repeat=$PWD/build/benchmark/bench/repeat
replace_floor=$PWD/build/benchmark/bench/replace_floor
work=$PWD/build/bench
rm -rf "$work"
mkdir -p "$work"

# The release from before the plain run looked for notes, from this
# repository, configured and built as this one is.
previous_release=eeb3949
mkdir -p "$work/$previous_release"
git archive "$previous_release" | tar -x -C "$work/$previous_release"
(cd "$work/$previous_release" && cmake --preset release >/dev/null &&
 cmake --build --preset release --parallel "$(nproc)" \
   --target mkromcalls >/dev/null)
previous=$work/$previous_release/build/release/converter/mkromcalls

# Microseconds since the epoch, without starting a process.
now_us() { local t=${EPOCHREALTIME/[.,]/}; echo "$t"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Runs the tool in folder $1 once; prints its wall time in microseconds.
time_tool() {
  rm -f "$1/romcalls.h"
  sync  # no writeback of the previous run's output during this one
  local start end
  start=$(now_us)
  (cd "$1" && "$tool" >/dev/null)
  end=$(now_us)
  echo $(( end - start ))
}

# Copies $1/romcalls.h into a new file beside it; prints the wall time.
time_cat() {
  rm -f "$1/copy.h"
  sync
  local start end
  start=$(now_us)
  cat "$1/romcalls.h" > "$1/copy.h"
  end=$(now_us)
  echo $(( end - start ))
}

peak_kib() { (cd "$1" && /usr/bin/time -f %M "$tool" 2>&1 >/dev/null | tail -n 1); }

# The size users have.
real=$work/1500
mkdir -p "$real"
"$make_list" 1500 "$real/exec.inc"
(cd "$real" && "$tool" >/dev/null && "$repeat" 10 /dev/null "$tool" >/dev/null)
tool_batches=()
cat_batches=()
ratios=()
for (( i = 0; i < batches; i++ )); do
  sync
  t=$(cd "$real" && "$repeat" "$runs_per_batch" /dev/null "$tool")
  c=$(cd "$real" && "$repeat" "$runs_per_batch" copy.h cat romcalls.h)
  tool_batches+=("$t")
  cat_batches+=("$c")
  ratios+=("$(awk -v t="$t" -v c="$c" 'BEGIN { printf "%.4f", t / c }')")
done
real_list_bytes=$(stat -c %s "$real/exec.inc")
real_include_bytes=$(stat -c %s "$real/romcalls.h")
# Peak resident memory (KiB) and minor page faults of one run.
tool_usage=$(cd "$real" && /usr/bin/time -f "%M %R" "$tool" 2>&1 >/dev/null | tail -n 1)
cat_usage=$(cd "$real" && /usr/bin/time -f "%M %R" cat romcalls.h 2>&1 >copy.h | tail -n 1)
rm -f "$real/copy.h"

echo
echo "List: 1,500 records, $real_list_bytes bytes; romcalls.h: $real_include_bytes bytes"
echo "Batches of $runs_per_batch whole-process runs, $batches of each, alternating (medians):"
tool_median_us=$(printf '%s\n' "${tool_batches[@]}" | median)
cat_median_us=$(printf '%s\n' "${cat_batches[@]}" | median)
ratio_median=$(printf '%s\n' "${ratios[@]}" | median)
awk -v t="$tool_median_us" -v c="$cat_median_us" -v r="$ratio_median" -v n="$runs_per_batch" \
    -v tu="$tool_usage" -v cu="$cat_usage" 'BEGIN {
  split(tu, tool_usage, " "); split(cu, cat_usage, " ")
  printf "                            a run     peak RSS  minor faults\n"
  printf "  mkromcalls               %6.2f ms  %5d KiB  %5d\n", t / n / 1000, tool_usage[1], tool_usage[2]
  printf "  cat romcalls.h > copy.h  %6.2f ms  %5d KiB  %5d\n", c / n / 1000, cat_usage[1], cat_usage[2]
  printf "  ratio, median of the batches: %.2f  (target at most 1.0; peak target at most 2048 KiB)\n", r
}'
echo "  batch ratios: ${ratios[*]}"

# The plain run over the romcalls.h it wrote, which holds no notes: it reads
# the whole file to be sure of that before it writes it anew. Against the
# plain run into a folder without one, alternating batches.
over_batches=()
empty_batches=()
over_ratios=()
for (( i = 0; i < batches; i++ )); do
  sync
  o=$(cd "$real" && "$repeat" "$runs_per_batch" /dev/null "$tool")
  e=$(cd "$real" && "$repeat" "$runs_per_batch" /dev/null --remove romcalls.h "$tool")
  over_batches+=("$o")
  empty_batches+=("$e")
  over_ratios+=("$(awk -v a="$o" -v b="$e" 'BEGIN { printf "%.4f", a / b }')")
done
awk -v o="$(printf '%s\n' "${over_batches[@]}" | median)" \
    -v e="$(printf '%s\n' "${empty_batches[@]}" | median)" \
    -v r="$(printf '%s\n' "${over_ratios[@]}" | median)" -v n="$runs_per_batch" 'BEGIN {
  printf "The plain run over a romcalls.h without notes, which it reads first:\n"
  printf "  over the file            %6.2f ms\n", o / n / 1000
  printf "  into an empty folder     %6.2f ms\n", e / n / 1000
  printf "  ratio, median of the batches: %.2f  (target at most 1.2)\n", r
}'
echo "  batch ratios: ${over_ratios[*]}"

# The same run over the same file against the release from before the
# look, which empties the file and writes it whole.
mkdir -p "$work/1500-previous"
cp "$real/exec.inc" "$real/romcalls.h" "$work/1500-previous/"
own_batches=()
previous_batches=()
previous_ratios=()
for (( i = 0; i < batches; i++ )); do
  sync
  if (( i % 2 == 0 )); then
    o=$(cd "$real" && "$repeat" "$runs_per_batch" /dev/null "$tool")
    p=$(cd "$work/1500-previous" && "$repeat" "$runs_per_batch" /dev/null "$previous")
  else
    p=$(cd "$work/1500-previous" && "$repeat" "$runs_per_batch" /dev/null "$previous")
    o=$(cd "$real" && "$repeat" "$runs_per_batch" /dev/null "$tool")
  fi
  own_batches+=("$o")
  previous_batches+=("$p")
  previous_ratios+=("$(awk -v a="$o" -v b="$p" 'BEGIN { printf "%.4f", a / b }')")
done
read -r look_ms read_ms look_gbs read_gbs < <("$look_speed" "$real/romcalls.h" 99)
awk -v o="$(printf '%s\n' "${own_batches[@]}" | median)" \
    -v p="$(printf '%s\n' "${previous_batches[@]}" | median)" \
    -v r="$(printf '%s\n' "${previous_ratios[@]}" | median)" -v n="$runs_per_batch" \
    -v release="$previous_release" -v lm="$look_ms" -v rm="$read_ms" \
    -v lg="$look_gbs" -v rg="$read_gbs" 'BEGIN {
  printf "  over the file, against %s over the same bytes:\n", release
  printf "    mkromcalls             %6.2f ms\n", o / n / 1000
  printf "    %s                %6.2f ms\n", release, p / n / 1000
  printf "    ratio, median of the batches: %.2f  (target at most 1.05)\n", r
  printf "  the look alone, best of 99: %.3f ms, %.1f GB/s; a plain read of the file %.3f ms, %.1f GB/s\n", lm, lg, rm, rg
}'
echo "    batch ratios: ${previous_ratios[*]}"

# Keeping notes at the same size: an old romcalls.h with notes in every
# block. First with the same list, where --keep-notes finds nothing to
# change and touches nothing: against the plain run, which writes its
# file anew each time. Then with a list of one entry fewer (the last, so
# that the files differ only at their end), where it must write: against
# the floor of a safe replacement (bench/replace_floor.cc: read the old
# file, write as many bytes to a new one, sync it, rename it, sync the
# folder). Before each run of those two the old file is put back, synced,
# outside the timed span.
notes=$work/1500-notes
fewer=$work/1499-notes
floor_folder=$work/1500-floor
mkdir -p "$notes" "$fewer" "$floor_folder"
cp "$real/exec.inc" "$notes/exec.inc"
(cd "$notes" && "$tool" >/dev/null)
sed -i -e 's/^; Use : \r$/; Use : filled in by hand\r/' \
       -e 's/^;Input> \r$/;Input> d0.w: the value\r/' "$notes/romcalls.h"
(cd "$notes" && "$tool" --keep-notes >/dev/null)
head -n -1 "$real/exec.inc" > "$fewer/exec.inc"
cp "$notes/romcalls.h" "$fewer/old.h"
cp "$notes/romcalls.h" "$fewer/romcalls.h"
(cd "$fewer" && "$tool" --keep-notes >/dev/null)
new_bytes=$(stat -c %s "$fewer/romcalls.h")
cp "$notes/romcalls.h" "$floor_folder/old.h"
same_once() { (cd "$notes" && "$repeat" "$1" /dev/null "$tool" --keep-notes); }
# The plain run that writes its file anew: into a folder without one, as
# the plain run over its own file writes nothing.
plain_once() { (cd "$real" && "$repeat" "$1" /dev/null --remove romcalls.h "$tool"); }
write_once() {
  (cd "$fewer" &&
   "$repeat" "$1" /dev/null --restore old.h romcalls.h "$tool" --keep-notes)
}
floor_once() {
  (cd "$floor_folder" &&
   "$repeat" "$1" /dev/null --restore old.h romcalls.h \
     "$replace_floor" romcalls.h "$new_bytes")
}
same_batches=()
plain_batches=()
same_ratios=()
write_batches=()
floor_batches=()
write_ratios=()
for (( i = 0; i < batches; i++ )); do
  # Each first in turn: a run's syncs leave work for the next one's.
  if (( i % 2 == 0 )); then
    s=$(same_once "$runs_per_batch"); p=$(plain_once "$runs_per_batch")
    w=$(write_once "$runs_per_batch"); f=$(floor_once "$runs_per_batch")
  else
    p=$(plain_once "$runs_per_batch"); s=$(same_once "$runs_per_batch")
    f=$(floor_once "$runs_per_batch"); w=$(write_once "$runs_per_batch")
  fi
  same_batches+=("$s")
  plain_batches+=("$p")
  same_ratios+=("$(awk -v a="$s" -v b="$p" 'BEGIN { printf "%.4f", a / b }')")
  write_batches+=("$w")
  floor_batches+=("$f")
  write_ratios+=("$(awk -v a="$w" -v b="$f" 'BEGIN { printf "%.4f", a / b }')")
done
# As in a build: one run at a time, with a pause between, alternating.
single_ratios=()
single_write=()
single_floor=()
for (( i = 0; i < 4 * batches; i++ )); do
  if (( i % 2 == 0 )); then
    w=$(write_once 1); sleep 0.05; f=$(floor_once 1)
  else
    f=$(floor_once 1); sleep 0.05; w=$(write_once 1)
  fi
  sleep 0.05
  single_write+=("$w")
  single_floor+=("$f")
  single_ratios+=("$(awk -v a="$w" -v b="$f" 'BEGIN { printf "%.4f", a / b }')")
done
kept=$(grep -c 'filled in by hand' "$notes/romcalls.h")
same_usage=$(cd "$notes" && /usr/bin/time -f "%M %R" "$tool" --keep-notes 2>&1 >/dev/null | tail -n 1)
cp "$fewer/old.h" "$fewer/romcalls.h"
write_usage=$(cd "$fewer" && /usr/bin/time -f "%M %R" "$tool" --keep-notes 2>&1 >/dev/null | tail -n 1)
echo
echo "--keep-notes, 1,500 entries with notes in every block ($kept kept):"
awk -v s="$(printf '%s\n' "${same_batches[@]}" | median)" \
    -v p="$(printf '%s\n' "${plain_batches[@]}" | median)" \
    -v r="$(printf '%s\n' "${same_ratios[@]}" | median)" -v n="$runs_per_batch" \
    -v su="$same_usage" 'BEGIN {
  split(su, usage, " ")
  printf "  the same list, nothing to change (romcalls.h untouched):\n"
  printf "    mkromcalls --keep-notes %6.2f ms  %5d KiB  %5d\n", s / n / 1000, usage[1], usage[2]
  printf "    mkromcalls (plain run, writing romcalls.h anew) %6.2f ms\n", p / n / 1000
  printf "    ratio to the plain run, median of the batches: %.2f  (target at most 1.2)\n", r
}'
echo "    batch ratios: ${same_ratios[*]}"
awk -v w="$(printf '%s\n' "${write_batches[@]}" | median)" \
    -v f="$(printf '%s\n' "${floor_batches[@]}" | median)" \
    -v r="$(printf '%s\n' "${write_ratios[@]}" | median)" -v n="$runs_per_batch" \
    -v wu="$write_usage" -v bytes="$new_bytes" 'BEGIN {
  split(wu, usage, " ")
  printf "  one entry fewer, the files differing at their end (%d bytes written):\n", bytes
  printf "    mkromcalls --keep-notes %6.2f ms  %5d KiB  %5d\n", w / n / 1000, usage[1], usage[2]
  printf "    replace_floor           %6.2f ms\n", f / n / 1000
  printf "    ratio to the floor, median of the batches: %.2f  (target at most 1.5)\n", r
}'
echo "    batch ratios: ${write_ratios[*]}"
awk -v w="$(printf '%s\n' "${single_write[@]}" | median)" \
    -v f="$(printf '%s\n' "${single_floor[@]}" | median)" \
    -v r="$(printf '%s\n' "${single_ratios[@]}" | median)" -v n="${#single_ratios[@]}" 'BEGIN {
  printf "    one run at a time, %d of each, alternating, 50 ms apart:\n", n
  printf "      mkromcalls --keep-notes %6.2f ms, replace_floor %6.2f ms, median ratio %.2f\n", w / 1000, f / 1000, r
}'

# --diff against --check, at 1,500 entries with notes in every block: both
# read both files and write nothing; --diff also holds both versions and
# prints their diff. With one entry moved, and with every other entry
# moved, 750 of them, each a hunk of its own.
# Times --diff against --check in folder $1; $2 says what the list changed,
# $3 is the target.
time_diff() {
  local folder=$1
  # Both answer 1: --keep-notes would change the file.
  check_once() { (cd "$folder" && "$repeat" "$1" /dev/null --status 1 "$tool" --check); }
  diff_once() { (cd "$folder" && "$repeat" "$1" /dev/null --status 1 "$tool" --diff); }
  local check_batches=() diff_batches=() diff_ratios=() c d
  for (( i = 0; i < batches; i++ )); do
    if (( i % 2 == 0 )); then
      c=$(check_once "$runs_per_batch"); d=$(diff_once "$runs_per_batch")
    else
      d=$(diff_once "$runs_per_batch"); c=$(check_once "$runs_per_batch")
    fi
    check_batches+=("$c")
    diff_batches+=("$d")
    diff_ratios+=("$(awk -v a="$d" -v b="$c" 'BEGIN { printf "%.4f", a / b }')")
  done
  # The tool answers 1 here; the pipeline's status is not the figure.
  local diff_usage diff_lines hunks
  diff_usage=$(cd "$folder" && { /usr/bin/time -f "%M %R" "$tool" --diff 2>&1 >/dev/null || true; } | tail -n 1)
  diff_lines=$(cd "$folder" && { "$tool" --diff -q || true; } | wc -l)
  hunks=$(cd "$folder" && { "$tool" --diff -q || true; } | grep -c '^@@ ')
  echo
  awk -v d="$(printf '%s\n' "${diff_batches[@]}" | median)" \
      -v c="$(printf '%s\n' "${check_batches[@]}" | median)" \
      -v r="$(printf '%s\n' "${diff_ratios[@]}" | median)" -v n="$runs_per_batch" \
      -v du="$diff_usage" -v lines="$diff_lines" -v hunks="$hunks" \
      -v what="$2" -v target="$3" 'BEGIN {
    split(du, usage, " ")
    printf "--diff against --check, 1,500 entries with notes, %s (a diff of %d lines, %d hunks):\n", what, lines, hunks
    printf "    mkromcalls --diff       %6.2f ms  %5d KiB  %5d\n", d / n / 1000, usage[1], usage[2]
    printf "    mkromcalls --check      %6.2f ms\n", c / n / 1000
    printf "    ratio, median of the batches: %.2f  (target at most %s)\n", r, target
  }'
  echo "    batch ratios: ${diff_ratios[*]}"
}
moved=$work/1500-moved
mkdir -p "$moved"
awk 'BEGIN { done = 0 } /^[A-Za-z_].* = [0-9]+\r?$/ && ++n == 750 && !done {
       sub(/= [0-9]+/, "= 5996"); done = 1 } { print }' "$real/exec.inc" \
  > "$moved/exec.inc"
cp "$notes/romcalls.h" "$moved/romcalls.h"
time_diff "$moved" "one entry moved" 2
# Every other entry one call further on: its equates change, its notes and
# the blocks around it do not.
half=$work/1500-half-moved
mkdir -p "$half"
awk '/^[A-Za-z_].* = [0-9]+\r?$/ && !/^JUMP_TABLE_SIZE/ && ++n % 2 == 1 {
       match($0, /= [0-9]+/)
       value = substr($0, RSTART + 2, RLENGTH - 2) + 4
       sub(/= [0-9]+/, "= " value) } { print }' "$real/exec.inc" \
  > "$half/exec.inc"
cp "$notes/romcalls.h" "$half/romcalls.h"
time_diff "$half" "750 entries moved" 3

for records in 1000 100000 1000000; do
  mkdir -p "$work/$records"
  "$make_list" "$records" "$work/$records/exec.inc"
  time_tool "$work/$records" >/dev/null  # warm the page cache
done

big=$work/1000000
# Over its own romcalls.h: this run, the release before the look over the
# same bytes in a folder of its own, and cat of those bytes into the
# existing file, which reads, empties and writes them.
big_previous=$work/1000000-previous
mkdir -p "$big_previous"
time_tool "$big" >/dev/null
cp "$big/exec.inc" "$big/romcalls.h" "$big_previous/"
cp "$big/romcalls.h" "$big/copy.h"
time_over() {
  sync
  local start end
  start=$(now_us)
  (cd "$1" && "$2" >/dev/null)
  end=$(now_us)
  echo $(( end - start ))
}
time_cat_over() {
  sync
  local start end
  start=$(now_us)
  cat "$1/copy.h" > "$1/romcalls.h"
  end=$(now_us)
  echo $(( end - start ))
}
tool_times=()
cat_times=()
over_times=()
previous_times=()
cat_over_times=()
over_previous_ratios=()
over_cat_ratios=()
for (( i = 0; i < runs; i++ )); do
  tool_times+=("$(time_tool "$big")")
  cat_times+=("$(time_cat "$big")")
  cp "$big/copy.h" "$big/romcalls.h"
  if (( i % 2 == 0 )); then
    o=$(time_over "$big" "$tool"); p=$(time_over "$big_previous" "$previous")
    c=$(time_cat_over "$big")
  else
    c=$(time_cat_over "$big"); p=$(time_over "$big_previous" "$previous")
    o=$(time_over "$big" "$tool")
  fi
  over_times+=("$o")
  previous_times+=("$p")
  cat_over_times+=("$c")
  over_previous_ratios+=("$(awk -v a="$o" -v b="$p" 'BEGIN { printf "%.4f", a / b }')")
  over_cat_ratios+=("$(awk -v a="$o" -v b="$c" 'BEGIN { printf "%.4f", a / b }')")
done
cmp -s "$big/romcalls.h" "$big/copy.h" || { echo "the run over its own file changed it" >&2; exit 1; }
tool_median=$(printf '%s\n' "${tool_times[@]}" | median)
cat_median=$(printf '%s\n' "${cat_times[@]}" | median)
over_median=$(printf '%s\n' "${over_times[@]}" | median)
previous_median=$(printf '%s\n' "${previous_times[@]}" | median)
cat_over_median=$(printf '%s\n' "${cat_over_times[@]}" | median)

declare -A per_record
for records in 1000 100000; do
  times=()
  for (( i = 0; i < runs; i++ )); do times+=("$(time_tool "$work/$records")"); done
  per_record[$records]=$(printf '%s\n' "${times[@]}" | median)
done
per_record[1000000]=$tool_median

list_bytes=$(stat -c %s "$big/exec.inc")
include_bytes=$(stat -c %s "$big/romcalls.h")
rm -f "$big/copy.h" "$big_previous/romcalls.h"

echo
echo "List: 1,000,000 records, $list_bytes bytes; romcalls.h: $include_bytes bytes"
echo "Medians of $runs runs, alternating:"
awk -v t="$tool_median" -v c="$cat_median" 'BEGIN {
  printf "  mkromcalls               %8.1f ms\n", t / 1000
  printf "  cat romcalls.h > copy.h  %8.1f ms\n", c / 1000
  printf "  ratio                    %8.2f  (target at most 1.25)\n", t / c
}'
read -r big_look_ms big_read_ms big_look_gbs big_read_gbs < <("$look_speed" "$big/romcalls.h" 5)
awk -v o="$over_median" -v p="$previous_median" -v c="$cat_over_median" \
    -v rp="$(printf '%s\n' "${over_previous_ratios[@]}" | median)" \
    -v rc="$(printf '%s\n' "${over_cat_ratios[@]}" | median)" \
    -v release="$previous_release" -v lm="$big_look_ms" -v rm="$big_read_ms" \
    -v lg="$big_look_gbs" -v rg="$big_read_gbs" 'BEGIN {
  printf "Over its own romcalls.h, which it looks through first (medians of the alternating runs):\n"
  printf "  mkromcalls                                %8.1f ms\n", o / 1000
  printf "  %s over the same bytes                %8.1f ms\n", release, p / 1000
  printf "  cat of the same bytes into the file        %8.1f ms\n", c / 1000
  printf "  ratio to %s: %.2f  (target at most 1.10); to cat: %.2f  (target at most 1.25)\n", release, rp, rc
  printf "  the look alone, best of 5: %.1f ms, %.1f GB/s; a plain read of the file %.1f ms, %.1f GB/s\n", lm, lg, rm, rg
}'
echo "  ratios to $previous_release: ${over_previous_ratios[*]}"
echo "  ratios to cat: ${over_cat_ratios[*]}"
echo "Time per record (median of $runs runs):"
for records in 1000 100000 1000000; do
  awk -v t="${per_record[$records]}" -v n="$records" 'BEGIN {
    printf "  %9d records  %8.1f ms  %7.1f ns a record\n", n, t / 1000, t * 1000 / n }'
done
awk -v a="${per_record[1000000]}" -v b="${per_record[100000]}" 'BEGIN {
  printf "  1,000,000 against 100,000: %.2f  (target at most 1.3)\n", (a / 1000000) / (b / 100000) }'
small_peak=$(peak_kib "$work/1000")
big_peak=$(peak_kib "$big")
echo "Peak resident memory:"
echo "  1,000 records      $small_peak KiB"
echo "  1,000,000 records  $big_peak KiB  (targets: at most 4096, and at most 1,000 records + 1024)"
echo
echo "Micro-benchmarks (a list of 1,000,000 records in memory):"
build/benchmark/bench/mkromcalls_perftests --benchmark_min_time=1 2>/dev/null | grep '^BM_'
