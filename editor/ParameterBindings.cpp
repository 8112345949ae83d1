/*
 * Holds the three tables that map each on-screen control to a parameter and the pages it shows on,
 * plus the code that turns a row into a live, bound control. The knob and toggle tables are
 * constexpr arrays; the choice-box table is built once, on first use, because its item lists are
 * juce strings and some come from SystemCatalogue. Lookups by parameter id walk a table row by row
 * and compare the id text. A window makes its controls, hands each to attachSlider, attachButton
 * or attachCombo, and this object keeps one attachment per bound control for its whole life.
 */
#include "ParameterBindings.h"

#include "LookAndFeels.h"
#include "SystemCatalogue.h"

namespace
{
    using Row = ParameterBindings;

    // Page masks. Page 0 is the core page, pages 1 to 5 the families, 6 scope, 7 synth and
    // effects, 8 envelopes and 9 filter. engine sets bits 0 and 6 (0x41), so its rows appear on
    // both the core page and the scope page.
    constexpr Row::PageSet core = Row::onPage (0);
    constexpr Row::PageSet engine = Row::onPage (0) | Row::onPage (6);
    constexpr Row::PageSet scope = Row::onPage (6);
    constexpr Row::PageSet synthFx = Row::onPage (7);
    constexpr Row::PageSet envelope = Row::onPage (8);
    constexpr Row::PageSet filter = Row::onPage (9);

    // A family sits one page after the core page. family (0) is bit 1 (0x02) and family (4) is bit
    // 5 (0x20); together they make the five bits of familyPages.
    constexpr Row::PageSet family (int f) noexcept   { return Row::onPage (f + 1); }

    using F = ValueFormat;

    // Rows bind in this order, and the hex value is the accent colour as 0xAARRGGBB. Titles such
    // as STRIDE, ATTACK, DAMPING and MIX repeat across pages, so every lookup goes by parameter
    // id, and ids must be unique for knobRow to find the intended row.
    constexpr std::array<Row::KnobRow, Row::numKnobs> knobs {{
        { "OUTPUT",         "output",            F::decibels,    0xffdcb26c, Row::allPages },
        { "STEPS",          "steps",             F::integer,     0xff52baff, engine },
        { "RANGE",          "mathRange",         F::integer,     0xff768eff, core },
        { "OFFSET",         "valueOffset",       F::percent,     0xff9a70ff, core },
        { "CURVE",          "valueCurve",        F::percent,     0xffd264ec, core },
        { "THRESHOLD",      "gateThreshold",     F::percent,     0xffff5eb2, core },
        { "GATE LENGTH",    "gate",              F::gatePercent, 0xffff9c5c, core },
        { "VELOCITY DEPTH", "velocityDepth",     F::percent,     0xff64dcc2, core },
        { "FREQUENCY",      "waveFrequency",     F::integer,     0xff4ccaff, family (0) },
        { "WARP",           "waveWarp",          F::percent,     0xff7096ff, family (0) },
        { "DAMPING",        "waveDamping",       F::percent,     0xffae70ff, family (0) },
        { "MODULATION",     "waveModulation",    F::percent,     0xffee5ed6, family (0) },
        { "ASPECT",         "geometryAspect",    F::percent,     0xff5ad2f2, family (1) },
        { "ROTATION",       "geometryRotation",  F::percent,     0xff749aff, family (1) },
        { "ORDER / SIDES",  "geometryOrder",     F::integer,     0xffbc6cfa, family (1) },
        { "SCAN",           "geometryScan",      F::percent,     0xfff660c2, family (1) },
        { "MODULUS",        "sequenceModulus",   F::integer,     0xff4ad0ff, family (2) },
        { "SEED",           "sequenceSeed",      F::integer,     0xff709cff, family (2) },
        { "STRIDE",         "sequenceStride",    F::integer,     0xffb870ff, family (2) },
        { "VARIANT",        "sequenceVariant",   F::percent,     0xfff460ce, family (2) },
        { "SEED X",         "chaosSeedX",        F::percent,     0xff4eccff, family (3) },
        { "SEED Y",         "chaosSeedY",        F::percent,     0xff7096ff, family (3) },
        { "ENERGY",         "chaosEnergy",       F::percent,     0xffcc68f4, family (3) },
        { "ITERATIONS",     "chaosIterations",   F::integer,     0xffff5eb2, family (3) },
        { "SHIFT A",        "bitShiftA",         F::integer,     0xff56d4f8, family (4) },
        { "SHIFT B",        "bitShiftB",         F::integer,     0xff789aff, family (4) },
        { "MASK",           "bitMask",           F::integer,     0xffbe6af6, family (4) },
        { "STRIDE",         "bitStride",         F::integer,     0xfffa60bc, family (4) },
        { "OSC BALANCE",    "oscBalance",        F::percent,     0xff4ec4ff, synthFx },
        { "FINE",           "osc2Detune",        F::cents,       0xffe664dc, synthFx },
        { "VELOCITY",       "velocityResponse",  F::percent,     0xffff9e5c, synthFx },
        { "ATTACK",         "attack",            F::time,        0xff4ec4ff, envelope },
        { "DECAY",          "decay",             F::time,        0xff7098ff, envelope },
        { "SUSTAIN",        "sustain",           F::percent,     0xffaa70ff, envelope },
        { "RELEASE",        "release",           F::time,        0xffe862d2, envelope },
        { "ATTACK",         "filterAttack",      F::time,        0xffffb052, envelope },
        { "DECAY",          "filterDecay",       F::time,        0xffff865c, envelope },
        { "SUSTAIN",        "filterSustain",     F::percent,     0xffff608e, envelope },
        { "RELEASE",        "filterRelease",     F::time,        0xffdc5ed2, envelope },
        { "CUTOFF",         "filterCutoff",      F::frequency,   0xff58ccff, filter },
        { "RESONANCE",      "filterResonance",   F::percent,     0xff7094ff, filter },
        { "ENV AMOUNT",     "filterEnvAmount",   F::semitones,   0xffb668fa, filter },
        { "KEY TRACK",      "filterKeyTrack",    F::percent,     0xffec64ce, filter },
        { "DRIVE",          "filterDrive",       F::decibels,    0xffff8856, filter },
        { "TIME",           "delayTime",         F::time,        0xff5eaeff, synthFx },
        { "FEEDBACK",       "delayFeedback",     F::percent,     0xff887eff, synthFx },
        { "MIX",            "delayMix",          F::percent,     0xffcd66ec, synthFx },
        { "SIZE",           "reverbSize",        F::percent,     0xffff74c2, synthFx },
        { "DAMPING",        "reverbDamping",     F::percent,     0xffff9078, synthFx },
        { "WIDTH",          "reverbWidth",       F::percent,     0xff60d8e8, synthFx },
        { "MIX",            "reverbMix",         F::percent,     0xffffb25c, synthFx },
        { "XY SCALE",       "scopeGain",         F::ratio,       0xff70ee8e, scope },
        { "PHOSPHOR",       "scopePersistence",  F::percent,     0xff54de78, scope },
        { "POINT SIZE",     "scopeTriggerLevel", F::percent,     0xff92f69c, scope },
    }};

