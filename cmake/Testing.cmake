# Gives a test or benchmark target the processor's shared code: its compiled
# library plus the JUCE include paths and definitions it was built with.
function(lyrandel_use_shared_code target)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Lyrandel,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Lyrandel,COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE Lyrandel lyrandel_flags)
endfunction()

# A Debug build of JUCE prints "JUCE Assertion failure in <file>:<line>" to stderr for every
# failed jassert (its leak detector's too), from the test's own copy of JUCE and from the
# plug-in's inside the test host alike. Every test of ours fails on that line, whatever else
# it checks. No test is exempt; one that means to reach a JUCE assertion would have to be
# named here with its reason.
set(LYRANDEL_JUCE_ASSERTION "JUCE Assertion failure")

# Adds that failure to every test added so far in the calling directory, beside any failure
# pattern of its own. Discovered GoogleTest tests get it from lyrandel_discover_tests.
function(lyrandel_fail_on_juce_assertions)
    get_property(tests DIRECTORY PROPERTY TESTS)

    foreach(test IN LISTS tests)
        get_test_property(${test} FAIL_REGULAR_EXPRESSION patterns)

        if(NOT patterns)
            set(patterns "")
        endif()

        list(APPEND patterns "${LYRANDEL_JUCE_ASSERTION}")
        set_tests_properties(${test} PROPERTIES FAIL_REGULAR_EXPRESSION "${patterns}")
    endforeach()
endfunction()

# The tests of a GoogleTest binary, each one a test of its own under a label. Tests named
# after EXCEPT (GoogleTest names) run on their own without the assertion failure: each
# must say why where it is named.
function(lyrandel_discover_tests target label)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCEPT")
    set(filter "*")

    if(arg_EXCEPT)
        list(JOIN arg_EXCEPT ":" excepted)
        set(filter "*:-${excepted}")

        foreach(test IN LISTS arg_EXCEPT)
            add_test(NAME ${test} COMMAND ${target} --gtest_filter=${test})
            set_tests_properties(${test} PROPERTIES LABELS ${label})
        endforeach()
    endif()

    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 TEST_FILTER "${filter}"
                         PROPERTIES LABELS ${label} FAIL_REGULAR_EXPRESSION "${LYRANDEL_JUCE_ASSERTION}")
endfunction()
