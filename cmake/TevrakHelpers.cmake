# Shared compile settings for every target of the project.
function(tevrak_target_settings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    # The duel must compute the same results on every compiler: no fused multiply-add contraction.
    -ffp-contract=off)
  if(TEVRAK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tevrak_add_folders([EXCEPT name...])
# Adds every folder of the current one that has a CMakeLists.txt, but those named.
function(tevrak_add_folders)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB folders LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(folder ${folders})
    get_filename_component(name ${folder} NAME)
    if(IS_DIRECTORY ${folder} AND EXISTS ${folder}/CMakeLists.txt AND NOT name IN_LIST ARG_EXCEPT)
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()

# tevrak_build_data(TARGET name BUILDER tool SOURCE file OUTPUTS file...)
# A data file the build makes: "<builder> <source> <output>" run for each output, its folder made first. The
# target, built by default, stands for them all.
function(tevrak_build_data)
  cmake_parse_arguments(ARG "" "TARGET;BUILDER;SOURCE" "OUTPUTS" ${ARGN})
  foreach(output ${ARG_OUTPUTS})
    get_filename_component(output_dir ${output} DIRECTORY)
    get_filename_component(output_name ${output} NAME)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
      COMMAND ${ARG_BUILDER} ${ARG_SOURCE} ${output}
      DEPENDS ${ARG_BUILDER} ${ARG_SOURCE}
      COMMENT "Building ${output_name}"
      VERBATIM)
  endforeach()
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${ARG_OUTPUTS})
endfunction()

# tevrak_module(NAME SOURCES... [LINUX src...] [WINDOWS src...] [DEPS lib...])
# A static library of one engine module; the back end's files are picked here, not with #ifdef. The Linux
# back end's files end in .posix.cpp (POSIX or the C++ library only), .sdl.cpp (SDL) or .gl.cpp (OpenGL);
# the Windows back end's in .win.cpp (Win32) or .d3d.cpp (Direct3D).
function(tevrak_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINUX;WINDOWS;DEPS" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(TEVRAK_BACKEND STREQUAL "posix")
    list(APPEND sources ${ARG_LINUX})
  else()
    list(APPEND sources ${ARG_WINDOWS})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/Engine ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tevrak_target_settings(${name})
  # A module's files compile as one unit, so the system's headers (windows.h and Direct3D's above all) are read
  # once a module: a name a file keeps to itself must not be used by another file of the module.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
endfunction()

# tevrak_test_display(TARGET LABELS OUT_PROPERTIES)
# Where a test labelled "display" gets its X display. On Linux each test starts a virtual one of its own
# (cmake/own-display.sh), so these tests run side by side. Under Wine every program of the prefix shares one
# server and its one list of windows, so those tests share the caller's display and take turns: keyboard
# focus and message boxes are shared by every window on it.
function(tevrak_test_display target labels out_properties)
  set(properties "")
  if("display" IN_LIST labels)
    if(TEVRAK_BACKEND STREQUAL "posix")
      set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/own-display.sh)
    else()
      set(properties " RESOURCE_LOCK x-display")
    endif()
  endif()
  set(${out_properties} "${properties}" PARENT_SCOPE)
endfunction()

# Precompiled headers are used only where the macros they saw are defined alike. SDL's compile flags on Linux
# define _REENTRANT, which the C library's headers look at: every test program defines it, with SDL or without.
function(tevrak_test_precompiled_definitions target)
  if(TEVRAK_BACKEND STREQUAL "posix")
    target_compile_definitions(${target} PRIVATE _REENTRANT)
  endif()
endfunction()

# tevrak_test(NAME SOURCES... [DEPS lib...] [LABELS label...] [ENVIRONMENT NAME=value...]
#             [PROGRAMS MACRO target...] [DEFINITIONS NAME=value...] [BUILT target...])
# One GoogleTest executable whose cases run in the build folder: each case a CTest test of its own, or under
# Wine the whole program one CTest test.
# Label "threads" marks tests that use more than one thread (they also run under ThreadSanitizer);
# label "display" marks tests that need an X display. ENVIRONMENT is set for every case, and for the programs
# they start. PROGRAMS pairs a macro with a program of the build: the tests find the program's path in the
# macro, and the program is built before them. DEFINITIONS are the tests' other compile definitions, BUILT
# what else (data, meshes, shaders) is built before them.
function(tevrak_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS;ENVIRONMENT;PROGRAMS;DEFINITIONS;BUILT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  set(definitions ${ARG_DEFINITIONS})
  set(built ${ARG_BUILT})
  set(programs ${ARG_PROGRAMS})
  while(programs)
    list(POP_FRONT programs macro program)
    list(APPEND definitions ${macro}="$<TARGET_FILE:${program}>")
    list(APPEND built ${program})
  endwhile()
  if(definitions)
    target_compile_definitions(${name} PRIVATE ${definitions})
  endif()
  if(built)
    add_dependencies(${name} ${built})
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/Tests)
  tevrak_target_settings(${name})
  # A test program's files compile as one unit: GoogleTest's headers and templates are compiled once a program
  # instead of once a file, which is most of what building the tests costs. GCC warns of the cases' classes
  # deriving from fixtures in a file's anonymous namespace once that file is included by another.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  target_precompile_headers(${name} REUSE_FROM tevrak_test_precompiled_headers)
  tevrak_test_precompiled_definitions(${name})
  tevrak_test_display(${name} "${ARG_LABELS}" properties)
  if(CMAKE_CROSSCOMPILING)
    # Under Wine a program's start costs far more than most of its cases, and a listing of its cases costs one
    # more: the program is one CTest test that runs all its cases in one start, and reports each of them.
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    separate_arguments(properties UNIX_COMMAND "${properties}")
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 1200 ${properties})
    set_property(TEST ${name} PROPERTY ENVIRONMENT ${ARG_ENVIRONMENT})
  else()
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60)
    # The labels are set once the tests are known: given to gtest_discover_tests, a second label would be read
    # as a property name and lost.
    string(PREPEND properties "LABELS \"${ARG_LABELS}\" ENVIRONMENT \"${ARG_ENVIRONMENT}\"")
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${labels_file}
      "foreach(test IN LISTS ${name}_TESTS)\n  set_tests_properties(\"\${test}\" PROPERTIES ${properties})\nendforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
  endif()
  if("threads" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY TEVRAK_THREADED_TESTS ${name})
  endif()
endfunction()
