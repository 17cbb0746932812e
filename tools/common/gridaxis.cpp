#include "gridaxis.h"

#include <deque>
#include <mutex>

namespace Tool {

QString Quantity::axisTitle() const
{
    return unit.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, unit);
}

namespace Quantities {

// Every law's gain, by the law's number, from what the law says of it: the
// part file's key is the CSV's name in the plural with dashes
// ("coefficients", "navigation-constants"). Laws that plugins register later
// get theirs on first use; a deque keeps every one handed out where it is.
const Quantity &gain(const Pursuit::LawInfo &law)
{
    static std::deque<Quantity> gains;
    static std::mutex adding;
    const std::lock_guard<std::mutex> lock(adding);
    const std::deque<Pursuit::LawInfo> &laws = Pursuit::laws();
    while (gains.size() < laws.size()) {
        const Pursuit::LawInfo &each = laws[gains.size()];
        const QString name = QLatin1String(each.gainName);
        QString title = QLatin1String(each.gainTitle);
        title[0] = title.at(0).toUpper();
        gains.push_back({name, title, QLatin1String(each.gainUnit),
                         QString(name).replace(QLatin1Char('_'), QLatin1Char('-'))
                                 + QLatin1Char('s'),
                         QLatin1String(each.gainTitle) + QStringLiteral(" the slider can take"),
                         each.gainScale, Role::Gain});
    }
    Q_ASSERT(law.id >= 0 && std::size_t(law.id) < gains.size());
    return gains[std::size_t(law.id)];
}

const Quantity &coefficient()
{
    return gain(*Pursuit::lawInfo(Pursuit::LeadLawId));
}

const Quantity &turnSpeed()
{
    static const Quantity quantity{QStringLiteral("turn_speed"),
                                   QStringLiteral("Turn speed"),
                                   QStringLiteral("degrees per tick"),
                                   QStringLiteral("turn-speeds"),
                                   QStringLiteral("turn speed the slider can take"),
                                   Pursuit::TurnSpeedSlider,
                                   Role::TurnSpeed};
    return quantity;
}

const Quantity &targetStartHeight()
{
    static const Quantity quantity{QStringLiteral("p_start_y"),
                                   QStringLiteral("P's starting height"),
                                   QStringLiteral("scene units"),
                                   QStringLiteral("heights"),
                                   QStringLiteral("whole starting height in the scene"),
                                   StartHeightScale,
                                   Role::TargetStartY,
                                   true};
    return quantity;
}

const Quantity &interceptorStartHeight()
{
    static const Quantity quantity{QStringLiteral("x_start_y"),
                                   QStringLiteral("X's starting height"),
                                   QStringLiteral("scene units"),
                                   QStringLiteral("heights"),
                                   QStringLiteral("whole starting height in the scene"),
                                   StartHeightScale,
                                   Role::InterceptorStartY,
                                   true};
    return quantity;
}

} // namespace Quantities

std::optional<GridAxis> GridAxis::create(const Quantity &quantity, int first, int last, int step)
{
    if (step < 1 || first > last || !quantity.scale.contains(first)
        || !quantity.scale.contains(last))
        return std::nullopt;
    return GridAxis(quantity, first, last, step);
}

GridAxis GridAxis::single(const Quantity &quantity, double value)
{
    const int position = quantity.scale.position(value);
    return GridAxis(quantity, position, position, 1);
}

GridAxis GridAxis::defaultHeights()
{
    return GridAxis(Quantities::targetStartHeight(), 50, 810, 20);
}

GridAxis::GridAxis(const Quantity &quantity, int first, int last, int step)
    : m_quantity(&quantity), m_first(first), m_last(last), m_step(step)
{
}

GridAxis GridAxis::as(const Quantity &quantity) const
{
    return GridAxis(quantity, m_first, m_last, m_step);
}

QString GridAxis::text(int index) const
{
    return QString::fromStdString(scale().text(position(index)));
}

QString GridAxis::rangeText() const
{
    return QStringLiteral("%1:%2:%3")
            .arg(QString::fromStdString(scale().text(m_first)), QString::fromStdString(scale().text(m_last)), QString::fromStdString(scale().text(m_step)));
}

} // namespace Tool
