// Compiled, never run, by the registration tests: the kernel's own laws and
// targets plus the registrations one fault names (-D...), which the kernel's
// checks must refuse with the message that says what to change. With no
// fault it compiles.

#include "laws/laws.h"

namespace Pursuit::Kernel {

constexpr const char *LawNames[] = {"lead", "pn", "l2", "l3", "l4", "l5", "l6", "l7", "l8",
                                     "l9", "l10", "l11", "l12", "l13", "l14", "l15", "l16"};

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

#if defined(SEVENTEEN_LAWS)
REGISTER_LAW(2, 2) REGISTER_LAW(3, 3) REGISTER_LAW(4, 4) REGISTER_LAW(5, 5) REGISTER_LAW(6, 6)
REGISTER_LAW(7, 7) REGISTER_LAW(8, 8) REGISTER_LAW(9, 9) REGISTER_LAW(10, 10)
REGISTER_LAW(11, 11) REGISTER_LAW(12, 12) REGISTER_LAW(13, 13) REGISTER_LAW(14, 14)
REGISTER_LAW(15, 15) REGISTER_LAW(16, 16)
#elif defined(WRONG_ID)
REGISTER_LAW(2, 5)
#elif defined(GAP)
REGISTER_LAW(3, 3)
#elif defined(SAME_NAME)
struct LeadAgain : LeadLaw
{
    static constexpr LawInfo info{2, "lead", "Lead again", "gain", "gain", "",
                                  CoefficientSlider, StartCoefficient};
};
template<>
struct LawById<2>
{
    using type = LeadAgain;
};
#elif defined(START_OFF_SLIDER)
struct Between : LeadLaw
{
    static constexpr LawInfo info{2, "between", "Between", "gain", "gain", "",
                                  CoefficientSlider, 0.755};
};
template<>
struct LawById<2>
{
    using type = Between;
};
#elif defined(LIST_BREAKING_NAME)
struct Listed : DriftTarget
{
    static constexpr TargetInfo info{3, "a,b", "Listed", 0, {}};
    static constexpr DrawSlots Slots{0, 0};
};
template<>
struct TargetById<3>
{
    using type = Listed;
};
#elif defined(SLOTS_OVERLAP)
struct ExtraTarget : DriftTarget
{
    static constexpr TargetInfo info{3, "extra", "Extra", 0, {}};
    static constexpr DrawSlots Slots{1, 2};
};
template<>
struct TargetById<3>
{
    using type = ExtraTarget;
};
#endif

} // namespace Pursuit::Kernel

#include "tickkernel.h"
