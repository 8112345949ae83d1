# Flags for every target of ours. The mathematics must not depend on the compiler
# fusing or reordering floating-point operations, and the NaN guards must survive.
add_library(lyrandel_flags INTERFACE)
target_compile_options(lyrandel_flags INTERFACE
    -ffp-contract=off -fno-fast-math
    -Wall -Wextra -Wno-unused-parameter)

# Sanitizer builds: -DLYRANDEL_SANITIZE=address,undefined or =thread
set(LYRANDEL_SANITIZE "" CACHE STRING "Sanitizers to build with (address,undefined or thread)")
if(LYRANDEL_SANITIZE)
    add_compile_options(-fsanitize=${LYRANDEL_SANITIZE} -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${LYRANDEL_SANITIZE})
    if(LYRANDEL_SANITIZE MATCHES "undefined")
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
endif()
