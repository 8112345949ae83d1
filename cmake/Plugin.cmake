# The plug-in. juce_add_plugin makes `Lyrandel`, the shared-code library that holds
# the processor and that both the VST3 wrapper and the tests link.
juce_add_plugin(Lyrandel
    PRODUCT_NAME "Lyrandel"
    COMPANY_NAME "Halvren Audio"
    COMPANY_WEBSITE "https://halvren.audio"
    COMPANY_EMAIL "support@halvren.audio"
    VERSION 1.1.0
    BUNDLE_ID com.halvrenaudio.lyrandel
    PLUGIN_MANUFACTURER_CODE Hlvn
    PLUGIN_CODE Lrdl
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Instrument Synth
    FORMATS VST3
    COPY_PLUGIN_AFTER_BUILD FALSE)

file(GLOB_RECURSE lyrandel_processor_sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/processor/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/processor/*.h")
file(GLOB_RECURSE lyrandel_editor_sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/editor/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/editor/*.h")

target_sources(Lyrandel PRIVATE ${lyrandel_processor_sources} ${lyrandel_editor_sources})

# The AVX-512 lanes keep to 256-bit registers: GCC takes that in the unit's target, Clang
# only as an option (it tunes the vectoriser and adds no instructions).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/processor/voices/VoiceLaneKernelsAvx512.cpp"
        PROPERTIES COMPILE_OPTIONS -mprefer-vector-width=256)
endif()
target_include_directories(Lyrandel PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")

target_compile_definitions(Lyrandel
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0)

target_link_libraries(Lyrandel
    PRIVATE
        juce::juce_audio_utils
        juce::juce_dsp
    PUBLIC
        lyrandel_flags
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

lyrandel_precompile_juce_headers(Lyrandel)
