#!/usr/bin/env bash
# The language server's benchmark, at the size users have: a list of 1,500
# records and its romcalls.h with notes in every block. bench/server_session
# starts the server and times it as an editor meets it, seven sessions in a
# row: the first answer to initialize from the start, the median round
# trip of 200 hovers and of 50 completions of every entry, and the server's
# memory before and after 20,000 more requests. Prints each figure's median
# over the sessions, against its target.
#   bench/language_server.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake make g++ libbenchmark-dev nlohmann-json3-dev
cmake --preset benchmark >/dev/null
cmake --build --preset benchmark --parallel "$(nproc)" >/dev/null
tool=$PWD/build/benchmark/converter/mkromcalls
make_list=$PWD/build/benchmark/bench/make_list
session=$PWD/build/benchmark/bench/server_session
work=$PWD/build/bench-server
rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$make_list" 1500 exec.inc
"$tool" >/dev/null
sed -i -e 's/^; Use : \r$/; Use : filled in by hand, <with> some \& "marks"\r/' \
       -e 's/^;Input> \r$/;Input> d0.w: the value\r/' romcalls.h
"$tool" --keep-notes >/dev/null
include_kib=$(( $(stat -c %s romcalls.h) / 1024 ))

for run in 1 2 3 4 5 6 7; do "$session" "$tool" "$work"; done > sessions.txt
median_of() {
  awk -v name="$1" '$1 == name { print $2 }' sessions.txt | sort -n |
    awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
echo "The language server, 1,500 entries with notes in every block (romcalls.h $include_kib KiB), medians of 7 sessions:"
echo "  initialize answered $(median_of initialize) ms after the start  (target at most 50)"
echo "  hover, median round trip of 200: $(median_of hover) ms  (target at most 5)"
echo "  completion of all $(median_of completion_items) entries, median of 50: $(median_of completion) ms, $(median_of completion_bytes) bytes  (target at most 10)"
echo "  memory once started $(median_of memory_started) KiB, with romcalls.h read $(median_of memory_open) KiB"
echo "  memory after the completions $(median_of memory_before) KiB, after 20,000 more requests $(median_of memory_after) KiB  (target at most $((2 * include_kib)) KiB and a few MiB, flat)"
