/*
 * Reads a hosted VST3 plug-in's program names straight from its IUnitInfo interface. An
 * ExtensionsVisitor picks out the raw IComponent, which is then queried for IUnitInfo. The names
 * come from the first readable program list that belongs to the root unit. When the root unit
 * names no list, or no unit can be read, they come from the first readable list.
 */
#include "ProgramList.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

namespace lyrandel::host
{

namespace
{
    juce::String toJuceString (const Steinberg::Vst::String128 text)
    {
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
    }

    struct ComponentFinder final : public juce::ExtensionsVisitor
    {
        // Only a VST3 instance calls this; for any other format component stays null and
        // readProgramNames returns an empty list.
        void visitVST3Client (const VST3Client& client) override  { component = client.getIComponentPtr(); }

        Steinberg::Vst::IComponent* component = nullptr;
    };
}

juce::StringArray readProgramNames (const juce::AudioPluginInstance& instance)
{
    ComponentFinder finder;
    instance.getExtensions (finder);

    if (finder.component == nullptr)
        return {};

    Steinberg::Vst::IUnitInfo* unitInfo = nullptr;

    if (finder.component->queryInterface (Steinberg::Vst::IUnitInfo_iid, reinterpret_cast<void**> (&unitInfo)) != Steinberg::kResultOk
        || unitInfo == nullptr)
        return {};

    juce::StringArray names;

    // The root unit's program list is the plug-in's own; other lists belong to sub-units.
    Steinberg::Vst::UnitInfo rootUnit {};
    // Unit index 0 is taken as the root unit; when it cannot be read, hasRoot is false and no list
    // is filtered out.
    const auto hasRoot = unitInfo->getUnitCount() > 0 && unitInfo->getUnitInfo (0, rootUnit) == Steinberg::kResultOk;

    for (Steinberg::int32 list = 0; list < unitInfo->getProgramListCount(); ++list)
    {
        Steinberg::Vst::ProgramListInfo listInfo {};

        if (unitInfo->getProgramListInfo (list, listInfo) != Steinberg::kResultOk)
            continue;

        if (hasRoot && rootUnit.programListId != Steinberg::Vst::kNoProgramListId && listInfo.id != rootUnit.programListId)
            continue;

        for (Steinberg::int32 program = 0; program < listInfo.programCount; ++program)
        {
            Steinberg::Vst::String128 name {};

            if (unitInfo->getProgramName (listInfo.id, program, name) == Steinberg::kResultOk)
                names.add (toJuceString (name));
        }

        // Stops after the first list that passed the filter, even when none of its names could be
        // read.
        break;
    }

    // Balances the reference that the successful queryInterface added.
    unitInfo->release();
    return names;
}

} // namespace lyrandel::host
