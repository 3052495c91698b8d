#!/bin/sh
# Builds mkromcalls and runs it on the sample entry list in examples/.
set -eu
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake make g++
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DMKROMCALLS_TESTS=OFF
cmake --build build/release --target mkromcalls --parallel

cd examples
../build/release/converter/mkromcalls
echo "The include file is now at $(pwd)/romcalls.h"
