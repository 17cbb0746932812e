#ifndef PURSUIT_LANECELLS_H
#define PURSUIT_LANECELLS_H

// The engines' loop over a cell's engagements, written once over a lane type
// V of N lanes: each lane runs one engagement tick by tick with the kernel's
// tick, ends it on the first capture or wrap, records its outcome and takes
// the cell's next engagement. Draws come from each engagement's own counter
// stream, computed for all lanes at once. Included by each engine's
// translation unit (engine_*.cpp), which instantiates it for its lane type.

#include "draws.h"
#include "tickkernel.h"

#include "pursuit/celljob.h"
#include "pursuit/counterrandom.h"
#include "pursuit/laneengine.h"

namespace Pursuit::Kernel {

// The counter-based draws of every lane, as CounterRandomSource makes them
// for one engagement: the sequential draws of a tick take the words of its
// block in order, a law's or target's own draws blocks of their own. A lane
// whose words run differently from the others' (a rejected integer draw,
// about once in 2^30 ticks) replays the tick on the scalar stream.
template<typename V>
class CounterDraws
{
public:
    using D = typename V::D;
    using I = typename V::I;
    using M = typename V::M;

    explicit CounterDraws(const CellJob &job)
        : m_job(job),
          m_part0(std::uint32_t(job.domain) << 16),
          m_jitterMax(int(job.engagement.values[ParameterId::JitterMax]))
    {
    }

    void setEngagements(const std::uint64_t *engagements) { m_engagement = V::loadi(engagements); }
    // Only these lanes (bits) need their draws right.
    void setActive(unsigned lanes) { m_active = lanes; }
    // `lanes` go to tick 0; the others keep theirs.
    void restartTick(M lanes) { seek(V::selecti(lanes, V::seti(0), m_tick)); }
    void nextTick() { seek(V::addi(m_tick, V::seti(1))); }

    D uniform()
    {
        const D value = m_used + 2 <= 4
                ? uniformFromWords<V>(block().word(m_used), block().word(m_used + 1))
                : V::set1(0.0);
        unsigned slow = m_used + 2 <= 4 ? m_diverged : m_active;
        m_used += 2;
        log({false, 0, 0});
        return replaySlow(value, slow);
    }

    D uniformInt(int low, int high)
    {
        const IntRange<V> range(low, high);
        D value = V::set1(0.0);
        unsigned slow = m_active;
        if (m_used + 2 <= 4) {
            const IntDraw<V> first = intFromWord<V>(block().word(m_used), range);
            const IntDraw<V> second = intFromWord<V>(block().word(m_used + 1), range);
            value = V::select(first.rejected, second.value, first.value);
            slow = m_diverged | (V::bits(V::maskAnd(first.rejected, second.rejected)) & m_active);
            m_diverged |= V::bits(first.rejected) & m_active;
        }
        m_used += 1;
        log({true, low, high});
        return replaySlow(value, slow);
    }

    // u from words 0 and 1 of the tick's block `SlotPart + slot`.
    D slotUniform(int slot)
    {
        const Block<V> words = slotBlock(slot);
        return uniformFromWords<V>(words.w0, words.w1);
    }

    // Two uniforms from that one block: words 0 and 1, then words 2 and 3.
    UniformPair<V> slotUniformPair(int slot)
    {
        const Block<V> words = slotBlock(slot);
        return {uniformFromWords<V>(words.w0, words.w1), uniformFromWords<V>(words.w2, words.w3)};
    }

    I tick() const { return m_tick; }
    // The drift's largest whole step (driftStep).
    int jitterMax() const { return m_jitterMax; }

private:
    static constexpr int MaxLogged = 8;

    void seek(I tick)
    {
        m_tick = tick;
        m_loaded = false;
        m_used = 0;
        m_logged = 0;
        m_diverged = 0;
    }

    Block<V> slotBlock(int slot) const
    {
        return philox<V>(m_tick, m_engagement, m_job.cell,
                         m_part0 | (CounterRandomSource::SlotPart + std::uint32_t(slot)), m_job.seed);
    }

    const Block<V> &block()
    {
        if (!m_loaded) {
            m_block = philox<V>(m_tick, m_engagement, m_job.cell, m_part0, m_job.seed);
            m_loaded = true;
        }
        return m_block;
    }

