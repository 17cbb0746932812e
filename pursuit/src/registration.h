#ifndef PURSUIT_REGISTRATION_H
#define PURSUIT_REGISTRATION_H

// The laws and target motions as they are registered (LawById<Id>,
// TargetById<Id>, see lawseam.h): the dispatch from a number to a type, and
// the checks of every registration, made as this header compiles, so that a
// faulty one fails to build with a message that says what to change.
//
// Only constants and templates live here (see lawseam.h).

#include "draws.h"
#include "registrationcheck.h"
#include "laws/laws.h"

#include "pursuit/counterrandom.h"
#include "pursuit/streamcell.h"

#include <type_traits>
#include <utility>

namespace Pursuit::Kernel {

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
                      "MaxRegistered in pursuit/src/registration.h");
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
// Every registration holds what registrationcheck.h asks of it; a failure
// names the fault in the comparison the compiler shows.
// The fault of the law or target registered as ById<Id>; none where nothing is.
template<int Id>
constexpr const char *lawFaultAt()
{
    if constexpr (Registered<LawById<Id>>::value)
        return Check::lawsFault<typename LawById<Id>::type>();
    else
        return nullptr;
}

template<int Id>
constexpr const char *targetFaultAt()
{
    if constexpr (Registered<TargetById<Id>>::value)
        return Check::targetsFault<typename TargetById<Id>::type>();
    else
        return nullptr;
}

// The first fault of the registered laws' (targets') registrations, looked
// for at every number, so that a faulty one is reported as such even where
// it also leaves a gap.
template<int... Ids>
constexpr const char *builtinLawsFault(std::integer_sequence<int, Ids...>)
{
    const char *faults[] = {lawFaultAt<Ids>()...};
    for (const char *fault : faults) {
        if (fault)
            return fault;
    }
    return nullptr;
}

template<int... Ids>
constexpr const char *builtinTargetsFault(std::integer_sequence<int, Ids...>)
{
    const char *faults[] = {targetFaultAt<Ids>()...};
    for (const char *fault : faults) {
        if (fault)
            return fault;
    }
    return nullptr;
}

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

static_assert(builtinLawsFault(CheckedIds) == nullptr,
              "a law's registration is faulty (pursuit/src/registrationcheck.h): its name is "
              "[a-z0-9][a-z0-9-]*, its gain's and rates' names [a-z0-9_]* and none of the "
              "programs' own columns, keys or parameters (pursuit/reservednames.h), its texts "
              "printable UTF-8, its gain slider fits a stream's cell word, its starting gain "
              "and sweepGains lie on the slider");
static_assert(builtinTargetsFault(CheckedIds) == nullptr,
              "a target's registration is faulty (pursuit/src/registrationcheck.h): its name is "
              "[a-z0-9][a-z0-9-]*, its texts printable UTF-8, its parameters finite, named "
              "[a-z0-9_]* apart and apart from the programs' own columns, keys and parameters "
              "(pursuit/reservednames.h), each default within its minimum and maximum");

static_assert(namesDistinct<LawById>(CheckedIds),
              "two laws share a name: give the new one a name of its own in its info");
static_assert(namesDistinct<TargetById>(CheckedIds),
              "two targets share a name: give the new one a name of its own in its info");

// The slots of the target registered as TargetById<Id>; none where nothing is.
template<int Id>
constexpr DrawSlots slotsAt()
{
    if constexpr (Registered<TargetById<Id>>::value)
        return TargetById<Id>::type::Slots;
    else
        return DrawSlots{0, 0};
}

// Every target's own draws within the slots and apart from every other's and
// the seeker's.
template<int... Ids>
constexpr bool targetSlotsApart(std::integer_sequence<int, Ids...>)
{
    const DrawSlots slots[] = {SeekerSlots, slotsAt<Ids>()...};
    constexpr int count = int(sizeof...(Ids)) + 1;
    for (int i = 1; i < count; ++i) {
        if (slots[i].first < 0 || slots[i].count < 0 || slots[i].first + slots[i].count > MaxDrawSlots)
            return false;
        for (int j = 0; j < i; ++j) {
            if (slotsOverlap(slots[i], slots[j]))
                return false;
        }
    }
    return true;
}

static_assert(CounterRandomSource::SlotPart + MaxDrawSlots <= 0x10000,
              "the slots' parts must fit the 16 bits beside the domain");
static_assert(targetSlotsApart(CheckedIds),
              "a target's Slots overlap another target's or the seeker's, or leave 0 to "
              "MaxDrawSlots - 1: give each target slots of its own (pursuit/src/draws.h)");

} // namespace Pursuit::Kernel

#endif // PURSUIT_REGISTRATION_H