    // Toggle rows need only text, id and pages, because attachButton gives every toggle the same
    // style.
    constexpr std::array<Row::ToggleRow, Row::numToggles> toggles {{
        { "MATH ENGINE",   "mathEnabled",   engine },
        { "RESET ON NOTE", "resetOnNote",   engine },
        { "OSC 2",         "osc2Enabled",   synthFx },
        { "FILTER",        "filterEnabled", filter },
        { "DELAY",         "delayEnabled",  synthFx },
        { "SYNC",          "delaySync",     synthFx },
        { "PING PONG",     "delayPingPong", synthFx },
        { "REVERB",        "reverbEnabled", synthFx },
        { "MATH SCOPE",    "scopeEnabled",  scope },
        { "FREEZE",        "scopeFreeze",   scope },
    }};

    // Built at run time rather than as constexpr because juce::String and StringArray need
    // construction and the family and system names come from SystemCatalogue calls. The order of
    // each item list must be the parameter's choice order, since item i stands for choice i once
    // attached.
    std::vector<Row::ComboRow> makeComboTable()
    {
        namespace C = SystemCatalogue;

        // An empty caption ({}) marks the filter mode, filter slope and delay division boxes,
        // which have no caption.
        return {
            { "ACTIVE FAMILY",     "mathFamily",       C::familyNames(), engine },
            { "OUTPUT ROUTE",      "midiOutputMode",   { "INTERNAL", "MIDI ONLY", "BOTH" }, core },
            { "SCALE",             "scale",            { "Chromatic", "Major", "Natural Minor", "Dorian", "Phrygian",
                                                         "Lydian", "Mixolydian", "Harmonic Minor", "Major Pentatonic",
                                                         "Minor Pentatonic", "Melodic Minor", "Whole Tone", "Diminished",
                                                         "Hungarian Minor" }, core },
            { "RATE",              "rate",             { "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/4 D", "1/8 D",
                                                         "1/16 D", "1/4 T", "1/8 T", "1/16 T" }, engine },
            { "TRAVERSAL",         "traversal",        { "FORWARD", "REVERSE", "PING PONG", "GOLDEN JUMP", "PRIME JUMP",
                                                         "BIT REVERSE" }, engine },
            { "VALUE WRAP",        "wrapMode",         { "CLAMP", "WRAP", "FOLD", "SOFT" }, core },
            { "PITCH SOURCE",      "pitchMode",        { "VALUE", "ABSOLUTE", "DELTA", "ALTERNATING" }, core },
            { "GATE SOURCE",       "gateMode",         { "FIXED", "POSITIVE", "THRESHOLD", "FIBONACCI WORD", "THUE-MORSE",
                                                         "PRIME", "SIERPINSKI", "MAGNITUDE" }, core },
            { "VELOCITY SOURCE",   "velocityMode",     { "FIXED", "MAGNITUDE", "HEIGHT", "GOLDEN", "LOGISTIC" }, core },
            { "WAVE FORMULA",      "waveFormula",      C::systemNames (0), family (0) },
            { "GEOMETRIC FORMULA", "geometryFormula",  C::systemNames (1), family (1) },
            { "SEQUENCE FORMULA",  "sequenceFormula",  C::systemNames (2), family (2) },
            { "CHAOTIC SYSTEM",    "chaosFormula",     C::systemNames (3), family (3) },
            { "BITWISE FORMULA",   "bitwiseFormula",   C::systemNames (4), family (4) },
            { "MUSICAL INTERVAL",  "osc2Interval",     { "-2 OCT", "-1 OCT", "UNISON", "+5TH", "+1 OCT", "+12TH",
                                                         "+2 OCT" }, synthFx },
            { {},                  "filterMode",       { "LOW PASS", "BAND PASS", "HIGH PASS", "NOTCH" }, filter },
            { {},                  "filterSlope",      { "12 dB", "24 dB" }, filter },
            { {},                  "delayDivision",    { "1/2", "1/4", "1/8", "1/16", "1/4 D", "1/8 D", "1/4 T",
                                                         "1/8 T" }, synthFx },
            { "HUD NOTE FORMAT",   "scopeChannel",     { "MIDI NUMBER", "NOTE NAME", "MIDI + NOTE", "HIDDEN" }, scope },
            { "TRAIL LENGTH",      "scopeTimebase",    { "4 POINTS", "8 POINTS", "16 POINTS", "32 POINTS",
                                                         "64 POINTS" }, scope },
            { "TRAIL STYLE",       "scopeTriggerMode", { "LINE", "COMET", "DOTS" }, scope },
        };
    }

