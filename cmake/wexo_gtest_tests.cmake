# Included by CTest (a test-include file of wexo_test): adds the tests of one
# GoogleTest executable, read from its --gtest_list_tests. A run of every
# test runs each suite in one process ("Suite.*"), which saves a process
# start-up a case; with WEXO_TEST_EACH_CASE set (tools/test does so when it
# is given arguments) each case is a test of its own ("Suite.Case"), so that
# -R picks single cases; so are the cases of the suites listed in
# wexo_test_case_suites. Set by the include file: wexo_test_name,
# wexo_test_case_suites, wexo_test_exe, wexo_test_dir.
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

file(STRINGS "${wexo_list_file}" wexo_cases)
set(wexo_suites "")
foreach(wexo_case IN LISTS wexo_cases)
  string(REGEX REPLACE "\\.[^.]*$" "" wexo_suite "${wexo_case}")
  string(REGEX REPLACE "^[^.]*\\." "" wexo_case_name "${wexo_case}")
  if(wexo_suite MATCHES "^DISABLED_" OR wexo_case_name MATCHES "^DISABLED_")
    continue()
  endif()
  # (CTest runs this file without policies: no IN_LIST.)
  list(FIND wexo_suites "${wexo_suite}" wexo_seen)
  list(FIND wexo_test_case_suites "${wexo_suite}" wexo_case_suite)
  if((DEFINED ENV{WEXO_TEST_EACH_CASE} AND NOT "$ENV{WEXO_TEST_EACH_CASE}" STREQUAL "")
     OR NOT wexo_case_suite EQUAL -1)
    set(wexo_tests "${wexo_case}")
  elseif(wexo_seen EQUAL -1)
    list(APPEND wexo_suites "${wexo_suite}")
    set(wexo_tests "${wexo_suite}.*")
  else()
    continue()
  endif()
  add_test("${wexo_tests}" "${wexo_test_exe}" "--gtest_filter=${wexo_tests}")
  # The test main returns 77 when every case it ran skipped itself with
  # WEXO_SKIPPED (GoogleTest also marks the cases of a suite whose set-up
  # failed as skipped, and that is a failure).
  set_tests_properties("${wexo_tests}" PROPERTIES
    WORKING_DIRECTORY "${wexo_test_dir}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    SKIP_RETURN_CODE 77)
endforeach()
