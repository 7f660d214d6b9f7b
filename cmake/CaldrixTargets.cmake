# Helpers that keep every subsystem folder built the same way: a static library from the
# folder's sources, a GoogleTest executable from tests/<name>/, and benchmarks from bench/.

# caldrix_library(<name> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# Builds caldrix_<name> from src/<name>/**/*.cpp. Public dependencies must be libraries
# lower in the stack; see CONTRIBUTING.md for the order.
function(caldrix_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp ${PROJECT_SOURCE_DIR}/src/${name}/*.c)
  # A folder's main.cpp is a program's entry point, built into the program, not the library;
  # its testing/ folder is the library's test kit, built only with the tests.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "/src/${name}/testing/")
  set(target caldrix_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  add_library(caldrix::${name} ALIAS ${target})
endfunction()

# caldrix_tests(<name> [XVFB] [DEPS <targets>...])
# Builds <name>_tests from tests/<name>/*_test.cpp with the shared test main, which gives
# every test a private HOME and XDG folders and the offscreen Qt platform. With XVFB, the
# test suites named Xvfb* need a real X server: they are left out of the normal run and run
# together, on a private X server of their own (xvfb-run), as the test <name>.xvfb labelled
# xvfb.
function(caldrix_tests name)
  cmake_parse_arguments(ARG "XVFB" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${name}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE caldrix_${name} caldrix_testsupport ${ARG_DEPS})
  # Test files keep small helpers of the same names in their own anonymous namespaces;
  # unity builds are for the libraries.
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  target_compile_definitions(${target} PRIVATE
    CALDRIX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/${name}/data"
    CALDRIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(ARG_XVFB)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         TEST_FILTER "-Xvfb*" PROPERTIES LABELS ${name})
    add_test(NAME ${name}.xvfb
             COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${target}>
                     --gtest_filter=Xvfb*)
    set_tests_properties(${name}.xvfb PROPERTIES LABELS "xvfb;${name}"
                         ENVIRONMENT CALDRIX_TEST_DISPLAY=1)
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS ${name})
  endif()
endfunction()

# caldrix_benchmarks(<lib> [DEPS <targets>...]): one executable per bench/<lib>_*_bench.cpp.
function(caldrix_benchmarks lib)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/${lib}_*_bench.cpp)
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    add_executable(${stem} ${source})
    target_link_libraries(${stem} PRIVATE caldrix_${lib} benchmark::benchmark ${ARG_DEPS})
    list(APPEND all ${stem})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY CALDRIX_BENCHMARKS ${all})
endfunction()
