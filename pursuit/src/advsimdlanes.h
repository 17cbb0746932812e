#ifndef PURSUIT_ADVSIMDLANES_H
#define PURSUIT_ADVSIMDLANES_H

// The lane type of the AArch64's Advanced SIMD engine (two lanes). Its
// primitives live in an anonymous namespace: every translation unit built for
// this instruction set (the engine's, a plugin's) has a copy of its own, and
// no template instance over it can be shared with code built for another.

#include "laneops.h"

#include <arm_neon.h>
#include <sleef.h>

namespace {

struct AdvsimdPrimitives
{
    static constexpr int N = 2;
    using D = float64x2_t;
    using I = uint64x2_t;
    using M = uint64x2_t; // all ones in a lane where the mask is set

    static D set1(double value) { return vdupq_n_f64(value); }
    static D load(const double *values) { return vld1q_f64(values); }
    static void store(double *values, D v) { vst1q_f64(values, v); }
    static D add(D a, D b) { return vaddq_f64(a, b); }
    static D sub(D a, D b) { return vsubq_f64(a, b); }
    static D mul(D a, D b) { return vmulq_f64(a, b); }
    static D div(D a, D b) { return vdivq_f64(a, b); }
    static D sqrt(D a) { return vsqrtq_f64(a); }
    static D abs(D a) { return vabsq_f64(a); }
    static D atan2(D y, D x) { return Sleef_cinz_atan2d2_u10advsimdnofma(y, x); }
    static D sin(D a) { return Sleef_cinz_sind2_u10advsimdnofma(a); }
    static D cos(D a) { return Sleef_cinz_cosd2_u10advsimdnofma(a); }
    static void sincos(D a, D &sine, D &cosine)
    {
        const Sleef_float64x2_t_2 both = Sleef_cinz_sincosd2_u10advsimdnofma(a);
        sine = both.x;
        cosine = both.y;
    }
    static D fmod(D a, D b) { return Sleef_cinz_fmodd2_advsimdnofma(a, b); }
    static D hypot(D a, D b) { return Sleef_cinz_hypotd2_u05advsimdnofma(a, b); }
    static D exp(D a) { return Sleef_cinz_expd2_u10advsimdnofma(a); }
    static D log(D a) { return Sleef_cinz_logd2_u10advsimdnofma(a); }
    // Within 3.5 ulp instead of 1, for draws whose last bits do not matter.
    static void sincosU35(D a, D &sine, D &cosine)
    {
        const Sleef_float64x2_t_2 both = Sleef_cinz_sincosd2_u35advsimdnofma(a);
        sine = both.x;
        cosine = both.y;
    }

    static M less(D a, D b) { return vcltq_f64(a, b); }
    static M equal(D a, D b) { return vceqq_f64(a, b); }
    static M maskAnd(M a, M b) { return vandq_u64(a, b); }
    static M maskOr(M a, M b) { return vorrq_u64(a, b); }
    static M maskNot(M a) { return veorq_u64(a, vdupq_n_u64(~std::uint64_t(0))); }
    static M maskFromBits(unsigned bits)
    {
        const std::uint64_t lanes[2] = {bits & 1u ? ~std::uint64_t(0) : 0,
                                        bits & 2u ? ~std::uint64_t(0) : 0};
        return vld1q_u64(lanes);
    }
    static unsigned bits(M m)
    {
        return unsigned(vgetq_lane_u64(m, 0) & 1u) | unsigned(vgetq_lane_u64(m, 1) & 1u) << 1;
    }
    // a where the mask is set, b elsewhere.
    static D select(M m, D a, D b) { return vbslq_f64(m, a, b); }

    static I seti(std::uint64_t value) { return vdupq_n_u64(value); }
    static I loadi(const std::uint64_t *values) { return vld1q_u64(values); }
    static void storei(std::uint64_t *values, I v) { vst1q_u64(values, v); }
    static I addi(I a, I b) { return vaddq_u64(a, b); }
    static I andi(I a, I b) { return vandq_u64(a, b); }
    static I xori(I a, I b) { return veorq_u64(a, b); }
    // A shift by a negative count shifts right.
    static I srli(I a, int count) { return vshlq_u64(a, vdupq_n_s64(-count)); }
    static I srli32(I a) { return vshrq_n_u64(a, 32); }
    // The 64-bit products of the low 32-bit halves.
    static I mulu32(I a, I b) { return vmull_u32(vmovn_u64(a), vmovn_u64(b)); }
    static I selecti(M m, I a, I b) { return vbslq_u64(m, a, b); }
    // Lanes whose low 32 bits are below `bound`.
    static M lessLow32(I a, std::uint32_t bound)
    {
        return vcltq_u64(vandq_u64(a, vdupq_n_u64(0xffffffffu)), vdupq_n_u64(bound));
    }
    // Exact: every value here is below 2^53.
    static D u32ToDouble(I a) { return vcvtq_f64_u64(a); }
};

} // namespace

namespace Pursuit {
using AdvsimdLanes = Kernel::LaneOps<AdvsimdPrimitives>;
} // namespace Pursuit

#endif // PURSUIT_ADVSIMDLANES_H
