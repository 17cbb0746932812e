#ifndef PURSUIT_LANESTEPS_H
#define PURSUIT_LANESTEPS_H

// The one-lane engagement's entries (Plugin::OneLane), written once over a
// dispatch from ids to a law and a target: the host instantiates them over
// the built-in registrations, each plugin over its own laws and targets
// beside the built-in ones. A `Pairs` type has
//   template<typename F> static bool withPair(int law, int target, F &&f),
// which calls f(Law(), Target()) for the pair it runs and says whether there was one.
//
// Only constants and templates live here (see lawseam.h).

#include "lanecells.h"
#include "plugintable.h"
#include "scalarlanes.h"

#include <cstring>
#include <type_traits>

namespace Pursuit::Plugin {

// Every built-in law with every built-in target.
struct BuiltinPairs
{
    template<typename F>
    static bool withPair(int law, int target, F &&f)
    {
        bool found = false;
        Kernel::withLaw(law, [&](auto lawType) {
            Kernel::withTarget(target, [&](auto targetType) {
                f(lawType, targetType);
                found = true;
            });
        });
        return found;
    }
};

// A one-lane step's draws, taken through the host's callbacks, and the
// drift's largest step.
struct CallbackDraws
{
    const Draws &draws;
    int jitter;

    double uniform() { return draws.uniform(draws.source); }
    double uniformInt(int low, int high) { return draws.uniformInt(draws.source, low, high); }
    double slotUniform(int slot) { return draws.slotUniform(draws.source, slot); }
    UniformPair slotUniformPair(int slot)
    {
        double pair[2];
        draws.slotUniformPair(draws.source, slot, pair);
        UniformPair drawn;
        drawn.first = pair[0];
        drawn.second = pair[1];
        return drawn;
    }
    int jitterMax() const { return jitter; }
};

template<typename Pairs>
struct OneLaneSteps
{
    using Lane = ScalarLanes;

    static int runEngagement(const CellJob &alone, EngagementOutcome *outcome, TickObserver observe,
                             void *context)
    {
        const auto observer = [&](const TickRecord &record) { observe(context, record); };
        const bool found = Pairs::withPair(alone.law, alone.target, [&](auto law, auto target) {
            Kernel::runLanes<Lane, decltype(law), decltype(target)>(alone, outcome, observer);
        });
        return found ? Done : NoSuchPair;
    }

    // A new approach, the seeker's measurement of P's start drawing from `draws`.
    static int startApproach(int law, int target, unsigned char *memory, std::size_t size,
                             LanePoints &points, const EngagementParams &engagement,
                             const Draws &draws)
    {
        const Kernel::Model<Lane> model = Kernel::modelOf<Lane>(engagement);
        CallbackDraws source{draws, model.jitterMax};
        return withApproach(law, target, memory, size, [&](auto &approach, auto, auto) {
            Kernel::startApproach<Lane>(points, approach, true, model, source);
        });
    }

    // P's step and the seeker's measurement of it.
    static int advanceTarget(int law, int target, unsigned char *memory, std::size_t size,
                             LanePoints &points, const TargetParams &params,
                             const EngagementParams &engagement, double width, const Draws &draws,
                             double &steppedX, bool &wrapped)
    {
        const Kernel::Model<Lane> model = Kernel::modelOf<Lane>(engagement);
        CallbackDraws source{draws, model.jitterMax};
        return withApproach(law, target, memory, size, [&](auto &approach, auto, auto targetType) {
            const Kernel::TargetResult<Lane> result = Kernel::advanceTarget<Lane, decltype(targetType)>(
                    points, approach.target, params, model, width, source);
            steppedX = result.steppedX;
            wrapped = result.wrapped;
            Kernel::measureTarget<Lane>(points, approach.sensing, model, source);
        });
    }

    static int advanceInterceptor(int law, int target, unsigned char *memory, std::size_t size,
                                  LanePoints &points, const GuidanceParams &params,
                                  const EngagementParams &engagement, LaneStep &step)
    {
        const Kernel::Model<Lane> model = Kernel::modelOf<Lane>(engagement);
        const Kernel::Gains<Lane> gains = Kernel::gainsOf<Lane>(params, engagement);
        return withApproach(law, target, memory, size, [&](auto &approach, auto lawType, auto) {
            step = Kernel::advanceInterceptor<Lane, decltype(lawType)>(points, approach.law,
                                                                       approach.sensing, gains, model);
        });
    }

    static constexpr OneLane entry()
    {
        return {runEngagement, startApproach, advanceTarget, advanceInterceptor};
    }

private:
    // Calls f(approach, law, target) with the approach memory of the pair
    // read from `memory`, and writes it back after.
    template<typename F>
    static int withApproach(int law, int target, unsigned char *memory, std::size_t size, F &&f)
    {
        int status = NoSuchPair;
        Pairs::withPair(law, target, [&](auto lawType, auto targetType) {
            using Memory = Kernel::Approach<Lane, decltype(lawType), decltype(targetType)>;
            static_assert(std::is_trivially_copyable_v<Memory>);
            if (sizeof(Memory) > size) {
                status = MemoryTooSmall;
                return;
            }
            Memory approach;
            std::memcpy(&approach, memory, sizeof approach);
            f(approach, lawType, targetType);
            std::memcpy(memory, &approach, sizeof approach);
            status = Done;
        });
        return status;
    }
};

} // namespace Pursuit::Plugin

#endif // PURSUIT_LANESTEPS_H
