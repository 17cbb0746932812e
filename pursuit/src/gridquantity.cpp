#include "pursuit/gridquantity.h"

#include "pursuit/streamcell.h"

#include <cctype>
#include <cmath>
#include <deque>
#include <mutex>

namespace Pursuit {

std::string GridQuantity::axisTitle() const
{
    return unit.empty() ? title : title + " (" + unit + ')';
}

void GridQuantity::setAt(CellJob &job, int position) const
{
    if (role == CellRole::Parameter)
        CellSliders::setParameter(job, parameter, scale.value(position));
    else
        CellSliders::setAt(job, role, scale, position);
}

namespace GridQuantities {

namespace {

// Every law's gain, by the law's number, from what the law says of it: the
// part file's key is the name in the plural with dashes ("coefficients",
// "navigation-constants"). Laws that plugins register later get theirs on
// first use; a deque keeps every one handed out where it is.
GridQuantity &gainOf(const LawInfo &law)
{
    static std::deque<GridQuantity> gains;
    static std::mutex adding;
    const std::lock_guard<std::mutex> lock(adding);
    const std::deque<LawInfo> &all = laws();
    while (gains.size() < all.size()) {
        const LawInfo &each = all[gains.size()];
        const std::string name = each.gainName;
        std::string title = each.gainTitle;
        if (!title.empty())
            title[0] = char(std::toupper(static_cast<unsigned char>(title[0])));
        std::string key = name;
        for (char &c : key) {
            if (c == '_')
                c = '-';
        }
        gains.push_back({name, title, each.gainUnit, key + 's',
                         std::string(each.gainTitle) + " the slider can take", each.gainScale,
                         CellRole::Gain});
    }
    return gains[std::size_t(law.id)];
}

// "Seeker noise" as in a sentence: "seeker noise"; a point's name ("P's
// speed", "X's base speed") keeps its capital.
std::string lowerFirst(std::string title)
{
    if (title.size() > 1 && title[1] != '\'')
        title[0] = char(std::tolower(static_cast<unsigned char>(title[0])));
    return title;
}

// The slider of a law's parameter: its range in whole positions of the
// divisor, whole numbers on a divisor of 1, others on the finest of 1000,
// 100, 10 and 1 whose positions a stream's cell word spans
// (StreamCell::spans), so that an axis may take the whole range.
SliderScale lawParameterScale(const LawParameter &parameter)
{
    int decimals = parameter.whole ? 0 : 3;
    for (; decimals > 0; --decimals) {
        const double divisor = std::pow(10.0, decimals);
        if (StreamCell::spans(int(std::ceil(parameter.minimum * divisor)),
                              int(std::floor(parameter.maximum * divisor))))
            break;
    }
    const double divisor = std::pow(10.0, decimals);
    return {int(std::ceil(parameter.minimum * divisor)),
            int(std::floor(parameter.maximum * divisor)), divisor, decimals};
}

} // namespace

const GridQuantity &lawParameter(const LawInfo &law, int index)
{
    // Every law's parameters, by the law's number; a deque keeps every one
    // handed out where it is as plugins add laws.
    static std::deque<std::deque<GridQuantity>> all;
    static std::mutex adding;
    const std::lock_guard<std::mutex> lock(adding);
    const std::deque<LawInfo> &known = laws();
    while (all.size() < known.size()) {
        const LawInfo &each = known[all.size()];
        std::deque<GridQuantity> quantities;
        for (int i = 0; i < each.parameterCount; ++i) {
            const LawParameter &parameter = each.parameters[i];
            const std::string name = parameter.name;
            quantities.push_back({name, std::string(each.title) + "'s " + name, parameter.unit,
                                  name, name + " of " + each.name + " the law can take",
                                  lawParameterScale(parameter), CellRole::Parameter,
                                  MaxEngagementParameters + i});
        }
        all.push_back(std::move(quantities));
    }
    return all[std::size_t(law.id)][std::size_t(index)];
}

const GridQuantity &gain(const LawInfo &law)
{
    return gainOf(law);
}

void setGainScale(const LawInfo &law, const SliderScale &scale)
{
    gainOf(law).scale = scale;
}

const GridQuantity &turnSpeed()
{
    static const GridQuantity quantity{"turn_speed",
                                       "Turn speed",
                                       "degrees per tick",
                                       "turn-speeds",
                                       "turn speed the slider can take",
                                       TurnSpeedSlider,
                                       CellRole::TurnSpeed};
    return quantity;
}

const GridQuantity &targetStartHeight()
{
    static const GridQuantity quantity{"p_start_y",
                                       "P's starting height",
                                       "scene units",
                                       "heights",
                                       "whole starting height in the scene",
                                       StartHeightScale,
                                       CellRole::TargetStartY,
                                       -1,
                                       true};
    return quantity;
}

const GridQuantity &interceptorStartHeight()
{
    static const GridQuantity quantity{"x_start_y",
                                       "X's starting height",
                                       "scene units",
                                       "heights",
                                       "whole starting height in the scene",
                                       StartHeightScale,
                                       CellRole::InterceptorStartY,
                                       -1,
                                       true};
    return quantity;
}

const GridQuantity &parameter(const EngagementParameterInfo &info)
{
    // Built once from the registry, in the order of its ids.
    static const std::deque<GridQuantity> all = [] {
        std::deque<GridQuantity> quantities;
        for (const EngagementParameterInfo &each : engagementParameters()) {
            quantities.push_back({each.name, each.title, each.unit, each.name,
                                  lowerFirst(each.title) + " the model can take", each.scale,
                                  CellRole::Parameter, each.id});
        }
        return quantities;
    }();
    return all[std::size_t(info.id)];
}

const GridQuantity *named(std::string_view name, const LawInfo &law)
{
    if (const EngagementParameterInfo *info = findEngagementParameter(name))
        return &parameter(*info);
    if (name == turnSpeed().name)
        return &turnSpeed();
    if (name == gain(law).name)
        return &gain(law);
    for (int i = 0; i < law.parameterCount; ++i) {
        if (name == law.parameters[i].name)
            return &lawParameter(law, i);
    }
    return nullptr;
}

} // namespace GridQuantities

} // namespace Pursuit
