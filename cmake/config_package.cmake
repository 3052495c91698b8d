# The CMake package that cmake --install puts beside the program:
# find_package(mkromcalls) gives mkromcalls::mkromcalls and the function
# mkromcalls_keep_current (mkromcallsConfig.cmake.in says how to use it).
include(CMakePackageConfigHelpers)
if(WIN32)
  # Found under <prefix>/cmake, in the folder the zip unpacks to.
  set(MKROMCALLS_PACKAGE_DIR cmake)
else()
  set(MKROMCALLS_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/mkromcalls)
endif()
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/mkromcallsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/mkromcallsConfig.cmake
  INSTALL_DESTINATION ${MKROMCALLS_PACKAGE_DIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/mkromcallsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(EXPORT mkromcallsTargets NAMESPACE mkromcalls::
  DESTINATION ${MKROMCALLS_PACKAGE_DIR})
install(FILES
    ${PROJECT_BINARY_DIR}/mkromcallsConfig.cmake
    ${PROJECT_BINARY_DIR}/mkromcallsConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/mkromcalls_keep_current.cmake
  DESTINATION ${MKROMCALLS_PACKAGE_DIR})