    // Takes an alpha byte from 0 to 255, not a 0..1 fraction; for example 26 gives white at about
    // 10% opacity.
    juce::Colour whiteWithAlphaByte (int alpha)
    {
        return juce::Colours::white.withAlpha ((juce::uint8) alpha);
    }
}

//==============================================================================
const std::array<ParameterBindings::KnobRow, ParameterBindings::numKnobs>& ParameterBindings::knobTable() noexcept
{
    return knobs;
}

const std::array<ParameterBindings::ToggleRow, ParameterBindings::numToggles>& ParameterBindings::toggleTable() noexcept
{
    return toggles;
}

const std::vector<ParameterBindings::ComboRow>& ParameterBindings::comboTable()
{
    // A function-local static, so the table is built on the first call and reused afterwards; C++
    // runs that first build only once even when several threads call at the same time.
    static const auto table = makeComboTable();
    // Checks on every call that the table length matches numCombos, the count the combo attachment
    // vector is reserved for.
    jassert ((int) table.size() == numCombos);
    return table;
}

const ParameterBindings::KnobRow& ParameterBindings::knobRow (const char* parameterId) noexcept
{
    // Wrapping the row's id in juce::String makes == compare text. Comparing the two const char*
    // values directly would compare addresses and miss equal ids held in different strings.
    for (auto& row : knobs)
        if (juce::String (row.parameterId) == parameterId)
            return row;

    // An unknown id is a programming error, so debug builds stop here. Release builds fall back to
    // the OUTPUT row so the caller still gets a reference it can use.
    jassertfalse;
    return knobs.front();
}

const ParameterBindings::ComboRow& ParameterBindings::comboRow (const char* parameterId)
{
    // Here parameterId is already a juce::String, so == compares text. Each call goes through
    // comboTable, which builds the table on first use.
    for (auto& row : comboTable())
        if (row.parameterId == parameterId)
            return row;

    // As in knobRow, a miss asserts and returns the first row, ACTIVE FAMILY.
    jassertfalse;
    return comboTable().front();
}

Knob ParameterBindings::makeKnob (const char* parameterId)
{
    // The knob gets only its look here; its range, default and binding come later, when
    // attachSlider is called with the same id.
    const auto& row = knobRow (parameterId);
    return Knob (row.title, juce::Colour (row.colour), row.format);
}

//==============================================================================
ParameterBindings::ParameterBindings (juce::AudioProcessorValueTreeState& tree)
    : parameterTree (tree)
{
    // Sized for one attachment per table row, so a full window binds without the vectors growing;
    // binding more controls still works, and the vectors simply grow.
    sliderAttachments.reserve ((size_t) numKnobs);
    buttonAttachments.reserve ((size_t) numToggles);
    comboAttachments.reserve ((size_t) numCombos);
}

