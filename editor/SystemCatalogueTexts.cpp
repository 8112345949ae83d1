/*
 * Holds the fixed strings that the catalogue hands to the editor: for each family one description
 * and one formula per system, and one control guide per family. SystemCatalogue picks an array by
 * family through listForFamily and indexes it with the system index from currentSystem. So entry k
 * of a family's description and formula arrays must belong to the same system as entry k of that
 * family's name list. The Waves arrays have 14 entries, each other family's have 20, and
 * controlGuides has 5, in the order waves, geometry, sequence, chaos, bitwise.
 */
#include "SystemCatalogueTexts.h"

// Every description is two paragraphs: what the mathematics is, then "MUSICAL USE: " and how
// the system behaves when played, naming the knobs that matter to it.

namespace SystemCatalogueTexts
{
    // Fourteen Waves entries in list order. Each entry is a run of adjacent string literals that
    // C++ joins into one element, so only a comma ends an entry. A missing comma would merge two
    // systems and shift every later index by one, after which descriptions and formulas would no
    // longer match the names for the rest of the family. The same rule holds for every array in
    // this namespace. The knobs named here are the four of the Waves guide: Frequency, Warp,
    // Damping and Modulation. Steps, which also appears in the text, is not one of them.
    const juce::StringArray wavesDescriptions {
        // 0 Sine
        "Pure sinusoidal motion. It is the fundamental periodic curve and is commonly used for smooth cyclic "
        "melodies, LFO shapes and phase-based motion."
        "\n\n"
        "MUSICAL USE: Best for fluid arpeggios, gentle filter motion and clearly audible demonstrations of phase, "
        "frequency and symmetry.",

        // 1 Cosine
        "The sine's quarter-turn partner: the same periodic curve shifted by 90 degrees, so each cycle starts at "
        "its peak instead of its midpoint."
        "\n\n"
        "MUSICAL USE: Frequency sets how many cycles fit in a pass and Warp bends their timing; it pairs with "
        "Sine when a phrase should begin on its top note.",

        // 2 Triangle
        "A piecewise-linear wave rising and falling at a constant rate between -1 and +1. Each cycle starts at "
        "its trough and peaks halfway through."
        "\n\n"
        "MUSICAL USE: Frequency sets the up-and-down runs per pass, each step a near-constant number of scale "
        "degrees, two at the defaults; Warp makes some slopes faster.",

        // 3 Damped Sine
        "A sine wave multiplied by a decaying exponential, so each cycle swings less than the one before, like a "
        "plucked string dying away over the pass."
        "\n\n"
        "MUSICAL USE: Damping sets how quickly the swings shrink toward the held note, Frequency sets how many "
        "cycles decay within a pass, and Warp bends their timing.",

        // 4 Chirp
        "A sine whose phase grows with the square of warped time, so its frequency rises steadily in that time: "
        "the sweep known as a chirp."
        "\n\n"
        "MUSICAL USE: A pass holds Frequency plus 0.25 cycles; Warp adds up to 5 more toward the end, which at "
        "Frequency 1 outruns 16 Steps from about 40%; near 90% the middle stalls.",

        // 5 Sinc
        "The sinc function sin(pi*x)/(pi*x): a central peak of 1 flanked by smaller ripples that fade on both "
        "sides, centred in each pass."
        "\n\n"
        "MUSICAL USE: Frequency sets how many ripples surround the peak, so the phrase murmurs near the held "
        "note, climbs to one high note and settles again.",

        // 6 FM Sine
        "A carrier sine whose phase is bent by another sine. Frequency modulation creates complex but "
        "deterministic side-motion from only a few parameters."
        "\n\n"
        "MUSICAL USE: Modulation sets the phase-deviation depth while Warp selects the secondary ratio, making "
        "this one of the richest controllable wave formulas.",

        // 7 Weierstrass
        "A truncated Weierstrass function: six cosines whose frequencies grow geometrically as their weights "
        "shrink, giving a jagged, self-similar curve."
        "\n\n"
        "MUSICAL USE: Modulation weights the fine layers and Warp sets their frequency ratio of 3, 5, 7 or 9, "
        "roughening one broad arch per pass; Frequency is unused.",

        // 8 Harmonic Blend
        "A fundamental sine mixed with its second, third and fifth harmonics and normalised by their total "
        "weight, as in additive synthesis."
        "\n\n"
        "MUSICAL USE: Warp weights the second harmonic, Modulation the third and Damping the fifth, reshaping "
        "each cycle, while Frequency sets how often it repeats.",

        // 9 Pulse Curve
        "A sine driven through tanh saturation, which flattens its crests toward a square pulse, under a slow "
        "cosine envelope across the pass."
        "\n\n"
        "MUSICAL USE: Warp sets the drive from rounded sine to hard two-level pulse, Damping dips the swing "
        "mid-pass and Frequency sets how many pulses occur.",

        // 10 Fourier Saw
        "A sawtooth from its Fourier series: sine harmonics with amplitudes falling as 1/n add up to a rising "
        "ramp with a sudden drop."
        "\n\n"
        "MUSICAL USE: Modulation adds harmonics from 2 to 12, sharpening a wavy rise into a clear ramp, while "
        "Frequency sets the ramps per pass and Warp their timing.",

        // 11 Fourier Square
        "A square wave from its Fourier series of odd harmonics with amplitudes 1/(2n+1); more terms steepen its "
        "edges."
        "\n\n"
        "MUSICAL USE: Modulation sets the number of odd harmonics from 2 to 10, steadying two wobbling plateaus "
        "into a clean alternation of high and low notes; Frequency sets the cycles per pass.",

        // 12 Chebyshev
        "The Chebyshev polynomial T_n = cos(n*acos(x)) applied to a sine, the classic waveshaper that multiplies "
        "its frequency by the order n."
        "\n\n"
        "MUSICAL USE: Modulation sets the order from 1 to 12 and Frequency the base count; once their product "
        "passes half the Steps, the cycles fold back into slower figures.",

        // 13 Golden Quasiperiodic
        "A golden-ratio rotation repeated each pass: the phase moves Frequency times phi per step, plus a "
        "Warp-weighted golden term."
        "\n\n"
        "MUSICAL USE: At Warp 0, Frequency 1 spreads notes evenly, 5 and 8 creep, 7 and 11 circle short figures; "
        "at Warp 100% each plays as the next does at 0; Modulation offsets the phase."
    };

