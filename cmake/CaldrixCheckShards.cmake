cmake_minimum_required(VERSION 3.25)

# cmake -DEXECUTABLE=<test executable> -DSHARDS=<n> [-DEXCLUDE=<patterns>] -P CaldrixCheckShards.cmake
# Checks that the shards of a test executable (CALDRIX_TEST_SHARD=1/n .. n/n) list every test
# the executable holds exactly once, less those that EXCLUDE names (they run elsewhere), and
# that a filter narrows the shards to exactly the tests GoogleTest itself selects with it.

# The full names ("Suite.Test") that `--gtest_list_tests` prints, sorted, into `out`.
function(list_tests out)
  execute_process(COMMAND ${EXECUTABLE} --gtest_list_tests ${ARGN}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests ${ARGN} failed (${status}):\n${listing}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " *#.*" "" line "${line}")
    if(line MATCHES "^  (.+)$")
      list(APPEND names "${suite}${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[^ ].*\\.$")
      set(suite "${line}")
    endif()
  endforeach()
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The shards' names under the filter `filter`, in `out`; fails when a test is in two shards.
function(list_shards out filter)
  set(all "")
  foreach(index RANGE 1 ${SHARDS})
    set(ENV{CALDRIX_TEST_SHARD} "${index}/${SHARDS}")
    set(ENV{CALDRIX_TEST_SHARD_EXCLUDE} "${EXCLUDE}")
    # The check covers every test, whatever filter the caller's environment holds.
    if(filter)
      set(ENV{GTEST_FILTER} "${filter}")
    else()
      unset(ENV{GTEST_FILTER})
    endif()
    list_tests(names)
    foreach(name IN LISTS names)
      if(name IN_LIST all)
        message(FATAL_ERROR "${name} runs in two shards of ${EXECUTABLE}")
      endif()
    endforeach()
    list(APPEND all ${names})
  endforeach()
  unset(ENV{CALDRIX_TEST_SHARD})
  unset(ENV{CALDRIX_TEST_SHARD_EXCLUDE})
  unset(ENV{GTEST_FILTER})
  list(SORT all)
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

function(expect_same expected actual what)
  if(NOT "${expected}" STREQUAL "${actual}")
    set(missing ${expected})
    list(REMOVE_ITEM missing ${actual})
    set(extra ${actual})
    list(REMOVE_ITEM extra ${expected})
    message(FATAL_ERROR "The shards of ${EXECUTABLE} ${what}.\n"
                        "Not run: ${missing}\nRun but not asked for: ${extra}")
  endif()
endfunction()

set(everything "*")
if(EXCLUDE)
  set(everything "*-${EXCLUDE}")
endif()
list_tests(expected --gtest_filter=${everything})
list_shards(actual "")
expect_same("${expected}" "${actual}" "do not run every test once")

# A filter with both kinds of pattern and a single-character wildcard, over the real names.
set(narrow "*T?st*:*Is*-*Not*:*.A*")
if(EXCLUDE)
  set(narrow "${narrow}:${EXCLUDE}")
endif()
list_tests(expected --gtest_filter=${narrow})
list_shards(actual "*T?st*:*Is*-*Not*:*.A*")
expect_same("${expected}" "${actual}" "do not follow the filter as GoogleTest does")
