#ifndef PURSUIT_AVX2LANES_H
#define PURSUIT_AVX2LANES_H

// The lane type of the AVX2 engine (four lanes, built with -mavx2). Its
// primitives live in an anonymous namespace: every translation unit built for
// this instruction set (the engine's, a plugin's) has a copy of its own, and
// no template instance over it can be shared with code built for another.

#include "laneops.h"

#include <immintrin.h>
#include <sleef.h>

namespace {

struct Avx2Primitives
{
    static constexpr int N = 4;
    using D = __m256d;
    using I = __m256i;
    using M = __m256d; // all ones in a lane where the mask is set

    static D set1(double value) { return _mm256_set1_pd(value); }
    static D load(const double *values) { return _mm256_load_pd(values); }
    static void store(double *values, D v) { _mm256_store_pd(values, v); }
    static D add(D a, D b) { return _mm256_add_pd(a, b); }
    static D sub(D a, D b) { return _mm256_sub_pd(a, b); }
    static D mul(D a, D b) { return _mm256_mul_pd(a, b); }
    static D div(D a, D b) { return _mm256_div_pd(a, b); }
    static D sqrt(D a) { return _mm256_sqrt_pd(a); }
    static D abs(D a)
    {
        return _mm256_and_pd(a, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff)));
    }
    static D atan2(D y, D x) { return Sleef_cinz_atan2d4_u10avx(y, x); }
    static D sin(D a) { return Sleef_cinz_sind4_u10avx(a); }
    static D cos(D a) { return Sleef_cinz_cosd4_u10avx(a); }
    static void sincos(D a, D &sine, D &cosine)
    {
        const Sleef___m256d_2 both = Sleef_cinz_sincosd4_u10avx(a);
        sine = both.x;
        cosine = both.y;
    }
    static D fmod(D a, D b) { return Sleef_cinz_fmodd4_avx(a, b); }
    static D hypot(D a, D b) { return Sleef_cinz_hypotd4_u05avx(a, b); }
    static D exp(D a) { return Sleef_cinz_expd4_u10avx(a); }
    static D log(D a) { return Sleef_cinz_logd4_u10avx(a); }
    // Within 3.5 ulp instead of 1, for draws whose last bits do not matter.
    static void sincosU35(D a, D &sine, D &cosine)
    {
        const Sleef___m256d_2 both = Sleef_cinz_sincosd4_u35avx(a);
        sine = both.x;
        cosine = both.y;
    }

    static M less(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static M maskAnd(M a, M b) { return _mm256_and_pd(a, b); }
    static M maskOr(M a, M b) { return _mm256_or_pd(a, b); }
    static M equal(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static M maskNot(M a) { return _mm256_xor_pd(a, _mm256_castsi256_pd(_mm256_set1_epi64x(-1))); }
    static M maskFromBits(unsigned bits)
    {
        const I lane = _mm256_set_epi64x(8, 4, 2, 1);
        const I set = _mm256_and_si256(_mm256_set1_epi64x(bits), lane);
        return _mm256_castsi256_pd(_mm256_cmpeq_epi64(set, lane));
    }
    static unsigned bits(M m) { return unsigned(_mm256_movemask_pd(m)); }
    // a where the mask is set, b elsewhere.
    static D select(M m, D a, D b) { return _mm256_blendv_pd(b, a, m); }

    static I seti(std::uint64_t value) { return _mm256_set1_epi64x(std::int64_t(value)); }
    static I loadi(const std::uint64_t *values)
    {
        return _mm256_load_si256(reinterpret_cast<const I *>(values));
    }
    static void storei(std::uint64_t *values, I v)
    {
        _mm256_store_si256(reinterpret_cast<I *>(values), v);
    }
    static I addi(I a, I b) { return _mm256_add_epi64(a, b); }
    static I andi(I a, I b) { return _mm256_and_si256(a, b); }
    static I xori(I a, I b) { return _mm256_xor_si256(a, b); }
    static I srli(I a, int count) { return _mm256_srli_epi64(a, count); }
    static I srli32(I a) { return _mm256_srli_epi64(a, 32); }
    // The 64-bit products of the low 32-bit halves.
    static I mulu32(I a, I b) { return _mm256_mul_epu32(a, b); }
    static I selecti(M m, I a, I b)
    {
        return _mm256_castpd_si256(
                _mm256_blendv_pd(_mm256_castsi256_pd(b), _mm256_castsi256_pd(a), m));
    }
    // Lanes whose low 32 bits are below `bound` (both below 2^32, so the
    // signed 64-bit comparison is exact).
    static M lessLow32(I a, std::uint32_t bound)
    {
        const I low = _mm256_and_si256(a, seti(0xffffffffu));
        return _mm256_castsi256_pd(_mm256_cmpgt_epi64(seti(bound), low));
    }
    // Exact conversion of values below 2^52: 2^52 + x has x in its mantissa.
    static D u32ToDouble(I a)
    {
        const I magic = seti(0x4330000000000000);
        return sub(_mm256_castsi256_pd(_mm256_or_si256(a, magic)), set1(0x1.0p52));
    }
};

} // namespace

namespace Pursuit {
using Avx2Lanes = Kernel::LaneOps<Avx2Primitives>;
} // namespace Pursuit

#endif // PURSUIT_AVX2LANES_H
