#include "csvwriter.h"

#include "comparison.h"
#include "sweepresult.h"

#include "pursuit/reservednames.h"
#include "pursuit/run/cellfigures.h"

#include <QByteArrayList>

#include <cmath>

namespace Sweep::CsvWriter {

namespace {

QByteArray number(double value, int decimals)
{
    return QByteArray::number(value, 'f', decimals);
}

// `value` with `decimals` decimals, rounded down or up rather than to the
// nearest: a bound so written still holds what it bounds.
QByteArray boundNumber(double value, int decimals, bool upwards)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    return number((upwards ? std::ceil(scaled) : std::floor(scaled)) / scale, decimals);
}

QByteArray optionalNumber(const std::optional<double> &value, double scale, int decimals)
{
    return value ? number(*value * scale, decimals) : QByteArray();
}

// A field as CSV writes it: in double quotes, each quote doubled, when it
// holds a comma or a quote (a target's parameters do).
QByteArray field(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"'))
        return bytes;
    return '"' + bytes.replace('"', "\"\"") + '"';
}

// The capture rate's interval, its ends rounded outward so that the written
// one holds the true one; two empty fields without any engagement.
QByteArray interval(const CaptureStatistics &cell)
{
    const std::optional<CaptureStatistics::Interval> interval = cell.captureRateInterval();
    return interval ? boundNumber(interval->low, 4, false) + ','
                    + boundNumber(interval->high, 4, true)
                    : QByteArray(",");
}

// The cell's value on every axis of the grid, in the grid's order.
QByteArray axisFields(const Tool::Grid &grid, int index)
{
    const std::vector<int> at = grid.indices(index);
    QByteArrayList fields;
    for (std::size_t a = 0; a < at.size(); ++a)
        fields.append(grid.axes()[a].text(at[a]).toLatin1());
    return fields.join(',');
}

// The names of a list of pursuit/reservednames.h, as a header writes them.
template<std::size_t N>
QByteArrayList columns(const std::string_view (&names)[N])
{
    QByteArrayList list;
    for (const std::string_view name : names)
        list.append(QByteArray(name.data(), qsizetype(name.size())));
    return list;
}

// A cell's line: its place on the axes, then its figures.
QByteArray row(const SweepResult &result, int index)
{
    return axisFields(result.grid(), index) + ','
            + QByteArray::fromStdString(
                    Pursuit::Run::CellFigures::of(result.cell(index)).csvFields())
            + '\n';
}
} // namespace

QByteArray header(const Tool::Grid &grid)
{
    QByteArrayList names;
    for (const GridAxis &axis : grid.axes())
        names.append(axis.quantity().name.toLatin1());
    return (names + columns(Pursuit::ReservedNames::SweepColumns)).join(',') + '\n';
}

QByteArray comparisonHeader(const Comparison &run)
{
    namespace Reserved = Pursuit::ReservedNames;
    static_assert(Reserved::ComparisonReachedPercent == ReachedPercent,
                  "the comparison's reaches_ column names the share it counts");
    return (columns(Reserved::ComparisonLeadingColumns)
            + QByteArrayList{run.over().quantity().name.toLatin1()}
            + columns(Reserved::ComparisonColumns))
                    .join(',')
            + '\n';
}

QByteArray comparisonProvenance(const Comparison &run)
{
    // Over a parameter the turn speed is one for every row, as is every
    // fixed parameter.
    QByteArray over = run.isOverParameter()
            ? " --over " + run.over().quantity().name.toLatin1()
            : QByteArray();
    const QString held = heldValues(run);
    if (!held.isEmpty())
        over += " at " + held.toUtf8();
    // Without commas, so that cut, column and any reader that splits lines
    // at commas before it skips comments see no fields in them.
    QByteArray lines =
            "# interception-sweep --compare" + over + ": " + chosenGainMethod(run).toUtf8() + ".\n"
            + QByteArrayLiteral("# selection_captured and selection_capture_rate are the chosen "
                                "gain's on the set it was chosen on (the highest of its ")
            + (run.isOverParameter() ? QByteArray("level's") : QByteArray("turn speed's"))
            + QByteArrayLiteral("; so biased upward); engagements to miss_median are its own on "
                                "the second set; tied_gains compares the first set's "
                                "intervals.\n");
    return lines.replace(", independent", " independent").replace(',', ';');
}

QByteArray format(const Comparison &run)
{
    QByteArray csv = comparisonProvenance(run) + comparisonHeader(run);
    for (int s = 0; s < int(run.sections().size()); ++s) {
        const SweepResult &section = run.sections()[std::size_t(s)];
        const GridAxis &gains = section.outerAxis();
        const GridAxis &turnSpeeds = section.innerAxis(); // or the parameter's levels
        for (int t = 0; t < turnSpeeds.count(); ++t) {
            const ChosenGain chosen = ChosenGain::of(run, s, t);
            const CaptureStatistics &cell = *chosen.estimate;
            const QByteArrayList fields = {
                section.matchup().law->name,
                field(QString::fromStdString(section.matchup().targetName())),
                turnSpeeds.text(t).toLatin1(),
                gains.quantity().name.toLatin1(),
                gains.text(chosen.best.gainIndex).toLatin1(),
                QByteArray::number(chosen.selection->captured()),
                number(chosen.selection->captureRate(), 4),
                QByteArray::number(cell.engagements()),
                QByteArray::number(cell.captured()),
                number(cell.captureRate(), 4),
                interval(cell),
                reaches(cell) ? "yes" : "no",
                optionalNumber(cell.medianTicks(), 1.0, 2),
                optionalNumber(cell.medianTicks(), Pursuit::SecondsPerTick, 4),
                optionalNumber(cell.missMedian(), 1.0, 3),
                QByteArray::number(chosen.best.tied),
            };
            csv += fields.join(',') + '\n';
        }
    }
    return csv;
}

QByteArray format(const SweepResult &result)
{
    QByteArray csv = header(result.grid());
    for (int index = 0; index < result.cellCount(); ++index)
        csv += row(result, index);
    return csv;
}

QByteArray formatRun(const Comparison &run)
{
    return run.isComparison() ? format(run) : format(run.sections().front());
}

} // namespace Sweep::CsvWriter
