#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace lyrandel::test
{

/** A folder under the temporary folder that belongs to this object alone, removed with all
    it holds when the object goes.

    CTest runs test processes side by side, so a name that is merely free when looked at may
    be taken by another process a moment later. This one is random, and it is created with a
    call that fails when the name exists already: a taken name is never shared, only retried.
    When no folder can be made the constructor throws, which fails the test that asked.
*/
class ScratchFolder
{
public:
    explicit ScratchFolder (const juce::String& prefix = "lyrandel-test")
        : folder (createUnique (prefix))
    {
    }

    ~ScratchFolder()
    {
        makeWritable (folder);
        folder.deleteRecursively (false);
    }

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    /** The folder, there for this object's lifetime. */
    const juce::File folder;

private:
    static juce::File createUnique (const juce::String& prefix)
    {
        const auto parent = juce::File::getSpecialLocation (juce::File::tempDirectory);
        std::random_device entropy;
        std::error_code error;

        for (int attempt = 0; attempt < 64; ++attempt)
        {
            const auto name = juce::String::toHexString ((juce::int64) entropy()) + juce::String::toHexString ((juce::int64) entropy());
            const auto candidate = parent.getChildFile (prefix + "-" + name);

            // false with no error: the name was taken, by another process or an earlier run
            if (std::filesystem::create_directory (std::filesystem::u8path (candidate.getFullPathName().toRawUTF8()), error))
                return candidate;

            if (error)
                break;
        }

        // thrown, so that the test stops here rather than writing somewhere else
        throw std::runtime_error ("cannot create a scratch folder in " + parent.getFullPathName().toStdString()
                                  + (error ? ": " + error.message() : std::string (": every name tried was taken")));
    }

    // a test may leave a folder locked, and then its contents could not be removed
    static void makeWritable (const juce::File& root)
    {
        for (const auto& entry : root.findChildFiles (juce::File::findDirectories, true))
            if (! entry.isSymbolicLink())
                entry.setReadOnly (false, false);
    }
};

} // namespace lyrandel::test
