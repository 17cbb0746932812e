#ifndef PURSUIT_LANEKERNELIMPL_H
#define PURSUIT_LANEKERNELIMPL_H

// The engagement loop of the vector engines, over a vector type V of N lanes
// (see lanes_avx2.cpp and lanes_avx512.cpp). It is the scalar tick of
// pursuit/tick.cpp, targetmotion.cpp and guidancelaw.cpp, lane by lane, with
// every operation in the same order, and the draws of CounterRandomSource
// computed for all lanes at once. Include it only in a vector engine's
// translation unit, inside an unnamed namespace.

#include "lanekernel.h"

using namespace Pursuit::Lanes;

template<typename V>
struct Block
{
    typename V::I w0, w1, w2, w3;
};

// The Philox4x32-10 block at counter (tick, engagement, c2, c3) of every lane.
// Words sit in the low halves of 64-bit lanes.
template<typename V>
Block<V> philox(typename V::I tick, typename V::I engagement, std::uint32_t c2, std::uint32_t c3,
                std::uint64_t seed)
{
    using I = typename V::I;
    const I low32 = V::seti(0xffffffffu);
    const I m0 = V::seti(PhiloxMultiplier0);
    const I m1 = V::seti(PhiloxMultiplier1);
    I x0 = tick, x1 = engagement, x2 = V::seti(c2), x3 = V::seti(c3);
    std::uint32_t k0 = std::uint32_t(seed), k1 = std::uint32_t(seed >> 32);
    for (int round = 0; round < PhiloxRounds; ++round) {
        if (round > 0) {
            k0 += PhiloxBump0;
            k1 += PhiloxBump1;
        }
        const I p0 = V::mulu32(x0, m0);
        const I p1 = V::mulu32(x2, m1);
        const I n0 = V::xori(V::xori(V::srli32(p1), x1), V::seti(k0));
        const I n1 = V::andi(p1, low32);
        const I n2 = V::xori(V::xori(V::srli32(p0), x3), V::seti(k1));
        const I n3 = V::andi(p0, low32);
        x0 = n0;
        x1 = n1;
        x2 = n2;
        x3 = n3;
    }
    return {x0, x1, x2, x3};
}

// u in [0, 1) from two words, as CounterRandomSource::uniformFromWords:
// (high * 2^21 + low / 2^11) is the 53-bit integer, exact in double.
template<typename V>
typename V::D uniformFromWords(typename V::I high, typename V::I low)
{
    using D = typename V::D;
    const D top = V::u32ToDouble(high);
    const D bottom = V::u32ToDouble(V::srli(low, 11));
    return V::mul(V::add(V::mul(top, V::set1(0x1.0p21)), bottom), V::set1(0x1.0p-53));
}

