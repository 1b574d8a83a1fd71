# Run by ctest (see gtest_suites.cmake): lists the suites of one test program
# and adds one test per suite. A program that is missing or cannot list its
# tests becomes one failing test named after the program, so that a broken
# build never passes as "no tests".

set(_prog "${HALDU_SUITES_PROGRAM}")
set(_out "${HALDU_SUITES_FILE}")

if(NOT EXISTS "${_prog}")
  add_test("${HALDU_SUITES_TARGET}_NOT_BUILT" "${_prog}")
  return()
endif()

if(NOT EXISTS "${_out}" OR "${_prog}" IS_NEWER_THAN "${_out}")
  execute_process(
    COMMAND "${_prog}" --gtest_list_tests
    WORKING_DIRECTORY "${HALDU_SUITES_WORKDIR}"
    RESULT_VARIABLE _rc
    OUTPUT_VARIABLE _listing
    ERROR_VARIABLE _errors
    TIMEOUT 120)
  if(NOT _rc EQUAL 0)
    # One test that shows the failure when run.
    file(WRITE "${_out}"
      "add_test(\"${HALDU_SUITES_TARGET}_CANNOT_LIST_TESTS\" \"${_prog}\" --gtest_list_tests)\n")
  else()
    set(_script "")
    string(REPLACE "\n" ";" _lines "${_listing}")
    foreach(_line IN LISTS _lines)
      # Suite lines start in column 1 and end in "." (typed suites add a comment).
      if(_line MATCHES "^([^ #]+)\\.( *#.*)?$")
        set(_suite "${CMAKE_MATCH_1}")
        string(APPEND _script
          "add_test(\"${_suite}\" \"${_prog}\" \"--gtest_filter=${_suite}.*\")\n"
          "set_tests_properties(\"${_suite}\" PROPERTIES WORKING_DIRECTORY \"${HALDU_SUITES_WORKDIR}\""
          " TIMEOUT ${HALDU_SUITES_TIMEOUT} LABELS \"${HALDU_SUITES_TARGET}\"")
        if(HALDU_SUITES_ENV)
          string(APPEND _script " ENVIRONMENT \"${HALDU_SUITES_ENV}\"")
        endif()
        string(APPEND _script ")\n")
      endif()
    endforeach()
    file(WRITE "${_out}" "${_script}")
  endif()
endif()
include("${_out}")
