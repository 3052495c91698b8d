#!/bin/sh
# mkromcalls --keep-notes as a step of a real build, with the rules the
# README gives: a Makefile for make, and CMake's add_custom_command with
# the Ninja generator. A tiny project whose "program" is made from
# romcalls.h: touching exec.inc without changing it runs the tool and
# rebuilds nothing; changing a call number rebuilds the program.
# Skips (exit 77) where make or ninja is missing.
#   build_tools_test.sh MKROMCALLS WORKED_EXAMPLE_LIST
set -eu
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
list=$2

for command in make ninja cmake; do
  command -v "$command" >/dev/null 2>&1 || {
    echo "build tools test skipped: no $command here"
    exit 77
  }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/mkromcalls_build_tools.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# expect BUILD WHAT COUNT: the program has been built COUNT times so far.
expect_builds() {
  built=$(wc -l < "$work/$1/builds.log" 2>/dev/null || echo 0)
  if [ "$built" -eq "$3" ]; then
    echo "$1, $2: the program built $3 times, as it should"
  else
    echo "$1, $2: the program built $built times, not $3"
    failures=$((failures + 1))
  fi
}

# The step that stands for assembling a program: it copies romcalls.h and
# counts the builds.
build_step='cp romcalls.h program && echo built >> builds.log'

# make, with the README's rule.
mkdir "$work/make"
cp "$list" "$work/make/exec.inc"
cat > "$work/make/Makefile" <<EOF
program: romcalls.h
	$build_step

romcalls.h: exec.inc
	"$tool" --keep-notes
EOF

# CMake with the Ninja generator, with the README's command.
mkdir "$work/ninja"
cp "$list" "$work/ninja/exec.inc"
cat > "$work/ninja/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(calculator_program NONE)
add_custom_command(
  OUTPUT \${CMAKE_CURRENT_SOURCE_DIR}/romcalls.h
  COMMAND "$tool" --keep-notes
  DEPENDS \${CMAKE_CURRENT_SOURCE_DIR}/exec.inc
  WORKING_DIRECTORY \${CMAKE_CURRENT_SOURCE_DIR}
  VERBATIM)
add_custom_command(
  OUTPUT \${CMAKE_CURRENT_SOURCE_DIR}/program
  COMMAND sh -c "$build_step"
  DEPENDS \${CMAKE_CURRENT_SOURCE_DIR}/romcalls.h
  WORKING_DIRECTORY \${CMAKE_CURRENT_SOURCE_DIR}
  VERBATIM)
add_custom_target(program ALL DEPENDS \${CMAKE_CURRENT_SOURCE_DIR}/program)
EOF
cmake -S "$work/ninja" -B "$work/ninja/build" -G Ninja >/dev/null

build() {
  case $1 in
    make) make -C "$work/make" program >"$work/$1.out" 2>&1 ;;
    ninja) ninja -C "$work/ninja/build" >"$work/$1.out" 2>&1 ;;
  esac || {
    echo "$1 failed:"
    cat "$work/$1.out"
    exit 1
  }
}

for tool_name in make ninja; do
  build "$tool_name"
  expect_builds "$tool_name" "first build" 1

  # Touched, not changed: the tool runs, finds romcalls.h up to date, and
  # leaves it alone, so nothing that depends on it is built again.
  sleep 1
  touch "$work/$tool_name/exec.inc"
  build "$tool_name"
  if ! grep -q "romcalls.h was up to date already" "$work/$tool_name.out"; then
    echo "$tool_name: the tool did not run after exec.inc was touched:"
    cat "$work/$tool_name.out"
    failures=$((failures + 1))
  fi
  expect_builds "$tool_name" "exec.inc touched" 1

  # A call number changed: romcalls.h changes, and the program is built.
  sleep 1
  sed 's/^ALPHA = 2748/ALPHA = 2752/' "$list" > "$work/$tool_name/exec.inc"
  build "$tool_name"
  expect_builds "$tool_name" "a call number changed" 2
  if ! grep -q "_ROM_CALL_2B0" "$work/$tool_name/program"; then
    echo "$tool_name: the program was not built from the new romcalls.h"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