    // Twenty Geometry entries in list order, naming the knobs of the Geometry guide: Aspect,
    // Rotation, Order and Scan. Numbers in the text state a knob's range or mapping. For example,
    // Ellipse's Aspect factor of 0.5 to 2 multiplies x and divides y, so at factor 2 the axes are
    // 2 and 0.5, the 4:1 end of the quoted range. Lissajous at entry 4 and Spiral Lissajous at
    // entry 15 both use the ratio n:(n-1), so at Order 5 both trace 5:4; the second grows from
    // near zero over each scanned turn.
    const juce::StringArray geometryDescriptions {
        // 0 Circle
        "A unit circle scanned parametrically and projected after rotation. It gives the smoothest closed "
        "geometric cycle."
        "\n\n"
        "MUSICAL USE: Rotation changes which projection is heard, so the same circle can begin and peak at "
        "different points without changing its closed shape.",

        // 1 Ellipse
        "An ellipse: a circle stretched one way and squeezed the other, then rotated; pitch follows its height."
        "\n\n"
        "MUSICAL USE: Aspect's factor, 0.5 to 2, multiplies x and divides y, for axis ratios of 1:4 to 4:1; "
        "unrotated, above 50% it narrows the swing down to a quarter, below it keeps it full; Rotation tilts it.",

        // 2 Parabola
        "The parabola y = 1 - 2x^2 traced left to right: the value rises to the vertex and falls back once per "
        "scanned turn, then restarts."
        "\n\n"
        "MUSICAL USE: Scan sets the arches per pass and Rotation tilts the curve, making the rise and fall "
        "lopsided or, at a quarter turn, a plain rising ramp.",

        // 3 Hyperbola
        "Both branches of the hyperbola x = sinh(w), y = +/-cosh(w): each turn traces the lower branch, then the "
        "upper, each from left to right."
        "\n\n"
        "MUSICAL USE: Aspect sets how far along the branches the curve reaches and Rotation which direction is "
        "heard; the jump between branches gives a mid-turn leap.",

        // 4 Lissajous
        "Two perpendicular oscillations at the neighbouring ratio n:(n-1), such as 5:4 at order 5, with a phase "
        "offset between them."
        "\n\n"
        "MUSICAL USE: Order sets the ratio and Rotation blends both axes into pitch; once rotated, Aspect's phase "
        "offset reshapes the woven melody, which closes each turn.",

        // 5 Archimedean Spiral
        "A spiral whose radius grows in equal steps with the angle: each scanned turn widens from near the centre "
        "to the edge while winding n/3 times."
        "\n\n"
        "MUSICAL USE: Order sets the windings per turn and Scan how often the spiral restarts, giving a swing "
        "that widens steadily before snapping back inward.",

        // 6 Golden Spiral
        "A logarithmic spiral whose radius grows by phi over each quarter of the scanned turn, from 1 to phi^4, "
        "the growth rule of many shells."
        "\n\n"
        "MUSICAL USE: Order sets the windings per turn; the swing starts narrow around the held note and expands "
        "rapidly, from small ornaments to wide leaps.",

        // 7 Cycloid
        "The path of a point on the rim of a rolling wheel, scaled into -1..1. It forms a smooth arch between two "
        "sharp cusps where the point briefly stops."
        "\n\n"
        "MUSICAL USE: Rotation mixes the wheel's forward motion into the pitch, making the arch lopsided, while "
        "Scan sets how many arches a pass contains.",

        // 8 Astroid
        "The four-cusped astroid x = cos^3(th), y = sin^3(th), traced by a circle rolling inside one four times "
        "its size. It lingers near the axes."
        "\n\n"
        "MUSICAL USE: The pitch hovers near the held note and flicks out to narrow peaks; Rotation decides which "
        "cusps give the extreme notes and Scan how many occur.",

        // 9 Cardioid
        "The heart-shaped curve of a point on a circle rolling around an equal circle. It starts at a cusp at the "
        "centre and is widest opposite it."
        "\n\n"
        "MUSICAL USE: Each turn starts at the held note, makes one lopsided excursion and returns; Rotation "
        "decides whether it climbs, falls or both, and Scan how often.",

        // 10 Lemniscate
        "Bernoulli's lemniscate, a figure-eight of two loops crossing at the centre, traced through both loops "
        "once per turn."
        "\n\n"
        "MUSICAL USE: Unrotated, its narrow height keeps the melody near the held note; Rotation toward a quarter "
        "turn brings the long axis into pitch for wide, two-lobed swings.",

        // 11 Polygon
        "A regular n-sided polygon scanned in polar form. Increasing the order moves the contour from angular "
        "steps toward a circle."
        "\n\n"
        "MUSICAL USE: Order directly selects the number of sides; low values are angular and stepped, while "
        "higher values approach a smooth circular contour.",

        // 12 Rose Curve
        "The rose r = cos(n*th): petals radiating from the centre, n of them for odd n and 2n for even n, each "
        "traced out and back."
        "\n\n"
        "MUSICAL USE: Order sets the number of petals, so the melody keeps returning to the held note between "
        "outward flicks; Rotation picks which petals rise or fall.",

        // 13 Epicycloid
        "The path of a point on a circle rolling around a fixed circle n times its size, closing after one turn "
        "with n cusps, as in a spirograph."
        "\n\n"
        "MUSICAL USE: Order sets the cusps from 2 to 12, each heard as a brief hesitation in a broad circular "
        "swing; Rotation shifts where they fall.",

        // 14 Hypotrochoid
        "A pen at distance d from the centre of a circle of radius n-1 rolling inside one of radius n; the offset "
        "turns at 1/(n-1) of the rolling rate."
        "\n\n"
        "MUSICAL USE: Aspect sets the pen distance and Order slows the sweep, from a plain ellipse at order 2 to "
        "small circling riding a broad arc; Rotation sets the view.",

        // 15 Spiral Lissajous
        "A Lissajous figure of ratio n:(n-1) whose size grows from near zero to full over each scanned turn, "
        "unwinding outward like a spiral."
        "\n\n"
        "MUSICAL USE: Order sets the ratio and Rotation blends the axes into pitch, with Aspect's phase offset "
        "heard once rotated; each turn widens from the held note.",

        // 16 Superellipse
        "The Lame curve |x|^p + |y|^p = 1. The exponent runs from 1.75, leaning toward a diamond, through a "
        "circle at 2 to a rounded square at 5.5."
        "\n\n"
        "MUSICAL USE: Aspect sets the exponent, from a contour barely sharper than a sine to a squarish one "
        "dwelling on its top and bottom notes; Rotation turns the corners.",

        // 17 Fermat Spiral
        "Fermat's spiral r = sqrt(t): its radius grows quickly near the centre, then more and more slowly, "
        "winding n/2 times per scanned turn."
        "\n\n"
        "MUSICAL USE: Each turn opens with fast-widening swings around the held note that soon settle into wide "
        "leaps; Order sets the windings and Scan the restarts.",

        // 18 Butterfly Curve
        "The butterfly curve r = exp(sin a) - 2*cos(4a) + sin^5((2a - pi)/24) at twice the scanned angle, scaled "
        "by 4.8 so no lobe passes 0.86."
        "\n\n"
        "MUSICAL USE: Quick, irregular swings through wings and loops, nearly the same figure twice per scanned "
        "turn; Rotation picks the highest lobes, Scan how often it plays.",

        // 19 Torus Knot
        "A torus knot seen from above: the path winds n times around the centre while its radius swings n-1 times "
        "in and out across the tube."
        "\n\n"
        "MUSICAL USE: Order sets the winding numbers, giving fast swings whose size pulses, and Aspect the tube "
        "radius, from gentle pulses to deep in-and-out swings."
    };

