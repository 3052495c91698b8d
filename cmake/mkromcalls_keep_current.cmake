# The build step of mkromcalls_keep_current (mkromcallsConfig.cmake), run as
#   cmake -DMKROMCALLS=<tool> -DFOLDER=<dir> -DCOPY=<file> -DSTAMP=<file>
#         -DSTAMP_NAME=<STAMP from the build folder of the rule> -P
# It keeps FOLDER/romcalls.h current with FOLDER/exec.inc, prints the tool's
# report only where romcalls.h changes, puts a copy of romcalls.h at COPY
# only where that differs, writes the step's dependencies beside STAMP, and
# touches STAMP.
cmake_minimum_required(VERSION 3.20)

if(NOT EXISTS "${FOLDER}/exec.inc")
  message(FATAL_ERROR "mkromcalls: there is no exec.inc in ${FOLDER}, so "
    "romcalls.h cannot be kept current. Put the ROM's list of entry points "
    "there, or name the folder that holds it in mkromcalls_keep_current's "
    "DIRECTORY.")
endif()

# The Makefile generators repeat a step in each target that depends on its
# file, and may run them at once: they take turns, and a later one finds
# the work done.
file(LOCK "${STAMP}.lock" GUARD PROCESS)
if(EXISTS "${STAMP}" AND EXISTS "${COPY}" AND EXISTS "${FOLDER}/romcalls.h"
   AND NOT "${FOLDER}/exec.inc" IS_NEWER_THAN "${STAMP}"
   AND NOT "${FOLDER}/romcalls.h" IS_NEWER_THAN "${STAMP}")
  return()
endif()

# Up to date: nothing to say. Otherwise the run that keeps the notes says
# what it did, or what went wrong, in the build's log.
execute_process(COMMAND "${MKROMCALLS}" --check --quiet
  WORKING_DIRECTORY "${FOLDER}"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
  execute_process(COMMAND "${MKROMCALLS}" --keep-notes
    WORKING_DIRECTORY "${FOLDER}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "mkromcalls --keep-notes failed in ${FOLDER}, as it "
      "says above.")
  endif()
endif()

# Whole or not at all: a target that reads the copy meanwhile reads the
# old one or the new.
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
  "${FOLDER}/romcalls.h" "${COPY}"
  RESULT_VARIABLE differs OUTPUT_QUIET ERROR_QUIET)
if(NOT differs EQUAL 0)
  file(COPY_FILE "${FOLDER}/romcalls.h" "${COPY}.new")
  file(RENAME "${COPY}.new" "${COPY}")
endif()

# The step depends on both files, either of which may go missing: through
# this list, a build tool runs the step again then instead of stopping.
set(dependencies "")
foreach(file exec.inc romcalls.h)
  string(REPLACE " " "\\ " path "${FOLDER}/${file}")
  string(APPEND dependencies " ${path}")
endforeach()
string(REPLACE " " "\\ " target "${STAMP_NAME}")
file(WRITE "${STAMP}.d.new" "${target}:${dependencies}\n")
file(RENAME "${STAMP}.d.new" "${STAMP}.d")
file(TOUCH "${STAMP}")
