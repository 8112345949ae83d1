/*
 * Checks SystemCatalogue against texts written out here: family and system names, formula texts,
 * the knob guides and a sample of descriptions must match word for word, and every description
 * must keep a two-paragraph form. Further tests compare the catalogue with LyrandelAudioProcessor:
 * each family's selector id and choice list, and how currentFamily and currentSystem read, round
 * and clamp raw parameter values, including values no choice list can hold. rawValueOr and
 * formatTrimmed are checked on their own. The helpers at the top reach parameters by id, either
 * through the host path in real units or by storing raw values directly.
 */
#include "editor/SystemCatalogue.h"
#include "processor/LyrandelAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace
{
    // A system's name and formula text as they must appear in the catalogue; each table below
    // follows its family's choice order, so the array index is the system number.
    struct SystemText
    {
        const char* name;
        const char* formula;
    };

    // The catalogue as written: names and formula texts per family, in choice order.
    const SystemText wavesTexts[] {
        { "Sine", "y = sin(2*pi*f*t_w)" },
        { "Cosine", "y = cos(2*pi*f*t_w)" },
        { "Triangle", "y = 1 - 4*abs(frac(f*t_w) - 0.5)" },
        { "Damped Sine", "y = sin(2*pi*f*t_w) * exp(-(0.25 + 7.5*d)*t_w)" },
        { "Chirp", "y = sin(2*pi*(f*t_w + (0.25 + 5*w)*t_w^2))" },
        { "Sinc", "x = (2*t_w - 1)*(1 + 0.72*f); y = sin(pi*x)/(pi*x), y(0)=1" },
        { "FM Sine", "y = sin(2*pi*f*t_w + 9*m*sin(2*pi*r*t_w))" },
        { "Weierstrass", "y = sum[a^n*cos(pi*b^n*(2*t_w-1))] / sum[a^n]" },
        { "Harmonic Blend", "y = (sin(a) + h2*sin(2a) + h3*sin(3a) + h5*sin(5a)) / N" },
        { "Pulse Curve", "y = tanh((1 + 18*w)*sin(a)) * (1 - 0.65*d + 0.65*d*cos(2*pi*t_w))" },
        { "Fourier Saw", "y = -(2/pi) * sum[sin(n*a)/n]" },
        { "Fourier Square", "y = (4/pi) * sum[sin((2n+1)*a)/(2n+1)]" },
        { "Chebyshev", "y = cos(n * acos(sin(a)))" },
        { "Golden Quasiperiodic", "y = 2*frac(((step*f + 13*m)*phi) + w*frac(step/phi)) - 1" }
    };

    // Twenty geometry systems, the count the geometryFormula choice is checked against.
    const SystemText geometryTexts[] {
        { "Circle", "x = cos(th), y = sin(th); output = rotate(x,y)" },
        { "Ellipse", "x = A*cos(th), y = sin(th)/A; output = rotate(x,y)" },
        { "Parabola", "x = u, y = 1 - 2*u^2; output = rotate(x,y)" },
        { "Hyperbola", "x = sinh(s*u), y = +/-cosh(s*u); output = rotate(x,y)" },
        { "Lissajous", "x = sin(n*th + p), y = sin((n-1)*th); output = rotate(x,y)" },
        { "Archimedean Spiral", "r = 0.04 + 0.96*t; x = r*cos(n*th/3), y = r*sin(n*th/3)" },
        { "Golden Spiral", "r = phi^(4*t); x = r*cos(n*th/3), y = r*sin(n*th/3)" },
        { "Cycloid", "x = (th - sin(th))/pi - 1, y = -cos(th)" },
        { "Astroid", "x = cos^3(th), y = sin^3(th)" },
        { "Cardioid", "r = 0.5*(1 - cos(th)); x = r*cos(th), y = r*sin(th)" },
        { "Lemniscate", "x = cos(th)/(1+sin^2(th)), y = sin(th)*cos(th)/(1+sin^2(th))" },
        { "Polygon", "r = cos(pi/n) / cos(fracSector(th)); x = r*cos(th), y = r*sin(th)" },
        { "Rose Curve", "r = cos(n*th); x = r*cos(th), y = r*sin(th)" },
        { "Epicycloid", "x = (n+1)*cos(th) - cos((n+1)*th); y = (n+1)*sin(th) - sin((n+1)*th)" },
        { "Hypotrochoid", "x=(R-r)*cos(th)+d*cos((R-r)*th/r); y=(R-r)*sin(th)-d*sin((R-r)*th/r)" },
        { "Spiral Lissajous", "r = 0.05 + 0.95*t; x = r*sin(n*th+p), y = r*sin((n-1)*th)" },
        { "Superellipse", "|x/A|^p + |y/B|^p = 1; output = rotated parametric solution" },
        { "Fermat Spiral", "r = sqrt(t); x = r*cos(n*th/2), y = r*sin(n*th/2)" },
        { "Butterfly Curve", "a=2*th; r=exp(sin(a))-2*cos(4a)+sin^5((2a-pi)/24); x=r*sin(a), y=r*cos(a)" },
        { "Torus Knot", "x = (R+r*cos(q*th))*cos(p*th), y = (R+r*cos(q*th))*sin(p*th)" }
    };

    const SystemText sequencesTexts[] {
        { "Fibonacci", "F(0)=0, F(1)=1, F(n)=F(n-1)+F(n-2); y = F(n) mod M" },
        { "Lucas", "L(0)=2, L(1)=1, L(n)=L(n-1)+L(n-2); y = L(n) mod M" },
        { "Tribonacci", "T(n)=T(n-1)+T(n-2)+T(n-3); y = T(n) mod M" },
        { "Golden Ratio", "y = 2*frac((n*S + seed + V)*phi) - 1" },
        { "Fibonacci Word", "word: 0 -> 01, 1 -> 0; y in {-1,+1}" },
        { "Thue-Morse", "y = (-1)^(popcount(n))" },
        { "Prime Walk", "y = signed walk driven by isPrime(n + seed)" },
        { "GCD", "y = gcd(n*S + seed, M)" },
        { "Collatz", "x0=seed+round(31V); iterate n*S+1 times: x'=x/2 if even, 3x+1 if odd; y=2*frac(log2(x)*(0.11+0.57V))-1" },
        { "Modulo", "y = (n*S + seed) mod M" },
        { "Recaman", "a(0)=0; a(n)=a(n-1)-n if positive and unused, else a(n-1)+n" },
        { "Van der Corput", "y = radicalInverseBase2(n*S + seed)" },
        { "Ruler", "y = v2(n*S + seed)" },
        { "Pascal Parity", "y = C(row,column) mod 2" },
        { "Beatty", "y = floor((n*S + seed)*r) mod M" },
        { "Quadratic Residues", "y = (n*S + seed)^2 mod M" },
        { "Pell", "P(0)=0, P(1)=1, P(n)=2P(n-1)+P(n-2); y = P(n) mod M" },
        { "Jacobsthal", "J(0)=0, J(1)=1, J(n)=J(n-1)+2J(n-2); y = J(n) mod M" },
        { "Stern Diatomic", "s(0)=0, s(1)=1; s(2n)=s(n), s(2n+1)=s(n)+s(n+1)" },
        { "Paperfolding", "y = regularPaperfolding(n*S + seed)" }
    };

    const SystemText chaosTexts[] {
        { "Logistic", "x(n+1) = r*x(n)*(1-x(n))" },
        { "Tent", "x(n+1) = mu*x if x<0.5, else mu*(1-x)" },
        { "Henon X", "x(n+1)=1-a*x(n)^2+y(n); y(n+1)=b*x(n); output=x" },
        { "Henon Y", "x(n+1)=1-a*x(n)^2+y(n); y(n+1)=b*x(n); output=y" },
        { "Lorenz X", "dx/dt=sigma*(y-x), dy/dt=x*(rho-z)-y, dz/dt=x*y-beta*z; output=x" },
        { "Lorenz Y", "dx/dt=sigma*(y-x), dy/dt=x*(rho-z)-y, dz/dt=x*y-beta*z; output=y" },
        { "Lorenz Z", "dx/dt=sigma*(y-x), dy/dt=x*(rho-z)-y, dz/dt=x*y-beta*z; output=z" },
        { "Ikeda X", "x' = 1 + u*(x*cos(t)-y*sin(t)); y' = u*(x*sin(t)+y*cos(t)); output=x'" },
        { "Ikeda Y", "x' = 1 + u*(x*cos(t)-y*sin(t)); y' = u*(x*sin(t)+y*cos(t)); output=y'" },
        { "Gingerbread X", "x' = 1 - y + abs(x); y' = x; output=x'" },
        { "Gingerbread Y", "x' = 1 - y + abs(x); y' = x; output=y'" },
        { "Circle Map", "theta(n+1) = theta(n) + omega - K*sin(2*pi*theta)/(2*pi)" },
        { "Standard Map X", "p' = p + K*sin(theta); theta' = theta + p'; output=sin(theta')" },
        { "Standard Map Y", "p' = p + K*sin(theta); theta' = theta + p'; output=sin(p')" },
        { "Clifford X", "x' = sin(a*y) + c*cos(a*x); y' = sin(b*x) + d*cos(b*y); output=x'" },
        { "Clifford Y", "x' = sin(a*y) + c*cos(a*x); y' = sin(b*x) + d*cos(b*y); output=y'" },
        { "Rossler X", "dx/dt=-y-z, dy/dt=x+a*y, dz/dt=b+z*(x-c); output=x" },
        { "Rossler Y", "dx/dt=-y-z, dy/dt=x+a*y, dz/dt=b+z*(x-c); output=y" },
        { "Rossler Z", "dx/dt=-y-z, dy/dt=x+a*y, dz/dt=b+z*(x-c); output=z" },
        { "Sine Map", "x(n+1) = a*sin(pi*x(n))" }
    };

    const SystemText bitwiseTexts[] {
        { "Saw Modulo", "y = ((time mod (mask+1))/mask)*2 - 1" },
        { "Roof Modulo", "p = time mod (2*mask); y = triangle(p,mask)" },
        { "XOR Interference", "y = ((time mod M) XOR ((time*stride) mod M)) AND mask" },
        { "AND Shift", "y = ((time*stride) AND (time >> shiftA)) AND mask" },
        { "OR Shift", "y = ((time*stride) OR (time >> shiftB)) AND mask" },
        { "Visionary", "y = ((5*time) AND (time >> shiftB)) AND mask" },
        { "Robot Arp", "y = time * ((time >> shiftA) OR (time >> shiftB)) AND mask" },
        { "Ska Beat", "y = (time >> shiftA) * (time AND stride) AND mask" },
        { "Bit Reverse", "y = reverseBits(time,width) AND mask" },
        { "Sierpinski", "y = +1 if (step AND yCoord)==0, else -1" },
        { "Gray Code", "g = time XOR (time >> 1); y = g AND mask" },
        { "Rule 30", "state(n+1) = Rule30(state(n)); y = shifted state AND mask" },
        { "Rule 90", "state(n+1) = left XOR right; y = shifted state AND mask" },
        { "Popcount", "y = 2*popcount(time AND mask)/popcount(mask) - 1" },
        { "Bit Rotate", "y = rotateLeft8(time,shiftA) AND mask" },
        { "Walsh", "y = (-1)^(popcount(step AND mask))" },
        { "Rule 110", "state(n+1) = Rule110(state(n)); y = folded state AND mask" },
        { "Morton Interleave", "y = interleaveBits(step*stride, time >> shiftA) AND mask" },
        { "XOR Fold", "y = time XOR (time>>shiftA) XOR (time>>shiftB) XOR (time>>16)" },
        { "Dragon Turn", "n=step*stride+1; lowbit=n AND (-n); y = dragonTurn(n)" }
    };

    // A family's table and its entry count, so the tests can loop over families of different
    // sizes.
    struct FamilyTexts
    {
        const SystemText* systems;
        int size;
    };

    // Indexed by family number 0 to 4, in the same order as familyNamesAsWritten and the
    // catalogue's family list.
    const FamilyTexts families[] {
        { wavesTexts, (int) std::size (wavesTexts) },
        { geometryTexts, (int) std::size (geometryTexts) },
        { sequencesTexts, (int) std::size (sequencesTexts) },
        { chaosTexts, (int) std::size (chaosTexts) },
        { bitwiseTexts, (int) std::size (bitwiseTexts) }
    };

    const char* const familyNamesAsWritten[] { "Waves", "Geometry", "Sequences", "Chaos", "Bitwise" };

    // The knob guides, paragraph by paragraph.
    const char* const guideParagraphs[5][4] {
        { "FREQUENCY  Sets the base cycle count or harmonic order. Higher values repeat the contour more often.",
          "WARP  Bends phase and symmetry. Higher values create stronger curvature and sharper timing changes.",
          "DAMPING  Controls decay or attenuation where the selected wave uses it, reducing later excursions.",
          "MODULATION  Sets secondary phase, harmonic or fractal depth and increases internal complexity." },
        { "ASPECT  Changes the horizontal-to-vertical proportion. The engine maps it to an exact 0.5x-2x axis ratio.",
          "ROTATION  Rotates the complete coordinate system through 0-360 degrees before its Y projection "
          "becomes pitch.",
          "ORDER / SIDES  Selects polygon sides, petals, winding count or related integer geometry from 2 to 12.",
          "SCAN  Chooses how much of the path is traversed, from half a cycle to three complete cycles." },
        { "MODULUS  Folds unbounded integer values into a finite 2-64 range and often determines the exact loop "
          "structure.",
          "SEED  Sets the starting integer or initial state, producing a different deterministic sequence "
          "without randomness.",
          "STRIDE  Advances through indices in larger steps, changing sampling density, phase and repetition length.",
          "VARIANT  Adjusts formula-specific slope, offset or rule balance when the selected sequence supports it." },
        { "SEED X  Sets the first initial condition. Tiny changes may lead to a different but fully repeatable "
          "trajectory.",
          "SEED Y  Sets the coupled second state or coefficient used by two-dimensional and flow-based systems.",
          "ENERGY  Changes the system parameter set, moving behaviour from stable cycles toward stronger chaos.",
          "ITERATIONS  Sets the settling and integration depth. Higher values reveal a later part of the attractor." },
        { "SHIFT A  Selects the first binary time scale by shifting bits right from 0 to 15 positions.",
          "SHIFT B  Selects a second binary scale used for interference, cellular sampling and nested timing.",
          "MASK  Restricts the active low-order bits and sets the normalisation or modulo range from 3 to 255.",
          "STRIDE  Multiplies the integer time counter, increasing digital speed and changing the repeat structure." }
    };

    // Each family's knobs as descriptions name them.
    const char* const knobNames[5][4] {
        { "Frequency", "Warp", "Damping", "Modulation" },
        { "Aspect", "Rotation", "Order", "Scan" },
        { "Modulus", "Seed", "Stride", "Variant" },
        { "Seed X", "Seed Y", "Energy", "Iterations" },
        { "Shift A", "Shift B", "Mask", "Stride" }
    };

    // One description quoted in full; the catalogue must join its two paragraphs with a single
    // blank line.
    struct QuotedDescription
    {
        int family;
        int system;
        const char* whatItIs;
        const char* musicalUse;
    };

    // Two systems from each family, checked word for word; the other descriptions are checked only
    // for their form.
    const QuotedDescription quotedDescriptions[] {
        { 0, 0,
          "Pure sinusoidal motion. It is the fundamental periodic curve and is commonly used for smooth cyclic "
          "melodies, LFO shapes and phase-based motion.",
          "MUSICAL USE: Best for fluid arpeggios, gentle filter motion and clearly audible demonstrations of "
          "phase, frequency and symmetry." },
        { 0, 6,
          "A carrier sine whose phase is bent by another sine. Frequency modulation creates complex but "
          "deterministic side-motion from only a few parameters.",
          "MUSICAL USE: Modulation sets the phase-deviation depth while Warp selects the secondary ratio, "
          "making this one of the richest controllable wave formulas." },
        { 1, 0,
          "A unit circle scanned parametrically and projected after rotation. It gives the smoothest closed "
          "geometric cycle.",
          "MUSICAL USE: Rotation changes which projection is heard, so the same circle can begin and peak at "
          "different points without changing its closed shape." },
        { 1, 11,
          "A regular n-sided polygon scanned in polar form. Increasing the order moves the contour from angular "
          "steps toward a circle.",
          "MUSICAL USE: Order directly selects the number of sides; low values are angular and stepped, while "
          "higher values approach a smooth circular contour." },
        { 2, 0,
          "The Fibonacci recurrence starts 0,1 and adds the previous two terms. Modulo reduction turns its "
          "unbounded growth into periodic Pisano cycles.",
          "MUSICAL USE: Modulus determines the Pisano loop, Seed shifts the starting state and Stride samples "
          "the recurrence at wider intervals." },
        { 2, 8,
          "The 3n+1 iteration: even values halve, odd values become 3n+1. It produces irregular excursions "
          "before entering the 4-2-1 cycle.",
          "MUSICAL USE: Seed chooses the starting integer and the sequence then makes irregular rises and "
          "collapses, eventually approaching its characteristic terminal cycle." },
        { 3, 0,
          "The logistic map x(n+1)=r*x*(1-x). As r rises it passes through period doubling into deterministic chaos.",
          "MUSICAL USE: Energy controls the logistic parameter, moving from stable cycles through period "
          "doubling to highly sensitive but deterministic motion." },
        { 3, 2,
          "The X coordinate of the Henon map, a two-dimensional quadratic dissipative system with a folded "
          "strange attractor.",
          "MUSICAL USE: Seed X and Seed Y define the attractor position, Energy changes the system coefficients "
          "and Iterations determines how far the orbit settles before reading." },
        { 4, 0,
          "A modulo ramp made from integer time. It rises through the mask range and wraps abruptly to zero.",
          "MUSICAL USE: Mask sets the wrap range and Stride sets the counting speed, giving exact repeating "
          "ramps for stepped digital arpeggios." },
        { 4, 9,
          "A bitwise test (x AND y)==0. Across two dimensions it draws the Sierpinski triangle and creates "
          "fractal binary gates.",
          "MUSICAL USE: Useful primarily as a fractal gate: Shift A and Stride choose the sampled coordinates "
          "while the AND test creates Sierpinski holes." }
    };

    // Throws instead of returning null, so a misspelt or missing id fails the test with the id in
    // its message.
    juce::RangedAudioParameter& parameter (LyrandelAudioProcessor& processor, const juce::String& id)
    {
        auto* result = processor.parameterTree.getParameter (id);
        if (result == nullptr)
            throw std::runtime_error ("no parameter " + id.toStdString());
        return *result;
    }

    /** Moves a parameter as the host would, in its own units. */
    void setAsHost (LyrandelAudioProcessor& processor, const juce::String& id, float value)
    {
        auto& p = parameter (processor, id);
        // setValueNotifyingHost takes a normalised value, so the parameter's own range converts
        // the unit value to 0..1 first.
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    /** Stores a raw value the choice lists cannot hold, as a careless host or a damaged state might. */
    void storeRaw (LyrandelAudioProcessor& processor, const juce::String& id, float value)
    {
        // Writes the atomic value the tree exposes, skipping the parameter's range and choice
        // snapping, so values such as 2.5, 1e10 or NaN reach the catalogue's readers unchanged.
        processor.parameterTree.getRawParameterValue (id)->store (value);
    }
}

TEST (SystemCatalogue, NamesAndFormulaTextsAreTheCataloguesOwn)
{
    // Exactly five families, so the fixed five-row tables in this file line up with the catalogue.
    ASSERT_EQ (SystemCatalogue::familyNames().size(), 5);

    for (int family = 0; family < 5; ++family)
    {
        SCOPED_TRACE (familyNamesAsWritten[family]);
        EXPECT_EQ (SystemCatalogue::familyNames()[family], juce::String (familyNamesAsWritten[family]));

        const auto& names = SystemCatalogue::systemNames (family);
        const auto& formulas = SystemCatalogue::systemFormulas (family);
        const auto& expected = families[family];
        // Both sizes are asserted before the loop indexes the lists by the expected size.
        ASSERT_EQ (names.size(), expected.size);
        ASSERT_EQ (formulas.size(), expected.size);

        for (int system = 0; system < expected.size; ++system)
        {
            EXPECT_EQ (names[system], juce::String (expected.systems[system].name)) << "system " << system;
            EXPECT_EQ (formulas[system], juce::String (expected.systems[system].formula)) << "system " << system;
        }
    }
}

TEST (SystemCatalogue, ListsMatchTheProcessorsChoicesAndSelectors)
{
    // A combo box attached to a selector shows the parameter's choices: they must be the catalogue's names.
    LyrandelAudioProcessor processor;

    // The cast gives null if the parameter is not a choice parameter, which the next assertion
    // reports.
    auto* familyChoice = dynamic_cast<juce::AudioParameterChoice*> (&parameter (processor, "mathFamily"));
    ASSERT_NE (familyChoice, nullptr);
    // The choice labels compare as whole string arrays, so their order counts too.
    EXPECT_EQ (familyChoice->choices, SystemCatalogue::familyNames());

    const char* const selectorIds[] { "waveFormula", "geometryFormula", "sequenceFormula", "chaosFormula",
                                      "bitwiseFormula" };
    // Waves has 14 systems and every other family 20; names, formulas and descriptions must each
    // have that many entries.
    const int sizes[] { 14, 20, 20, 20, 20 };

    for (int family = 0; family < 5; ++family)
    {
        SCOPED_TRACE (familyNamesAsWritten[family]);
        EXPECT_EQ (SystemCatalogue::systemParameterId (family), juce::String (selectorIds[family]));
        EXPECT_EQ (SystemCatalogue::systemNames (family).size(), sizes[family]);
        EXPECT_EQ (SystemCatalogue::systemFormulas (family).size(), sizes[family]);
        EXPECT_EQ (SystemCatalogue::systemDescriptions (family).size(), sizes[family]);

        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter (processor, selectorIds[family]));
        ASSERT_NE (choice, nullptr);
        EXPECT_EQ (choice->choices, SystemCatalogue::systemNames (family));
    }
}