    // Twenty Sequence entries in list order, naming the knobs of the Sequence guide: Modulus,
    // Seed, Stride and Variant. The first terms quoted can be checked from the rules given. Lucas
    // from 2, 1 gives 3, 4, 7, 11. Pell, with P(n) = 2P(n-1) + P(n-2) from 0, 1, gives 2, 5, 12,
    // 29. Jacobsthal, with J(n) = J(n-1) + 2J(n-2), gives 1, 3, 5, 11, 21, matching (2^n -
    // (-1)^n)/3; for n = 5 that is (32 + 1)/3 = 11. The squares mod 12 give only 0, 1, 4 and 9, as
    // Quadratic Residues says.
    const juce::StringArray sequenceDescriptions {
        // 0 Fibonacci
        "The Fibonacci recurrence starts 0,1 and adds the previous two terms. Modulo reduction turns its "
        "unbounded growth into periodic Pisano cycles."
        "\n\n"
        "MUSICAL USE: Modulus determines the Pisano loop, Seed shifts the starting state and Stride samples the "
        "recurrence at wider intervals.",

        // 1 Lucas
        "The Lucas numbers 2, 1, 3, 4, 7, 11 follow the Fibonacci rule from another start; modulo M their cycle "
        "length divides the Pisano period."
        "\n\n"
        "MUSICAL USE: Modulus sets the loop, Seed the starting term and Stride the sampling interval: a companion "
        "to Fibonacci with other notes over a similar loop.",

        // 2 Tribonacci
        "Each term is the sum of the previous three, from 0, 0, 1, growing like powers of 1.839. Modulo M it "
        "cycles, usually longer than Fibonacci."
        "\n\n"
        "MUSICAL USE: Modulus sets the residue range and loop, Seed the starting term and Stride the skip through "
        "the recurrence, for lines that wander before repeating.",

        // 3 Golden Ratio
        "Multiples of the golden ratio wrapped into -1..1: each step turns the phase by Stride times phi."
        "\n\n"
        "MUSICAL USE: Stride 1 scatters notes across the range, the default 5 climbs in seconds and thirds, "
        "wrapping, 8 falls and 13 climbs by step; Seed and Variant shift the start, Modulus does nothing.",

        // 4 Fibonacci Word
        "The Fibonacci word of the substitution 0 -> 01, 1 -> 0, read via floors of multiples of phi; it never "
        "repeats, but each pass replays one stretch."
        "\n\n"
        "MUSICAL USE: Two notes; at Stride 1 the low one is about 1.6 times as common as the high, while Stride 5 "
        "or 8 bunches them into runs; Seed shifts the start.",

        // 5 Thue-Morse
        "The Thue-Morse sequence: the parity of the number of 1 bits in the argument, the overlap-free pattern "
        "made by appending complements."
        "\n\n"
        "MUSICAL USE: An irregular two-note line; Stride 1 or a power of two keeps the notes nearly even, while "
        "Stride 3 or 6 leans hard toward one; Seed shifts the start.",

        // 6 Prime Walk
        "A walk up at each prime, down at other numbers among Seed, Seed+Stride, Seed+2*Stride and so on, "
        "squashed by tanh."
        "\n\n"
        "MUSICAL USE: If Seed and Stride share a factor, the line falls to the lowest note within 9 of 16 steps "
        "and stays; others mostly sink, but at Stride 6 all climb, and most at 12, 18, 24 or 30.",

        // 7 GCD
        "The greatest common divisor of each argument and the modulus, scaled from -1 at gcd 1 to +1 at gcd M."
        "\n\n"
        "MUSICAL USE: The lowest note where argument and Modulus are coprime; a prime Modulus p up to Steps, prime "
        "to Stride, adds the top note every p steps, 12 or 60 graded accents; Seed and Stride place them.",

        // 8 Collatz
        "The 3n+1 iteration: even values halve, odd values become 3n+1. It produces irregular excursions before "
        "entering the 4-2-1 cycle."
        "\n\n"
        "MUSICAL USE: Seed chooses the starting integer and the sequence then makes irregular rises and "
        "collapses, eventually approaching its characteristic terminal cycle.",

        // 9 Modulo
        "The argument Seed + Stride*index reduced modulo M: a stepped sawtooth climbing by Stride each step and "
        "wrapping past the modulus."
        "\n\n"
        "MUSICAL USE: Modulus sets the wrap range and Stride the step, and a factor the two share shortens the "
        "cycle; Seed sets the starting note of these digital ramps.",

        // 10 Recaman
        "Recaman's sequence from Seed: each term steps back by i*Stride if the result is positive and new, else "
        "forward by as much; terms fold modulo M."
        "\n\n"
        "MUSICAL USE: Jumps grow each step, going back where they can and forward otherwise, folded by Modulus "
        "into irregular leaps; Seed sets the start, Stride the size.",

        // 11 Van der Corput
        "The base-2 van der Corput sequence: the argument's binary digits mirrored behind the point, a radical "
        "inverse filling 0..1 evenly."
        "\n\n"
        "MUSICAL USE: Notes jump between distant regions, then fill the gaps; Seed shifts the start, an odd "
        "Stride alternates low and high halves and an even one keeps to one half.",

        // 12 Ruler
        "The ruler sequence: how many times 2 divides the argument, like a ruler's marks: 0 for odd numbers, more "
        "at higher powers of two."
        "\n\n"
        "MUSICAL USE: A low line with accents in a beat's binary hierarchy; Seed and Stride choose the multiples "
        "hit, and Modulus scales the accents, leaping and folding when small.",

        // 13 Pascal Parity
        "The parity of Pascal's triangle by Lucas' theorem: C(n,c) is odd when the bits of c are a subset of "
        "those of n, the Sierpinski pattern."
        "\n\n"
        "MUSICAL USE: A two-note fractal gate: the column is Stride times the index and the row lies Seed above "
        "it, so the high note sounds when Seed and column share no bits.",

        // 14 Beatty
        "The Beatty sequence floor(n*r) for the irrational slope r = phi + Variant, a line rising by almost equal "
        "whole steps, reduced modulo M."
        "\n\n"
        "MUSICAL USE: Variant sets the slope, Stride multiplies it and Modulus folds the line into a sawtooth of "
        "quasi-regular steps; Seed sets the starting note.",

        // 15 Quadratic Residues
        "The squares of the arguments reduced modulo M. Only some residues occur, and the pattern is symmetric "
        "since x and M-x square alike."
        "\n\n"
        "MUSICAL USE: Modulus decides which few residues exist, such as 0, 1, 4 and 9 for 12, so the line keeps "
        "to a small set of notes; Seed and Stride set their order.",

        // 16 Pell
        "The Pell numbers 0, 1, 2, 5, 12, 29, each twice the previous plus the one before, with ratios nearing "
        "the silver ratio 1+sqrt(2). Modulo M they cycle."
        "\n\n"
        "MUSICAL USE: Modulus sets the cycle and residue range, Seed the starting term and Stride the sampling "
        "interval, for loops unlike those of Fibonacci.",

        // 17 Jacobsthal
        "The Jacobsthal numbers 0, 1, 1, 3, 5, 11, 21, each the previous plus twice the one before, equal to (2^n "
        "- (-1)^n)/3. Modulo M they cycle."
        "\n\n"
        "MUSICAL USE: A power-of-two Modulus soon leaves at most two alternating notes, while odd moduli give "
        "longer loops; Seed and Stride set the start and spacing.",

        // 18 Stern Diatomic
        "Stern's diatomic sequence, s(2n) = s(n), s(2n+1) = s(n) + s(n+1): self-similar arches between powers of "
        "two whose neighbours form every fraction once."
        "\n\n"
        "MUSICAL USE: Seed and Stride choose the part of the arches sampled and Modulus folds the values, for "
        "fractal contours with motifs at several scales.",

        // 19 Paperfolding
        "The regular paperfolding sequence: the crease directions of a strip folded in half again and again, read "
        "from the argument's odd part modulo 4."
        "\n\n"
        "MUSICAL USE: A two-note pattern, self-similar at every power of two with alternating creases at the "
        "finest level; Seed shifts the start and Stride the spacing."
    };

