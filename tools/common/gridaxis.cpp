/*
 * Gives each core grid quantity one lasting Qt copy of its texts, and makes the tool's axes out of
 * core axes. The quantity lookups all end in textsOf, which makes the copy of a core quantity on
 * first use and hands back the same one afterwards. GridAxis keeps a core axis and a pointer to
 * such a copy. Its factories build through Pursuit::GridAxis and pair the result with the copy for
 * the axis's quantity.
 */
#include "gridaxis.h"

#include <deque>
#include <map>
#include <mutex>

namespace Tool {

QString Quantity::axisTitle() const
{
    // An empty unit gives the title alone, for example "Tracking coefficient".
    return unit.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, unit);
}

namespace Quantities {

namespace {

// The texts of every core quantity handed out, made on first use; a deque
// keeps every one where it is.
Quantity &textsOf(const Pursuit::GridQuantity &core)
{
    static std::deque<Quantity> quantities;
    // Keyed by the core quantity's address, so the same core object always gets the same texts.
    static std::map<const Pursuit::GridQuantity *, Quantity *> byCore;
    static std::mutex adding;
    // The lock covers the lookup and the insertion, so two threads asking first for the same core
    // add only one copy.
    const std::lock_guard<std::mutex> lock(adding);
    const auto found = byCore.find(&core);
    if (found != byCore.end())
        return *found->second;
    const auto text = [](const std::string &s) { return QString::fromStdString(s); };
    // The fields follow Quantity's order. The scale is copied here, so a later change to the
    // core's scale does not reach this copy by itself.
    quantities.push_back({text(core.name), text(core.title), text(core.unit), text(core.partKey),
                          text(core.description), core.scale, core.role, core.downwards, &core});
    byCore.emplace(&core, &quantities.back());
    return quantities.back();
}

} // namespace

const Quantity &gain(const Pursuit::LawInfo &law)
{
    return textsOf(Pursuit::GridQuantities::gain(law));
}

// Sets the core's scale, then the copy's, since the copy took the scale when it was first made.
void setGainScale(const Pursuit::LawInfo &law, const SliderScale &scale)
{
    Pursuit::GridQuantities::setGainScale(law, scale);
    textsOf(Pursuit::GridQuantities::gain(law)).scale = scale;
}

const Quantity &coefficient()
{
    // The lead law is found in the registry by its id.
    return gain(*Pursuit::lawInfo(Pursuit::LeadLawId));
}

const Quantity &turnSpeed()
{
    return textsOf(Pursuit::GridQuantities::turnSpeed());
}

const Quantity &targetStartHeight()
{
    return textsOf(Pursuit::GridQuantities::targetStartHeight());
}

const Quantity &interceptorStartHeight()
{
    return textsOf(Pursuit::GridQuantities::interceptorStartHeight());
}

const Quantity &parameter(const Pursuit::EngagementParameterInfo &info)
{
    return textsOf(Pursuit::GridQuantities::parameter(info));
}

const Quantity &of(const Pursuit::GridQuantity &core)
{
    return textsOf(core);
}

const Quantity *named(const QString &name, const Pursuit::LawInfo &law)
{
    const Pursuit::GridQuantity *core = Pursuit::GridQuantities::named(name.toStdString(), law);
    // A name the core does not know gives null.
    return core ? &textsOf(*core) : nullptr;
}

} // namespace Quantities

std::optional<GridAxis> GridAxis::create(const Quantity &quantity, int first, int last, int step)
{
    // The checks on the range and step are the core's.
    const std::optional<Pursuit::GridAxis> axis =
            Pursuit::GridAxis::create(*quantity.core, first, last, step);
    if (!axis)
        return std::nullopt;
    return GridAxis(*axis, quantity);
}

GridAxis GridAxis::single(const Quantity &quantity, double value)
{
    return GridAxis(Pursuit::GridAxis::single(*quantity.core, value), quantity);
}

GridAxis GridAxis::defaultHeights()
{
    return of(Pursuit::GridAxis::defaultHeights());
}

GridAxis GridAxis::defaultGains(const Pursuit::LawInfo &law)
{
    return of(Pursuit::GridAxis::defaultGains(law));
}

GridAxis GridAxis::startGain(const Pursuit::LawInfo &law)
{
    return of(Pursuit::GridAxis::startGain(law));
}

GridAxis GridAxis::of(const Pursuit::GridAxis &axis)
{
    // The texts come from the quantity the core axis names.
    return GridAxis(axis, Quantities::of(axis.quantity()));
}

GridAxis::GridAxis(const Pursuit::GridAxis &axis, const Quantity &quantity)
    : m_axis(axis), m_quantity(&quantity)
{
}

GridAxis GridAxis::as(const Quantity &quantity) const
{
    // The same positions, now labelled with the other quantity's core and its texts.
    return GridAxis(m_axis.as(*quantity.core), quantity);
}

QString GridAxis::text(int index) const
{
    return QString::fromStdString(m_axis.text(index));
}

QString GridAxis::rangeText() const
{
    return QString::fromStdString(m_axis.rangeText());
}

} // namespace Tool
