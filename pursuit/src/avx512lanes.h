#ifndef PURSUIT_AVX512LANES_H
#define PURSUIT_AVX512LANES_H

// The lane type of the AVX-512 engine (eight lanes, built with -mavx512f). Its
// primitives live in an anonymous namespace: every translation unit built for
// this instruction set (the engine's, a plugin's) has a copy of its own, and
// no template instance over it can be shared with code built for another.

#include "laneops.h"

#include <immintrin.h>
#include <sleef.h>

namespace {

struct Avx512Primitives
{
    static constexpr int N = 8;
    using D = __m512d;
    using I = __m512i;
    using M = __mmask8;

    static D set1(double value) { return _mm512_set1_pd(value); }
    static D load(const double *values) { return _mm512_load_pd(values); }
    static void store(double *values, D v) { _mm512_store_pd(values, v); }
    static D add(D a, D b) { return _mm512_add_pd(a, b); }
    static D sub(D a, D b) { return _mm512_sub_pd(a, b); }
    static D mul(D a, D b) { return _mm512_mul_pd(a, b); }
    static D div(D a, D b) { return _mm512_div_pd(a, b); }
    static D sqrt(D a) { return _mm512_sqrt_pd(a); }
    static D abs(D a)
    {
        return _mm512_castsi512_pd(
                _mm512_and_si512(_mm512_castpd_si512(a), _mm512_set1_epi64(0x7fffffffffffffff)));
    }
    static D atan2(D y, D x) { return Sleef_cinz_atan2d8_u10avx512fnofma(y, x); }
    static D sin(D a) { return Sleef_cinz_sind8_u10avx512fnofma(a); }
    static D cos(D a) { return Sleef_cinz_cosd8_u10avx512fnofma(a); }
    static void sincos(D a, D &sine, D &cosine)
    {
        const Sleef___m512d_2 both = Sleef_cinz_sincosd8_u10avx512fnofma(a);
        sine = both.x;
        cosine = both.y;
    }
    static D fmod(D a, D b) { return Sleef_cinz_fmodd8_avx512fnofma(a, b); }
    static D hypot(D a, D b) { return Sleef_cinz_hypotd8_u05avx512fnofma(a, b); }
    static D exp(D a) { return Sleef_cinz_expd8_u10avx512fnofma(a); }
    static D log(D a) { return Sleef_cinz_logd8_u10avx512fnofma(a); }
    // Within 3.5 ulp instead of 1, for draws whose last bits do not matter.
    static void sincosU35(D a, D &sine, D &cosine)
    {
        const Sleef___m512d_2 both = Sleef_cinz_sincosd8_u35avx512fnofma(a);
        sine = both.x;
        cosine = both.y;
    }

    static M less(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    static M maskAnd(M a, M b) { return M(a & b); }
    static M maskOr(M a, M b) { return M(a | b); }
    static M equal(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
    static M maskNot(M a) { return M(~a); }
    static M maskFromBits(unsigned bits) { return M(bits); }
    static unsigned bits(M m) { return m; }
    // a where the mask is set, b elsewhere.
    static D select(M m, D a, D b) { return _mm512_mask_blend_pd(m, b, a); }

    static I seti(std::uint64_t value) { return _mm512_set1_epi64(std::int64_t(value)); }
    static I loadi(const std::uint64_t *values) { return _mm512_load_si512(values); }
    static void storei(std::uint64_t *values, I v) { _mm512_store_si512(values, v); }
    static I addi(I a, I b) { return _mm512_add_epi64(a, b); }
    static I andi(I a, I b) { return _mm512_and_si512(a, b); }
    static I xori(I a, I b) { return _mm512_xor_si512(a, b); }
    static I srli(I a, int count) { return _mm512_srli_epi64(a, unsigned(count)); }
    static I srli32(I a) { return _mm512_srli_epi64(a, 32); }
    // The 64-bit products of the low 32-bit halves.
    static I mulu32(I a, I b) { return _mm512_mul_epu32(a, b); }
    static I selecti(M m, I a, I b) { return _mm512_mask_blend_epi64(m, b, a); }
    // Lanes whose low 32 bits are below `bound`.
    static M lessLow32(I a, std::uint32_t bound)
    {
        return _mm512_cmplt_epu64_mask(_mm512_and_si512(a, seti(0xffffffffu)), seti(bound));
    }
    // Exact conversion of values below 2^52: 2^52 + x has x in its mantissa.
    static D u32ToDouble(I a)
    {
        const I magic = seti(0x4330000000000000);
        return sub(_mm512_castsi512_pd(_mm512_or_si512(a, magic)), set1(0x1.0p52));
    }
};

} // namespace

namespace Pursuit {
using Avx512Lanes = Kernel::LaneOps<Avx512Primitives>;
} // namespace Pursuit

#endif // PURSUIT_AVX512LANES_H
