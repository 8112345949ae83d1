# JUCE 8 from an installed package when there is one; otherwise from the Debian
# source tree that scripts/fetch-juce.sh unpacks into a cache outside the checkout.
set(LYRANDEL_JUCE_DIR "" CACHE PATH "JUCE 8 source tree (fetched when empty)")

find_package(JUCE 8 CONFIG QUIET)

if(JUCE_FOUND)
    message(STATUS "Lyrandel: using installed JUCE ${JUCE_VERSION}")
else()
    if(NOT LYRANDEL_JUCE_DIR)
        execute_process(
            COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/scripts/fetch-juce.sh"
            OUTPUT_VARIABLE fetched_dir
            OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE fetch_result)
        if(NOT fetch_result EQUAL 0)
            message(FATAL_ERROR "Lyrandel: could not fetch the JUCE source")
        endif()
        set(LYRANDEL_JUCE_DIR "${fetched_dir}" CACHE PATH "JUCE 8 source tree (fetched when empty)" FORCE)
    endif()

    get_filename_component(juce_tree_name "${LYRANDEL_JUCE_DIR}" NAME)
    if(NOT juce_tree_name MATCHES "^juce-8\\.0\\.")
        message(FATAL_ERROR "Lyrandel: expected a JUCE 8.0.x tree, got ${LYRANDEL_JUCE_DIR}")
    endif()

    add_subdirectory("${LYRANDEL_JUCE_DIR}" "${CMAKE_BINARY_DIR}/JUCE" EXCLUDE_FROM_ALL)
    message(STATUS "Lyrandel: building against ${juce_tree_name} from ${LYRANDEL_JUCE_DIR}")
endif()
