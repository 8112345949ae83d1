/*
 * Draws each step as a point on one of twenty plane curves. evaluateGeometry turns the settings
 * into an aspect, a rotation, an order of 2..12 and a scan rate. It places step k at u =
 * fract(scan * k / n) along the curve, with theta = 2 pi u. curvePoint returns the raw point and
 * its scale, and rotateAndScale turns and shrinks that point into the unit square, with z
 * repeating y.
 */
#include "MathSystems.h"

#include <juce_core/juce_core.h>

namespace lyrandel
{

namespace
{
    constexpr double pi = 3.141592653589793;
    constexpr double twoPi = 6.283185307179586;
    constexpr double phi = 1.618033988749895;

    /** A curve point before rotation, with the scale that brings it into the unit square. */
    struct CurvePoint
    {
        double x = 0.0;
        double y = 0.0;
        double scale = 1.0;
    };

    /** Rotates the curve point by rho and divides it by its scale; the pitch follows y. */
    StepPoint rotateAndScale (CurvePoint c, double rho) noexcept
    {
        // The divisor is floored so that a zero scale cannot divide by zero; points still outside
        // are clamped.
        const auto divisor = std::max (std::abs (c.scale), 1.0e-8);
        const auto cosRho = std::cos (rho);
        const auto sinRho = std::sin (rho);
        const auto xr = (cosRho * c.x - sinRho * c.y) / divisor;
        const auto yr = (sinRho * c.x + cosRho * c.y) / divisor;
        const auto y = clampUnit (yr);
        return { clampUnit (xr), y, y };
    }

    CurvePoint polarPoint (double radius, double angle, double scale = 1.0) noexcept
    {
        return { radius * std::cos (angle), radius * std::sin (angle), scale };
    }

    CurvePoint polygon (double theta, double order) noexcept
    {
        const auto wedge = twoPi / order;
        // f is theta's place within its wedge, shifted so that a vertex sits at f = 0: with order
        // 4, theta = pi/4 gives radius 1 at a corner, and theta = 0 gives 0.707 at an edge's
        // midpoint.
        auto f = std::fmod (wedge / 2.0 + theta, wedge);

        if (f < 0.0)
            f += wedge;

        // floored so the radius stays finite near the corners
        const auto radius = std::cos (pi / order) / std::max (std::cos (f - wedge / 2.0), 0.05);
        return polarPoint (radius, theta);
    }

    CurvePoint hypotrochoid (double theta, double order, double aspect) noexcept
    {
        const auto d = 1.25 * aspect + 0.25;
        // With order 2..12, r1 is order - 1 and k1 is 1; the scale k1 + d bounds the radius.
        const auto r1 = std::max (order - 1.0, 1.0);
        const auto k1 = order - r1;
        return { k1 * std::cos (theta) + d * std::cos ((k1 / r1) * theta),
                 k1 * std::sin (theta) - d * std::sin ((k1 / r1) * theta),
                 k1 + d };
    }

    CurvePoint butterfly (double theta) noexcept
    {
        // Doubling theta sweeps the butterfly over 0..4 pi in one pass of u.
        const auto b = 2.0 * theta;
        const auto radius = std::pow (std::sin ((2.0 * b - pi) / 24.0), 5.0) + (std::exp (std::sin (b)) - 2.0 * std::cos (4.0 * b));
        return { radius * std::sin (b), radius * std::cos (b), 4.8 };
    }

