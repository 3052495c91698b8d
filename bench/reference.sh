#!/usr/bin/env bash
# The reference page's benchmark, at the size users have: a list of 1,500
# records and a romcalls.h with notes in every block. --reference into a
# fresh page, HTML and Markdown, against --stats over the same files, each
# started 100 times in a row by the small launcher (no shell inside the
# timed span), in alternating batches: the median of the batch ratios. Then
# the run over a page that holds all already, the peak memory of each run
# (the median of seven), and each page's size against romcalls.h's.
#   bench/reference.sh   (MKROMCALLS_BENCH_BATCHES=N for N batches, default 9)
set -euo pipefail
cd "$(dirname "$0")/.."

batches=${MKROMCALLS_BENCH_BATCHES:-9}
(( batches >= 7 )) || { echo "MKROMCALLS_BENCH_BATCHES must be at least 7" >&2; exit 2; }
runs_per_batch=100

scripts/ensure-packages.sh cmake make g++ libbenchmark-dev time
cmake --preset benchmark >/dev/null
cmake --build --preset benchmark --parallel "$(nproc)" >/dev/null
tool=$PWD/build/benchmark/converter/mkromcalls
make_list=$PWD/build/benchmark/bench/make_list
repeat=$PWD/build/benchmark/bench/repeat
work=$PWD/build/bench-reference
rm -rf "$work"
mkdir -p "$work"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

cd "$work"
"$make_list" 1500 exec.inc
"$tool" >/dev/null
sed -i -e 's/^; Use : \r$/; Use : filled in by hand, <with> some & "marks"\r/' \
       -e 's/^;Input> \r$/;Input> d0.w: the value\r/' romcalls.h
"$tool" --keep-notes >/dev/null
entries=$(grep -c '^doorsos::' romcalls.h)
"$tool" --stats >/dev/null

# time_ratio PAGE: sets ratio to the median ratio of --reference PAGE,
# written anew each run, to --stats, in alternating batches; ratios to
# the batches' ratios, and reference_us and stats_us to their times.
time_ratio() {
  local page=$1 reference stats
  ratios=() reference_us=() stats_us=()
  "$repeat" 10 /dev/null --remove "$page" "$tool" --reference "$page" >/dev/null
  for ((batch = 0; batch < batches; ++batch)); do
    if (( batch % 2 == 0 )); then
      reference=$("$repeat" "$runs_per_batch" /dev/null --remove "$page" \
        "$tool" --reference "$page")
      stats=$("$repeat" "$runs_per_batch" /dev/null "$tool" --stats)
    else
      stats=$("$repeat" "$runs_per_batch" /dev/null "$tool" --stats)
      reference=$("$repeat" "$runs_per_batch" /dev/null --remove "$page" \
        "$tool" --reference "$page")
    fi
    ratios+=("$(awk -v a="$reference" -v b="$stats" 'BEGIN { printf "%.4f", a / b }')")
    reference_us+=("$reference")
    stats_us+=("$stats")
  done
  ratio=$(printf '%s\n' "${ratios[@]}" | median)
}

# peak_kib ARGUMENT...: the median peak memory of seven runs, in KiB; the
# page is removed before each, so that each writes it anew.
peak_kib() {
  for ((run = 0; run < 7; ++run)); do
    rm -f reference.html reference.md
    /usr/bin/time -f %M "$tool" "$@" 2>&1 >/dev/null | tail -n 1
  done | median
}

echo "--reference, $entries entries with notes in every block:"
include_bytes=$(stat -c %s romcalls.h)
for page in reference.html reference.md; do
  time_ratio "$page"
  reference_median=$(printf '%s\n' "${reference_us[@]}" | median)
  stats_median=$(printf '%s\n' "${stats_us[@]}" | median)
  # The page is there now: the run that finds it up to date.
  same_ratios=()
  for ((batch = 0; batch < batches; ++batch)); do
    s=$("$repeat" "$runs_per_batch" /dev/null "$tool" --reference "$page")
    t=$("$repeat" "$runs_per_batch" /dev/null "$tool" --stats)
    same_ratios+=("$(awk -v a="$s" -v b="$t" 'BEGIN { printf "%.4f", a / b }')")
  done
  page_bytes=$(stat -c %s "$page")
  page_peak=$(peak_kib --reference "$page")
  stats_peak=$(peak_kib --stats)
  awk -v r="$ratio" -v a="$reference_median" -v b="$stats_median" \
      -v n="$runs_per_batch" -v s="$(printf '%s\n' "${same_ratios[@]}" | median)" \
      -v p="$page_bytes" -v i="$include_bytes" -v m="$page_peak" \
      -v q="$stats_peak" -v page="$page" 'BEGIN {
    printf "  %s: %.0f us a run, --stats %.0f us\n", page, a / n, b / n
    printf "    written anew against --stats, median of the batch ratios: %.2f  (target at most 2.0)\n", r
    printf "    up to date against --stats, median of the batch ratios: %.2f\n", s
    printf "    peak memory %d KiB, --stats %d KiB  (target: no more)\n", m, q
    printf "    %d bytes, %.2f times romcalls.h (%d bytes)  (target at most 2.0 for HTML)\n", p, p / i, i
  }'
  echo "    batch ratios: ${ratios[*]}"
done
