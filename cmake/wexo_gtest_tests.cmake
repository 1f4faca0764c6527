# Included by CTest (a test-include file of wexo_test): adds the tests of one
# GoogleTest executable, read from its --gtest_list_tests. A run of every
# test runs the suites in a few processes, shards of whole suites named
# "<executable>.<n>" (a failing case shows by its name in the output,
# "[  FAILED  ] Suite.Case"), which saves a process start-up a suite; with
# WEXO_TEST_EACH_CASE set (tools/test does so when it is given arguments)
# each case is a test of its own ("Suite.Case"), so that -R picks single
# cases; so are the cases of the suites listed in wexo_test_case_suites.
# Set by the include file: wexo_test_name, wexo_test_case_suites,
# wexo_test_exe, wexo_test_dir, wexo_shard_cases.
if(NOT EXISTS "${wexo_test_exe}")
  add_test("${wexo_test_name}_NOT_BUILT" "${wexo_test_name}_NOT_BUILT")
  return()
endif()
set(wexo_list_file "${wexo_test_dir}/${wexo_test_name}_cases.txt")
if(NOT EXISTS "${wexo_list_file}" OR "${wexo_test_exe}" IS_NEWER_THAN "${wexo_list_file}")
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(COMMAND "${wexo_test_exe}" --gtest_list_tests
                  WORKING_DIRECTORY "${wexo_test_dir}" TIMEOUT 60
                  OUTPUT_VARIABLE wexo_listing RESULT_VARIABLE wexo_rc)
  if(NOT wexo_rc EQUAL 0)
    message(WARNING "${wexo_test_exe} --gtest_list_tests failed (${wexo_rc}):\n${wexo_listing}")
    add_test("${wexo_test_name}_NOT_LISTED" "${wexo_test_exe}" --gtest_list_tests)
    return()
  endif()
  # One line a case, "Suite.Case", without the parameter comments.
  string(REGEX REPLACE "  +#[^\n]*" "" wexo_listing "${wexo_listing}")
  string(REPLACE ";" "" wexo_listing "${wexo_listing}")
  string(REPLACE "\n" ";" wexo_lines "${wexo_listing}")
  set(wexo_suite "")
  set(wexo_cases "")
  foreach(wexo_line IN LISTS wexo_lines)
    if(wexo_line MATCHES "^([^ ]+)\\. *$")
      set(wexo_suite "${CMAKE_MATCH_1}")
    elseif(wexo_line MATCHES "^  +([^ ]+) *$" AND NOT wexo_suite STREQUAL "")
      string(APPEND wexo_cases "${wexo_suite}.${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  file(WRITE "${wexo_list_file}" "${wexo_cases}")
endif()

# One CTest test running the cases of a GoogleTest filter in one process;
# its number of cases is its cost, so that CTest starts the larger ones
# first when it has no times of an earlier run.
function(wexo_add_gtest name filter cases)
  add_test("${name}" "${wexo_test_exe}" "--gtest_filter=${filter}")
  # The test main returns 77 when every case it ran skipped itself with
  # WEXO_SKIPPED (GoogleTest also marks the cases of a suite whose set-up
  # failed as skipped, and that is a failure).
  set_tests_properties("${name}" PROPERTIES
    WORKING_DIRECTORY "${wexo_test_dir}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    SKIP_RETURN_CODE 77
    COST ${cases})
endfunction()

file(STRINGS "${wexo_list_file}" wexo_cases)
set(wexo_each_case FALSE)
if(DEFINED ENV{WEXO_TEST_EACH_CASE} AND NOT "$ENV{WEXO_TEST_EACH_CASE}" STREQUAL "")
  set(wexo_each_case TRUE)
endif()

# The suites in the executable's order with their number of cases.
set(wexo_suites "")
foreach(wexo_case IN LISTS wexo_cases)
  string(REGEX REPLACE "\\.[^.]*$" "" wexo_suite "${wexo_case}")
  string(REGEX REPLACE "^[^.]*\\." "" wexo_case_name "${wexo_case}")
  if(wexo_suite MATCHES "^DISABLED_" OR wexo_case_name MATCHES "^DISABLED_")
    continue()
  endif()
  # (CTest runs this file without policies: no IN_LIST.)
  list(FIND wexo_test_case_suites "${wexo_suite}" wexo_case_suite)
  if(wexo_each_case)
    wexo_add_gtest("${wexo_case}" "${wexo_case}" 1)
    continue()
  endif()
  if(NOT wexo_case_suite EQUAL -1)
    # A case run alone is one of the heavy ones (several servers, a
    # cluster): the cost of a shard, so that a fresh tree starts it early
    # rather than at the end beside idle cores.
    wexo_add_gtest("${wexo_case}" "${wexo_case}" ${wexo_shard_cases})
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${wexo_suite}" wexo_suite_id)
  list(FIND wexo_suites "${wexo_suite}" wexo_seen)
  if(wexo_seen EQUAL -1)
    list(APPEND wexo_suites "${wexo_suite}")
    set(wexo_count_${wexo_suite_id} 0)
  endif()
  math(EXPR wexo_count_${wexo_suite_id} "${wexo_count_${wexo_suite_id}} + 1")
endforeach()

# Suites go in their order into shards of up to wexo_shard_cases cases (a
# suite larger than that is a shard alone, and a suite is never split).
set(wexo_shard 0)
set(wexo_filter "")
set(wexo_filled 0)
foreach(wexo_suite IN LISTS wexo_suites)
  string(MAKE_C_IDENTIFIER "${wexo_suite}" wexo_suite_id)
  set(wexo_n ${wexo_count_${wexo_suite_id}})
  math(EXPR wexo_sum "${wexo_filled} + ${wexo_n}")
  if(wexo_filled GREATER 0 AND wexo_sum GREATER wexo_shard_cases)
    math(EXPR wexo_shard "${wexo_shard} + 1")
    wexo_add_gtest("${wexo_test_name}.${wexo_shard}" "${wexo_filter}" ${wexo_filled})
    set(wexo_filter "")
    set(wexo_filled 0)
  endif()
  if(wexo_filter STREQUAL "")
    set(wexo_filter "${wexo_suite}.*")
  else()
    set(wexo_filter "${wexo_filter}:${wexo_suite}.*")
  endif()
  math(EXPR wexo_filled "${wexo_filled} + ${wexo_n}")
endforeach()
if(wexo_filled GREATER 0)
  math(EXPR wexo_shard "${wexo_shard} + 1")
  wexo_add_gtest("${wexo_test_name}.${wexo_shard}" "${wexo_filter}" ${wexo_filled})
endif()
