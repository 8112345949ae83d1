/*
 * Plays twenty chaotic maps and flows as one point per step. readInputs ties the iteration count
 * to the step index, so successive steps read one orbit from the same seed further along, up to
 * 512 map iterations or 3130 flow steps. Each system iterates from its seed, with divergenceGuard
 * replacing runaway coordinates, and squashes the end state into -1..1 by tanh, sine, cosine or
 * clamping. The third coordinate repeats x or y, or, for the flows, the chosen axis.
 */
#include "MathSystems.h"

namespace lyrandel
{

namespace
{
    constexpr double pi    = 3.141592653589793;
    constexpr double twoPi = 6.283185307179586;

    /** Keeps an orbit playable: a coordinate that has run off (non-finite, or beyond
        a million in magnitude) is replaced by the system's reset value.
    */
    inline double divergenceGuard (double value, double resetValue) noexcept
    {
        if (! std::isfinite (value) || std::abs (value) > 1.0e6)
            return resetValue;

        return value;
    }

    /** The settings one evaluation reads, widened to double, with its iteration counts. */
    struct ChaosInputs
    {
        double seedX = 0.0;
        double seedY = 0.0;
        double energy = 0.0;
        int32_t mapIterations = 1;   // C = k + I, limited to 1..512
        int32_t rosslerSteps = 0;    // 600 + 30 k + 10 I
    };

    ChaosInputs readInputs (const SettingsSnapshot& settings, int32_t index, int32_t steps) noexcept
    {
        // k is the index reduced into the step count: k = 3 with 10 chaos iterations gives
        // mapIterations 13 and rosslerSteps 600 + 90 + 100 = 790.
        const auto k = (int64_t) positiveMod (index, effectiveSteps (steps));
        const auto iterations = (int64_t) settings.chaosIterations;

        ChaosInputs in;
        in.seedX  = (double) settings.chaosSeedX;
        in.seedY  = (double) settings.chaosSeedY;
        in.energy = (double) settings.chaosEnergy;

        // widened and limited so that step counts far outside the parameter ranges
        // can neither overflow nor make one call run for ever
        in.mapIterations = (int32_t) std::clamp (k + iterations, (int64_t) 1, (int64_t) 512);
        in.rosslerSteps  = (int32_t) std::clamp ((int64_t) 600 + 30 * k + 10 * iterations,
                                                 (int64_t) 0, (int64_t) 3130);
        return in;
    }

    //==============================================================================
    // One-dimensional maps: y is the iterate after x, computed by the same step so
    // that it equals the next index's x to the last bit.

    inline double logisticStep (double r, double x) noexcept    { return r * x * (1.0 - x); }
    inline double tentStep (double mu, double x) noexcept       { return x < 0.5 ? mu * x : mu * (1.0 - x); }
    inline double sineMapStep (double r, double x) noexcept     { return r * std::sin (pi * x); }

    template <typename Step>
    StepPoint oneDimensionalPoint (double x, int32_t repeats, Step step) noexcept
    {
        // Runs repeats steps, then one more for y, and maps both from 0..1 onto -1..1 with
        // clamping.
        for (int32_t i = 0; i < repeats; ++i)
            x = step (x);

        const auto nextX = step (x);
        const auto outX = clampUnit (2.0 * x - 1.0);
        return { outX, clampUnit (2.0 * nextX - 1.0), outX };
    }

    //==============================================================================
    StepPoint henonPoint (const ChaosInputs& in, bool zIsY) noexcept
    {
        // Energy 0 gives a = 1.2 and energy 1 gives 1.45; b rises from 0.2 by a tenth of seed y.
        const auto a = 0.25 * in.energy + 1.2;
        const auto b = 0.1 * in.seedY + 0.2;
        auto x = 2.0 * in.seedX - 1.0;
        auto y = 2.0 * in.seedY - 1.0;

        for (int32_t j = 0; j < in.mapIterations; ++j)
        {
            const auto newX = 1.0 - a * x * x + y;
            const auto newY = b * x;

            // an escaped orbit restarts somewhere different on each iteration
            x = divergenceGuard (newX, std::sin ((double) (j + 1)));
            y = divergenceGuard (newY, std::cos ((double) (j + 1)));
        }

        // The gains differ because y is b times the previous x and so runs smaller than x.
        const auto outX = safeTanh (0.8 * x);
        const auto outY = safeTanh (3.0 * y);
        return { outX, outY, zIsY ? outY : outX };
    }

    /** Which coordinate of a three-dimensional flow a system plays. */
    enum class FlowAxis { x, y, z };

