# haldu_add_test_suites(<target> [TIMEOUT <seconds>] [ENVIRONMENT <var=value>...])
#
# Registers one CTest test per GoogleTest suite of a test program: the test
# "<Suite>" runs `<program> --gtest_filter=<Suite>.*`, so all tests of a suite
# share one process. A process per test costs a program start each (under the
# sanitizers a large part of the whole test time); a process per suite keeps
# the start-up cost small and still lets ctest run suites in parallel.
#
# The suites are listed when ctest starts (the program is run with
# --gtest_list_tests), so tests added to a file need no new configure step.
# The list is kept beside the program and made again when the program is
# newer than it.
function(haldu_add_test_suites target)
  cmake_parse_arguments(ARG "" "TIMEOUT;WORKING_DIRECTORY" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(HALDU_SUITES_PROGRAM \"$<TARGET_FILE:${target}>\")
set(HALDU_SUITES_TARGET \"${target}\")
set(HALDU_SUITES_FILE \"${list_file}\")
set(HALDU_SUITES_TIMEOUT \"${ARG_TIMEOUT}\")
set(HALDU_SUITES_WORKDIR \"${ARG_WORKING_DIRECTORY}\")
set(HALDU_SUITES_ENV \"${ARG_ENVIRONMENT}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/gtest_suites_list.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
