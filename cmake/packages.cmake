# Packages: cmake --build --preset release --target package
set(MKROMCALLS_MAINTAINER "The mkromcalls authors <mkromcalls@example.org>"
    CACHE STRING "Maintainer named in the packages")
set(CPACK_PACKAGE_NAME mkromcalls)
set(CPACK_PACKAGE_VENDOR "The mkromcalls authors")
set(CPACK_PACKAGE_CONTACT "${MKROMCALLS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "make an assembler include file of ROM calls from an entry list")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MKROMCALLS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"mkromcalls reads exec.inc, the list of a TI-92+ ROM's entry points that the
calculator's maker publishes, and writes romcalls.h: an include file for the
assembler with a header, a comment block to fill in by hand for every entry
and three equates that bind the entry's name to its ROM call number. The
output is the same bytes on every platform.")
if(WIN32)
  # A zip that holds the program, the README and the licence side by side.
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR "DEB;TGZ")
endif()
# CPack stamps every file, and the archives themselves, with
# SOURCE_DATE_EPOCH when it is set (scripts/package.sh sets it), so that two
# builds of one commit give the same package bytes.
include(CPack)