    // Twenty Chaos entries in list order, naming the knobs of the Chaos guide: Seed X, Seed Y,
    // Energy and Iterations. The coordinates of one system sit next to each other: Henon, Lorenz,
    // Ikeda, Gingerbread, Standard Map, Clifford and Rossler. Where an entry says one line echoes
    // the other a step later, that follows from the map itself. Henon sets y(n+1) = b*x(n) and the
    // gingerbreadman map sets y' = x, so their Y line is the X line delayed one step, scaled by b
    // for Henon.
    const juce::StringArray chaosDescriptions {
        // 0 Logistic
        "The logistic map x(n+1)=r*x*(1-x). As r rises it passes through period doubling into deterministic "
        "chaos."
        "\n\n"
        "MUSICAL USE: Energy controls the logistic parameter, moving from stable cycles through period doubling "
        "to highly sensitive but deterministic motion.",

        // 1 Tent
        "The tent map multiplies x by mu on the left half and 1-x by mu on the right, a piecewise-linear stretch "
        "and fold, chaotic for mu above 1."
        "\n\n"
        "MUSICAL USE: Energy raises mu from 1.5 to 1.99, widening the band the orbit fills to the whole range; "
        "Seed X sets the start and Iterations how far it has run.",

        // 2 Henon X
        "The X coordinate of the Henon map, a two-dimensional quadratic dissipative system with a folded strange "
        "attractor."
        "\n\n"
        "MUSICAL USE: Seed X and Seed Y define the attractor position, Energy changes the system coefficients and "
        "Iterations determines how far the orbit settles before reading.",

        // 3 Henon Y
        "The Y coordinate of the Henon map. Each new y is b times the previous x, so this line echoes Henon X one "
        "step later with its own scaling."
        "\n\n"
        "MUSICAL USE: Seed X sets the start, Seed Y the start and the contraction b, Energy the folding "
        "coefficient and Iterations the depth: a shadow of Henon X.",

        // 4 Lorenz X
        "The x coordinate of the Lorenz system, the convection model whose butterfly-shaped attractor has two "
        "wings, integrated in small Euler steps."
        "\n\n"
        "MUSICAL USE: Its sign flips as the orbit jumps between wings; Energy raises rho and the time step, Seed "
        "X and Seed Y set the start and Iterations the depth.",

        // 5 Lorenz Y
        "The y coordinate of the Lorenz system. It leads x through the same switches between the two wings, "
        "changing faster and more abruptly."
        "\n\n"
        "MUSICAL USE: A livelier partner to Lorenz X: Seed X and Seed Y set the start, Energy raises rho and the "
        "time step, and Iterations sets where the phrase begins.",

        // 6 Lorenz Z
        "The z coordinate of the Lorenz system, the orbit's height: it rises and falls in pulses as the orbit "
        "spirals around either wing."
        "\n\n"
        "MUSICAL USE: The most rhythmic Lorenz output, a rise and fall whose swing grows until a wing switch "
        "resets it; Energy, the seeds and Iterations act as in Lorenz X.",

        // 7 Ikeda X
        "The x coordinate of the Ikeda map, a model of a laser ring cavity: each pass turns the point by a "
        "distance-dependent angle and shrinks it by u."
        "\n\n"
        "MUSICAL USE: Irregular, swirling leaps around a spiral attractor; Energy sets u from 0.75 to 0.95, Seed "
        "X and Seed Y set the start and Iterations the depth.",

        // 8 Ikeda Y
        "The y coordinate of the Ikeda map, a model of a laser ring cavity: each pass turns the point by a "
        "distance-dependent angle and shrinks it by u."
        "\n\n"
        "MUSICAL USE: A partner line to Ikeda X on the same attractor; Energy sets u from 0.75 to 0.95, Seed X "
        "and Seed Y set the start and Iterations the depth.",

        // 9 Gingerbread X
        "The x coordinate of the gingerbreadman map x' = 1 - y + |x|, y' = x, a piecewise-linear, area-preserving "
        "map with regular and chaotic orbits."
        "\n\n"
        "MUSICAL USE: Energy has no effect: Seed X and Seed Y pick the orbit, from short repeating cycles to "
        "chaotic wandering, and Iterations where the phrase begins.",

        // 10 Gingerbread Y
        "The y coordinate of the gingerbreadman map. Since each new y is the previous x, this line repeats "
        "Gingerbread X exactly one step later."
        "\n\n"
        "MUSICAL USE: A canon partner to Gingerbread X: Seed X and Seed Y choose regular or chaotic orbits and "
        "Iterations the starting depth; Energy has no effect.",

        // 11 Circle Map
        "The sine circle map: a phase advanced by the winding Omega and bent by a sine coupling K that locks it "
        "into cycles, or for some windings above 1, chaos."
        "\n\n"
        "MUSICAL USE: Seed Y sets the winding and so the step between notes, Energy the coupling up to 1.35, "
        "locking more windings (near Seed Y 0.6 to one note).",

        // 12 Standard Map X
        "The Chirikov standard map, a kicked rotor: the momentum p gets a kick K*sin(theta) each step, then the "
        "angle advances by p; the output is sin(theta)."
        "\n\n"
        "MUSICAL USE: Energy sets K from 0.5 to 6, from regular, quasi-periodic motion to widespread chaos; Seed "
        "X and Seed Y set the starting angle and momentum.",

        // 13 Standard Map Y
        "The momentum of the Chirikov standard map, read as sin(p): a kicked rotor whose momentum gets a kick "
        "K*sin(theta) each step before the angle moves."
        "\n\n"
        "MUSICAL USE: Energy sets the kick strength, from gently drifting momentum to scattered leaps; Seed X and "
        "Seed Y set the starting angle and momentum.",

        // 14 Clifford X
        "The x coordinate of a Clifford attractor, a map whose new coordinates are sums of sines and cosines of "
        "the old, folding orbits into ribbons."
        "\n\n"
        "MUSICAL USE: The seeds also set coefficients: Seed X scales the y update and Seed Y its frequency, while "
        "Energy sets the x update's frequency and amplitude.",

        // 15 Clifford Y
        "The y coordinate of a Clifford attractor, a map whose new coordinates are sums of sines and cosines of "
        "the old, folding orbits into ribbons."
        "\n\n"
        "MUSICAL USE: Seed X sets the amplitude and Seed Y the frequency of the y update as well as the start, "
        "shaping this line most directly; Energy shapes the x update.",

        // 16 Rossler X
        "The x coordinate of the Rossler flow, which spirals outward in a plane until a spike in z folds it back, "
        "integrated in small Euler steps."
        "\n\n"
        "MUSICAL USE: A smooth oscillation of slowly changing size, about one loop every twenty steps; the seeds "
        "and Iterations set the phase, Energy (c) far less.",

        // 17 Rossler Y
        "The y coordinate of the Rossler flow. It circles with x in the spiral plane about a quarter turn behind, "
        "with the same growth and folding."
        "\n\n"
        "MUSICAL USE: The swelling oscillation of Rossler X about a quarter cycle later, a natural second voice; "
        "the seeds and Iterations set the phase, Energy far less.",

        // 18 Rossler Z
        "The z coordinate of the Rossler flow: near zero for most of the orbit, it spikes sharply when x grows "
        "large, folding the spiral back."
        "\n\n"
        "MUSICAL USE: At the defaults a held low note; a pass reaches the top note only from 59 Steps (42 at "
        "Iterations 64), sooner with more Iterations; Energy matters little.",

        // 19 Sine Map
        "The sine map x(n+1) = a*sin(pi*x(n)), a smooth one-hump map that, like the logistic map, passes through "
        "period doubling into chaos as a nears 1."
        "\n\n"
        "MUSICAL USE: Energy raises a from 0.72 to 1, from a narrow two-note alternation through doubling cycles "
        "into chaos; Seed X sets the start, Iterations the depth."
    };

