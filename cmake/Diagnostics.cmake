# Diagnostic builds only; the product configures none of this.

# Diagnostic build: JUCE's VST3 wrapper, patched to record every call the host makes into
# the plug-in (tools/diag). Off in the product, which never logs.
option(LYRANDEL_HOST_CALL_LOG "Record the host's calls into the VST3 (diagnostic build only)" OFF)

if(LYRANDEL_HOST_CALL_LOG)
    get_target_property(wrapper_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list(FILTER wrapper_sources INCLUDE REGEX "juce_audio_plugin_client_VST3\\.cpp$")
    list(GET wrapper_sources 0 wrapper_source)
    set(patched_wrapper "${CMAKE_BINARY_DIR}/diag/juce_audio_plugin_client_VST3_logged.cpp")
    add_custom_command(OUTPUT "${patched_wrapper}"
        COMMAND python3 "${CMAKE_CURRENT_SOURCE_DIR}/tools/diag/patch_vst3_wrapper.py" "${wrapper_source}" "${patched_wrapper}"
        DEPENDS "${wrapper_source}" "${CMAKE_CURRENT_SOURCE_DIR}/tools/diag/patch_vst3_wrapper.py")
    get_target_property(all_wrapper_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list(TRANSFORM all_wrapper_sources REPLACE ".*juce_audio_plugin_client_VST3\\.cpp$" "${patched_wrapper}")
    set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${all_wrapper_sources}")
    target_sources(Lyrandel PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tools/diag/HostCallLog.cpp")
    message(STATUS "Lyrandel: diagnostic build, the VST3 records the host's calls")
endif()

# Controls for the diagnostic build: two of JUCE's own example plug-ins (a synth with MIDI in
# and out, and a MIDI effect) built as VST3 from the same JUCE tree, with the same recording
# wrapper, to tell a fault of ours from one of the host or the framework.
option(LYRANDEL_DIAG_CONTROLS "Build JUCE's AudioPluginDemo and ArpeggiatorPlugin as VST3 controls" OFF)

if(LYRANDEL_DIAG_CONTROLS)
    # The synth control takes Lyrandel's name and codes, so that a session made with Lyrandel loads it
    # in Lyrandel's place (its saved state is simply not understood).
    foreach(control IN ITEMS "AudioPluginDemo|JuceDemoPluginAudioProcessor|Lrdl|TRUE|FALSE|Lyrandel|Hlvn"
                             "ArpeggiatorPluginDemo|Arpeggiator|Ldc2|FALSE|TRUE|ArpeggiatorPluginDemo|Ldgc")
        string(REPLACE "|" ";" fields "${control}")
        list(GET fields 0 control_header)
        list(GET fields 1 control_class)
        list(GET fields 2 control_code)
        list(GET fields 3 control_is_synth)
        list(GET fields 4 control_is_midi_effect)
        list(GET fields 5 control_product)
        list(GET fields 6 control_maker)
        set(control_target "Control${control_header}")
        juce_add_plugin(${control_target}
            PRODUCT_NAME "${control_product}"
            COMPANY_NAME "JUCE"
            PLUGIN_MANUFACTURER_CODE ${control_maker}
            PLUGIN_CODE ${control_code}
            IS_SYNTH ${control_is_synth}
            NEEDS_MIDI_INPUT TRUE
            NEEDS_MIDI_OUTPUT TRUE
            IS_MIDI_EFFECT ${control_is_midi_effect}
            FORMATS VST3
            COPY_PLUGIN_AFTER_BUILD FALSE)
        juce_generate_juce_header(${control_target})
        set(control_main "${CMAKE_BINARY_DIR}/diag/${control_target}Main.cpp")
        file(WRITE "${control_main}"
            "#include <JuceHeader.h>\n#include \"${LYRANDEL_JUCE_DIR}/examples/Plugins/${control_header}.h\"\n"
            "juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new ${control_class}(); }\n")
        target_sources(${control_target} PRIVATE "${control_main}")
        if(LYRANDEL_HOST_CALL_LOG)
            target_sources(${control_target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tools/diag/HostCallLog.cpp")
        endif()
        target_compile_definitions(${control_target} PUBLIC JUCE_WEB_BROWSER=0 JUCE_USE_CURL=0
            JUCE_VST3_CAN_REPLACE_VST2=0 JUCE_STRICT_REFCOUNTEDPOINTER=1 JUCE_USE_OGGVORBIS=0 JUCE_USE_FLAC=0)
        target_link_libraries(${control_target} PRIVATE juce::juce_audio_utils
            juce::juce_recommended_config_flags)
    endforeach()
endif()
