// Compiled, never run, by the registration tests: the kernel's own laws and
// targets plus the registrations one fault names (-D...), which the kernel's
// checks must refuse with the message that says what to change. With no
// fault it compiles.
//
// The faulty registrations take numbers far above the registered laws' and
// targets' (FaultyId), so that registering a new law or target never
// collides with them; a registration there also leaves a gap, which its own
// message reports beside the fault's.

#include "laws/laws.h"

namespace Pursuit::Kernel {

constexpr const char *LawNames[] = {"lead", "pn", "l2", "l3", "l4", "l5", "l6", "l7", "l8",
                                     "l9", "l10", "l11", "l12", "l13", "l14", "l15", "l16"};

constexpr int FaultyId = 15;

template<int Id>
struct NumberedLaw : LeadLaw
{
    static constexpr LawInfo info{Id, LawNames[Id], "Extra", "gain", "gain", "",
                                  CoefficientSlider, StartCoefficient};
};

#define REGISTER_LAW(Id, InfoId)                                                                   \
    template<>                                                                                     \
    struct LawById<Id>                                                                             \
    {                                                                                              \
        using type = NumberedLaw<InfoId>;                                                          \
    };

#if defined(PAST_TABLE)
REGISTER_LAW(16, 16)
#elif defined(WRONG_ID)
REGISTER_LAW(FaultyId, 5)
#elif defined(GAP)
REGISTER_LAW(FaultyId, FaultyId)
#elif defined(SAME_NAME)
struct LeadAgain : LeadLaw
{
    static constexpr LawInfo info{FaultyId, "lead", "Lead again", "gain", "gain", "",
                                  CoefficientSlider, StartCoefficient};
};
template<>
struct LawById<FaultyId>
{
    using type = LeadAgain;
};
#elif defined(START_OFF_SLIDER)
struct Between : LeadLaw
{
    static constexpr LawInfo info{FaultyId, "between", "Between", "gain", "gain", "",
                                  CoefficientSlider, 0.755};
};
template<>
struct LawById<FaultyId>
{
    using type = Between;
};
#elif defined(LIST_BREAKING_NAME)
struct Listed : DriftTarget
{
    static constexpr TargetInfo info{FaultyId, "a,b", "Listed", 0, {}};
    static constexpr DrawSlots Slots{0, 0};
};
template<>
struct TargetById<FaultyId>
{
    using type = Listed;
};
#elif defined(GAIN_NAMED_AS_COLUMN) || defined(GAIN_NAMED_AS_KEY) || defined(RATE_WITH_QUOTE)
// A gain or rate named as the programs name their own columns and keys
// (pursuit/reservednames.h): "captured" is a sweep CSV's column, "height"
// a part's key once written as a gain's ("heights"), a quote breaks the
// trace's header.
struct Clashing : LeadLaw
{
#if defined(GAIN_NAMED_AS_COLUMN)
    static constexpr LawInfo info{FaultyId, "clashing", "Clashing", "captured", "captured", "",
                                  CoefficientSlider, StartCoefficient};
#elif defined(GAIN_NAMED_AS_KEY)
    static constexpr LawInfo info{FaultyId, "clashing", "Clashing", "height", "height", "",
                                  CoefficientSlider, StartCoefficient};
#else
    static constexpr LawInfo info{FaultyId, "clashing", "Clashing", "gain", "gain", "",
                                  CoefficientSlider, StartCoefficient, "", {0, 0, 0},
                                  "rate\",x"};
#endif
};
template<>
struct LawById<FaultyId>
{
    using type = Clashing;
};
#elif defined(PARAMETER_NAMED_AS_PARAMETER)
// A target's parameter named as an engagement parameter.
struct Noisy : DriftTarget
{
    static constexpr TargetInfo info{
            FaultyId, "noisy", "Noisy", 1, {{"noise", 1.0, 0.0, 2.0, false, "", ""}}};
    static constexpr DrawSlots Slots{0, 0};
};
template<>
struct TargetById<FaultyId>
{
    using type = Noisy;
};
#elif defined(SLOTS_OVERLAP)
struct ExtraTarget : DriftTarget
{
    static constexpr TargetInfo info{FaultyId, "extra", "Extra", 0, {}};
    static constexpr DrawSlots Slots{1, 2};
};
template<>
struct TargetById<FaultyId>
{
    using type = ExtraTarget;
};
#elif defined(SLOTS_ON_SEEKER)
// The last slot is the seeker's.
struct ExtraTarget : DriftTarget
{
    static constexpr TargetInfo info{FaultyId, "extra", "Extra", 0, {}};
    static constexpr DrawSlots Slots{MaxDrawSlots - 1, 1};
};
template<>
struct TargetById<FaultyId>
{
    using type = ExtraTarget;
};
#endif

} // namespace Pursuit::Kernel

#include "tickkernel.h"