    // Twenty Bitwise entries in list order, naming the knobs of the Bitwise guide: Shift A, Shift
    // B, Mask and Stride. Some claims follow directly from the bit rules. The Gray code of 5 (101)
    // is 101 XOR 010 = 111, and that of 6 (110) is 110 XOR 011 = 101, which differ in one bit. In
    // XOR Interference, Stride 1 makes both counters equal, so their XOR is 0, the lowest note. In
    // XOR Fold, equal Shift A and Shift B cancel in the same way and leave the time XORed only
    // with its 16-bit shift.
    const juce::StringArray bitwiseDescriptions {
        // 0 Saw Modulo
        "A modulo ramp made from integer time. It rises through the mask range and wraps abruptly to zero."
        "\n\n"
        "MUSICAL USE: Mask sets the wrap range and Stride sets the counting speed, giving exact repeating ramps "
        "for stepped digital arpeggios.",

        // 1 Roof Modulo
        "A triangle from integer time: the counter is taken modulo twice the mask and the upper half mirrored, so "
        "the value climbs to the mask and back."
        "\n\n"
        "MUSICAL USE: Mask sets the roof and Stride the speed, for rising and falling arpeggios; a Mask not all "
        "ones, such as 100, leaves only values made of its bits.",

        // 2 XOR Interference
        "Two modulo counters at different speeds, the time and the time times Stride, combined by XOR so their "
        "bits cancel and reinforce like waves."
        "\n\n"
        "MUSICAL USE: Stride sets the speed ratio and Mask the range, giving glitchy patterns that repeat as the "
        "counters realign; Stride 1 cancels them to the lowest note.",

        // 3 AND Shift
        "The time times Stride, combined by AND with a slower copy shifted right by Shift A. Only bits set in "
        "both survive, so values lean low."
        "\n\n"
        "MUSICAL USE: Shift A sets how slowly the second copy runs and Mask keeps the low bits, giving sparse, "
        "low-lying patterns with rare high notes; Stride sets the rhythm.",

        // 4 OR Shift
        "The time times Stride, combined by OR with a copy shifted right by Shift B. Any bit set in either "
        "survives, so values lean high."
        "\n\n"
        "MUSICAL USE: Shift B sets the slower layer and Mask the bits kept, giving dense patterns that favour "
        "high notes and dip now and then; Stride sets the rhythm.",

        // 5 Visionary
        "A bytebeat formula: five times the time ANDed with the time shifted right by Shift B and masked, a fast "
        "and a slow layer giving sparse figures."
        "\n\n"
        "MUSICAL USE: Shift B sets the slow layer, Mask the range and Stride the speed of time, for a classic "
        "bytebeat texture of low notes with bright accents.",

        // 6 Robot Arp
        "The time multiplied by the OR of two slower copies of itself, shifted right by Shift A and Shift B, then "
        "masked."
        "\n\n"
        "MUSICAL USE: Mechanical leaps across the range at the defaults; at Stride 1, Shift A and Shift B of 9 to "
        "11 slow the layers into climbs from the lowest note; Mask picks the bits.",

        // 7 Ska Beat
        "The time shifted right by Shift A times the bits the time shares with Stride, masked; when they share no "
        "bits the result is zero."
        "\n\n"
        "MUSICAL USE: A zero plays the lowest note, which sounds, so Stride 1, 2 or 4 puts that note on at least "
        "every other step; Shift A sets the pitch layer and Mask its range.",

        // 8 Bit Reverse
        "The low bits of the time, as many as the mask is wide, in reverse order, so the fastest-changing bit "
        "becomes the most significant one."
        "\n\n"
        "MUSICAL USE: Counting steps become wide leaps; an odd Stride spreads the notes over the range, an even "
        "one keeps them in one half; Mask sets the bit width.",

        // 9 Sierpinski
        "A bitwise test (x AND y)==0. Across two dimensions it draws the Sierpinski triangle and creates fractal "
        "binary gates."
        "\n\n"
        "MUSICAL USE: Useful primarily as a fractal gate: Shift A and Stride choose the sampled coordinates while "
        "the AND test creates Sierpinski holes.",

        // 10 Gray Code
        "The reflected binary Gray code of the time, T XOR (T >> 1), in which consecutive integers differ in "
        "exactly one bit, kept to the mask."
        "\n\n"
        "MUSICAL USE: With Stride 1 and a mask below 128 each step changes at most one bit, giving single "
        "binary-weighted leaps; Mask sets the range.",

        // 11 Rule 30
        "The cellular automaton Rule 30, grown from one live cell for 1 to 24 generations and read through the "
        "mask at an offset of Shift A modulo 8."
        "\n\n"
        "MUSICAL USE: Restless, random-looking lines whose generation counts 1 to 24 with the steps; Shift B "
        "offsets the generation, Shift A the read offset, Mask the cells.",

        // 12 Rule 90
        "Rule 90, each cell the XOR of its neighbours: Pascal's triangle modulo 2 until the 32-bit row's edges "
        "cut it at generation 16."
        "\n\n"
        "MUSICAL USE: A short figure while the generation, counting 1 to 24 with the steps, is under 16, then the "
        "lowest note; Shift B moves the figure, Shift A and Mask pick the cells.",

        // 13 Popcount
        "The number of 1 bits of the time within the mask, divided by the mask's own bit count, so the value "
        "measures how full the masked bits are."
        "\n\n"
        "MUSICAL USE: Mask sets the levels, one more than its set bits; many set bits keep it mid-range, while "
        "two or three often reach the extremes; Stride sets the pattern.",

        // 14 Bit Rotate
        "The low byte of the time rotated left by Shift A places, bits leaving the top re-entering at the bottom, "
        "then masked; Shift A counts modulo 8."
        "\n\n"
        "MUSICAL USE: Rotation lifts fast low bits into high positions, turning steady counting into wide leaps; "
        "Shift A sets how far, Mask the bits and Stride the step.",

        // 15 Walsh
        "A Walsh function, the binary counterpart of sines and cosines: +1 when the step index shares an odd "
        "number of set bits with the mask, else -1."
        "\n\n"
        "MUSICAL USE: A two-note square-wave rhythm set by Mask alone: its lowest bit flips the note every step, "
        "the next every two steps, and combined bits multiply.",

        // 16 Rule 110
        "The cellular automaton Rule 110, capable of universal computation, grown from one live cell; its row's "
        "four bytes are XOR-folded and masked."
        "\n\n"
        "MUSICAL USE: Lines between order and chaos, the generation counting 1 to 24 with the steps; Shift B "
        "offsets it, Mask picks the bits and Shift A is unused.",

        // 17 Morton Interleave
        "The Morton or Z-order code: the bits of Stride times the step index and of the time shifted right by "
        "Shift A, interleaved one by one, then masked."
        "\n\n"
        "MUSICAL USE: Even bits follow one counter and odd bits the other, weaving a melody with its own "
        "accompaniment; Stride, Shift A and Mask shape the layers.",

        // 18 XOR Fold
        "The time XORed with copies shifted right by Shift A, Shift B and 16 bits, a hash-like fold that lets "
        "slow high bits disturb fast low ones."
        "\n\n"
        "MUSICAL USE: Noisy-looking textures; equal Shifts A and B cancel, leaving the masked time, a wrapping "
        "ramp at the defaults, while Stride times Steps is at most 254.",

        // 19 Dragon Turn
        "The turn sequence of the dragon curve, made by folding a strip repeatedly: the turn at t = Stride*index "
        "+ 1 is the bit above its lowest set bit."
        "\n\n"
        "MUSICAL USE: A two-note, self-similar pattern of left and right turns; Stride samples it at wider "
        "spacing and a Stride divisible by 4 holds one note."
    };

