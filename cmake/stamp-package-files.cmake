# Run by CPack once the files to pack are staged: stamps every one of them
# with SOURCE_DATE_EPOCH, so that no build's time reaches a package.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
file(GLOB_RECURSE staged LIST_DIRECTORIES true
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path IN LISTS staged)
  execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" "${path}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
