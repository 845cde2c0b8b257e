# One function per kind of target, so that each is described once: fuzzers, GoogleTest programs,
# end-to-end scripts, and the build without sanitizers that valgrind and the kill loop run.

# add_fuzzer(NAME SOURCES... [LIBRARIES...]): a libFuzzer executable (TOOLS_FUZZ builds only).
function(add_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# add_gtest_program(TARGET PREFIX PREFIX LABEL LABEL SOURCES... [LIBRARIES...] [PROPERTIES...]):
# a GoogleTest program on the shared main, its tests in ctest as PREFIX.Suite.Test.
function(add_gtest_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;LABEL" "SOURCES;LIBRARIES;PROPERTIES")
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} tools_test_main)
  # Listing the tests runs the program: a sanitizer build on a loaded machine needs the time.
  gtest_discover_tests(${target} TEST_PREFIX ${arg_PREFIX}. DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
    PROPERTIES LABELS ${arg_LABEL} ${arg_PROPERTIES})
endfunction()

# plain_program(VARIABLE PROGRAM): the path of PROGRAM built without sanitizers, for valgrind
# (which cannot run sanitized code) and for tracing system calls (where the sanitizers' start-up
# costs seconds a run); dependents add the target in TOOLS_PLAIN_TARGET.
function(plain_program variable program)
  if(TOOLS_SANITIZE)
    set(${variable} ${TOOLS_PLAIN_DIR}/${program}/${program} PARENT_SCOPE)
  else()
    set(${variable} $<TARGET_FILE:${program}> PARENT_SCOPE)
  endif()
endfunction()

# add_e2e_tests(PROGRAM FOLDER [ARGS...]): each FOLDER/WHAT_test.sh as PROGRAM.e2e.WHAT, run as
# `bash SCRIPT BINARY ARGS...` on the program's test build;
# memcheck_test.sh gets the plain build to run under valgrind, and the memcheck label. Each wait
# in a script has a deadline of its own; the test's timeout, from the script's "# Timeout: N
# seconds" line (about three times its run on a loaded machine; 300 without one), bounds the
# sum of them, so that a hang costs minutes, not the whole run.
function(add_e2e_tests program folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ARGS")
  file(GLOB scripts CONFIGURE_DEPENDS ${folder}/*_test.sh)
  plain_program(plain ${program})
  foreach(script IN LISTS scripts)
    file(STRINGS ${script} timeout_line REGEX "^# Timeout: [0-9]+ seconds$" LIMIT_COUNT 1)
    if(timeout_line MATCHES "([0-9]+)")
      set(timeout ${CMAKE_MATCH_1})
    else()
      set(timeout 300)
    endif()
    get_filename_component(file ${script} NAME)
    string(REGEX REPLACE "_test\\.sh$" "" what ${file})
    set(test ${program}.e2e.${what})
    if(what STREQUAL memcheck)
      if(NOT VALGRIND_PROGRAM)
        continue()
      endif()
      add_test(NAME ${test} COMMAND bash ${script} ${plain} ${arg_ARGS})
      set_tests_properties(${test} PROPERTIES LABELS "e2e;memcheck" TIMEOUT ${timeout})
    else()
      add_test(NAME ${test} COMMAND bash ${script} $<TARGET_FILE:${program}> ${arg_ARGS})
      set_tests_properties(${test} PROPERTIES LABELS e2e TIMEOUT ${timeout})
    endif()
  endforeach()
endfunction()
