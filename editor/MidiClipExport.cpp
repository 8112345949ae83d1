#include "MidiClipExport.h"

#include "SystemCatalogue.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <utility>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace MidiClipExport
{
namespace
{
    constexpr auto companyFolderName = "Halvren Audio";
    constexpr auto clipFolderName = "Lyrandel MIDI";
    constexpr auto clipSuffix = ".mid";

    /** Steps of the pass that the clip covers. */
    int clipStepCount (const MathScopeSnapshot& snapshot) noexcept
    {
        return juce::jlimit (1, MathScopeSnapshot::scopeLength, snapshot.pointCount);
    }

    int ticksPerStep (double rateBeats) noexcept
    {
        // bounded so that a whole pass stays far inside a MIDI delta time
        const auto ticks = rateBeats * ticksPerQuarterNote;
        return std::isfinite (ticks) ? juce::jlimit (1, 1 << 20, juce::roundToInt (juce::jmin (ticks, 1.0e7)))
                                     : 1;
    }

    int gateTicks (float gateLength, int stepTicks) noexcept
    {
        const auto ticks = (double) gateLength * stepTicks;
        const auto rounded = std::isfinite (ticks) ? juce::roundToInt (juce::jlimit (-1.0, 1.0e7, ticks)) : 0;
        return rounded < 1 ? 1 : juce::jmin (stepTicks, rounded);
    }

    juce::File clipFolderIn (const juce::String& company)
    {
        return juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile (company)
                   .getChildFile (clipFolderName);
    }

    /** The numbering of a taken name, as juce::File::getNonexistentChildFile does it without brackets. */
    juce::String numberedClipName (const juce::String& prefix, int number)
    {
        if (number <= 1)
            return prefix + clipSuffix;

        auto name = prefix;

        if (juce::CharacterFunctions::isDigit (prefix.getLastCharacter()))
            name << '_';

        return name + juce::String (number) + clipSuffix;
    }

   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    /* The temporary folder here is shared by every user of the machine, so the export folders
       must be this user's own: created private, never reached through a link, and a clip is
       always a file this call created.
    */
    class FileDescriptor
    {
    public:
        explicit FileDescriptor (int descriptorToOwn = -1) noexcept : fd (descriptorToOwn) {}
        ~FileDescriptor()                                         { if (fd >= 0) ::close (fd); }

        FileDescriptor (FileDescriptor&& other) noexcept : fd (std::exchange (other.fd, -1)) {}
        FileDescriptor& operator= (FileDescriptor&& other) noexcept
        {
            std::swap (fd, other.fd);
            return *this;
        }

        bool isValid() const noexcept                             { return fd >= 0; }
        int get() const noexcept                                  { return fd; }

        /** Closes it and reports whether the system accepted the last of its writes. */
        bool close() noexcept
        {
            return ::close (std::exchange (fd, -1)) == 0;
        }

    private:
        int fd;

        JUCE_DECLARE_NON_COPYABLE (FileDescriptor)
    };

    /** Opens one level of the export folder, which must be a real folder owned by this user;
        with create, makes it (owner only) when it is missing.
    */
    FileDescriptor openOwnFolder (int parentFd, const char* name, bool create)
    {
        if (create && ::mkdirat (parentFd, name, S_IRWXU) != 0 && errno != EEXIST)
            return FileDescriptor();

        FileDescriptor folder (::openat (parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));

        if (! folder.isValid())
            return FileDescriptor();

        struct stat info {};

        if (::fstat (folder.get(), &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::geteuid())
            return FileDescriptor();

        // a folder of ours left open to others by an older build is closed again
        if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::fchmod (folder.get(), S_IRWXU) != 0)
            return FileDescriptor();

        return folder;
    }

    /** Where the temporary folder is shared, the first account to export holds the company folder
        there and every other account is shut out of it: they keep their clips in a company folder
        of their own beside it, named for the account.
    */
    juce::StringArray companyFolderNames()
    {
        return { companyFolderName, juce::String (companyFolderName) + "-" + juce::String ((juce::uint64) ::geteuid()) };
    }

    FileDescriptor openClipFolder (const juce::String& company, bool create)
    {
        const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);

        if (create && ! temp.isDirectory() && ! temp.createDirectory())
            return FileDescriptor();

        const FileDescriptor tempFolder (::open (temp.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

        if (! tempFolder.isValid())
            return FileDescriptor();

        const auto companyFolder = openOwnFolder (tempFolder.get(), company.toRawUTF8(), create);

        if (! companyFolder.isValid())
            return FileDescriptor();

        return openOwnFolder (companyFolder.get(), clipFolderName, create);
    }

    struct OpenFolder
    {
        FileDescriptor descriptor;
        juce::File path;
    };

    /** The first of this account's clip folders that it can use, made when missing with create. */
    OpenFolder openExportFolder (bool create)
    {
        for (const auto& company : companyFolderNames())
            if (auto folder = openClipFolder (company, create); folder.isValid())
                return { std::move (folder), clipFolderIn (company) };

        return { FileDescriptor(), juce::File() };
    }

    bool writeAll (int fd, const juce::MemoryBlock& data) noexcept
    {
        auto* bytes = static_cast<const char*> (data.getData());
        auto remaining = data.getSize();

        while (remaining > 0)
        {
            const auto written = ::write (fd, bytes, remaining);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
                return false;

            bytes += written;
            remaining -= (size_t) written;
        }

        return true;
    }

    juce::File writeClipFile (const juce::String& prefix, const juce::MemoryBlock& data)
    {
        const auto folder = openExportFolder (true);

        if (! folder.descriptor.isValid())
            return {};

        // the first name nobody holds, where anything already at a path (a file, a link) counts as taken
        for (int number = 1; number < 100000; ++number)
        {
            const auto name = numberedClipName (prefix, number);
            FileDescriptor clip (::openat (folder.descriptor.get(), name.toRawUTF8(),
                                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                           S_IRUSR | S_IWUSR));

            if (! clip.isValid())
            {
                if (errno == EEXIST)
                    continue;

                return {};
            }

            if (writeAll (clip.get(), data) && clip.close())
                return folder.path.getChildFile (name);

            ::unlinkat (folder.descriptor.get(), name.toRawUTF8(), 0);
            return {};
        }

        return {};
    }

    juce::Array<juce::File> usableExportFolders()
    {
        juce::Array<juce::File> folders;

        for (const auto& company : companyFolderNames())
            if (openClipFolder (company, false).isValid())
                folders.add (clipFolderIn (company));

        return folders;
    }
   #else
    // The user's temporary folder is private to the user here.
    constexpr int writeBufferSize = 32768;

    juce::File writeClipFile (const juce::String& prefix, const juce::MemoryBlock& data)
    {
        const auto folder = exportFolder();

        if (folder.createDirectory().failed() || ! folder.isDirectory())
            return {};

        const auto file = folder.getNonexistentChildFile (prefix, clipSuffix, false);
        bool written = false;

        {
            juce::FileOutputStream stream (file, writeBufferSize);

            if (! stream.openedOk())
                return {};

            // a file that appeared at the name since it was picked is not ours to write or delete
            if (stream.getPosition() != 0)
                return {};

            written = stream.write (data.getData(), data.getSize());
            stream.flush();
            written = written && stream.getStatus().wasOk();
        }

        if (written)
            return file;

        file.deleteFile();
        return {};
    }

    juce::Array<juce::File> usableExportFolders()
    {
        if (exportFolder().isDirectory())
            return { exportFolder() };

        return {};
    }
   #endif
}

//==============================================================================
juce::String noteName (int note)
{
    return juce::MidiMessage::getMidiNoteName (note, true, true, 3);
}

SystemNames systemNamesOf (const MathScopeSnapshot& snapshot)
{
    const auto& families = SystemCatalogue::familyNames();
    const auto family = juce::jlimit (0, families.size() - 1, (int) snapshot.family);
    const auto& systems = SystemCatalogue::systemNames (family);
    const auto system = juce::jlimit (0, juce::jmax (0, systems.size() - 1), (int) snapshot.system);

    return { families[family], systems[system] };
}

bool hasExportableNotes (const MathScopeSnapshot& snapshot)
{
    if (! snapshot.ready)
        return false;

    const auto count = juce::jmin ((int) snapshot.pointCount, MathScopeSnapshot::scopeLength);

    for (int i = 0; i < count; ++i)
        if (snapshot.stepNotes[(size_t) i] >= 0)
            return true;

    return false;
}

juce::MemoryBlock createClipData (const MathScopeSnapshot& snapshot)
{
    if (! hasExportableNotes (snapshot))
        return {};

    const auto count = clipStepCount (snapshot);
    const auto stepTicks = ticksPerStep (snapshot.rateBeats);
    const auto noteTicks = gateTicks (snapshot.gateLength, stepTicks);
    const auto names = systemNamesOf (snapshot);

    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::textMetaEvent (3, names.family + " - " + names.system), 0.0);

    for (int step = 0; step < count; ++step)
    {
        const auto note = snapshot.stepNotes[(size_t) step];

        if (note < 0)
            continue;

        const auto start = (double) step * stepTicks;
        const auto velocity = juce::jlimit (0.01f, 1.0f, snapshot.stepVelocities[(size_t) step]);
        track.addEvent (juce::MidiMessage::noteOn (1, note & 127, velocity), start);
        track.addEvent (juce::MidiMessage::noteOff (1, note & 127), start + noteTicks);
    }

    track.addEvent (juce::MidiMessage::endOfTrack(), (double) count * stepTicks);
    track.updateMatchedPairs();

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarterNote);
    file.addTrack (track);

    juce::MemoryOutputStream bytes;

    if (! file.writeTo (bytes, 0))
        return {};

    return bytes.getMemoryBlock();
}

juce::String clipNamePrefix (const MathScopeSnapshot& snapshot)
{
    const auto names = systemNamesOf (snapshot);
    const auto name = "Lyrandel_" + names.family + "_" + names.system + "_"
                      + noteName (juce::jlimit (0, 127, (int) snapshot.baseNote)) + "_"
                      + juce::String (clipStepCount (snapshot)) + "steps";

    return juce::File::createLegalFileName (name).replaceCharacter (' ', '_');
}

juce::File exportFolder()
{
    return clipFolderIn (companyFolderName);
}

juce::File writeMidiClip (const MathScopeSnapshot& snapshot)
{
    const auto data = createClipData (snapshot);

    if (data.isEmpty())
        return {};

    return writeClipFile (clipNamePrefix (snapshot), data);
}

void purgeOldExports()
{
    const auto oldest = juce::Time::currentTimeMillis() - maximumClipAgeMs;

    // a folder that is not this user's own is left alone, whatever it holds
    for (const auto& folder : usableExportFolders())
        for (const auto& clip : folder.findChildFiles (juce::File::findFiles, false, "*.mid"))
            if (clip.getLastModificationTime().toMilliseconds() < oldest)
                clip.deleteFile();
}
}