ParameterBindings::~ParameterBindings() = default;

void ParameterBindings::attachSlider (Knob& knob, const juce::String& parameterId)
{
    // An id with no parameter in the tree returns before anything changes, so the knob keeps its
    // own range and no attachment is added.
    auto* parameter = parameterTree.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    // Copies the parameter's float range into the double range a Slider uses, keeping interval,
    // skew and symmetric skew so the knob's travel and snapping match the parameter.
    const auto& source = parameter->getNormalisableRange();
    juce::NormalisableRange<double> range ((double) source.start, (double) source.end, (double) source.interval,
                                           (double) source.skew, source.symmetricSkew);

    // getDefaultValue is normalised, so it is clamped to 0..1, mapped into the range and snapped
    // to an allowed value. For example, a range of 0..10 with interval 1 and a default of 0.3
    // gives 3.0.
    const auto defaultValue = range.snapToLegalValue (
        range.convertFrom0to1 ((double) juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue())));

    auto& slider = knob.getSlider();
    slider.setNormalisableRange (range);
    // The value is set without a notification, so nothing reaches the parameter before the
    // attachment exists. Double-clicking with no modifier keys returns the knob to this default.
    slider.setValue (defaultValue, juce::dontSendNotification);
    slider.setDoubleClickReturnValue (true, defaultValue, juce::ModifierKeys());

    const auto steps = parameter->getNumSteps();

    // Only whole-number ranges with 2 to 128 steps become stepped knobs, with a drag sensitivity
    // of 180 pixels for the full range. Continuous parameters report a far larger step count and
    // keep free dragging.
    if (range.interval >= 0.999 && steps > 1 && steps <= 128)
    {
        knob.setStepped (steps);
        slider.setMouseDragSensitivity (180);
    }

    // Shows the default text before binding, so the text is right even if the attachment sends no
    // change.
    knob.refreshValueText();

    // The attachment stays in sliderAttachments until this object is destroyed, so the knob's
    // slider must outlive this object.
    sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        parameterTree, parameterId, slider));

    // The attachment installs the parameter's own range and may settle the slider on its value
    // without a change notification; the text must show that value, not the default copied above.
    knob.refreshValueText();
}

void ParameterBindings::attachButton (juce::Component& window, juce::TextButton& toggle, const juce::String& text,
                                      const juce::String& parameterId)
{
    toggle.setButtonText (text);
    // With clicking set to toggle the state, each click flips and holds the on/off state, which
    // the ButtonAttachment writes to the parameter.
    toggle.setClickingTogglesState (true);
    toggle.setComponentID ("effect-toggle");
    toggle.setLookAndFeel (&buttonLookAndFeel());
    window.addAndMakeVisible (toggle);

    // The attachment sets the button's state from the parameter's present value and keeps the two
    // in step afterwards.
    buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        parameterTree, parameterId, toggle));
}

void ParameterBindings::attachCombo (juce::Component& window, juce::ComboBox& box, const juce::StringArray& items,
                                     const juce::String& parameterId)
{
    // Clearing first lets a box be refilled without duplicate items; the change message is posted
    // asynchronously rather than sent during this call.
    box.clear (juce::sendNotificationAsync);
    // Item IDs start at 1 because ComboBox uses ID 0 to mean no selection, so item i gets ID i +
    // 1.
    box.addItemList (items, 1);
    styleComboBox (box);
    box.setLookAndFeel (&comboLookAndFeel());
    window.addAndMakeVisible (box);

    // The attachment selects the item for the parameter's present choice and writes the new choice
    // back when the user picks another item.
    comboAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        parameterTree, parameterId, box));
}

void ParameterBindings::makeCaption (juce::Component& window, juce::Label& caption, const juce::String& text)
{
    caption.setText (text, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centredLeft);
    caption.setFont (juce::FontOptions (10.5f));
    caption.setColour (juce::Label::textColourId, juce::Colour::fromRGBA (190, 202, 226, 173));
    // The caption takes no clicks, so a caption lying over a control lets the mouse reach the
    // control beneath it.
    caption.setInterceptsMouseClicks (false, false);
    window.addAndMakeVisible (caption);
}

void ParameterBindings::styleComboBox (juce::ComboBox& box)
{
    // The background is transparent so the page shows through. Outline, text and arrow are white
    // at alpha bytes 26, 204 and 168, making the text brightest and the outline faintest.
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    box.setColour (juce::ComboBox::outlineColourId, whiteWithAlphaByte (26));
    box.setColour (juce::ComboBox::textColourId, whiteWithAlphaByte (204));
    box.setColour (juce::ComboBox::arrowColourId, whiteWithAlphaByte (168));
    box.setJustificationType (juce::Justification::centred);
}
