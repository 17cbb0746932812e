#include "gridaxis.h"

#include "pursuit/streamcell.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <mutex>

namespace Tool {

QString Quantity::axisTitle() const
{
    return unit.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, unit);
}

namespace Quantities {

namespace {

// Every law's gain, by the law's number, from what the law says of it: the
// part file's key is the CSV's name in the plural with dashes
// ("coefficients", "navigation-constants"). Laws that plugins register later
// get theirs on first use; a deque keeps every one handed out where it is.
Quantity &gainOf(const Pursuit::LawInfo &law)
{
    static std::deque<Quantity> gains;
    static std::mutex adding;
    const std::lock_guard<std::mutex> lock(adding);
    const std::deque<Pursuit::LawInfo> &laws = Pursuit::laws();
    while (gains.size() < laws.size()) {
        const Pursuit::LawInfo &each = laws[gains.size()];
        const QString name = QString::fromUtf8(each.gainName);
        QString title = QString::fromUtf8(each.gainTitle);
        if (!title.isEmpty())
            title[0] = title.at(0).toUpper();
        gains.push_back({name, title, QString::fromUtf8(each.gainUnit),
                         QString(name).replace(QLatin1Char('_'), QLatin1Char('-'))
                                 + QLatin1Char('s'),
                         QString::fromUtf8(each.gainTitle) + QStringLiteral(" the slider can take"),
                         each.gainScale, Role::Gain});
    }
    Q_ASSERT(law.id >= 0 && std::size_t(law.id) < gains.size());
    return gains[std::size_t(law.id)];
}

} // namespace

const Quantity &gain(const Pursuit::LawInfo &law)
{
    return gainOf(law);
}

void setGainScale(const Pursuit::LawInfo &law, const SliderScale &scale)
{
    gainOf(law).scale = scale;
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
        || !quantity.scale.contains(last) || !Pursuit::StreamCell::spans(first, last))
        return std::nullopt;
    return GridAxis(quantity, first, last, step);
}

GridAxis GridAxis::single(const Quantity &quantity, double value)
{
    const SliderScale &scale = quantity.scale;
    const int position = std::clamp(scale.position(value), scale.minimum, scale.maximum);
    return GridAxis(quantity, position, position, 1);
}

GridAxis GridAxis::defaultHeights()
{
    return GridAxis(Quantities::targetStartHeight(), 50, 810, 20);
}

GridAxis GridAxis::defaultGains(const Pursuit::LawInfo &law)
{
    const Quantity &gain = Quantities::gain(law);
    const Pursuit::SliderGrid &given = law.sweepGains;
    // The registered grid is in positions of the law's own slider.
    const bool ownSlider = gain.scale.minimum == law.gainScale.minimum
            && gain.scale.maximum == law.gainScale.maximum
            && gain.scale.divisor == law.gainScale.divisor;
    if (ownSlider) {
        if (const std::optional<GridAxis> axis = create(gain, given.first, given.last, given.step))
            return *axis;
    }
    constexpr int MostSteps = 20;
    const SliderScale &scale = gain.scale;
    const int span = scale.maximum - scale.minimum;
    // The smallest of 1, 2 and 5 times a power of ten that spans the slider
    // in MostSteps steps or fewer.
    int step = 1;
    for (int decade = 1;; decade *= 10) {
        const int rounds[] = {1 * decade, 2 * decade, 5 * decade};
        const auto fits = std::find_if(std::begin(rounds), std::end(rounds),
                                       [span](int round) { return span <= MostSteps * round; });
        if (fits != std::end(rounds)) {
            step = *fits;
            break;
        }
    }
    // Every registered slider's positions fit a stream (registration.h);
    // one that did not would run at the starting gain alone.
    if (const std::optional<GridAxis> axis =
                create(gain, scale.minimum, scale.minimum + span / step * step, step))
        return *axis;
    return startGain(law);
}

GridAxis GridAxis::startGain(const Pursuit::LawInfo &law)
{
    return single(Quantities::gain(law), law.startGain);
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
