#ifndef PURSUIT_SSE2LANES_H
#define PURSUIT_SSE2LANES_H

// The lane type of the SSE2 engine (two lanes; every x86-64 CPU has it). Its
// primitives live in an anonymous namespace: every translation unit built for
// this instruction set (the engine's, a plugin's) has a copy of its own, and
// no template instance over it can be shared with code built for another.

#include "laneops.h"

#include <emmintrin.h>
#include <sleef.h>

namespace {

struct Sse2Primitives
{
    static constexpr int N = 2;
    using D = __m128d;
    using I = __m128i;
    using M = __m128d; // all ones in a lane where the mask is set

    static D set1(double value) { return _mm_set1_pd(value); }
    static D load(const double *values) { return _mm_load_pd(values); }
    static void store(double *values, D v) { _mm_store_pd(values, v); }
    static D add(D a, D b) { return _mm_add_pd(a, b); }
    static D sub(D a, D b) { return _mm_sub_pd(a, b); }
    static D mul(D a, D b) { return _mm_mul_pd(a, b); }
    static D div(D a, D b) { return _mm_div_pd(a, b); }
    static D sqrt(D a) { return _mm_sqrt_pd(a); }
    static D abs(D a) { return _mm_and_pd(a, _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff))); }
    static D atan2(D y, D x) { return Sleef_cinz_atan2d2_u10sse2(y, x); }
    static D sin(D a) { return Sleef_cinz_sind2_u10sse2(a); }
    static D cos(D a) { return Sleef_cinz_cosd2_u10sse2(a); }
    static void sincos(D a, D &sine, D &cosine)
    {
        const Sleef___m128d_2 both = Sleef_cinz_sincosd2_u10sse2(a);
        sine = both.x;
        cosine = both.y;
    }
    static D fmod(D a, D b) { return Sleef_cinz_fmodd2_sse2(a, b); }
    static D hypot(D a, D b) { return Sleef_cinz_hypotd2_u05sse2(a, b); }
    static D exp(D a) { return Sleef_cinz_expd2_u10sse2(a); }
    static D log(D a) { return Sleef_cinz_logd2_u10sse2(a); }
    // Within 3.5 ulp instead of 1, for draws whose last bits do not matter.
    static void sincosU35(D a, D &sine, D &cosine)
    {
        const Sleef___m128d_2 both = Sleef_cinz_sincosd2_u35sse2(a);
        sine = both.x;
        cosine = both.y;
    }

    static M less(D a, D b) { return _mm_cmplt_pd(a, b); }
    static M equal(D a, D b) { return _mm_cmpeq_pd(a, b); }
    static M maskAnd(M a, M b) { return _mm_and_pd(a, b); }
    static M maskOr(M a, M b) { return _mm_or_pd(a, b); }
    static M maskNot(M a) { return _mm_xor_pd(a, _mm_castsi128_pd(_mm_set1_epi64x(-1))); }
    static M maskFromBits(unsigned bits)
    {
        return _mm_castsi128_pd(_mm_set_epi64x(bits & 2u ? -1 : 0, bits & 1u ? -1 : 0));
    }
    static unsigned bits(M m) { return unsigned(_mm_movemask_pd(m)); }
    // a where the mask is set, b elsewhere.
    static D select(M m, D a, D b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }

    static I seti(std::uint64_t value) { return _mm_set1_epi64x(std::int64_t(value)); }
    static I loadi(const std::uint64_t *values)
    {
        return _mm_load_si128(reinterpret_cast<const I *>(values));
    }
    static void storei(std::uint64_t *values, I v) { _mm_store_si128(reinterpret_cast<I *>(values), v); }
    static I addi(I a, I b) { return _mm_add_epi64(a, b); }
    static I andi(I a, I b) { return _mm_and_si128(a, b); }
    static I xori(I a, I b) { return _mm_xor_si128(a, b); }
    static I srli(I a, int count) { return _mm_srli_epi64(a, count); }
    static I srli32(I a) { return _mm_srli_epi64(a, 32); }
    // The 64-bit products of the low 32-bit halves.
    static I mulu32(I a, I b) { return _mm_mul_epu32(a, b); }
    static I selecti(M m, I a, I b)
    {
        const I mask = _mm_castpd_si128(m);
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    }
    // Lanes whose low 32 bits are below `bound`: an unsigned 32-bit comparison
    // made signed by flipping the top bits, spread over the whole 64-bit lane.
    static M lessLow32(I a, std::uint32_t bound)
    {
        const I flip = _mm_set1_epi32(std::int32_t(0x80000000u));
        const I less = _mm_cmplt_epi32(_mm_xor_si128(a, flip),
                                       _mm_xor_si128(_mm_set1_epi32(std::int32_t(bound)), flip));
        return _mm_castsi128_pd(_mm_shuffle_epi32(less, _MM_SHUFFLE(2, 2, 0, 0)));
    }
    // Exact conversion of values below 2^52: 2^52 + x has x in its mantissa.
    static D u32ToDouble(I a)
    {
        const I magic = seti(0x4330000000000000);
        return sub(_mm_castsi128_pd(_mm_or_si128(a, magic)), set1(0x1.0p52));
    }
};

} // namespace

namespace Pursuit {
using Sse2Lanes = Kernel::LaneOps<Sse2Primitives>;
} // namespace Pursuit

#endif // PURSUIT_SSE2LANES_H
