# Helpers that keep every subsystem folder built the same way: a static library from the
# folder's sources, a GoogleTest executable from tests/<name>/, and benchmarks from bench/.

# The standard headers most library files include. They are most of what a library's unity
# batch parses (some 80,000 of its 90,000 lines), so under GCC they are precompiled once, in
# caldrix_library_pch, for every library that compiles with the common flags. A library with
# options of its own (Qt's definitions and position-independent code, another floating-point
# contraction) is given OWN_PCH: a precompiled header is only used with the options it was
# made with. Clang, which checks every definition on the command line against the header,
# parses them as before: in the sanitized build its parsing is a small part of a batch's
# compile (a scene batch: 14.0 s with the header, 14.5 s without).
set(CALDRIX_LIBRARY_PCH_HEADERS
    <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <functional> <map> <memory>
    <optional> <span> <string> <string_view> <utility> <vector>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/librarypch.cpp CONTENT "")
  add_library(caldrix_library_pch OBJECT ${PROJECT_BINARY_DIR}/librarypch.cpp)
  target_precompile_headers(caldrix_library_pch PRIVATE ${CALDRIX_LIBRARY_PCH_HEADERS})
endif()
function(caldrix_library_precompile target own)
  if(NOT TARGET caldrix_library_pch)
    return()
  endif()
  if(own)
    target_precompile_headers(${target} PRIVATE ${CALDRIX_LIBRARY_PCH_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM caldrix_library_pch)
  endif()
  if(CALDRIX_PCH_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${CALDRIX_PCH_LAUNCHER}")
  endif()
endfunction()

# caldrix_library(<name> [OWN_PCH] [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# Builds caldrix_<name> from src/<name>/**/*.cpp. Public dependencies must be libraries
# lower in the stack; see CONTRIBUTING.md for the order. OWN_PCH: the library compiles with
# options of its own (see CALDRIX_LIBRARY_PCH_HEADERS).
function(caldrix_library name)
  cmake_parse_arguments(ARG "OWN_PCH" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp ${PROJECT_SOURCE_DIR}/src/${name}/*.c)
  # A folder's main.cpp is a program's entry point, built into the program, not the library;
  # its testing/ folder is the library's test kit, built only with the tests.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "/src/${name}/testing/")
  set(target caldrix_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    # Two thirds of a batch's compile is parsing the headers its files share: a batch of
    # sixteen parses them half as often as CMake's default of eight.
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
    caldrix_library_precompile(${target} "${ARG_OWN_PCH}")
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  add_library(caldrix::${name} ALIAS ${target})
endfunction()

# caldrix_test_compile_options(<target>): how test sources compile. GoogleTest and the
# standard headers that test files include are precompiled once for all test targets (the
# target caldrix_test_pch): a header precompiled per target cost more than it saved, since
# unity batches leave most test targets with one to five files to compile. Clang checks every
# macro given on the command line against the precompiled header, and each test target has
# its own data folder macro, so under Clang each target keeps a header of its own. Test code
# only drives the libraries, which keep the build type's optimisation, so it compiles without
# optimisation (-O0 compiles a fifth faster than -O1); with no
# fast-math and no fused multiply-add on the x86-64 baseline, no floating-point result
# depends on it.
set(CALDRIX_TEST_PCH_HEADERS
    <gtest/gtest.h> <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <functional>
    <limits> <memory> <string> <string_view> <vector>)
function(caldrix_test_compile_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT target STREQUAL "caldrix_test_pch")
    target_precompile_headers(${target} REUSE_FROM caldrix_test_pch)
  else()
    target_precompile_headers(${target} PRIVATE ${CALDRIX_TEST_PCH_HEADERS})
  endif()
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
  if(CALDRIX_PCH_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${CALDRIX_PCH_LAUNCHER}")
  endif()
endfunction()

# caldrix_tests(<name> [XVFB] [SHARDS <n>] [COST <seconds>] [DEPS <targets>...])
# Builds <name>_tests from tests/<name>/*_test.cpp with the shared test main, which gives
# every test a private HOME and XDG folders and the offscreen Qt platform. CTest runs the
# executable as <n> tests <name>.1 .. <name>.<n> (2 unless given), each one process that runs
# whole test suites (tests/support/testshard.h): a suite's shared fixture (GL device, shaders,
# the window toolkit) is set up once, not once per test. A shard's output names each test as
# it starts ("[ RUN      ]", so a crash is placed too) and lists the failed ones at its end;
# `GTEST_FILTER=<pattern> ctest -R <name>` narrows the shards to matching tests.
# <name>.shards checks that the shards run every test exactly once. With XVFB, the
# test suites named Xvfb* need a real X server: they are left out of the shards and run
# together, on a private X server of their own (xvfb-run), as the test <name>.xvfb labelled
# xvfb. COST: about how long a shard runs; CTest starts the costliest tests first. It knows
# their times only from an earlier run in the same build folder, so a fresh one (CI's) would
# otherwise start them in the order they are declared and might leave a long shard to run
# alone at the end.
function(caldrix_tests name)
  cmake_parse_arguments(ARG "XVFB" "SHARDS;COST" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${name}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE caldrix_${name} caldrix_testsupport ${ARG_DEPS})
  # Test files compile in unity batches: parsing the libraries' headers is most of a test
  # file's compile, and a batch of sixteen parses them once. File-local helpers therefore need
  # names unique within a library's tests (CONTRIBUTING.md).
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  target_compile_definitions(${target} PRIVATE
    CALDRIX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/${name}/data"
    CALDRIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  caldrix_test_compile_options(${target})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 2)
  endif()
  set(exclude "")
  if(ARG_XVFB)
    set(exclude "Xvfb*")
  endif()
  foreach(index RANGE 1 ${ARG_SHARDS})
    add_test(NAME ${name}.${index} COMMAND ${target})
    set_tests_properties(${name}.${index} PROPERTIES LABELS ${name} ENVIRONMENT
      "CALDRIX_TEST_SHARD=${index}/${ARG_SHARDS};CALDRIX_TEST_SHARD_EXCLUDE=${exclude};${CALDRIX_TEST_ENVIRONMENT}")
    if(ARG_COST)
      set_tests_properties(${name}.${index} PROPERTIES COST ${ARG_COST})
    endif()
  endforeach()
  add_test(NAME ${name}.shards
           COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=$<TARGET_FILE:${target}> -DSHARDS=${ARG_SHARDS}
                   -DEXCLUDE=${exclude} -P ${PROJECT_SOURCE_DIR}/cmake/CaldrixCheckShards.cmake)
  set_tests_properties(${name}.shards PROPERTIES LABELS ${name})
  if(ARG_XVFB)
    add_test(NAME ${name}.xvfb
             COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${target}>
                     --gtest_filter=Xvfb*)
    set_tests_properties(${name}.xvfb PROPERTIES LABELS "xvfb;${name}"
                         ENVIRONMENT "CALDRIX_TEST_DISPLAY=1;${CALDRIX_TEST_ENVIRONMENT}")
  endif()
endfunction()

# caldrix_benchmarks(<lib> [DEPS <targets>...]): one executable per bench/<lib>_*_bench.cpp.
function(caldrix_benchmarks lib)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/${lib}_*_bench.cpp)
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    add_executable(${stem} ${source})
    target_link_libraries(${stem} PRIVATE caldrix_${lib} caldrix_benchmain ${ARG_DEPS})
    # The libraries' precompiled standard headers serve the benchmarks too (GCC accepts the
    # definitions some of them add).
    caldrix_library_precompile(${stem} "")
    list(APPEND all ${stem})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY CALDRIX_BENCHMARKS ${all})
endfunction()