    void log(const DrawRequest &request)
    {
        if (m_logged < MaxLogged)
            m_requests[m_logged++] = request;
    }

    // The lanes in `slow` take this tick's draws so far from the scalar stream.
    D replaySlow(D value, unsigned slow)
    {
        if (!slow)
            return value;
        alignas(64) double values[V::N];
        alignas(64) std::uint64_t ticks[V::N];
        alignas(64) std::uint64_t engagements[V::N];
        V::store(values, value);
        V::storei(ticks, m_tick);
        V::storei(engagements, m_engagement);
        for (int lane = 0; lane < V::N; ++lane) {
            if (slow & (1u << lane)) {
                values[lane] = CounterRandomSource::replay(
                        StreamKey{m_job.seed, m_job.domain, m_job.cell,
                                  std::uint32_t(engagements[lane])},
                        std::uint32_t(ticks[lane]),
                        m_requests, m_logged);
            }
        }
        m_diverged |= slow;
        return V::load(values);
    }

    const CellJob &m_job;
    const std::uint32_t m_part0;
    const int m_jitterMax;
    I m_engagement = V::seti(0);
    I m_tick = V::seti(0);
    Block<V> m_block{};
    bool m_loaded = false;
    int m_used = 0;
    unsigned m_active = 0;
    unsigned m_diverged = 0;
    DrawRequest m_requests[MaxLogged]{};
    int m_logged = 0;
};

// Observes nothing: the engines' loop without a trace.
struct NoObserver
{
};

// Runs engagements job.firstEngagement ... + job.engagements - 1 and writes
// the outcome of engagement firstEngagement + i to outcomes[i]. With one lane
// an observer can see every tick.
template<typename V, typename Law, typename Target, typename Observer = NoObserver>
void runLanes(const CellJob &job, EngagementOutcome *outcomes, Observer &&observe = {})
{
    using D = typename V::D;
    using M = typename V::M;
    constexpr int N = V::N;
    constexpr bool Observed = !std::is_same_v<std::decay_t<Observer>, NoObserver>;
    static_assert(!Observed || N == 1, "only a single lane is observed");

    const D width = V::set1(job.scene.width);
    const D infinity = V::set1(__builtin_huge_val());
    const Model<V> model = modelOf<V>(job.engagement);
    const Gains<V> gains = gainsOf<V>(job.params, job.engagement);

    alignas(64) std::uint64_t engagementOf[N];
    alignas(64) std::uint64_t tickOf[N];
    alignas(64) double closestOf[N];
    alignas(64) double effortOf[N];
    alignas(64) double atLimitOf[N];
    const std::uint32_t end = std::uint32_t(job.firstEngagement) + std::uint32_t(job.engagements);
    std::uint32_t next = std::uint32_t(job.firstEngagement);
    unsigned active = 0;
    for (int lane = 0; lane < N; ++lane) {
        engagementOf[lane] = 0;
        if (next < end) {
            engagementOf[lane] = next++;
            active |= 1u << lane;
        }
    }

    CounterDraws<V> draws(job);
    Points<V> s{};
    Approach<V, Law, Target> approach{};
    // Observed: the law's state on the true positions, for the unfiltered rate.
    typename Law::template State<V> shadow{};
    D closest = infinity;
    D effort = V::set1(0.0);
    D atLimit = V::set1(0.0); // ticks at the turn limit

    const auto start = [&](M lanes) {
        draws.setEngagements(engagementOf);
        draws.restartTick(lanes);
        D targetY = V::set1(job.targetStartY);
        D interceptorY = V::set1(job.interceptorStartY);
        if (!job.fixedStart)
            resetHeights<V>(draws, job.scene.height, targetY, interceptorY);
        placePoints<V>(s, lanes, model, targetY, interceptorY);
        startApproach<V>(s, approach, lanes, model, draws);
        closest = V::select(lanes, infinity, closest);
        effort = V::select(lanes, V::set1(0.0), effort);
        atLimit = V::select(lanes, V::set1(0.0), atLimit);
        if constexpr (Observed) {
            Law::template start<V>(shadow, lanes);
            TickRecord record;
            record.target = record.aim = {s.px, s.py};
            // What the seeker measured of P's start; P itself when it is ideal.
            record.measured = model.seeker
                    ? Vec2{approach.sensing.seenX[0], approach.sensing.seenY[0]}
                    : record.target;
            record.interceptor = record.interceptorBefore = {s.xx, s.xy};
            record.heading = s.heading;
            observe(record);
        }
    };
    draws.setActive(active);
    start(V::maskFromBits(active));

    while (active) {
        draws.setActive(active);
        draws.nextTick();
        const D heading = s.heading;
        const TargetResult<V> target = advanceTarget<V, Target>(s, approach.target, job.targetParams,
                                                                model, width, draws);
        measureTarget<V>(s, approach.sensing, model, draws);
        Steer<V> truth{};
        if constexpr (Observed)
            truth = trueSteer<V, Law>(s, shadow, gains);
        const InterceptorResult<V> step =
                advanceInterceptor<V, Law>(s, approach.law, approach.sensing, gains, model);
        const M measured = V::maskNot(target.wrapped);
        closest = V::select(V::maskAnd(measured, V::less(step.distance, closest)), step.distance,
                            closest);
        const Turn<V> turn = turnOf<V>(heading, s.heading, gains);
        const D turned = V::select(measured, turn.degrees, V::set1(0.0));
        const M limited = V::maskAnd(measured, turn.atLimit);
        effort = V::add(effort, V::abs(turned));
        atLimit = V::add(atLimit, V::select(limited, V::set1(1.0), V::set1(0.0)));
        const unsigned wrapped = V::bits(target.wrapped);
        const unsigned captured = V::bits(step.captured) & ~wrapped;

        if constexpr (Observed) {
            TickRecord record;
            record.tick = std::uint32_t(draws.tick());
            record.wrapped = wrapped;
            record.captured = captured;
            record.interceptorBefore = {s.lastXx, s.lastXy};
            record.measured = {step.seenX, step.seenY};
            record.rate = {truth.rateX, truth.rateY};
            record.filteredRate = {step.rateX, step.rateY};
            record.turn = turned;
            record.atLimit = V::bits(limited) != 0;
            if (wrapped) {
                // P has left: the law's step of this tick belongs to no engagement.
                record.target = {target.steppedX, s.py};
                record.interceptor = record.interceptorBefore;
                record.heading = heading;
                record.aim = record.target;
                const Vec2 apart = record.target - record.interceptor;
                record.distance = V::sqrt(apart.x * apart.x + apart.y * apart.y);
            } else {
                record.target = {s.px, s.py};
                record.interceptor = {s.xx, s.xy};
                record.heading = s.heading;
                record.aim = {step.aimX, step.aimY};
                record.distance = step.distance;
            }
            observe(record);
        }

        const unsigned ended = (wrapped | captured) & active;
        if (!ended)
            continue;
        V::storei(tickOf, draws.tick());
        V::store(closestOf, closest);
        V::store(effortOf, effort);
        V::store(atLimitOf, atLimit);
        unsigned restarted = 0;
        for (int lane = 0; lane < N; ++lane) {
            if (!(ended & (1u << lane)))
                continue;
            EngagementOutcome &outcome = outcomes[engagementOf[lane] - std::uint64_t(job.firstEngagement)];
            outcome.ticks = std::int32_t(tickOf[lane]);
            outcome.captured = captured & (1u << lane);
            outcome.closestApproach = closestOf[lane];
            outcome.effort = effortOf[lane];
            outcome.ticksAtLimit = std::int32_t(atLimitOf[lane]);
            if (next < end) {
                engagementOf[lane] = next++;
                restarted |= 1u << lane;
            } else {
                active &= ~(1u << lane);
            }
        }
        if (restarted) {
            draws.setActive(restarted);
            start(V::maskFromBits(restarted));
        }
    }
}

// The cell on V's lanes, with the law and target motion the job names.
template<typename V>
bool runCellOn(const CellJob &job, EngagementOutcome *outcomes)
{
    bool found = false;
    withLaw(job.law, [&](auto law) {
        withTarget(job.target, [&](auto target) {
            runLanes<V, decltype(law), decltype(target)>(job, outcomes);
            found = true;
        });
    });
    return found;
}

// f(a, b, c) on V's lanes, f one of Pursuit::MathFunction.
template<typename V>
typename V::D applyFunction(MathFunction function, typename V::D a, typename V::D b,
                            typename V::D c)
{
    using D = typename V::D;
    const D one = V::set1(1.0);
    const D zero = V::set1(0.0);
    D other;
    switch (function) {
    case MathFunction::Atan2: return V::atan2(a, b);
    case MathFunction::Sin: return V::sin(a);
    case MathFunction::Cos: return V::cos(a);
    case MathFunction::Fmod: return V::fmod(a, b);
    case MathFunction::Sqrt: return V::sqrt(a);
    case MathFunction::Remainder360: return remainder360<V>(a);
    case MathFunction::SincosSin: { D sine; V::sincos(a, sine, other); return sine; }
    case MathFunction::SincosCos: { D cosine; V::sincos(a, other, cosine); return cosine; }
    case MathFunction::Floor: return V::floor(a);
    case MathFunction::Round: return V::round(a);
    case MathFunction::Min: return V::min(a, b);
    case MathFunction::Max: return V::max(a, b);
    case MathFunction::Clamp: return V::clamp(a, b, c);
    case MathFunction::Abs: return V::abs(a);
    case MathFunction::Hypot: return V::hypot(a, b);
    case MathFunction::Exp: return V::exp(a);
    case MathFunction::Log: return V::log(a);
    case MathFunction::Select: return V::select(V::less(b, c), a, c);
    case MathFunction::Less: return V::select(V::less(a, b), one, zero);
    case MathFunction::LessEqual: return V::select(V::lessEqual(a, b), one, zero);
    case MathFunction::Greater: return V::select(V::greater(a, b), one, zero);
    case MathFunction::GreaterEqual: return V::select(V::greaterEqual(a, b), one, zero);
    case MathFunction::Equal: return V::select(V::equal(a, b), one, zero);
    case MathFunction::NotEqual: return V::select(V::notEqual(a, b), one, zero);
    case MathFunction::SincosU35Sin: { D sine; V::sincosU35(a, sine, other); return sine; }
    case MathFunction::SincosU35Cos: { D cosine; V::sincosU35(a, other, cosine); return cosine; }
    }
    return a;
}

// out[i] = f(a[i], b[i], c[i]) on V's lanes, in whole vectors; the tail is
// padded. A function of fewer arguments ignores the others.
template<typename V>
void evaluateLanes(MathFunction function, const double *a, const double *b, const double *c,
                   double *out, int count)
{
    constexpr int N = V::N;
    alignas(64) double x[N];
    alignas(64) double y[N];
    alignas(64) double z[N];
    alignas(64) double r[N];
    for (int first = 0; first < count; first += N) {
        for (int lane = 0; lane < N; ++lane) {
            const int i = first + lane < count ? first + lane : count - 1;
            x[lane] = a[i];
            y[lane] = b[i];
            z[lane] = c[i];
        }
        V::store(r, applyFunction<V>(function, V::load(x), V::load(y), V::load(z)));
        for (int lane = 0; lane < N && first + lane < count; ++lane)
            out[first + lane] = r[lane];
    }
}

// The values of `count` sequential draws of `tick` for every engagement of
// `job`, N engagements at a time: out[i * count + d] is draw d of engagement
// firstEngagement + i. Tests compare them with the scalar stream's.
template<typename V>
void drawSequence(const CellJob &job, std::uint32_t tick, const DrawRequest *requests, int count,
                  double *out)
{
    constexpr int N = V::N;
    for (int first = 0; first < job.engagements; first += N) {
        alignas(64) std::uint64_t engagements[N];
        unsigned active = 0;
        for (int lane = 0; lane < N; ++lane) {
            engagements[lane] = std::uint64_t(job.firstEngagement + first + lane);
            if (first + lane < job.engagements)
                active |= 1u << lane;
        }
        CounterDraws<V> draws(job);
        draws.setEngagements(engagements);
        draws.setActive(active);
        draws.restartTick(V::maskFromBits((1u << N) - 1));
        for (std::uint32_t t = 0; t < tick; ++t)
            draws.nextTick();
        for (int d = 0; d < count; ++d) {
            const typename V::D value = requests[d].integer
                    ? draws.uniformInt(requests[d].low, requests[d].high)
                    : draws.uniform();
            alignas(64) double values[N];
            V::store(values, value);
            for (int lane = 0; lane < N && first + lane < job.engagements; ++lane)
                out[std::size_t(first + lane) * std::size_t(count) + std::size_t(d)] = values[lane];
        }
    }
}

} // namespace Pursuit::Kernel

#endif // PURSUIT_LANECELLS_H