    CurvePoint curvePoint (int32_t system, double u, double theta, double aspect, int32_t order) noexcept
    {
        const auto g = (double) order;
        const auto g1 = (double) std::max (order - 1, (int32_t) 1);
        // The phase reads the already exponential aspect, so aspect 1 gives pi/2.
        const auto lissajousPhase = (aspect - 0.5) * pi;

        switch (system)
        {
            case 0:  return polarPoint (1.0, theta);
            // An ellipse scaled by its longer semi-axis.
            case 1:  return { std::cos (theta) * aspect, std::sin (theta) / aspect, std::max (1.0 / aspect, aspect) };

            case 2:
            {
                const auto v = 2.0 * u - 1.0;
                return { v, 1.0 - 2.0 * (v * v) };
            }

            case 3:
            {
                const auto q = 0.55 * aspect + 0.55;
                const auto w = (2.0 * fract (2.0 * u) - 1.0) * q;
                // w sweeps -q..q twice: u below 0.5 draws the lower branch, then the upper one;
                // cosh q is the largest |y|.
                return { std::sinh (w), std::cosh (w) * (u >= 0.5 ? 1.0 : -1.0), std::cosh (q) };
            }

            case 4:  return { std::sin (g * theta + lissajousPhase), std::sin (g1 * theta) };
            case 5:  return polarPoint (0.96 * u + 0.04, g * theta / 3.0);
            // The radius phi^(4u) grows from 1 to phi^4, which is also the scale.
            case 6:  return polarPoint (std::pow (phi, 4.0 * u), g * theta / 3.0, std::pow (phi, 4.0));
            // A cycloid arch from x = -1 at theta 0 to x = 1 at 2 pi.
            case 7:  return { (theta - std::sin (theta)) / pi - 1.0, -std::cos (theta) };
            case 8:  return { std::pow (std::cos (theta), 3.0), std::pow (std::sin (theta), 3.0) };
            case 9:  return polarPoint ((1.0 - std::cos (theta)) * 0.5, theta);

            case 10:
            {
                const auto sinTheta = std::sin (theta);
                const auto d = sinTheta * sinTheta + 1.0;
                return { std::cos (theta) / d, std::cos (theta) * sinTheta / d };
            }

            case 11: return polygon (theta, g);
            case 12: return polarPoint (std::cos (g * theta), theta);

            case 13:
                // An epicycloid with order cusps, divided by order + 2, its largest radius.
                return { ((g + 1.0) * std::cos (theta) - std::cos ((g + 1.0) * theta)) / (g + 2.0),
                         ((g + 1.0) * std::sin (theta) - std::sin ((g + 1.0) * theta)) / (g + 2.0) };

            case 14: return hypotrochoid (theta, g, aspect);

            case 15:
            {
                const auto radius = 0.95 * u + 0.05;
                return { radius * std::sin (g * theta + lissajousPhase), radius * std::sin (g1 * theta) };
            }

            case 16:
            {
                // Superellipse exponent: aspect 1 gives 2/3, and larger aspects give smaller
                // exponents; copysign keeps each quadrant's sign.
                const auto e = 2.0 / (2.5 * aspect + 0.5);
                const auto c = std::cos (theta);
                const auto s = std::sin (theta);
                return { std::copysign (std::pow (std::abs (c), e), c), std::copysign (std::pow (std::abs (s), e), s) };
            }

            case 17: return polarPoint (std::sqrt (u), g * theta * 0.5);
            case 18: return butterfly (theta);

            case 19:
            {
                const auto a = 0.45 * aspect + 0.2;
                // The radius wobbles between 1 - a and 1 + a, so 1 + a serves as the scale.
                return polarPoint (std::cos (g1 * theta) * a + 1.0, g * theta, a + 1.0);
            }

            default: return {};
        }
    }
}

StepPoint evaluateGeometry (const SettingsSnapshot& settings, int32_t system, int32_t index, int32_t steps) noexcept
{
    if (system < 0 || system > 19)
        return {};

    // geometryAspect 0.5 gives aspect 1; 1 gives 2, and 0 gives 0.5.
    const auto aspect = std::pow (4.0, (double) settings.geometryAspect - 0.5);
    const auto rho = (double) settings.geometryRotation * twoPi;
    const auto order = juce::jlimit ((int32_t) 2, (int32_t) 12, settings.geometryOrder);
    const auto scan = 2.5 * (double) settings.geometryScan + 0.5;

    const auto n = effectiveSteps (steps);
    const auto k = positiveMod (index, n);
    // Scan 1 (geometryScan 0.2) walks the curve once over the steps: with 16 steps, step 4 lands
    // at u = 0.25, theta = pi/2. Larger scans wrap several times.
    const auto u = fract (scan * ((double) k / (double) n));
    const auto theta = u * twoPi;

    return rotateAndScale (curvePoint (system, u, theta, aspect, order), rho);
}

} // namespace lyrandel