// TrackClosest: whether to keep the closest approach (the benchmark runs
// without it to show what it costs).
template<typename V, bool TrackClosest>
void runLanes(const Pursuit::Lanes::Job &job, Pursuit::Lanes::Outcome *outcomes)
{
    using D = typename V::D;
    using I = typename V::I;
    using M = typename V::M;
    constexpr int N = V::N;

    const std::uint32_t part0 = job.domain << 16;
    const D width = V::set1(job.width);
    const D coefficient = V::set1(job.coefficient);
    const D turnSpeed = V::set1(job.turnSpeed);
    const D speed = V::set1(job.speed);
    const D divisor = V::set1(job.speedDivisor);
    const D zero = V::set1(0.0);
    const D infinity = V::set1(__builtin_huge_val());

    alignas(64) std::uint64_t engagementOf[N];
    alignas(64) std::uint64_t tickOf[N];
    alignas(64) double closestOf[N];
    alignas(64) double jitters[N];
    const std::uint32_t end = job.firstEngagement + job.engagements;
    std::uint32_t next = job.firstEngagement;
    unsigned active = 0;
    for (int lane = 0; lane < N; ++lane) {
        engagementOf[lane] = 0;
        if (next < end) {
            engagementOf[lane] = next++;
            active |= 1u << lane;
        }
    }

    I engagement = V::loadi(engagementOf);
    I tick = V::seti(0);
    D px = zero, py = zero, lastPx = zero, lastPy = zero;
    D xx = zero, xy = zero, angle = zero, closest = infinity;

    // Tick 0 of the lanes in `lanes`: both points placed as the reset places
    // them (or at the fixed heights), heading 180, no approach yet.
    const auto start = [&](M lanes) {
        D targetY = V::set1(job.targetStartY);
        D interceptorY = V::set1(job.interceptorStartY);
        if (!job.fixedStart) {
            const Block<V> b = philox<V>(V::seti(0), engagement, job.cell, part0, job.seed);
            const D low = V::set1(job.resetLow);
            const D span = V::set1(job.resetHigh - job.resetLow);
            targetY = V::add(low, V::mul(span, uniformFromWords<V>(b.w0, b.w1)));
            interceptorY = V::add(low, V::mul(span, uniformFromWords<V>(b.w2, b.w3)));
        }
        px = V::select(lanes, V::set1(StartX), px);
        py = V::select(lanes, targetY, py);
        lastPx = V::select(lanes, V::set1(StartX), lastPx);
        lastPy = V::select(lanes, targetY, lastPy);
        xx = V::select(lanes, width, xx);
        xy = V::select(lanes, interceptorY, xy);
        angle = V::select(lanes, V::set1(Heading), angle);
        closest = V::select(lanes, infinity, closest);
        tick = V::selecti(lanes, V::seti(0), tick);
    };
    start(V::maskFromBits(active));

    while (active) {
        tick = V::addi(tick, V::seti(1));
        const Block<V> b = philox<V>(tick, engagement, job.cell, part0, job.seed);

        // P's step: u, then the jitter k from word 2, or word 3 if 2 is rejected.
        const D u = uniformFromWords<V>(b.w0, b.w1);
        const I product2 = V::mulu32(b.w2, V::seti(JitterRange));
        const I product3 = V::mulu32(b.w3, V::seti(JitterRange));
        const M rejected2 = V::lessLow32(product2, JitterThreshold);
        const M rejected3 = V::lessLow32(product3, JitterThreshold);
        D k = V::sub(V::u32ToDouble(V::srli32(V::selecti(rejected2, product3, product2))),
                     V::set1(double(JitterMax)));
        const unsigned slow = V::bits(V::maskAnd(rejected2, rejected3)) & active;
        if (slow) {
            V::storei(tickOf, tick);
            V::store(jitters, k);
            for (int lane = 0; lane < N; ++lane) {
                if (slow & (1u << lane)) {
                    jitters[lane] = Pursuit::Lanes::jitterAfterRejections(
                            job, std::uint32_t(engagementOf[lane]), std::uint32_t(tickOf[lane]));
                }
            }
            k = V::load(jitters);
        }
        const D dy = V::mul(u, k);
        lastPx = px;
        lastPy = py;
        px = V::add(px, V::set1(TargetStep));
        py = V::add(py, dy);
        const M wrapped = V::greater(px, width);

        // X's step under the law.
        const D velocityX = V::sub(px, lastPx);
        const D velocityY = V::sub(py, lastPy);
        const D distX = V::sub(px, xx);
        const D distY = V::sub(py, xy);
        const D distance = V::sqrt(V::add(V::mul(distX, distX), V::mul(distY, distY)));
        const D predictionTime = V::mul(V::div(distance, divisor), coefficient);
        const D aimX = V::add(px, V::mul(velocityX, predictionTime));
        const D aimY = V::add(py, V::mul(velocityY, predictionTime));
        const D diffX = V::sub(aimX, xx);
        const D diffY = V::sub(aimY, xy);
        const D idealAngle = V::mul(V::atan2(diffY, diffX), V::set1(DegreesPerRadian));
        D remainder = V::fmod(V::add(V::sub(idealAngle, angle), V::set1(180.0)), V::set1(360.0));
        remainder = V::select(V::less(remainder, zero), V::add(remainder, V::set1(360.0)), remainder);
        const D angleDiff = V::sub(remainder, V::set1(180.0));
        const D turned = V::select(V::greater(angleDiff, zero), V::add(angle, turnSpeed),
                                   V::sub(angle, turnSpeed));
        angle = V::select(V::less(V::abs(angleDiff), turnSpeed), idealAngle, turned);
        const D rad = V::mul(angle, V::set1(RadiansPerDegree));
        const D range = V::div(distance, V::set1(BoostRange));
        const D boost = V::select(V::less(V::set1(1.0), range), range, V::set1(1.0));
        xx = V::add(xx, V::mul(V::mul(V::cos(rad), speed), boost));
        xy = V::add(xy, V::mul(V::mul(V::sin(rad), speed), boost));

        if (TrackClosest) {
            const M measured = V::maskNot(wrapped);
            closest = V::select(V::maskAnd(measured, V::less(distance, closest)), distance,
                                closest);
        }
        const unsigned captured = V::bits(V::less(distance, V::set1(CaptureDistance)))
                & ~V::bits(wrapped);
        const unsigned ended = (V::bits(wrapped) | captured) & active;
        if (!ended)
            continue;

        V::storei(tickOf, tick);
        V::store(closestOf, closest);
        unsigned restarted = 0;
        for (int lane = 0; lane < N; ++lane) {
            if (!(ended & (1u << lane)))
                continue;
            Pursuit::Lanes::Outcome &outcome = outcomes[engagementOf[lane] - job.firstEngagement];
            outcome.ticks = std::int32_t(tickOf[lane]);
            outcome.captured = captured & (1u << lane);
            outcome.closestApproach = closestOf[lane];
            if (next < end) {
                engagementOf[lane] = next++;
                restarted |= 1u << lane;
            } else {
                active &= ~(1u << lane);
            }
        }
        if (restarted) {
            engagement = V::loadi(engagementOf);
            start(V::maskFromBits(restarted));
        }
    }
}

// out[i] = f(a[i], b[i]) on V's lanes, in whole vectors; the tail is padded.
// `function` counts as Pursuit::MathFunction: atan2, sin, cos, fmod, sqrt.
template<typename V>
void evaluateLanes(int function, const double *a, const double *b, double *out, int count)
{
    constexpr int N = V::N;
    alignas(64) double x[N];
    alignas(64) double y[N];
    alignas(64) double r[N];
    for (int first = 0; first < count; first += N) {
        for (int lane = 0; lane < N; ++lane) {
            const int i = first + lane < count ? first + lane : count - 1;
            x[lane] = a[i];
            y[lane] = b[i];
        }
        const typename V::D va = V::load(x);
        const typename V::D vb = V::load(y);
        typename V::D result = va;
        switch (function) {
        case 0: result = V::atan2(va, vb); break;
        case 1: result = V::sin(va); break;
        case 2: result = V::cos(va); break;
        case 3: result = V::fmod(va, vb); break;
        case 4: result = V::sqrt(va); break;
        }
        V::store(r, result);
        for (int lane = 0; lane < N && first + lane < count; ++lane)
            out[first + lane] = r[lane];
    }
}

#endif // PURSUIT_LANEKERNELIMPL_H
