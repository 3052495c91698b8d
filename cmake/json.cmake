# JSON for the language server: nlohmann/json, header-only, from Debian's
# nlohmann-json3-dev (see the README), as the target mkromcalls_json.
find_package(nlohmann_json 3.10 REQUIRED)
add_library(mkromcalls_json INTERFACE)
if(CMAKE_CROSSCOMPILING)
  # The package names the host's include folder, where the host's C
  # library stands too: a cross build sees the library's own folder alone,
  # through a link in the build folder.
  get_target_property(json_includes nlohmann_json::nlohmann_json
    INTERFACE_INCLUDE_DIRECTORIES)
  set(json_folder "${CMAKE_BINARY_DIR}/json_include")
  file(MAKE_DIRECTORY "${json_folder}")
  foreach(include IN LISTS json_includes)
    if(EXISTS "${include}/nlohmann/json.hpp" AND
       NOT EXISTS "${json_folder}/nlohmann")
      file(CREATE_LINK "${include}/nlohmann" "${json_folder}/nlohmann"
        SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(mkromcalls_json SYSTEM INTERFACE "${json_folder}")
else()
  target_link_libraries(mkromcalls_json INTERFACE nlohmann_json::nlohmann_json)
endif()
