# Lua 5.4 for the Windows cross build: Debian's source package of Lua 5.4, fetched once into the build tree
# with `apt-get source` (which needs a deb-src entry: scripts/install-deps.sh adds one) and compiled here
# with the cross compiler as a static library. Nothing of it is kept in the repository.
set(lua_parent ${CMAKE_BINARY_DIR}/_deps/lua)
file(GLOB lua_dirs LIST_DIRECTORIES true ${lua_parent}/lua5.4-*)
if(NOT lua_dirs)
  file(MAKE_DIRECTORY ${lua_parent})
  message(STATUS "Fetching the source of Lua 5.4 with apt-get source")
  execute_process(COMMAND apt-get source lua5.4
    WORKING_DIRECTORY ${lua_parent}
    RESULT_VARIABLE fetch_result
    OUTPUT_QUIET ERROR_VARIABLE fetch_errors)
  file(GLOB lua_dirs LIST_DIRECTORIES true ${lua_parent}/lua5.4-*)
  if(NOT fetch_result EQUAL 0 OR NOT lua_dirs)
    message(FATAL_ERROR "apt-get source lua5.4 failed (run scripts/install-deps.sh first):\n${fetch_errors}")
  endif()
endif()
list(GET lua_dirs 0 lua_dir)

file(GLOB lua_sources ${lua_dir}/src/*.c)
list(FILTER lua_sources EXCLUDE REGEX "/(lua|luac)\\.c$")
add_library(tevrak_lua_library STATIC ${lua_sources})
target_include_directories(tevrak_lua_library SYSTEM PUBLIC ${lua_dir}/src)
target_compile_definitions(tevrak_lua_library PRIVATE LUA_COMPAT_5_3)
