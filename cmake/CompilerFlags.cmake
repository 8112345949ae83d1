# Flags for every target of ours. The mathematics must not depend on the compiler
# fusing or reordering floating-point operations, and the NaN guards must survive.
add_library(lyrandel_flags INTERFACE)
target_compile_options(lyrandel_flags INTERFACE
    -ffp-contract=off -fno-fast-math
    -Wall -Wextra -Wno-unused-parameter)

# Sanitizer builds: -DLYRANDEL_SANITIZE=address,undefined or =thread. JUCE's module
# sources are compiled unoptimised there, which keeps a cold sanitizer build to a few
# minutes. Address and undefined-behaviour checks are left out of JUCE (the runtime still
# guards the heap it uses); the thread checker must see JUCE's own synchronisation too,
# or it reports races inside JUCE's threads that are not there.
set(LYRANDEL_SANITIZE "" CACHE STRING "Sanitizers to build with (address,undefined or thread)")
if(LYRANDEL_SANITIZE)
    add_compile_options(-fsanitize=${LYRANDEL_SANITIZE} -fno-omit-frame-pointer -g1)
    add_link_options(-fsanitize=${LYRANDEL_SANITIZE})
    if(LYRANDEL_SANITIZE MATCHES "undefined")
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
endif()

# Compiles JUCE's module sources, wherever `directory`'s targets pull them in, with extra
# options, and never with our precompiled header: each module source sets up its own
# configuration before it includes its module. (Source properties belong to the folder
# whose targets compile the sources.)
function(lyrandel_juce_module_source_options directory)
    file(GLOB module_sources "${JUCE_MODULES_DIR}/*/*.cpp" "${JUCE_MODULES_DIR}/*/*.c")
    set_source_files_properties(${module_sources} DIRECTORY "${directory}"
        PROPERTIES COMPILE_OPTIONS "${ARGN}" SKIP_PRECOMPILE_HEADERS ON)
endfunction()

if(LYRANDEL_SANITIZE MATCHES "thread")
    lyrandel_juce_module_source_options("${CMAKE_SOURCE_DIR}" -O0 -g0)
elseif(LYRANDEL_SANITIZE)
    lyrandel_juce_module_source_options("${CMAKE_SOURCE_DIR}" -O0 -g0 -fno-sanitize=all)
else()
    lyrandel_juce_module_source_options("${CMAKE_SOURCE_DIR}")
endif()

# Nearly all the time of compiling one of our files goes into JUCE's headers: parse them
# once per target.
function(lyrandel_precompile_juce_headers target)
    set(headers ${ARGN})
    if(NOT headers)
        set(headers <juce_audio_processors/juce_audio_processors.h> <juce_dsp/juce_dsp.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