    // Display formulas for the Waves systems, one per wavesDescriptions entry in the same order,
    // 14 in all. f stands for Frequency, w for Warp, d for Damping and m for Modulation; frac is
    // the fractional part and phi the golden ratio. Triangle example: at t_w = 0, frac is 0 and y
    // = 1 - 4*0.5 = -1, the trough; where frac(f*t_w) = 0.5, y = 1, the peak halfway, as its
    // description says. Chirp example: at t_w = 1 the phase holds f + 0.25 + 5w cycles, so full
    // Warp adds 5 cycles.
    const juce::StringArray wavesFormulas {
        "y = sin(2*pi*f*t_w)",
        "y = cos(2*pi*f*t_w)",
        "y = 1 - 4*abs(frac(f*t_w) - 0.5)",
        "y = sin(2*pi*f*t_w) * exp(-(0.25 + 7.5*d)*t_w)",
        "y = sin(2*pi*(f*t_w + (0.25 + 5*w)*t_w^2))",
        "x = (2*t_w - 1)*(1 + 0.72*f); y = sin(pi*x)/(pi*x), y(0)=1",
        "y = sin(2*pi*f*t_w + 9*m*sin(2*pi*r*t_w))",
        "y = sum[a^n*cos(pi*b^n*(2*t_w-1))] / sum[a^n]",
        "y = (sin(a) + h2*sin(2a) + h3*sin(3a) + h5*sin(5a)) / N",
        "y = tanh((1 + 18*w)*sin(a)) * (1 - 0.65*d + 0.65*d*cos(2*pi*t_w))",
        "y = -(2/pi) * sum[sin(n*a)/n]",
        "y = (4/pi) * sum[sin((2n+1)*a)/(2n+1)]",
        "y = cos(n * acos(sin(a)))",
        "y = 2*frac(((step*f + 13*m)*phi) + w*frac(step/phi)) - 1"
    };

