#pragma once

#include "processor/LyrandelAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** What the live-view tests share: a processor driven as a host drives it, pointer events,
    a record of change gestures, and rendering into an image.
*/
namespace ViewTestSupport
{
    /** Sets a parameter in its own unit, as the host would. */
    inline void setPlain (LyrandelAudioProcessor& p, const char* id, float value)
    {
        auto* parameter = p.parameterTree.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    inline float rawValue (LyrandelAudioProcessor& p, const char* id)
    {
        return p.parameterTree.getRawParameterValue (id)->load();
    }

    /** Runs blocks under the callback lock; MIDI, when given, goes into the first. */
    inline void runBlocks (LyrandelAudioProcessor& p, int count, int blockSize = 512, juce::MidiBuffer firstMidi = {})
    {
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int i = 0; i < count; ++i)
        {
            juce::MidiBuffer midi;

            if (i == 0)
                midi = firstMidi;

            const juce::ScopedLock lock (p.getCallbackLock());
            p.processBlock (buffer, midi);
        }
    }

    inline juce::MidiBuffer noteOn (int note)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        return midi;
    }

    /** A left-button event at a position of a component, pressed at another. */
    inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position, juce::Point<float> pressedAt)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &c, &c, now, pressedAt, now, 1, position != pressedAt };
    }

    /** Press, drag through the given points, release at the last one. */
    inline void drag (juce::Component& c, juce::Point<float> from, std::vector<juce::Point<float>> through)
    {
        c.mouseDown (mouseAt (c, from, from));

        for (auto point : through)
            c.mouseDrag (mouseAt (c, point, from));

        c.mouseUp (mouseAt (c, through.empty() ? from : through.back(), from));
    }

    /** Records the gestures and value changes of some parameters, in order. */
    struct GestureRecorder : private juce::AudioProcessorParameter::Listener
    {
        struct Event
        {
            juce::String id;
            enum Kind { begin, end, value } kind;
        };

        GestureRecorder (LyrandelAudioProcessor& p, std::initializer_list<const char*> ids)
        {
            for (auto* id : ids)
            {
                auto* parameter = p.parameterTree.getParameter (id);
                parameter->addListener (this);
                watched.push_back (parameter);
            }
        }

        ~GestureRecorder() override
        {
            for (auto* parameter : watched)
                parameter->removeListener (this);
        }

        int count (Event::Kind kind, const juce::String& id = {}) const
        {
            int n = 0;

            for (const auto& e : events)
                n += (e.kind == kind && (id.isEmpty() || e.id == id)) ? 1 : 0;

            return n;
        }

        /** The gesture events only, as "begin cutoff" style texts. */
        juce::StringArray gestureSequence() const
        {
            juce::StringArray sequence;

            for (const auto& e : events)
                if (e.kind != Event::value)
                    sequence.add ((e.kind == Event::begin ? "begin " : "end ") + e.id);

            return sequence;
        }

        std::vector<Event> events;

    private:
        juce::String idOf (int index) const
        {
            for (auto* parameter : watched)
                if (parameter->getParameterIndex() == index)
                    return parameter->getParameterID();

            return {};
        }

        void parameterValueChanged (int index, float) override            { events.push_back ({ idOf (index), Event::value }); }
        void parameterGestureChanged (int index, bool starting) override  { events.push_back ({ idOf (index), starting ? Event::begin : Event::end }); }

        std::vector<juce::RangedAudioParameter*> watched;
    };

    /** Paints a component at a size into an image; saved as a PNG when LYRANDEL_VIEW_RENDERS names a folder. */
    inline juce::Image render (juce::Component& c, int width, int height, const juce::String& name = {})
    {
        c.setSize (width, height);
        // JUCE has no image of no pixels; a collapsed component still paints into one pixel
        juce::Image image (juce::Image::ARGB, std::max (1, width), std::max (1, height), true);

        {
            juce::Graphics g (image);
            g.fillAll (juce::Colour (0xFF07080C));
            c.paintEntireComponent (g, true);
        }

        const auto folder = juce::SystemStats::getEnvironmentVariable ("LYRANDEL_VIEW_RENDERS", {});

        if (name.isNotEmpty() && folder.isNotEmpty())
        {
            const auto file = juce::File (folder).getChildFile (name + ".png");
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);
        }

        return image;
    }

    /** Pixels in a box whose colour passes a test. */
    template <typename Predicate>
    int countWhere (const juce::Image& image, juce::Rectangle<int> area, Predicate&& test)
    {
        int n = 0;
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += test (image.getPixelAt (x, y)) ? 1 : 0;

        return n;
    }

    /** Pixels in a box whose colour is close to a reference colour (alpha ignored). */
    inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour reference, int tolerance = 40)
    {
        return countWhere (image, area, [&] (juce::Colour c)
        {
            return std::abs (c.getRed() - reference.getRed()) <= tolerance
                && std::abs (c.getGreen() - reference.getGreen()) <= tolerance
                && std::abs (c.getBlue() - reference.getBlue()) <= tolerance;
        });
    }
}
