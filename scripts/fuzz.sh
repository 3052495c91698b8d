#!/bin/sh
# Builds the fuzz targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS [SEED]]   (default: 60 seconds each, seed 1)
# Inputs that grow coverage go to build/fuzz/corpus/, crashes to
# build/fuzz/findings/; the run fails when a target finds anything. Keep a
# crash input under fuzz/regressions/ once it is fixed. Each target says
# when it starts and, when it ends, how many inputs it ran and what they
# covered.
set -eu
cd "$(dirname "$0")/.."

seconds=${1:-60}
seed=${2:-1}

packages="cmake make clang libclang-rt-14-dev nlohmann-json3-dev"
# --packages: name what this stage needs, and do nothing else.
if [ "$seconds" = "--packages" ]; then echo "$packages"; exit 0; fi
# shellcheck disable=SC2086  # one word per package
scripts/ensure-packages.sh $packages
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$(nproc)" >/dev/null

status=0
for target in scanner conversion keep_notes language_server; do
  corpus=build/fuzz/corpus/$target
  findings=build/fuzz/findings/$target
  log=build/fuzz/$target.log
  mkdir -p "$corpus" "$findings"
  echo "fuzz_$target: running for $seconds s, seed $seed ..."
  build/fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -seed="$seed" \
    -dict=fuzz/mkromcalls.dict -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" fuzz/corpus fuzz/regressions \
    >"$log" 2>&1 &
  fuzzing=$!
  # A line every half minute, so that a long run is never silent.
  elapsed=0
  while kill -0 "$fuzzing" 2>/dev/null; do
    sleep 1
    elapsed=$((elapsed + 1))
    if [ $((elapsed % 30)) -eq 0 ]; then
      echo "fuzz_$target: $elapsed s of $seconds ..."
    fi
  done
  if ! wait "$fuzzing"; then
    echo "fuzz_$target found a fault; its input is in $findings/:"
    tail -n 40 "$log"
    status=1
    continue
  fi
  # "#N ... cov: C ft: F ..." on the last status line, "Done N runs in S
  # second(s)" at the end.
  awk -v target="fuzz_$target" '
    / cov: / { for (i = 1; i < NF; i++) if ($i == "cov:") coverage = $(i + 1) }
    /^Done / { runs = $2; time = $5 }
    END { printf "%s: done, %s runs in %s s, %s edges covered\n", target, runs, time, coverage }
  ' "$log"
done
exit $status