    // Display formulas for the Geometry systems, 20 in all, in the same order as
    // geometryDescriptions. th is the scanned angle, n the Order, A the Aspect and p a phase
    // offset, and rotate(x,y) is the projection set by Rotation. Cardioid example: r = 0.5*(1 -
    // cos th) is 0 at th = 0, the cusp at the centre, and 1 at th = pi, the widest point opposite
    // it. Archimedean Spiral example: r runs from 0.04 at t = 0 to 1.0 at t = 1, near the centre
    // to the edge.
    const juce::StringArray geometryFormulas {
        "x = cos(th), y = sin(th); output = rotate(x,y)",
        "x = A*cos(th), y = sin(th)/A; output = rotate(x,y)",
        "x = u, y = 1 - 2*u^2; output = rotate(x,y)",
        "x = sinh(s*u), y = +/-cosh(s*u); output = rotate(x,y)",
        "x = sin(n*th + p), y = sin((n-1)*th); output = rotate(x,y)",
        "r = 0.04 + 0.96*t; x = r*cos(n*th/3), y = r*sin(n*th/3)",
        "r = phi^(4*t); x = r*cos(n*th/3), y = r*sin(n*th/3)",
        "x = (th - sin(th))/pi - 1, y = -cos(th)",
        "x = cos^3(th), y = sin^3(th)",
        "r = 0.5*(1 - cos(th)); x = r*cos(th), y = r*sin(th)",
        "x = cos(th)/(1+sin^2(th)), y = sin(th)*cos(th)/(1+sin^2(th))",
        "r = cos(pi/n) / cos(fracSector(th)); x = r*cos(th), y = r*sin(th)",
        "r = cos(n*th); x = r*cos(th), y = r*sin(th)",
        "x = (n+1)*cos(th) - cos((n+1)*th); y = (n+1)*sin(th) - sin((n+1)*th)",
        "x=(R-r)*cos(th)+d*cos((R-r)*th/r); y=(R-r)*sin(th)-d*sin((R-r)*th/r)",
        "r = 0.05 + 0.95*t; x = r*sin(n*th+p), y = r*sin((n-1)*th)",
        "|x/A|^p + |y/B|^p = 1; output = rotated parametric solution",
        "r = sqrt(t); x = r*cos(n*th/2), y = r*sin(n*th/2)",
        "a=2*th; r=exp(sin(a))-2*cos(4a)+sin^5((2a-pi)/24); x=r*sin(a), y=r*cos(a)",
        "x = (R+r*cos(q*th))*cos(p*th), y = (R+r*cos(q*th))*sin(p*th)"
    };

    // Display formulas for the Sequence systems, 20 in all, in description order. n is the step
    // index, S the Stride, M the Modulus, V the Variant and seed the Seed; most entries read the
    // argument n*S + seed. Modulo example: with M 12, S 5 and seed 0, the steps give 0, 5, 10, 3,
    // 8, 1 and so on, returning to 0 only after 12 steps. With S 4 the shared factor 4 shortens
    // the cycle to 0, 4, 8.
    const juce::StringArray sequenceFormulas {
        "F(0)=0, F(1)=1, F(n)=F(n-1)+F(n-2); y = F(n) mod M",
        "L(0)=2, L(1)=1, L(n)=L(n-1)+L(n-2); y = L(n) mod M",
        "T(n)=T(n-1)+T(n-2)+T(n-3); y = T(n) mod M",
        "y = 2*frac((n*S + seed + V)*phi) - 1",
        "word: 0 -> 01, 1 -> 0; y in {-1,+1}",
        "y = (-1)^(popcount(n))",
        "y = signed walk driven by isPrime(n + seed)",
        "y = gcd(n*S + seed, M)",
        "x0=seed+round(31V); iterate n*S+1 times: x'=x/2 if even, 3x+1 if odd; y=2*frac(log2(x)*(0.11+0.57V))-1",
        "y = (n*S + seed) mod M",
        "a(0)=0; a(n)=a(n-1)-n if positive and unused, else a(n-1)+n",
        "y = radicalInverseBase2(n*S + seed)",
        "y = v2(n*S + seed)",
        "y = C(row,column) mod 2",
        "y = floor((n*S + seed)*r) mod M",
        "y = (n*S + seed)^2 mod M",
        "P(0)=0, P(1)=1, P(n)=2P(n-1)+P(n-2); y = P(n) mod M",
        "J(0)=0, J(1)=1, J(n)=J(n-1)+2J(n-2); y = J(n) mod M",
        "s(0)=0, s(1)=1; s(2n)=s(n), s(2n+1)=s(n)+s(n+1)",
        "y = regularPaperfolding(n*S + seed)"
    };

