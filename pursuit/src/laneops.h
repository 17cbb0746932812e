#ifndef PURSUIT_LANEOPS_H
#define PURSUIT_LANEOPS_H

// The operations every lane type offers, written once over its primitives.
//
// A lane type is LaneOps<P>, P a struct of primitives that map one to one onto
// the instruction set (scalarlanes.h, engine_*.cpp):
//  - doubles: set1, load, store, add, sub, mul, div, sqrt, abs;
//  - SLEEF's deterministic functions without FMA: atan2, sin, cos, sincos,
//    fmod (exact, but NaN where a / b overflows), hypot, exp, log, and
//    sincosU35, its cheaper variant within 3.5 ulp;
//  - masks: less, equal (ordered: false when either side is NaN), maskAnd,
//    maskOr, maskNot, maskFromBits, bits, select(mask, a, b) (a where set);
//  - the integer lanes the draws need.
// Everything else is composed here from those primitives, so a law or
// target that needs floor or max gets the same bits on every engine, NaN
// and -0 included, without touching any lane type. Its NaNs: the functions'
// are all the quiet NaN; select, abs, min, max, clamp, round and floor pass
// a NaN argument on as it is; arithmetic follows the instruction set, which
// is the same for every engine of one machine.
//
// Like every kernel header it holds only constants and templates over the
// lane type: code compiled for one instruction set must never be shared with
// another by the linker.

namespace Pursuit::Kernel {

// 2^52: from here on every double is a whole number, and below it adding
// and subtracting it again rounds to a whole number.
constexpr double WholeNumbersFrom = 0x1.0p52;

template<typename P>
struct LaneOps : P
{
    using D = typename P::D;
    using M = typename P::M;

    // SLEEF's functions give the same bits on every engine, except in the
    // NaNs they return, whose sign and payload differ from one instruction
    // set to another: every NaN they give becomes the one quiet NaN.
    static D atan2(D y, D x) { return settled(P::atan2(y, x)); }
    static D sin(D a) { return settled(P::sin(a)); }
    static D cos(D a) { return settled(P::cos(a)); }
    static void sincos(D a, D &sine, D &cosine)
    {
        P::sincos(a, sine, cosine);
        sine = settled(sine);
        cosine = settled(cosine);
    }
    static D fmod(D a, D b) { return settled(P::fmod(a, b)); }
    static D hypot(D a, D b) { return settled(P::hypot(a, b)); }
    static D exp(D a) { return settled(P::exp(a)); }
    static D log(D a) { return settled(P::log(a)); }
    static void sincosU35(D a, D &sine, D &cosine)
    {
        P::sincosU35(a, sine, cosine);
        sine = settled(sine);
        cosine = settled(cosine);
    }

    // Comparisons. Every one but notEqual is false when either side is NaN,
    // as C++'s operators are; notEqual is its negation, true there.
    static M greater(D a, D b) { return P::less(b, a); }
    static M lessEqual(D a, D b) { return P::maskOr(P::less(a, b), P::equal(a, b)); }
    static M greaterEqual(D a, D b) { return lessEqual(b, a); }
    static M notEqual(D a, D b) { return P::maskNot(P::equal(a, b)); }

    // std::min and std::max: a unless b is strictly smaller (larger). So a
    // NaN in a is returned, a NaN in b ignored, and of -0 and +0 the first.
    static D min(D a, D b) { return P::select(P::less(b, a), b, a); }
    static D max(D a, D b) { return P::select(P::less(a, b), b, a); }
    // std::clamp: low when v < low, else high when high < v, else v (a NaN v
    // stays NaN). Defined even when low > high: low wins.
    static D clamp(D v, D low, D high)
    {
        return P::select(P::less(v, low), low, P::select(P::less(high, v), high, v));
    }

    // The nearest whole number, ties to even (std::nearbyint in the default
    // rounding mode): the sign kept (-0.3 gives -0), NaN, infinities and
    // values already whole returned as they are.
    static D round(D a)
    {
        const D size = P::abs(a);
        const D big = P::set1(WholeNumbersFrom);
        const D whole = P::sub(P::add(size, big), big);
        const D signedWhole = P::select(P::less(a, P::set1(0.0)), P::mul(whole, P::set1(-1.0)), whole);
        // A zero keeps its own sign (the arithmetic above makes -0 positive).
        const D fractional = P::select(P::equal(a, P::set1(0.0)), a, signedWhole);
        return P::select(P::less(size, big), fractional, a);
    }

    // The largest whole number not above a (std::floor): -0 stays -0,
    // -0.5 gives -1, NaN and infinities are returned as they are.
    static D floor(D a)
    {
        const D nearest = round(a);
        return P::select(P::less(a, nearest), P::sub(nearest, P::set1(1.0)), nearest);
    }

private:
    // a, or the quiet NaN where a is NaN.
    static D settled(D a)
    {
        return P::select(P::equal(a, a), a, P::set1(__builtin_nan("")));
    }
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_LANEOPS_H