    StepPoint lorenzPoint (const ChaosInputs& in, FlowAxis axis) noexcept
    {
        // Euler steps of the Lorenz system with sigma 10 and beta 8/3; energy 0 to 1 moves rho
        // from 22 to 32 and the time step from 0.004 to 0.012.
        const auto rho  = 10.0 * in.energy + 22.0;
        const auto beta = 8.0 / 3.0;
        const auto dt   = 0.008 * in.energy + 0.004;
        auto x = 2.0 * (in.seedX - 0.5);
        auto y = 2.0 * (in.seedY - 0.5);
        // z starts at 18 + 8 energy, not from a seed.
        auto z = 8.0 * in.energy + 18.0;

        // Four Euler steps per map iteration plus 16: 13 iterations give 68 steps.
        const auto eulerSteps = 4 * in.mapIterations + 16;

        for (int32_t n = 0; n < eulerSteps; ++n)
        {
            const auto newX = (y - x) * 10.0 * dt + x;
            const auto newY = ((rho - z) * x - y) * dt + y;
            const auto newZ = (x * y - beta * z) * dt + z;

            x = divergenceGuard (newX, 0.1);
            y = divergenceGuard (newY, 0.0);
            z = divergenceGuard (newZ, 24.0);
        }

        const auto outX = safeTanh (x * 0.0625);
        const auto outY = safeTanh (y / 20.0);
        // z is centred on 24, its reset value, before scaling.
        const auto outZ = safeTanh ((z - 24.0) / 12.0);

        // The x slot always carries x; the axis picks which coordinate fills the y slot and the z
        // slot.
        switch (axis)
        {
            case FlowAxis::y:  return { outX, outY, outY };
            case FlowAxis::z:  return { outX, outZ, outZ };
            case FlowAxis::x:
            default:           return { outX, outY, outX };
        }
    }

    StepPoint ikedaPoint (const ChaosInputs& in, bool zIsY) noexcept
    {
        // Energy 0 to 1 sets the contraction u from 0.75 to 0.95.
        const auto u = 0.2 * in.energy + 0.75;
        auto x = 1.5 * (in.seedX - 0.5);
        auto y = 1.5 * (in.seedY - 0.5);

        for (int32_t n = 0; n < in.mapIterations; ++n)
        {
            // The rotation angle of the Ikeda map, which changes with the distance from the
            // origin.
            const auto t = 0.4 - 6.0 / (x * x + 1.0 + y * y);
            const auto cosT = std::cos (t);
            const auto sinT = std::sin (t);

            const auto newX = (x * cosT - y * sinT) * u + 1.0;
            const auto newY = (x * sinT + y * cosT) * u;

            x = divergenceGuard (newX, 0.2);
            y = divergenceGuard (newY, 0.1);
        }

        const auto outX = safeTanh ((x - 0.5) * 0.8);
        const auto outY = safeTanh (y);
        return { outX, outY, zIsY ? outY : outX };
    }

    StepPoint gingerbreadPoint (const ChaosInputs& in, bool zIsY) noexcept
    {
        auto x = 2.0 * (in.seedX - 0.5);
        auto y = 2.0 * (in.seedY - 0.5);

        for (int32_t n = 0; n < in.mapIterations; ++n)
        {
            // The gingerbread-man map: x' = 1 - y + |x|, y' = x.
            const auto newX = 1.0 - y + std::abs (x);
            const auto newY = x;

            x = divergenceGuard (newX, 0.0);
            y = divergenceGuard (newY, 0.0);
        }

        // Both coordinates are scaled by 0.12 before tanh.
        const auto outX = safeTanh (0.12 * x);
        const auto outY = safeTanh (0.12 * y);
        return { outX, outY, zIsY ? outY : outX };
    }

    StepPoint circleMapPoint (const ChaosInputs& in) noexcept
    {
        // phi / 4 keeps the default winding number well away from simple ratios
        const auto omega = fract (in.seedY + 0.4045084971874737);
        // The sine coupling K = 1.35 energy, divided by 2 pi as the circle map's form needs.
        const auto coupling = 1.35 * in.energy / twoPi;
        auto theta = in.seedX;

        for (int32_t n = 0; n < in.mapIterations; ++n)
            theta = fract ((omega + theta) - coupling * std::sin (twoPi * theta));

        return { std::cos (twoPi * theta), std::sin (twoPi * theta), clampUnit (2.0 * theta - 1.0) };
    }

    StepPoint standardMapPoint (const ChaosInputs& in, bool zIsY) noexcept
    {
        // Chirikov's standard map with a kick from 0.5 to 6 as energy goes 0 to 1; p starts from
        // seed y, centred and scaled onto -pi..pi.
        const auto kick = 5.5 * in.energy + 0.5;
        auto theta = twoPi * in.seedX;
        auto p = twoPi * (in.seedY - 0.5);

        for (int32_t n = 0; n < in.mapIterations; ++n)
        {
            // the kick comes first; the angle then moves by the new momentum
            const auto newP = kick * std::sin (theta) + p;
            // fmod keeps the sign of its first argument, so theta stays inside -2 pi..2 pi; p is
            // not wrapped, and only the guard bounds it.
            const auto newTheta = std::fmod (newP + theta, twoPi);

            theta = divergenceGuard (newTheta, 0.0);
            p = divergenceGuard (newP, 0.0);
        }

        // Sines turn the angle and the unbounded momentum into periodic outputs in -1..1.
        const auto outX = std::sin (theta);
        const auto outY = std::sin (p);
        return { outX, outY, zIsY ? outY : outX };
    }

