#ifndef PURSUIT_SCALARLANES_H
#define PURSUIT_SCALARLANES_H

// One lane: the instance of the kernel that the window's engagement and the
// scalar engine run. Its primitives are plain double and integer arithmetic
// and SLEEF's portable ("purec") deterministic functions, which give the same
// bits as the vector forms of every width; laneops.h adds the rest.

#include "laneops.h"

#include <sleef.h>

#include <cmath>
#include <cstdint>

namespace Pursuit {

struct ScalarPrimitives
{
    static constexpr int N = 1;
    using D = double;
    using I = std::uint64_t;
    using M = bool;

    static D set1(double value) { return value; }
    static D load(const double *values) { return *values; }
    static void store(double *values, D v) { *values = v; }
    static D add(D a, D b) { return a + b; }
    static D sub(D a, D b) { return a - b; }
    static D mul(D a, D b) { return a * b; }
    static D div(D a, D b) { return a / b; }
    static D sqrt(D a) { return std::sqrt(a); }
    static D abs(D a) { return std::fabs(a); }
    static D atan2(D y, D x) { return Sleef_cinz_atan2d1_u10purec(y, x); }
    static D sin(D a) { return Sleef_cinz_sind1_u10purec(a); }
    static D cos(D a) { return Sleef_cinz_cosd1_u10purec(a); }
    // Both from one argument reduction.
    static void sincos(D a, D &sine, D &cosine)
    {
        const Sleef_double_2 both = Sleef_cinz_sincosd1_u10purec(a);
        sine = both.x;
        cosine = both.y;
    }
    static D fmod(D a, D b) { return Sleef_cinz_fmodd1_purec(a, b); }
    static D hypot(D a, D b) { return Sleef_cinz_hypotd1_u05purec(a, b); }
    static D exp(D a) { return Sleef_cinz_expd1_u10purec(a); }
    static D log(D a) { return Sleef_cinz_logd1_u10purec(a); }
    // Within 3.5 ulp instead of 1, for draws whose last bits do not matter.
    static void sincosU35(D a, D &sine, D &cosine)
    {
        const Sleef_double_2 both = Sleef_cinz_sincosd1_u35purec(a);
        sine = both.x;
        cosine = both.y;
    }

    static M less(D a, D b) { return a < b; }
    static M equal(D a, D b) { return a == b; }
    static M maskAnd(M a, M b) { return a && b; }
    static M maskOr(M a, M b) { return a || b; }
    static M maskNot(M a) { return !a; }
    static M maskFromBits(unsigned bits) { return bits & 1u; }
    static unsigned bits(M m) { return m ? 1u : 0u; }
    static D select(M m, D a, D b) { return m ? a : b; }

    static I seti(std::uint64_t value) { return value; }
    static I loadi(const std::uint64_t *values) { return *values; }
    static void storei(std::uint64_t *values, I v) { *values = v; }
    static I addi(I a, I b) { return a + b; }
    static I andi(I a, I b) { return a & b; }
    static I xori(I a, I b) { return a ^ b; }
    static I srli(I a, int count) { return a >> count; }
    static I srli32(I a) { return a >> 32; }
    static I mulu32(I a, I b) { return (a & 0xffffffffu) * (b & 0xffffffffu); }
    static I selecti(M m, I a, I b) { return m ? a : b; }
    static M lessLow32(I a, std::uint32_t bound) { return (a & 0xffffffffu) < bound; }
    static D u32ToDouble(I a) { return double(a); }
};

using ScalarLanes = Kernel::LaneOps<ScalarPrimitives>;

} // namespace Pursuit

#endif // PURSUIT_SCALARLANES_H
