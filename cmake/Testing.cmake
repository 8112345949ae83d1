# Gives a test or benchmark target the processor's shared code: its compiled
# library plus the JUCE include paths and definitions it was built with.
function(lyrandel_use_shared_code target)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Lyrandel,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Lyrandel,COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE Lyrandel lyrandel_flags)
endfunction()
