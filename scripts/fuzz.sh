#!/bin/sh
# Builds the fuzz targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS [SEED]]   (default: 60 seconds each, seed 1)
# Inputs that grow coverage go to build/fuzz/corpus/, crashes to
# build/fuzz/findings/; the run fails when a target finds anything. Keep a
# crash input under fuzz/regressions/ once it is fixed.
set -eu
cd "$(dirname "$0")/.."

seconds=${1:-60}
seed=${2:-1}

scripts/ensure-packages.sh cmake make clang libclang-rt-14-dev
cmake --preset fuzz
cmake --build --preset fuzz --parallel

status=0
for target in scanner conversion keep_notes; do
  corpus=build/fuzz/corpus/$target
  findings=build/fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  echo "fuzz_$target: $seconds seconds, seed $seed"
  if ! build/fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -seed="$seed" \
        -dict=fuzz/mkromcalls.dict -max_len=8192 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" fuzz/corpus fuzz/regressions \
        >"build/fuzz/$target.log" 2>&1; then
    echo "fuzz_$target found a fault; its input is in $findings/:"
    tail -n 40 "build/fuzz/$target.log"
    status=1
  else
    grep -E "^(Done|stat::number_of_executed_units)" "build/fuzz/$target.log" || true
  fi
done
exit $status
