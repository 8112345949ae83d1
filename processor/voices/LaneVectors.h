#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

/* Vectors of voice lanes: a group of lanes held as one value, so that a group's state
   can stay in registers for a whole run of samples.

   Under GCC and Clang they are the compilers' own vector types, which each build of the
   lane loops compiles for its own instruction set; doubles come as two halves, each as
   wide as one register of the widest build. Elsewhere they are plain arrays (Pack) with
   the same operations lane by lane, left to the compiler's vectoriser. Either way every
   lane goes through the same IEEE operations as the scalar form.

   The scalar overloads let the arithmetic in LaneMath.h serve one voice as well.

   Everything here is defined in the namespace of the instruction set the including
   translation unit builds for (see LaneTargets.h): baseline, unless it names another.
*/
#include "LaneTargets.h"

#ifndef LYRANDEL_LANE_TARGET
 #define LYRANDEL_LANE_TARGET baseline
#endif

#ifndef LYRANDEL_LANE_TARGET_HAS_AVX
 #define LYRANDEL_LANE_TARGET_HAS_AVX 0
#endif

// a unit for a wider set must not have seen these headers before its region opens
#define LYRANDEL_LANE_HEADERS_INCLUDED 1

#if defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer)
  #define LYRANDEL_SANITIZED_BUILD 1
 #endif
#endif

#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define LYRANDEL_SANITIZED_BUILD 1
#endif

#if (defined (__GNUC__) || defined (__clang__)) && defined (LYRANDEL_SANITIZED_BUILD)
 // Checked builds leave the inlining to the compiler: every lane function forced into
 // every build of the loops, each check included, takes many minutes to compile.
 #define LYRANDEL_LANE_INLINE inline
 #define LYRANDEL_NATIVE_LANE_VECTORS 1
#elif defined (__GNUC__) || defined (__clang__)
 #define LYRANDEL_LANE_INLINE __attribute__ ((always_inline)) inline
 #define LYRANDEL_NATIVE_LANE_VECTORS 1
#elif defined (_MSC_VER)
 #define LYRANDEL_LANE_INLINE __forceinline
 #define LYRANDEL_NATIVE_LANE_VECTORS 0
#else
 #define LYRANDEL_LANE_INLINE inline
 #define LYRANDEL_NATIVE_LANE_VECTORS 0
#endif

#if defined (__has_builtin)
 #if __has_builtin (__builtin_shufflevector)
  #define LYRANDEL_HAS_SHUFFLEVECTOR 1
 #endif
#endif

#ifndef LYRANDEL_HAS_SHUFFLEVECTOR
 #define LYRANDEL_HAS_SHUFFLEVECTOR 0
#endif

