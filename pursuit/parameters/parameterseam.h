#ifndef PURSUIT_PARAMETERS_PARAMETERSEAM_H
#define PURSUIT_PARAMETERS_PARAMETERSEAM_H

// An engagement parameter is a type with `static constexpr
// EngagementParameterInfo info` (its group, name, title, unit, scale,
// default and description, without an id), in a header of its own that
// includes this one. Registering it is one line in parameters.h: its type at
// the end of RegisteredParameters (after its #include). Its place in that
// list is its id: the index of its value in EngagementParams, the order of
// the CSVs' columns and of the help's table. Its info names its group
// (ParameterGroup): a seeker parameter off its default makes the seeker not
// ideal, which adds the trace's and the window's seeker columns, with nothing
// else to change. The registry, the reserved names, the options, the help,
// the window's dialog and the README's table take it from there; the tick
// reads its value from EngagementParams by parameterIndex<its type>.

#include "pursuit/guidancelaw.h"
#include "pursuit/parameterinfo.h"

#include <array>
#include <string_view>
#include <type_traits>

namespace Pursuit::Kernel {

// The registered parameters in the order of their ids, and what follows
// from that order; checked as it compiles.
template<typename... Parameters>
struct ParameterList
{
    static constexpr int count = int(sizeof...(Parameters));

    // The id of `P`: its place in the list; -1 unless it is there exactly once.
    template<typename P>
    static constexpr int indexOf()
    {
        constexpr bool same[] = {std::is_same_v<P, Parameters>...};
        int index = -1;
        for (int i = 0; i < count; ++i) {
            if (same[i]) {
                if (index >= 0)
                    return -1;
                index = i;
            }
        }
        return index;
    }

    // Every parameter's info, its id filled in.
    static constexpr std::array<EngagementParameterInfo, sizeof...(Parameters)> infos()
    {
        std::array<EngagementParameterInfo, sizeof...(Parameters)> all{Parameters::info...};
        for (int i = 0; i < count; ++i)
            all[std::size_t(i)].id = i;
        return all;
    }

    // Every parameter's name, as the CSVs and --param give it.
    static constexpr std::array<std::string_view, sizeof...(Parameters)> names{
            std::string_view(Parameters::info.name)...};

    static constexpr bool namesDistinct()
    {
        for (std::size_t i = 0; i < names.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (names[i] == names[j])
                    return false;
            }
        }
        return true;
    }
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_PARAMETERSEAM_H
