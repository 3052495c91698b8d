#!/bin/sh
# Builds mkromcalls and runs it on the sample entry list in examples/.
set -eu
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake make g++
cmake --preset release
cmake --build --preset release --parallel

cd examples
../build/release/converter/mkromcalls
echo "The include file is now at $(pwd)/romcalls.h"