    // Display formulas for the Chaos systems, 20 in all, in description order. Paired coordinates
    // repeat one formula text and differ only after "output=". Logistic example at r = 3.2 from x
    // = 0.5: 3.2*0.5*0.5 = 0.8, then 3.2*0.8*0.2 = 0.512, then about 0.7995. The orbit settles
    // into a two-value cycle, the period-doubling stage its description names.
    const juce::StringArray chaosFormulas {
        "x(n+1) = r*x(n)*(1-x(n))",
        "x(n+1) = mu*x if x<0.5, else mu*(1-x)",
        "x(n+1)=1-a*x(n)^2+y(n); y(n+1)=b*x(n); output=x",
        "x(n+1)=1-a*x(n)^2+y(n); y(n+1)=b*x(n); output=y",
        "dx/dt=sigma*(y-x), dy/dt=x*(rho-z)-y, dz/dt=x*y-beta*z; output=x",
        "dx/dt=sigma*(y-x), dy/dt=x*(rho-z)-y, dz/dt=x*y-beta*z; output=y",
        "dx/dt=sigma*(y-x), dy/dt=x*(rho-z)-y, dz/dt=x*y-beta*z; output=z",
        "x' = 1 + u*(x*cos(t)-y*sin(t)); y' = u*(x*sin(t)+y*cos(t)); output=x'",
        "x' = 1 + u*(x*cos(t)-y*sin(t)); y' = u*(x*sin(t)+y*cos(t)); output=y'",
        "x' = 1 - y + abs(x); y' = x; output=x'",
        "x' = 1 - y + abs(x); y' = x; output=y'",
        "theta(n+1) = theta(n) + omega - K*sin(2*pi*theta)/(2*pi)",
        "p' = p + K*sin(theta); theta' = theta + p'; output=sin(theta')",
        "p' = p + K*sin(theta); theta' = theta + p'; output=sin(p')",
        "x' = sin(a*y) + c*cos(a*x); y' = sin(b*x) + d*cos(b*y); output=x'",
        "x' = sin(a*y) + c*cos(a*x); y' = sin(b*x) + d*cos(b*y); output=y'",
        "dx/dt=-y-z, dy/dt=x+a*y, dz/dt=b+z*(x-c); output=x",
        "dx/dt=-y-z, dy/dt=x+a*y, dz/dt=b+z*(x-c); output=y",
        "dx/dt=-y-z, dy/dt=x+a*y, dz/dt=b+z*(x-c); output=z",
        "x(n+1) = a*sin(pi*x(n))"
    };

    // Display formulas for the Bitwise systems, 20 in all, in description order. time is the
    // integer time counter that Stride multiplies per the guide, step the step index, mask the
    // Mask, and shiftA and shiftB the two shifts. Saw Modulo example with mask 7: time 0 gives -1,
    // time 7 gives (7/7)*2 - 1 = +1, and time 8 wraps to 0 and so -1 again. Popcount example with
    // mask 7: time 5 keeps two of three bits, so y = 2*2/3 - 1 = 1/3.
    const juce::StringArray bitwiseFormulas {
        "y = ((time mod (mask+1))/mask)*2 - 1",
        "p = time mod (2*mask); y = triangle(p,mask)",
        "y = ((time mod M) XOR ((time*stride) mod M)) AND mask",
        "y = ((time*stride) AND (time >> shiftA)) AND mask",
        "y = ((time*stride) OR (time >> shiftB)) AND mask",
        "y = ((5*time) AND (time >> shiftB)) AND mask",
        "y = time * ((time >> shiftA) OR (time >> shiftB)) AND mask",
        "y = (time >> shiftA) * (time AND stride) AND mask",
        "y = reverseBits(time,width) AND mask",
        "y = +1 if (step AND yCoord)==0, else -1",
        "g = time XOR (time >> 1); y = g AND mask",
        "state(n+1) = Rule30(state(n)); y = shifted state AND mask",
        "state(n+1) = left XOR right; y = shifted state AND mask",
        "y = 2*popcount(time AND mask)/popcount(mask) - 1",
        "y = rotateLeft8(time,shiftA) AND mask",
        "y = (-1)^(popcount(step AND mask))",
        "state(n+1) = Rule110(state(n)); y = folded state AND mask",
        "y = interleaveBits(step*stride, time >> shiftA) AND mask",
        "y = time XOR (time>>shiftA) XOR (time>>shiftB) XOR (time>>16)",
        "n=step*stride+1; lowbit=n AND (-n); y = dragonTurn(n)"
    };

    // One guide per family, in the order listForFamily uses. controlGuide indexes this array
    // directly after checking 0..4, so it needs at least five entries, and each must describe the
    // family at its position. Each guide has four paragraphs separated by blank lines, one per
    // knob, led by the knob's name in capitals and two spaces. These are the same knob names the
    // descriptions use in mixed case.
    const juce::StringArray controlGuides {
        "FREQUENCY  Sets the base cycle count or harmonic order. Higher values repeat the contour more often."
        "\n\n"
        "WARP  Bends phase and symmetry. Higher values create stronger curvature and sharper timing changes."
        "\n\n"
        "DAMPING  Controls decay or attenuation where the selected wave uses it, reducing later excursions."
        "\n\n"
        "MODULATION  Sets secondary phase, harmonic or fractal depth and increases internal complexity.",

        "ASPECT  Changes the horizontal-to-vertical proportion. The engine maps it to an exact 0.5x-2x axis "
        "ratio."
        "\n\n"
        "ROTATION  Rotates the complete coordinate system through 0-360 degrees before its Y projection becomes "
        "pitch."
        "\n\n"
        "ORDER / SIDES  Selects polygon sides, petals, winding count or related integer geometry from 2 to 12."
        "\n\n"
        "SCAN  Chooses how much of the path is traversed, from half a cycle to three complete cycles.",

        "MODULUS  Folds unbounded integer values into a finite 2-64 range and often determines the exact loop "
        "structure."
        "\n\n"
        "SEED  Sets the starting integer or initial state, producing a different deterministic sequence without "
        "randomness."
        "\n\n"
        "STRIDE  Advances through indices in larger steps, changing sampling density, phase and repetition "
        "length."
        "\n\n"
        "VARIANT  Adjusts formula-specific slope, offset or rule balance when the selected sequence supports it.",

        "SEED X  Sets the first initial condition. Tiny changes may lead to a different but fully repeatable "
        "trajectory."
        "\n\n"
        "SEED Y  Sets the coupled second state or coefficient used by two-dimensional and flow-based systems."
        "\n\n"
        "ENERGY  Changes the system parameter set, moving behaviour from stable cycles toward stronger chaos."
        "\n\n"
        "ITERATIONS  Sets the settling and integration depth. Higher values reveal a later part of the attractor.",

        "SHIFT A  Selects the first binary time scale by shifting bits right from 0 to 15 positions."
        "\n\n"
        "SHIFT B  Selects a second binary scale used for interference, cellular sampling and nested timing."
        "\n\n"
        "MASK  Restricts the active low-order bits and sets the normalisation or modulo range from 3 to 255."
        "\n\n"
        "STRIDE  Multiplies the integer time counter, increasing digital speed and changing the repeat structure."
    };
}
