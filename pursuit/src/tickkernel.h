#ifndef PURSUIT_TICKKERNEL_H
#define PURSUIT_TICKKERNEL_H

// One frame tick of the bench, written once over a lane type V: the target's
// advance (P's step and the wrap test), the interceptor's advance (the law's
// turn, X's step and the capture test), the reset's placement and the start
// of an approach. The window's engagement runs it on one lane with draws from
// its RandomSource; the engines (lanecells.h) run it on 1, 2, 4 or 8 lanes
// with counter-based draws.
//
// Only constants and templates over V live here (see lawseam.h).

#include "laws/laws.h"

#include "pursuit/counterrandom.h"

#include <type_traits>
#include <utility>

namespace Pursuit::Kernel {

// The run state of every lane.
template<typename V>
struct Points
{
    typename V::D px, py;         // P
    typename V::D lastPx, lastPy; // P before its latest step
    typename V::D xx, xy;         // X
    typename V::D lastXx, lastXy; // X before its latest step
    typename V::D heading;        // X's heading, degrees, never reduced
    typename V::D approachTick;   // ticks since the approach started
};

// What a law and a target motion remember within one approach.
template<typename V, typename Law, typename Target>
struct Approach
{
    typename Law::template State<V> law{};
    typename Target::template State<V> target{};
};

// A new approach in `lanes`: the law and the target forget the last one.
template<typename V, typename Law, typename Target>
void startApproach(Points<V> &s, Approach<V, Law, Target> &a, typename V::M lanes)
{
    s.approachTick = V::select(lanes, V::set1(0.0), s.approachTick);
    Law::template start<V>(a.law, lanes);
    Target::template start<V>(a.target, lanes);
}

// Both points placed in `lanes`: P at (ResetTargetX, targetY), X at
// (width, interceptorY), each last position equal to the current one,
// heading StartHeading.
template<typename V>
void placePoints(Points<V> &s, typename V::M lanes, typename V::D width, typename V::D targetY,
                 typename V::D interceptorY)
{
    const typename V::D startX = V::set1(ResetTargetX);
    s.px = s.lastPx = V::select(lanes, startX, s.px);
    s.py = s.lastPy = V::select(lanes, targetY, s.py);
    s.xx = s.lastXx = V::select(lanes, width, s.xx);
    s.xy = s.lastXy = V::select(lanes, interceptorY, s.xy);
    s.heading = V::select(lanes, V::set1(StartHeading), s.heading);
}

// The reset's two heights, uniform on [ResetMargin, height - ResetMargin),
// P's drawn first.
template<typename V, typename Draws>
void resetHeights(Draws &draws, double height, typename V::D &targetY, typename V::D &interceptorY)
{
    const typename V::D low = V::set1(ResetMargin);
    const typename V::D span = V::set1((height - ResetMargin) - ResetMargin);
    targetY = V::add(low, V::mul(span, draws.uniform()));
    interceptorY = V::add(low, V::mul(span, draws.uniform()));
}

template<typename V>
struct TargetResult
{
    typename V::D steppedX; // P's x after its step, before a wrap puts it at 0
    typename V::M wrapped;  // P passed the right edge
};

// P's step: x + TargetStepX, y + the target's vertical step. Past the right
// edge P wraps to x = 0, and its last position becomes its current one.
template<typename V, typename Target, typename Draws>
TargetResult<V> advanceTarget(Points<V> &s, typename Target::template State<V> &state,
                              const TargetParams &params, typename V::D width, Draws &draws)
{
    s.approachTick = V::add(s.approachTick, V::set1(1.0));
    const typename V::D dy = Target::template verticalStep<V>(state, params, s.approachTick, draws);
    s.lastPx = s.px;
    s.lastPy = s.py;
    s.px = V::add(s.px, V::set1(TargetStepX));
    s.py = V::add(s.py, dy);
    const typename V::D stepped = s.px;
    const typename V::M wrapped = V::greater(s.px, width);
    s.px = V::select(wrapped, V::set1(0.0), s.px);
    s.lastPx = V::select(wrapped, s.px, s.lastPx);
    s.lastPy = V::select(wrapped, s.py, s.lastPy);
    return {stepped, wrapped};
}

template<typename V>
struct InterceptorResult
{
    typename V::D distance; // P after its step to X before its step
    typename V::D aimX, aimY;
    typename V::D idealAngle;
    typename V::M captured; // distance < CaptureDistance
};

// X's step under the law: the law turns the heading, X steps by its speed,
// boosted by distance / BoostRange beyond BoostRange, along the new heading.
template<typename V, typename Law>
InterceptorResult<V> advanceInterceptor(Points<V> &s, typename Law::template State<V> &state,
                                        const Gains<V> &gains, typename V::D speed)
{
    using D = typename V::D;
    const D distX = V::sub(s.px, s.xx);
    const D distY = V::sub(s.py, s.xy);
    const D distance = V::sqrt(V::add(V::mul(distX, distX), V::mul(distY, distY)));
    const Geometry<V> geometry{s.px, s.py, s.lastPx, s.lastPy, s.xx, s.xy, s.heading, distance};
    const Steer<V> steer = Law::template steer<V>(state, geometry, gains);
    s.heading = steer.heading;
    s.lastXx = s.xx;
    s.lastXy = s.xy;
    const D rad = V::mul(s.heading, V::set1(RadiansPerDegree));
    const D range = V::div(distance, V::set1(BoostRange));
    const D boost = V::select(V::less(V::set1(1.0), range), range, V::set1(1.0));
    D sine, cosine;
    V::sincos(rad, sine, cosine);
    s.xx = V::add(s.xx, V::mul(V::mul(cosine, speed), boost));
    s.xy = V::add(s.xy, V::mul(V::mul(sine, speed), boost));
    return {distance, steer.aimX, steer.aimY, steer.idealAngle,
            V::less(distance, V::set1(CaptureDistance))};
}

template<typename V>
Gains<V> gainsOf(const GuidanceParams &params)
{
    const double divisor = params.speed > MinSpeedDivisor ? params.speed : MinSpeedDivisor;
    return {V::set1(params.gain), V::set1(params.turnSpeed), V::set1(divisor)};
}

// Whether ById<Id> names a registered type.
template<typename T, typename = void>
struct Registered : std::false_type
{
};
template<typename T>
struct Registered<T, std::void_t<decltype(sizeof(T))>> : std::true_type
{
};

// The size of the dispatch table: laws and targets are numbered from 0 to
// MaxRegistered - 1.
constexpr int MaxRegistered = 16;
// Registrations are looked for this far, so that one past the table, or
// past a gap, fails to compile instead of disappearing.
constexpr int RegistrationsChecked = 256;

// Calls f(Type()) for the type registered as ById<id>; false when there is none.
template<template<int> class ById, int Id = 0, typename F>
bool withRegistered(int id, F &&f)
{
    if constexpr (Id < MaxRegistered) {
        if constexpr (Registered<ById<Id>>::value) {
            if (id == Id) {
                f(typename ById<Id>::type());
                return true;
            }
        }
        return withRegistered<ById, Id + 1>(id, f);
    } else {
        return false;
    }
}

// Calls f(Law()) for the law numbered `id`, f(Target()) for the target motion.
template<typename F>
bool withLaw(int id, F &&f)
{
    return withRegistered<LawById>(id, f);
}

template<typename F>
bool withTarget(int id, F &&f)
{
    return withRegistered<TargetById>(id, f);
}

// The checks of every law's and target's registration, made as this header
// compiles: ById<Id>'s info.id is Id, Id is within the dispatch table.
template<template<int> class ById, int Id>
constexpr bool registrationChecked()
{
    if constexpr (Registered<ById<Id>>::value) {
        static_assert(ById<Id>::type::info.id == Id,
                      "a law's or target's info.id must equal the number it is registered under "
                      "(LawById<Id> or TargetById<Id>)");
        static_assert(Id < MaxRegistered,
                      "a law or target is registered beyond the dispatch table: raise "
                      "MaxRegistered in pursuit/src/tickkernel.h");
    }
    return true;
}

template<template<int> class ById, int... Ids>
constexpr bool registrationsChecked(std::integer_sequence<int, Ids...>)
{
    return (registrationChecked<ById, Ids>() && ...);
}

template<template<int> class ById, int... Ids>
constexpr int registeredCount(std::integer_sequence<int, Ids...>)
{
    return (0 + ... + int(Registered<ById<Ids>>::value));
}

// Ids 0, 1, ..., count - 1 registered and no other.
template<template<int> class ById, int... Ids>
constexpr bool registeredDensely(std::integer_sequence<int, Ids...>, int count)
{
    return ((Registered<ById<Ids>>::value == (Ids < count)) && ...);
}

constexpr auto CheckedIds = std::make_integer_sequence<int, RegistrationsChecked>();
constexpr int LawCount = registeredCount<LawById>(CheckedIds);
constexpr int TargetCount = registeredCount<TargetById>(CheckedIds);

static_assert(registrationsChecked<LawById>(CheckedIds));
static_assert(registrationsChecked<TargetById>(CheckedIds));
static_assert(registeredDensely<LawById>(CheckedIds, LawCount),
              "laws are numbered 0, 1, 2, ... without gaps: register a new one as "
              "LawById<the next free number>");
static_assert(registeredDensely<TargetById>(CheckedIds, TargetCount),
              "targets are numbered 0, 1, 2, ... without gaps: register a new one as "
              "TargetById<the next free number>");

constexpr bool sameName(const char *a, const char *b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// ById<Id>'s name on the command line; none where nothing is registered.
template<template<int> class ById, int Id>
constexpr const char *registeredName()
{
    if constexpr (Registered<ById<Id>>::value)
        return ById<Id>::type::info.name;
    else
        return nullptr;
}

// No two of the types registered in ById share a name.
template<template<int> class ById, int... Ids>
constexpr bool namesDistinct(std::integer_sequence<int, Ids...>)
{
    const char *names[] = {registeredName<ById, Ids>()...};
    for (const char *name : names) {
        int same = 0;
        for (const char *other : names)
            same += name && other && sameName(name, other);
        if (same > 1)
            return false;
    }
    return true;
}

static_assert(namesDistinct<LawById>(CheckedIds),
              "two laws share a name: give the new one a name of its own in its info");
static_assert(namesDistinct<TargetById>(CheckedIds),
              "two targets share a name: give the new one a name of its own in its info");

// Every target's own draws within the slots and apart from every other's.
template<int... Ids>
constexpr bool targetSlotsApart(std::integer_sequence<int, Ids...>)
{
    const DrawSlots slots[] = {DrawSlots{0, 0}, TargetById<Ids>::type::Slots...};
    constexpr int count = int(sizeof...(Ids)) + 1;
    for (int i = 1; i < count; ++i) {
        if (slots[i].first < 0 || slots[i].count < 0 || slots[i].first + slots[i].count > MaxDrawSlots)
            return false;
        for (int j = 1; j < i; ++j) {
            if (slotsOverlap(slots[i], slots[j]))
                return false;
        }
    }
    return true;
}

static_assert(CounterRandomSource::SlotPart + MaxDrawSlots <= 0x10000,
              "the slots' parts must fit the 16 bits beside the domain");
static_assert(targetSlotsApart(std::make_integer_sequence<int, TargetCount>()),
              "a target's Slots overlap another target's or leave 0 to MaxDrawSlots - 1: "
              "give each target slots of its own (pursuit/src/draws.h)");

} // namespace Pursuit::Kernel

#endif // PURSUIT_TICKKERNEL_H