    StepPoint cliffordPoint (const ChaosInputs& in, bool zIsY) noexcept
    {
        const auto a = in.seedY + 1.3;
        // Energy 0 gives c = -1.7 and an x weight of 0.7; energy 1 gives -1.3 and 1.5.
        const auto c = 0.4 * in.energy - 1.7;
        const auto xWeight = 0.8 * in.energy + 0.7;
        const auto yWeight = in.seedX + 1.8;
        auto x = 2.0 * (in.seedX - 0.5);
        auto y = 2.0 * (in.seedY - 0.5);

        // sums of bounded terms: no guard needed
        for (int32_t n = 0; n < in.mapIterations; ++n)
        {
            // Each sum keeps |x| at most xWeight + 1 and |y| at most yWeight + 1.
            const auto newX = xWeight * std::cos (c * x) + std::sin (c * y);
            const auto newY = yWeight * std::cos (a * y) + std::sin (a * x);

            x = newX;
            y = newY;
        }

        const auto outX = safeTanh (0.55 * x);
        const auto outY = safeTanh (0.45 * y);
        return { outX, outY, zIsY ? outY : outX };
    }

    StepPoint rosslerPoint (const ChaosInputs& in, FlowAxis axis) noexcept
    {
        // Rössler system with a = b = 0.2, c = 5.2 plus energy, and Euler steps of 0.01.
        const auto c = in.energy + 5.2;
        auto x = 1.5 * (in.seedX - 0.5) + 1.0;
        auto y = 1.5 * (in.seedY - 0.5) + 1.0;
        // z starts at seed y plus 0.5.
        auto z = in.seedY + 0.5;

        for (int32_t n = 0; n < in.rosslerSteps; ++n)
        {
            const auto newX = (-y - z) * 0.01 + x;
            const auto newY = (0.2 * y + x) * 0.01 + y;
            const auto newZ = ((x - c) * z + 0.2) * 0.01 + z;

            x = divergenceGuard (newX, 1.0);
            y = divergenceGuard (newY, 1.0);
            z = divergenceGuard (newZ, 0.5);
        }

        const auto outX = safeTanh (0.125 * x);
        const auto outY = safeTanh (0.125 * y);
        // z is centred on 2 and scaled down by 4 before tanh.
        const auto outZ = safeTanh ((z - 2.0) * 0.25);

        switch (axis)
        {
            case FlowAxis::y:  return { outX, outY, outY };
            case FlowAxis::z:  return { outX, outZ, outZ };
            case FlowAxis::x:
            default:           return { outX, outY, outX };
        }
    }
} // namespace

//==============================================================================
StepPoint evaluateChaos (const SettingsSnapshot& settings, int32_t system, int32_t index, int32_t steps) noexcept
{
    // Systems outside 0..19 give the default point.
    if (system < 0 || system > 19)
        return {};

    const auto in = readInputs (settings, index, steps);

    switch (system)
    {
        case 0:
        {
            // Energy 0 to 1 takes the logistic r from 3.4 to 3.995; five extra steps come before
            // the output.
            const auto r = 0.595 * in.energy + 3.4;
            return oneDimensionalPoint (in.seedX, in.mapIterations + 5,
                                        [r] (double x) noexcept { return logisticStep (r, x); });
        }

        case 1:
        {
            // The tent slope runs from 1.5 to 1.99 over energy; three extra steps come before the
            // output.
            const auto mu = 0.49 * in.energy + 1.5;
            return oneDimensionalPoint (in.seedX, in.mapIterations + 3,
                                        [mu] (double x) noexcept { return tentStep (mu, x); });
        }

        case 2:   return henonPoint (in, false);
        case 3:   return henonPoint (in, true);
        case 4:   return lorenzPoint (in, FlowAxis::x);
        case 5:   return lorenzPoint (in, FlowAxis::y);
        case 6:   return lorenzPoint (in, FlowAxis::z);
        case 7:   return ikedaPoint (in, false);
        case 8:   return ikedaPoint (in, true);
        case 9:   return gingerbreadPoint (in, false);
        case 10:  return gingerbreadPoint (in, true);
        case 11:  return circleMapPoint (in);
        case 12:  return standardMapPoint (in, false);
        case 13:  return standardMapPoint (in, true);
        case 14:  return cliffordPoint (in, false);
        case 15:  return cliffordPoint (in, true);
        case 16:  return rosslerPoint (in, FlowAxis::x);
        case 17:  return rosslerPoint (in, FlowAxis::y);
        case 18:  return rosslerPoint (in, FlowAxis::z);

        case 19:
        {
            // Sine map r from 0.72 to 1.0; seed 0 starts at 0.05 and seed 1 at 0.95.
            const auto r = 0.28 * in.energy + 0.72;
            return oneDimensionalPoint (0.9 * in.seedX + 0.05, in.mapIterations + 5,
                                        [r] (double x) noexcept { return sineMapStep (r, x); });
        }

        default:  return {};
    }
}

} // namespace lyrandel