namespace lyrandel::lanes
{
inline namespace LYRANDEL_LANE_TARGET
{
template <typename V>
constexpr bool isScalar = std::is_arithmetic_v<V>;

/** The integer a comparison of T gives, all bits set where true. */
template <typename T> struct MaskOf                 { using type = T; };
template <> struct MaskOf<float>                    { using type = int32_t; };
template <> struct MaskOf<double>                   { using type = int64_t; };

//==============================================================================
/** K parts of P operated on part by part: K lanes when P is a scalar (a Pack), or a
    vector in K registers when P is a vector itself. */
template <typename P, size_t K>
struct Parts
{
    P part[K];

    /** One lane, where the parts are lanes. */
    LYRANDEL_LANE_INLINE P operator[] (size_t i) const noexcept    { return part[i]; }
    LYRANDEL_LANE_INLINE P& operator[] (size_t i) noexcept         { return part[i]; }
};

template <typename T, size_t N>
using Pack = Parts<T, N>;

template <typename T> struct IsParts : std::false_type {};
template <typename P, size_t K> struct IsParts<Parts<P, K>> : std::true_type {};

/** The type of one part of Parts. */
template <typename V>
using PartOf = std::decay_t<decltype (std::declval<V>().part[0])>;

/** A comparison's result as a mask: all bits set where true. */
template <typename T, typename C>
LYRANDEL_LANE_INLINE auto asMask (C compared) noexcept
{
    if constexpr (std::is_same_v<C, bool>)
        return (typename MaskOf<T>::type) (compared ? -1 : 0);
    else
        return compared;
}

template <typename V, typename S>
LYRANDEL_LANE_INLINE V splat (S x) noexcept;

// Parts go part by part through named functions, never lambdas: a lambda's body is
// compiled for the options in force where its template is instantiated, which need not
// be its instruction set's, and a vector passed to it would then change its ABI.
#define LYRANDEL_PARTS_OPERATOR(op, name, expression)                                                           \
    template <typename P>                                                                                       \
    LYRANDEL_LANE_INLINE auto name (P x, P y) noexcept                                                          \
    {                                                                                                           \
        return expression;                                                                                      \
    }                                                                                                           \
    template <typename P, size_t K>                                                                             \
    LYRANDEL_LANE_INLINE auto operator op (const Parts<P, K>& a, const Parts<P, K>& b) noexcept                 \
    {                                                                                                           \
        Parts<decltype (name (a.part[0], b.part[0])), K> r;                                                     \
        for (size_t i = 0; i < K; ++i)                                                                          \
            r.part[i] = name (a.part[i], b.part[i]);                                                            \
        return r;                                                                                               \
    }                                                                                                           \
    template <typename P, size_t K, typename S, typename = std::enable_if_t<isScalar<S>>>                       \
    LYRANDEL_LANE_INLINE auto operator op (const Parts<P, K>& a, S b) noexcept                                  \
    {                                                                                                           \
        return a op splat<Parts<P, K>> (b);                                                                     \
    }                                                                                                           \
    template <typename P, size_t K, typename S, typename = std::enable_if_t<isScalar<S>>>                       \
    LYRANDEL_LANE_INLINE auto operator op (S a, const Parts<P, K>& b) noexcept                                  \
    {                                                                                                           \
        return splat<Parts<P, K>> (a) op b;                                                                     \
    }

LYRANDEL_PARTS_OPERATOR (+, partSum, x + y)
LYRANDEL_PARTS_OPERATOR (-, partDifference, x - y)
LYRANDEL_PARTS_OPERATOR (*, partProduct, x * y)
LYRANDEL_PARTS_OPERATOR (/, partQuotient, x / y)
LYRANDEL_PARTS_OPERATOR (&, partAnd, x & y)
LYRANDEL_PARTS_OPERATOR (|, partOr, x | y)
LYRANDEL_PARTS_OPERATOR (<, partLess, asMask<P> (x < y))
LYRANDEL_PARTS_OPERATOR (<=, partLessOrEqual, asMask<P> (x <= y))
LYRANDEL_PARTS_OPERATOR (>, partGreater, asMask<P> (x > y))
LYRANDEL_PARTS_OPERATOR (>=, partGreaterOrEqual, asMask<P> (x >= y))
LYRANDEL_PARTS_OPERATOR (!=, partNotEqual, asMask<P> (x != y))
#undef LYRANDEL_PARTS_OPERATOR

template <typename P, size_t K>
LYRANDEL_LANE_INLINE Parts<P, K> operator- (const Parts<P, K>& a) noexcept
{
    Parts<P, K> r;

    for (size_t i = 0; i < K; ++i)
        r.part[i] = -a.part[i];

    return r;
}

template <typename P, size_t K>
LYRANDEL_LANE_INLINE Parts<P, K> operator~ (const Parts<P, K>& a) noexcept
{
    Parts<P, K> r;

    for (size_t i = 0; i < K; ++i)
        r.part[i] = ~a.part[i];

    return r;
}

template <typename P, size_t K>
LYRANDEL_LANE_INLINE Parts<P, K> operator<< (const Parts<P, K>& a, int bits) noexcept
{
    Parts<P, K> r;

    for (size_t i = 0; i < K; ++i)
        r.part[i] = (P) (a.part[i] << bits);

    return r;
}

//==============================================================================
/** The plain arrays, whatever the compiler: the form other compilers build. */
template <size_t N>
struct PackedLanes
{
    using Float = Pack<float, N>;
    using Double = Pack<double, N>;
    using Int = Pack<int32_t, N>;
};

#if LYRANDEL_NATIVE_LANE_VECTORS
template <typename T, size_t N>
struct NativeVector
{
    typedef T type __attribute__ ((vector_size (sizeof (T) * N)));
};

/** The float, double and int32 vectors of a group of N lanes. */
template <size_t N>
struct LaneVectors
{
    using Float = typename NativeVector<float, N>::type;
    using Double = Parts<typename NativeVector<double, N / 2>::type, 2>;
    using Int = typename NativeVector<int32_t, N>::type;
};
#else
template <size_t N>
struct LaneVectors : PackedLanes<N> {};
#endif

//==============================================================================
// The operations a scalar, Parts and a native vector share.

/** The number of lanes of a native vector. */
template <typename V>
constexpr size_t lanesOf = sizeof (V) / sizeof (std::declval<V>()[0]);

/** Every lane set to x, built as one vector, so that the compiler broadcasts it in a register. */
template <typename V, typename Element, size_t... lane>
LYRANDEL_LANE_INLINE V broadcast (Element x, std::index_sequence<lane...>) noexcept
{
    return V { ((void) lane, x)... };
}

/** A value of V with every lane x. */
template <typename V, typename S>
LYRANDEL_LANE_INLINE V splat (S x) noexcept
{
    if constexpr (isScalar<V>)
    {
        return (V) x;
    }
    else if constexpr (IsParts<V>::value)
    {
        V r;

        for (auto& part : r.part)
            part = splat<PartOf<V>> (x);

        return r;
    }
    else
    {
        using Element = std::decay_t<decltype (std::declval<V>()[0])>;

        // Eight-byte lanes go through memory: GCC builds their vector with a register form
        // of vmovq that valgrind cannot decode, and the lane loops are measured under callgrind.
        if constexpr (sizeof (Element) == 4)
        {
            return broadcast<V> ((Element) x, std::make_index_sequence<lanesOf<V>>());
        }
        else
        {
            Element lanes[lanesOf<V>];

            for (auto& lane : lanes)
                lane = (Element) x;

            V r;
            std::memcpy (&r, lanes, sizeof (r));
            return r;
        }
    }
}

/** a where the mask is set, else b. */
template <typename M, typename V>
LYRANDEL_LANE_INLINE V select (M mask, V a, V b) noexcept
{
    if constexpr (IsParts<V>::value)
    {
        V r;

        for (size_t i = 0; i < sizeof (r.part) / sizeof (r.part[0]); ++i)
            r.part[i] = select (mask.part[i], a.part[i], b.part[i]);

        return r;
    }
    else
    {
        return mask ? a : b;
    }
}

/** The bits of a value as the integer lanes of the same size, and back. */
template <typename Bits, typename V>
LYRANDEL_LANE_INLINE Bits bitCast (V x) noexcept
{
    static_assert (sizeof (Bits) == sizeof (V));
    Bits bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

template <typename V>
using BitsOf = std::conditional_t<isScalar<V>,
                                  std::conditional_t<sizeof (V) == 8, int64_t, int32_t>,
                                  decltype (std::declval<V>() < std::declval<V>())>;

/** The integer lanes that match float lanes. */
template <typename F>
using IntOf = BitsOf<F>;

template <typename V>
LYRANDEL_LANE_INLINE V absolute (V x) noexcept
{
    if constexpr (isScalar<V>)
    {
        return std::abs (x);
    }
    else
    {
        using Bits = BitsOf<V>;
        return bitCast<V> (bitCast<Bits> (x) & ~bitCast<Bits> (splat<V> (-0.0)));
    }
}

/** The magnitude of x with the sign of s. */
template <typename V>
LYRANDEL_LANE_INLINE V copySign (V x, V s) noexcept
{
    if constexpr (isScalar<V>)
    {
        return std::copysign (x, s);
    }
    else
    {
        using Bits = BitsOf<V>;
        const auto sign = bitCast<Bits> (splat<V> (-0.0));
        return bitCast<V> ((bitCast<Bits> (x) & ~sign) | (bitCast<Bits> (s) & sign));
    }
}

#if LYRANDEL_NATIVE_LANE_VECTORS
/** Two vectors as one twice as long, in registers: through memory, the long load would
    wait for both short stores. */
template <typename Half, size_t... lane>
LYRANDEL_LANE_INLINE auto concatenate (Half low, Half high, std::index_sequence<lane...>) noexcept
{
    using Element = std::decay_t<decltype (low[0])>;
    using Whole = typename NativeVector<Element, sizeof... (lane)>::type;

   #if LYRANDEL_HAS_SHUFFLEVECTOR
    return (Whole) __builtin_shufflevector (low, high, lane...);
   #else
    Whole whole;
    std::memcpy (&whole, &low, sizeof (low));
    std::memcpy (reinterpret_cast<char*> (&whole) + sizeof (low), &high, sizeof (high));
    return whole;
   #endif
}
#endif

/** Each lane converted as a C++ cast converts it. */
template <typename To, typename From>
LYRANDEL_LANE_INLINE To convert (From x) noexcept
{
    if constexpr (isScalar<From>)
    {
        return (To) x;
    }
    else if constexpr (IsParts<To>::value)
    {
        To r;

        for (size_t i = 0; i < sizeof (r.part) / sizeof (r.part[0]); ++i)
            r.part[i] = convert<PartOf<To>> (x.part[i]);

        return r;
    }
    else if constexpr (IsParts<From>::value)
    {
        // vector parts into one vector, part after part
       #if LYRANDEL_NATIVE_LANE_VECTORS
        using Part = std::decay_t<decltype (x.part[0])>;
        using Element = std::decay_t<decltype (std::declval<To>()[0])>;
        using ToPart = typename NativeVector<Element, lanesOf<Part>>::type;
        static_assert (sizeof (x.part) / sizeof (x.part[0]) == 2);
        return concatenate (convert<ToPart> (x.part[0]), convert<ToPart> (x.part[1]),
                            std::make_index_sequence<2 * lanesOf<Part>>());
       #else
        return To {};
       #endif
    }
    else
    {
       #if LYRANDEL_NATIVE_LANE_VECTORS
        return __builtin_convertvector (x, To);
       #else
        return To {};
       #endif
    }
}

/** True if any lane of a mask is set. */
template <typename M>
LYRANDEL_LANE_INLINE bool anyLane (M mask) noexcept
{
    if constexpr (isScalar<M>)
    {
        return mask != 0;
    }
    else if constexpr (IsParts<M>::value)
    {
        auto any = mask.part[0];

        for (size_t i = 1; i < sizeof (mask.part) / sizeof (mask.part[0]); ++i)
            any = any | mask.part[i];

        return anyLane (any);
    }
    else
    {
       #if LYRANDEL_NATIVE_LANE_VECTORS
        #if LYRANDEL_LANE_TARGET_HAS_AVX
        // a 32-byte vector lives only in the AVX builds: one test of all its bits
        if constexpr (sizeof (M) == 32)
        {
            const auto bits = bitCast<__m256i> (mask);
            return _mm256_testz_si256 (bits, bits) == 0;
        }
        #endif

        // halves ORed together down to two 64-bit lanes
        using Wide = typename NativeVector<long long, sizeof (M) / 8>::type;
        const auto wide = bitCast<Wide> (mask);

        if constexpr (sizeof (M) > 16)
        {
            using Half = typename NativeVector<long long, sizeof (M) / 16>::type;
            Half low, high;
            std::memcpy (&low, &wide, sizeof (Half));
            std::memcpy (&high, reinterpret_cast<const char*> (&wide) + sizeof (Half), sizeof (Half));
            return anyLane (low | high);
        }
        else
        {
            auto any = wide[0];

            for (size_t i = 1; i < sizeof (M) / 8; ++i)
                any |= wide[i];

            return any != 0;
        }
       #else
        return false;
       #endif
    }
}

#if LYRANDEL_NATIVE_LANE_VECTORS && LYRANDEL_HAS_SHUFFLEVECTOR
 #define LYRANDEL_TRANSPOSED_LANES 1

/** Four or eight rows of as many float lanes, transposed in registers: lane j of row i
    becomes lane i of row j. */
template <typename V>
LYRANDEL_LANE_INLINE void transpose (V* rows) noexcept
{
    if constexpr (lanesOf<V> == 4)
    {
        const V t0 = __builtin_shufflevector (rows[0], rows[1], 0, 4, 1, 5);
        const V t1 = __builtin_shufflevector (rows[0], rows[1], 2, 6, 3, 7);
        const V t2 = __builtin_shufflevector (rows[2], rows[3], 0, 4, 1, 5);
        const V t3 = __builtin_shufflevector (rows[2], rows[3], 2, 6, 3, 7);
        rows[0] = __builtin_shufflevector (t0, t2, 0, 1, 4, 5);
        rows[1] = __builtin_shufflevector (t0, t2, 2, 3, 6, 7);
        rows[2] = __builtin_shufflevector (t1, t3, 0, 1, 4, 5);
        rows[3] = __builtin_shufflevector (t1, t3, 2, 3, 6, 7);
    }
    else
    {
        static_assert (lanesOf<V> == 8);
        V t[8], u[8];

        for (int i = 0; i < 8; i += 2)
        {
            t[i] = __builtin_shufflevector (rows[i], rows[i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
            t[i + 1] = __builtin_shufflevector (rows[i], rows[i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
        }

        for (int i = 0; i < 8; i += 4)
        {
            u[i] = __builtin_shufflevector (t[i], t[i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            u[i + 1] = __builtin_shufflevector (t[i], t[i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
            u[i + 2] = __builtin_shufflevector (t[i + 1], t[i + 3], 0, 1, 8, 9, 4, 5, 12, 13);
            u[i + 3] = __builtin_shufflevector (t[i + 1], t[i + 3], 2, 3, 10, 11, 6, 7, 14, 15);
        }

        for (int i = 0; i < 4; ++i)
        {
            rows[i] = __builtin_shufflevector (u[i], u[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
            rows[i + 4] = __builtin_shufflevector (u[i], u[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
        }
    }
}
#else
 #define LYRANDEL_TRANSPOSED_LANES 0
#endif

/** The polynomial with these coefficients, highest power first, at x by Horner's rule. */
template <typename V, typename... Rest>
LYRANDEL_LANE_INLINE V polynomial (V x, float highest, Rest... rest) noexcept
{
    auto p = splat<V> (highest);
    ((p = p * x + rest), ...);
    return p;
}

/** A group of lanes from an array, and back. */
template <typename V, typename T>
LYRANDEL_LANE_INLINE V load (const T* from) noexcept
{
    V x;
    std::memcpy (&x, from, sizeof (x));
    return x;
}

template <typename V, typename T>
LYRANDEL_LANE_INLINE void store (T* to, V x) noexcept
{
    std::memcpy (to, &x, sizeof (x));
}
} // namespace LYRANDEL_LANE_TARGET
} // namespace lyrandel::lanes
