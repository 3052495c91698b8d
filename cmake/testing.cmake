# Whether the tests are built: CTest's BUILD_TESTING decides.
# - Asked for (-DBUILD_TESTING=ON, as the test presets do): GoogleTest must be
#   found, or configuration stops, so that tests are never skipped silently.
# - Left to its default: the tests are built where GoogleTest is found, and a
#   plain build of the tool alone, with one line saying why, where it is not.
# - A cross build never looks for GoogleTest: its programs cannot run here.
# A value this file chose is remembered, so that a later configure can tell
# it from one the user gave.
if(DEFINED CACHE{BUILD_TESTING} AND
   NOT (DEFINED CACHE{MKROMCALLS_DEFAULT_TESTING} AND
        "${BUILD_TESTING}" STREQUAL "${MKROMCALLS_DEFAULT_TESTING}"))
  if(BUILD_TESTING)
    if(CMAKE_CROSSCOMPILING)
      message(FATAL_ERROR "BUILD_TESTING is ON, but tests cannot run in a "
        "cross build; configure it with -DBUILD_TESTING=OFF.")
    endif()
    find_package(GTest)
    if(NOT GTest_FOUND)
      message(FATAL_ERROR "BUILD_TESTING is ON, but GoogleTest was not found. "
        "Install it (Debian: libgtest-dev) or configure with "
        "-DBUILD_TESTING=OFF.")
    endif()
  endif()
else()
  if(CMAKE_CROSSCOMPILING)
    set(testing OFF)
    message(STATUS "Tests not built: this is a cross build.")
  else()
    find_package(GTest QUIET)
    if(GTest_FOUND)
      set(testing ON)
    else()
      set(testing OFF)
      message(STATUS "Tests not built: GoogleTest was not found "
        "(Debian: libgtest-dev); the tool builds and installs without them.")
    endif()
  endif()
  set(BUILD_TESTING ${testing} CACHE BOOL "Build the tests" FORCE)
  set(MKROMCALLS_DEFAULT_TESTING ${testing} CACHE INTERNAL
    "The BUILD_TESTING value chosen for lack of one given")
endif()
include(CTest)
