/*
 * Lists the display texts of every choice parameter, one StringArray per parameter, where a text's
 * position is the value the parameter stores. As inline variables, each array is one object shared
 * by every file that includes the header. The five system lists are indexed in parallel with the
 * per-family arrays of SystemCatalogueTexts, so the order and count of each must change together.
 */
#pragma once

#include <juce_core/juce_core.h>

/** The texts of every choice parameter, in index order. The system lists are
    shared with the editor's catalogue: a system's index is its choice index.
*/
namespace ParameterChoices
{
    /* There are five families, in the family order that the catalogue's control guides also
       follow. */
    inline const juce::StringArray families { "Waves", "Geometry", "Sequences", "Chaos", "Bitwise" };

    /* Twelve step rates: plain note values first, then dotted (D) and triplet (T) values.
       Reordering them changes which rate a saved index selects. */
    inline const juce::StringArray rates { "1/1", "1/2", "1/4", "1/8", "1/16", "1/32",
                                           "1/4 D", "1/8 D", "1/16 D", "1/4 T", "1/8 T", "1/16 T" };

    /* Fourteen scales, with Chromatic at index 0. */
    inline const juce::StringArray scales { "Chromatic", "Major", "Natural Minor", "Dorian", "Phrygian", "Lydian",
                                            "Mixolydian", "Harmonic Minor", "Major Pentatonic", "Minor Pentatonic",
                                            "Melodic Minor", "Whole Tone", "Diminished", "Hungarian Minor" };

    inline const juce::StringArray traversals { "Forward", "Reverse", "Ping Pong", "Golden Jump", "Prime Jump", "Bit Reverse" };
    inline const juce::StringArray wraps { "Clamp", "Wrap", "Fold", "Soft" };
    inline const juce::StringArray pitchSources { "Value", "Absolute", "Delta", "Alternating" };

    /* Eight gate sources, and the five velocity sources below, each begin with Fixed at index 0. */
    inline const juce::StringArray gateSources { "Fixed", "Positive", "Threshold", "Fibonacci Word",
                                                 "Thue-Morse", "Prime", "Sierpinski", "Magnitude" };

    inline const juce::StringArray velocitySources { "Fixed", "Magnitude", "Height", "Golden", "Logistic" };

    /* Fourteen Waves systems; each of the other four families below has twenty. */
    inline const juce::StringArray wavesSystems { "Sine", "Cosine", "Triangle", "Damped Sine", "Chirp", "Sinc", "FM Sine",
                                                  "Weierstrass", "Harmonic Blend", "Pulse Curve", "Fourier Saw",
                                                  "Fourier Square", "Chebyshev", "Golden Quasiperiodic" };

    inline const juce::StringArray geometrySystems { "Circle", "Ellipse", "Parabola", "Hyperbola", "Lissajous",
                                                     "Archimedean Spiral", "Golden Spiral", "Cycloid", "Astroid",
                                                     "Cardioid", "Lemniscate", "Polygon", "Rose Curve", "Epicycloid",
                                                     "Hypotrochoid", "Spiral Lissajous", "Superellipse",
                                                     "Fermat Spiral", "Butterfly Curve", "Torus Knot" };

    inline const juce::StringArray sequenceSystems { "Fibonacci", "Lucas", "Tribonacci", "Golden Ratio", "Fibonacci Word",
                                                     "Thue-Morse", "Prime Walk", "GCD", "Collatz", "Modulo", "Recaman",
                                                     "Van der Corput", "Ruler", "Pascal Parity", "Beatty",
                                                     "Quadratic Residues", "Pell", "Jacobsthal", "Stern Diatomic",
                                                     "Paperfolding" };

    inline const juce::StringArray chaosSystems { "Logistic", "Tent", "Henon X", "Henon Y", "Lorenz X", "Lorenz Y",
                                                  "Lorenz Z", "Ikeda X", "Ikeda Y", "Gingerbread X", "Gingerbread Y",
                                                  "Circle Map", "Standard Map X", "Standard Map Y", "Clifford X",
                                                  "Clifford Y", "Rossler X", "Rossler Y", "Rossler Z", "Sine Map" };

    /* Twenty Bitwise systems, matched entry for entry by bitwiseDescriptions and bitwiseFormulas. */
    inline const juce::StringArray bitwiseSystems { "Saw Modulo", "Roof Modulo", "XOR Interference", "AND Shift",
                                                    "OR Shift", "Visionary", "Robot Arp", "Ska Beat", "Bit Reverse",
                                                    "Sierpinski", "Gray Code", "Rule 30", "Rule 90", "Popcount",
                                                    "Bit Rotate", "Walsh", "Rule 110", "Morton Interleave", "XOR Fold",
                                                    "Dragon Turn" };

    /* Seven intervals from two octaves down to two octaves up, with Unison at index 2. */
    inline const juce::StringArray intervals { "-2 Oct", "-1 Oct", "Unison", "+5th", "+1 Oct", "+12th", "+2 Oct" };
    inline const juce::StringArray filterModes { "Low Pass", "Band Pass", "High Pass", "Notch" };
    inline const juce::StringArray slopes { "12 dB", "24 dB" };
    /* Eight delay divisions. processDelay clamps the stored index into its own beat table, so an
       index past that table's end uses its last entry. */
    inline const juce::StringArray delayDivisions { "1/2", "1/4", "1/8", "1/16", "1/4 D", "1/8 D", "1/4 T", "1/8 T" };
    inline const juce::StringArray noteFormats { "MIDI Number", "Note Name", "MIDI + Note", "Hidden" };
    /* Trail lengths double at each step, from 4 to 64 points. */
    inline const juce::StringArray trailLengths { "4 Points", "8 Points", "16 Points", "32 Points", "64 Points" };
    inline const juce::StringArray trailStyles { "Line", "Comet", "Dots" };
    /* Three output routes, with Internal at index 0. */
    inline const juce::StringArray outputRoutes { "Internal", "MIDI Only", "Both" };
}