TEST (SystemCatalogue, FamiliesOutsideTheListSelectWavesAndLimitTheSelector)
{
    // The first and last sequence names are read here before the out-of-range checks.
    EXPECT_EQ (SystemCatalogue::systemNames (2)[0], juce::String ("Fibonacci"));
    EXPECT_EQ (SystemCatalogue::systemNames (2)[19], juce::String ("Paperfolding"));

    for (const int family : { 5, 7, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        SCOPED_TRACE (family);
        // The addresses are equal, so an unknown family yields the Waves lists themselves, and any
        // index valid for Waves stays valid.
        EXPECT_EQ (&SystemCatalogue::systemNames (family), &SystemCatalogue::systemNames (0));
        EXPECT_EQ (&SystemCatalogue::systemFormulas (family), &SystemCatalogue::systemFormulas (0));
        EXPECT_EQ (&SystemCatalogue::systemDescriptions (family), &SystemCatalogue::systemDescriptions (0));
        // Unlike the lists, the guide is empty for an unknown family.
        EXPECT_TRUE (SystemCatalogue::controlGuide (family).isEmpty());
    }

    // The selector id clamps instead: above 4 gives the Bitwise selector and below 0 the Waves
    // one, even at the int limits, while the lists fall back to Waves on both sides.
    EXPECT_EQ (SystemCatalogue::systemParameterId (9), juce::String ("bitwiseFormula"));
    EXPECT_EQ (SystemCatalogue::systemParameterId (5), juce::String ("bitwiseFormula"));
    EXPECT_EQ (SystemCatalogue::systemParameterId (-3), juce::String ("waveFormula"));
    EXPECT_EQ (SystemCatalogue::systemParameterId (std::numeric_limits<int>::min()), juce::String ("waveFormula"));
}

TEST (SystemCatalogue, ControlGuidesAreFourKnobParagraphs)
{
    for (int family = 0; family < 5; ++family)
    {
        SCOPED_TRACE (familyNamesAsWritten[family]);
        juce::StringArray paragraphs;

        for (auto* paragraph : guideParagraphs[family])
            paragraphs.add (paragraph);

        // The guide is the four paragraphs joined by one blank line each, with nothing before the
        // first or after the last.
        EXPECT_EQ (SystemCatalogue::controlGuide (family), paragraphs.joinIntoString ("\n\n"));
    }
}

TEST (SystemCatalogue, QuotedDescriptionsStandAsWritten)
{
    for (const auto& quoted : quotedDescriptions)
    {
        SCOPED_TRACE (SystemCatalogue::systemNames (quoted.family)[quoted.system]);
        // The what-it-is and musical-use paragraphs joined by exactly one blank line.
        EXPECT_EQ (SystemCatalogue::systemDescriptions (quoted.family)[quoted.system],
                   juce::String (quoted.whatItIs) + "\n\n" + quoted.musicalUse);
    }
}

TEST (SystemCatalogue, EveryDescriptionHasTheTwoParagraphForm)
{
    juce::StringArray seen;

    for (int family = 0; family < 5; ++family)
    {
        for (int system = 0; system < SystemCatalogue::systemNames (family).size(); ++system)
        {
            const auto& description = SystemCatalogue::systemDescriptions (family)[system];
            SCOPED_TRACE ((SystemCatalogue::systemNames (family)[system] + ": " + description).toStdString());

            // Each description is between 232 and 306 characters long, blank line included.
            EXPECT_GE (description.length(), 232);
            EXPECT_LE (description.length(), 306);
            // exactly one blank line and no other line break
            const auto breakAt = description.indexOf ("\n\n");
            // A break at index 0 would leave the first paragraph empty.
            ASSERT_GT (breakAt, 0);
            // Keeping only line-feed and carriage-return characters must leave just the two of the
            // blank line, so neither paragraph holds another break.
            EXPECT_EQ (description.retainCharacters ("\n\r").length(), 2);

            const auto whatItIs = description.substring (0, breakAt);
            const auto musicalUse = description.substring (breakAt + 2);
            EXPECT_TRUE (whatItIs.endsWithChar ('.'));
            EXPECT_TRUE (juce::CharacterFunctions::isUpperCase (whatItIs[0]));
            EXPECT_TRUE (musicalUse.startsWith ("MUSICAL USE: "));
            // The first MUSICAL USE must sit right after the break, and searching the second
            // paragraph from index 1 must find no other.
            EXPECT_EQ (description.indexOf ("MUSICAL USE: "), breakAt + 2) << "more than one MUSICAL USE";
            EXPECT_EQ (musicalUse.indexOf (1, "MUSICAL USE: "), -1) << "more than one MUSICAL USE";
            EXPECT_TRUE (musicalUse.endsWithChar ('.'));

            bool namesAKnob = false;
            // The musical use must name at least one of its family's four knobs, ignoring case.
            for (auto* knob : knobNames[family])
                namesAKnob = namesAKnob || musicalUse.containsIgnoreCase (knob);
            EXPECT_TRUE (namesAKnob);

            // No two descriptions may be equal, across families as well.
            EXPECT_FALSE (seen.contains (description)) << "the same description twice";
            seen.add (description);
        }
    }

    // 14 + 4 × 20 = 94 descriptions, all different.
    EXPECT_EQ (seen.size(), 94);
}

TEST (SystemCatalogue, CurrentFamilyAndSystemFollowTheParameterTree)
{
    LyrandelAudioProcessor processor;
    // A fresh processor starts at family 0 and system 0.
    EXPECT_EQ (SystemCatalogue::currentFamily (processor), 0);
    EXPECT_EQ (SystemCatalogue::currentSystem (processor, 0), 0);

    // Set through the host path in their own units: family 3 is Chaos, whose last system is 19.
    setAsHost (processor, "mathFamily", 3.0f);
    setAsHost (processor, "chaosFormula", 19.0f);
    setAsHost (processor, "waveFormula", 13.0f);
    EXPECT_EQ (SystemCatalogue::currentFamily (processor), 3);
    EXPECT_EQ (SystemCatalogue::currentSystem (processor, 3), 19);
    EXPECT_EQ (SystemCatalogue::currentSystem (processor, 0), 13);

    // A family outside the list reads the limited family's selector against that family's own list.
    setAsHost (processor, "bitwiseFormula", 17.0f);
    // Family 7 reads bitwiseFormula, set to 17 just above, and family -2 reads waveFormula, still
    // at 13.
    EXPECT_EQ (SystemCatalogue::currentSystem (processor, 7), 17);
    EXPECT_EQ (SystemCatalogue::currentSystem (processor, -2), 13);

    const auto inf = std::numeric_limits<float>::infinity();
    // Halves go to the even neighbour: 0.5 to 0, 1.5 and 2.5 to 2, 3.5 to 4. The result is then
    // held to 0..4, so -3, -inf and NaN give 0, and 9, 3e9, 1e10 and inf give 4.
    const struct { float raw; int family; } familyCases[] {
        { 2.5f, 2 }, { 3.5f, 4 }, { 0.5f, 0 }, { 1.5f, 2 }, { 2.49f, 2 }, { 2.51f, 3 },
        { -0.4f, 0 }, { -0.6f, 0 }, { -3.0f, 0 }, { 4.4f, 4 }, { 4.5f, 4 }, { 9.0f, 4 },
        { 3.0e9f, 4 }, { 1.0e10f, 4 }, { -3.0e9f, 0 }, { inf, 4 }, { -inf, 0 }, { std::nanf (""), 0 }
    };

    for (const auto& c : familyCases)
    {
        storeRaw (processor, "mathFamily", c.raw);
        EXPECT_EQ (SystemCatalogue::currentFamily (processor), c.family) << "raw " << c.raw;
    }

    // Rounding works the same way, then holds the result to each family's own list. 13.5 rounds to
    // 14, but Waves ends at 13. 11.5 and 12.5 both round to 12, 25 and 1e9 hold at 19, and -0.5
    // rounds to zero.
    const struct { const char* id; int family; float raw; int system; } systemCases[] {
        { "waveFormula", 0, 12.5f, 12 }, { "waveFormula", 0, 11.5f, 12 }, { "waveFormula", 0, 13.5f, 13 },
        { "waveFormula", 0, 19.0f, 13 }, { "waveFormula", 0, -1.0f, 0 },
        { "geometryFormula", 1, 19.4f, 19 }, { "sequenceFormula", 2, 0.5f, 0 },
        { "chaosFormula", 3, 25.0f, 19 }, { "bitwiseFormula", 4, 1.0e9f, 19 }, { "bitwiseFormula", 4, -0.5f, 0 }
    };

    for (const auto& c : systemCases)
    {
        storeRaw (processor, c.id, c.raw);
        EXPECT_EQ (SystemCatalogue::currentSystem (processor, c.family), c.system) << c.id << " raw " << c.raw;
    }
}

TEST (SystemCatalogue, RawValueOrReadsTheTreeOrFallsBack)
{
    LyrandelAudioProcessor processor;

    // An id missing from the tree, or an empty one, returns the fallback as given.
    EXPECT_EQ (SystemCatalogue::rawValueOr (processor, "noSuchParameter", 0.75f), 0.75f);
    EXPECT_EQ (SystemCatalogue::rawValueOr (processor, {}, -2.0f), -2.0f);

    auto& cutoff = parameter (processor, "filterCutoff");
    // A present id is read in the parameter's own units: here filterCutoff's default, converted
    // out of 0..1.
    EXPECT_FLOAT_EQ (SystemCatalogue::rawValueOr (processor, "filterCutoff", -1.0f),
                     cutoff.convertFrom0to1 (cutoff.getDefaultValue()));

    setAsHost (processor, "waveWarp", 0.25f);
    // A value set through the host path reads back as 0.25, in the same units setAsHost took.
    EXPECT_FLOAT_EQ (SystemCatalogue::rawValueOr (processor, "waveWarp", -1.0f), 0.25f);
}

TEST (SystemCatalogue, FormatTrimmedKeepsTwoDecimalsWithoutTrailingZeros)
{
    // Values round to two decimals, then trailing zeros and a bare point are dropped: 0.999 gives
    // 1.00 and so 1, and -0.006 gives -0.01. Anything that rounds to zero from below, -0.0
    // included, gives 0 without a sign, and large values keep all their digits, as in 1234567.
    const struct { float value; const char* text; } cases[] {
        { 1.5f, "1.5" }, { 2.0f, "2" }, { 0.25f, "0.25" }, { 10.0f, "10" }, { 0.0f, "0" },
        { 3.14159f, "3.14" }, { 0.999f, "1" }, { 100.0f, "100" }, { 0.1f, "0.1" }, { 0.05f, "0.05" },
        { -1.5f, "-1.5" }, { -0.25f, "-0.25" }, { -10.0f, "-10" }, { -0.006f, "-0.01" },
        { -0.001f, "0" }, { -0.004f, "0" }, { -0.0f, "0" }, { 1234567.0f, "1234567" }
    };

    for (const auto& c : cases)
        EXPECT_EQ (SystemCatalogue::formatTrimmed (c.value), juce::String (c.text)) << "value " << c.value;
}
