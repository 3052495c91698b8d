#!/bin/sh
# Builds mkromcalls and runs it on the sample entry list in examples/.
set -eu
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake make g++ nlohmann-json3-dev
# A user's build: a new compiler's new warning must not stop it, whatever
# the test command left in the folder.
cmake --preset release -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF
cmake --build --preset release --parallel "$(nproc)"

cd examples
../build/release/converter/mkromcalls
echo "The include file is now at $(pwd)/romcalls.h"
