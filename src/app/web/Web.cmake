# The browser build's libraries: Debian's header-only glm, nlohmann-json and stb, seen through a
# folder of their own (the host's /usr/include must not be on emscripten's path), and the standard
# library's missing pieces from src/compat/std.
set(SUDS_TESTS OFF CACHE BOOL "" FORCE)
set(SUDS_BENCH OFF CACHE BOOL "" FORCE)
set(web_include ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_include})
foreach(lib glm nlohmann stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/deps.sh")
  endif()
  if(NOT EXISTS ${web_include}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${web_include}/${lib} SYMBOLIC)
  endif()
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})
add_library(suds_stb INTERFACE IMPORTED)
target_include_directories(suds_stb SYSTEM INTERFACE ${web_include}/stb)
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/src/compat/std)
# clang 14 finds the coroutine traits in std::experimental (through compat/std/coroutine) and warns
# that later releases look in std only; those releases ship <coroutine>, which the shim then passes on.
add_compile_options(-Wno-deprecated-experimental-coroutine)
