/*
 * Implements the per-instance output checks, which are fed one block at a time. checkBlock adds to
 * the counts, hashes a header, then checks the audio and MIDI, then the allocation and lock
 * counts. Its hashing order of header, each channel's samples, then each MIDI event is what makes
 * two runs' fingerprints comparable. fail prefixes seed and action but keeps text only for the
 * first maxReportedFailures. finish runs once after the last block and reports generated notes
 * that never ended.
 */
#include "SoakChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace lyrandel::soak
{

namespace
{
    // Shows at most the first 8 bytes as space-separated two-digit hex; the 4-char buffer fits a
    // space, two digits and the terminator.
    std::string hexBytes (const std::vector<uint8_t>& bytes)
    {
        std::string text;
        char byte[4];

        for (size_t i = 0; i < bytes.size() && i < 8; ++i)
        {
            std::snprintf (byte, sizeof (byte), "%s%02x", i == 0 ? "" : " ", bytes[i]);
            text += byte;
        }

        return text;
    }
}

void OutputChecks::fail (const BlockContext& context, const std::string& what)
{
    // The count goes up even past the cap: 15 failures leave 12 texts and a count of 15.
    if (failureCount++ >= maxReportedFailures)
        return;

    char where[96];
    std::snprintf (where, sizeof (where), "seed %llu, action %lld: ",
                   (unsigned long long) context.seed, (long long) context.actionIndex);
    failures.push_back (where + what + (context.action != nullptr ? " [" + describe (*context.action) + "]" : std::string()));
}

void OutputChecks::hash (const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const uint8_t*> (data);

    // One FNV-1a step per byte, XOR then multiply by the 64-bit prime.
    for (size_t i = 0; i < size; ++i)
        fingerprint = (fingerprint ^ bytes[i]) * 0x100000001b3ull;
}

void OutputChecks::checkBlock (const BlockOutput& block, double sampleRate, const BlockContext& context)
{
    ++stats.blocks;
    stats.samples += block.numSamples;
    stats.audioSeconds += (double) block.numSamples / sampleRate;

    // Hashed so that blocks with the same sample bytes but a different length, channel count or
    // bypass state still change the fingerprint.
    const int32_t header[] { block.numSamples, block.numChannels, block.bypassed ? 1 : 0 };
    hash (header, sizeof (header));

    checkAudio (block, context);
    checkMidi (block, context);

    if (block.allocations >= 0)
    {
        // Stats start at -1 for "not counted", so the first counted block lifts the total to 0
        // before adding: -1 and a block of 3 give 3.
        stats.allocations = std::max<int64_t> (stats.allocations, 0) + block.allocations;

        if (block.allocations > 0)
            fail (context, std::to_string (block.allocations) + " heap allocation(s) inside processBlock");
    }

    if (block.locks >= 0)
    {
        stats.locks = std::max<int64_t> (stats.locks, 0) + block.locks;

        if (block.locks > 0)
            fail (context, std::to_string (block.locks) + " lock(s) other than the callback lock inside processBlock");
    }
}

void OutputChecks::checkAudio (const BlockOutput& block, const BlockContext& context)
{
    auto nonFinite = 0, overBound = 0, notSilent = 0;
    auto firstBad = -1;
    auto worst = 0.0f;

    for (int channel = 0; channel < block.numChannels; ++channel)
    {
        const auto* samples = block.channels[channel];
        // The raw float bits are hashed, so +0 and -0, or two NaNs with different payloads, give
        // different fingerprints.
        hash (samples, sizeof (float) * (size_t) block.numSamples);

        for (int i = 0; i < block.numSamples; ++i)
        {
            const auto x = samples[i];

            // Non-finite samples skip the magnitude checks, so they never count as over the bound
            // and never set the peak.
            if (! std::isfinite (x))
            {
                if (nonFinite++ == 0)
                    firstBad = i;

                continue;
            }

            const auto magnitude = std::abs (x);
            worst = std::max (worst, magnitude);

            if (magnitude > SoakLimits::maxAbsSample)
                ++overBound;

            // Applies only after expectSilence has been called.
            if (silenceExpected && magnitude > SoakLimits::silence)
                ++notSilent;
        }
    }

    stats.peak = std::max (stats.peak, worst);
    stats.nonFiniteSamples += nonFinite;
    stats.samplesOverBound += overBound;

    if (nonFinite > 0)
        fail (context, std::to_string (nonFinite) + " NaN or infinite sample(s), the first at sample " + std::to_string (firstBad));

    if (overBound > 0)
        fail (context, std::to_string (overBound) + " sample(s) above " + std::to_string (SoakLimits::maxAbsSample)
                         + ", peak " + std::to_string (worst));

    if (notSilent > 0)
        fail (context, "not silent after every key was released and the tails had run out: peak "
                         + std::to_string (worst));
}

void OutputChecks::checkMidi (const BlockOutput& block, const BlockContext& context)
{
    if (block.midi == nullptr)
        return;

    for (const auto& event : *block.midi)
    {
        const int32_t position = event.position;
        hash (&position, sizeof (position));
        hash (event.bytes.data(), event.bytes.size());

        // While bypassed the host's own MIDI comes back, beside the note-off of a generated note
        // the bypass ended; only such a note-off is taken from it.
        if (block.bypassed)
        {
            if (event.bytes.size() == 3 && event.bytes[0] == 0x80 && sounding[event.bytes[1] & 127] > 0)
            {
                --sounding[event.bytes[1] & 127];
                --numSounding;
            }

            continue;
        }

        // An out-of-range position is reported, but the event is still checked below.
        if (event.position < 0 || event.position >= block.numSamples)
            fail (context, "MIDI output at sample " + std::to_string (event.position) + " of a block of "
                             + std::to_string (block.numSamples) + ": " + hexBytes (event.bytes));

        const auto size = event.bytes.size();
        const auto status = size > 0 ? (event.bytes[0] & 0xf0) : 0;

        // The size is checked before the data bytes are read, so a short message never reads past
        // its end.
        if (size != 3 || (status != 0x80 && status != 0x90))
        {
            fail (context, "MIDI output other than a note-on or note-off: " + hexBytes (event.bytes));
            continue;
        }

        const auto channel = event.bytes[0] & 0x0f;
        const auto note = event.bytes[1];
        const auto velocity = event.bytes[2];

        if (channel != 0 || note > 127 || velocity > 127)
            fail (context, "generated note message not on channel 1 or with a data byte above 127: " + hexBytes (event.bytes));

        // The note is masked to 0..127 so the index stays below 16 * 128 even when the data byte
        // is out of range.
        auto& count = sounding[(size_t) (channel * 128 + (note & 127))];

        // A note-on with velocity 0 falls through to the note-off branches, as MIDI treats it as a
        // release.
        if (status == 0x90 && velocity > 0)
        {
            ++stats.noteOns;

            // Any generated note still sounding on any channel fails this, which keeps output to
            // one note at a time.
            if (numSounding > 0)
                fail (context, "generated note-on " + hexBytes (event.bytes) + " while another generated note still sounds");

            ++count;
            ++numSounding;
            noteOnAction[(size_t) (channel * 128 + (note & 127))] = context.actionIndex;
        }
        else if (count > 0)
        {
            --count;
            --numSounding;
        }
        else
        {
            // A release with nothing to match is only counted, since ending a silent note does no
            // harm.
            ++stats.unmatchedNoteOffs;
        }
    }
}

void OutputChecks::finish (const BlockContext& context)
{
    // Each slot is channel * 128 + note, so slot 300 is reported as note 44 on channel 3.
    for (size_t i = 0; i < sounding.size(); ++i)
        if (sounding[i] > 0)
            fail (context, "generated note " + std::to_string (i % 128) + " on channel " + std::to_string (i / 128 + 1)
                             + " never got its note-off (its note-on came in the block of action "
                             + std::to_string (noteOnAction[i]) + ")");
}

} // namespace lyrandel::soak
