#include "comparison.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Sweep {

Comparison::Comparison(std::vector<Grid> grids, int engagementsPerCell, quint64 seed)
{
    Q_ASSERT(!grids.empty());
    for (Grid &grid : grids) {
        m_firstCell.push_back(m_cellCount);
        // The estimate's positions are the selection's.
        Grid estimate = Grid::create(grid.axes(), grid.settings(),
                                      Pursuit::StreamKey::EstimateCell, grid.matchup());
        m_sections.emplace_back(std::move(grid), engagementsPerCell, seed);
        m_estimates.emplace_back(std::move(estimate), engagementsPerCell, seed);
        m_cellCount += m_sections.back().cellCount();
    }
}

Comparison::Comparison(SweepResult section) : m_isComparison(false)
{
    m_firstCell.push_back(0);
    m_cellCount = section.cellCount();
    m_sections.push_back(std::move(section));
}

std::vector<const Pursuit::LawInfo *> Comparison::laws() const
{
    std::vector<const Pursuit::LawInfo *> laws;
    for (const SweepResult &section : m_sections) {
        if (std::find(laws.begin(), laws.end(), section.matchup().law) == laws.end())
            laws.push_back(section.matchup().law);
    }
    return laws;
}

std::vector<Tool::Matchup> Comparison::targets() const
{
    std::vector<Tool::Matchup> targets;
    const Pursuit::LawInfo *first = m_sections.front().matchup().law;
    for (const SweepResult &section : m_sections) {
        if (section.matchup().law == first)
            targets.push_back(section.matchup());
    }
    return targets;
}

const GridAxis &Comparison::gains(int lawIndex) const
{
    const std::size_t perLaw = targets().size();
    return m_sections[std::size_t(lawIndex) * perLaw].gains();
}

std::pair<int, int> Comparison::locate(int index) const
{
    const int inSet = index % m_cellCount;
    const auto next = std::upper_bound(m_firstCell.begin(), m_firstCell.end(), inSet);
    const int section = int(next - m_firstCell.begin()) - 1;
    return {section, inSet - m_firstCell[std::size_t(section)]};
}

const SweepResult &Comparison::sectionOf(int index) const
{
    const std::vector<SweepResult> &set = index < m_cellCount ? m_sections : m_estimates;
    return set[std::size_t(locate(index).first)];
}

Pursuit::CellJob Comparison::cellJob(int index) const
{
    return sectionOf(index).cellJob(locate(index).second);
}

CaptureStatistics &Comparison::cell(int index)
{
    return const_cast<CaptureStatistics &>(std::as_const(*this).cell(index));
}

const CaptureStatistics &Comparison::cell(int index) const
{
    return sectionOf(index).cell(locate(index).second);
}

std::vector<GridAxis> Comparison::fixedParameters() const
{
    std::vector<GridAxis> fixed;
    for (const GridAxis &setting : m_sections.front().grid().settings()) {
        if (setting.quantity().isParameter())
            fixed.push_back(setting);
    }
    return fixed;
}

qint64 Comparison::ticksRun() const
{
    qint64 ticks = 0;
    for (const std::vector<SweepResult> *set : {&m_sections, &m_estimates}) {
        for (const SweepResult &section : *set)
            ticks += section.ticksRun();
    }
    return ticks;
}

BestGain BestGain::of(const SweepResult &section, int turnIndex)
{
    const auto medianOf = [](const CaptureStatistics &cell) {
        return cell.medianTicks().value_or(std::numeric_limits<double>::infinity());
    };
    BestGain best;
    for (int g = 1; g < section.outerAxis().count(); ++g) {
        const CaptureStatistics &cell = section.cell(g, turnIndex);
        const CaptureStatistics &leader = section.cell(best.gainIndex, turnIndex);
        // Every cell ran the same engagements: counts compare exactly.
        if (cell.captured() > leader.captured()
            || (cell.captured() == leader.captured() && medianOf(cell) < medianOf(leader)))
            best.gainIndex = g;
    }
    const std::optional<CaptureStatistics::Interval> bestInterval =
            section.cell(best.gainIndex, turnIndex).captureRateInterval();
    if (!bestInterval)
        return best;
    for (int g = 0; g < section.outerAxis().count(); ++g) {
        const std::optional<CaptureStatistics::Interval> interval =
                section.cell(g, turnIndex).captureRateInterval();
        if (g != best.gainIndex && interval && interval->low <= bestInterval->high
            && interval->high >= bestInterval->low)
            ++best.tied;
    }
    return best;
}

ChosenGain ChosenGain::of(const Comparison &run, int sectionIndex, int turnIndex)
{
    const SweepResult &section = run.sections()[std::size_t(sectionIndex)];
    const SweepResult &estimate = run.estimates()[std::size_t(sectionIndex)];
    ChosenGain chosen;
    chosen.best = BestGain::of(section, turnIndex);
    chosen.selection = &section.cell(chosen.best.gainIndex, turnIndex);
    chosen.estimate = &estimate.cell(chosen.best.gainIndex, turnIndex);
    return chosen;
}

bool reaches(const CaptureStatistics &cell)
{
    const std::optional<CaptureStatistics::Interval> interval = cell.captureRateInterval();
    return interval && interval->low >= ReachedPercent / 100.0;
}

std::optional<int> smallestReachingTurnSpeed(const Comparison &run, int sectionIndex)
{
    for (int t = 0; t < run.over().count(); ++t) {
        if (reaches(*ChosenGain::of(run, sectionIndex, t).estimate))
            return t;
    }
    return std::nullopt;
}

namespace {

// A rate's interval as "[low, high]", its ends rounded outward to 4
// decimals as the CSV writes them.
QString intervalText(const CaptureStatistics &cell)
{
    const std::optional<CaptureStatistics::Interval> interval = cell.captureRateInterval();
    if (!interval)
        return QStringLiteral("[]");
    return QStringLiteral("[%1, %2]")
            .arg(std::floor(interval->low * 1e4) / 1e4, 0, 'f', 4)
            .arg(std::ceil(interval->high * 1e4) / 1e4, 0, 'f', 4);
}

// Where section `sectionIndex` first reaches ReachedPercent %, with the
// chosen gain and its rates, or "never".
QString reachedText(const Comparison &run, int sectionIndex)
{
    const SweepResult &section = run.sections()[std::size_t(sectionIndex)];
    const std::optional<int> turn = smallestReachingTurnSpeed(run, sectionIndex);
    if (!turn) {
        return QStringLiteral("never (up to %1)")
                .arg(section.innerAxis().text(section.innerAxis().count() - 1));
    }
    const ChosenGain chosen = ChosenGain::of(run, sectionIndex, *turn);
    return QStringLiteral("%1 (%2 %3, capture rate %4 %5; %6 where chosen)")
            .arg(section.innerAxis().text(*turn),
                 QLatin1String(section.matchup().law->gainTitle),
                 section.outerAxis().text(chosen.best.gainIndex))
            .arg(chosen.estimate->captureRate(), 0, 'f', 4)
            .arg(intervalText(*chosen.estimate))
            .arg(chosen.selection->captureRate(), 0, 'f', 4);
}

// The levels of section `sectionIndex` whose chosen gain reaches
// ReachedPercent %: "0.00, 1.00 of 0.00 to 4.00", or "none of ...".
QString reachingLevelsText(const Comparison &run, int sectionIndex)
{
    const GridAxis &levels = run.over();
    QStringList reaching;
    for (int l = 0; l < levels.count(); ++l) {
        if (reaches(*ChosenGain::of(run, sectionIndex, l).estimate))
            reaching.append(levels.text(l));
    }
    return QStringLiteral("%1 of %2 to %3")
            .arg(reaching.isEmpty() ? QStringLiteral("none") : reaching.join(QStringLiteral(", ")),
                 levels.text(0), levels.text(levels.count() - 1));
}

} // namespace

QString chosenGainMethod(const Comparison &run)
{
    return QStringLiteral("the best gain chosen on one set of %1 engagements per cell and "
                          "measured on a second, independent set of %1; %2 % reached where "
                          "the 95 % Wilson interval's lower end is at least %3")
            .arg(run.engagementsPerCell())
            .arg(ReachedPercent)
            .arg(ReachedPercent / 100.0, 0, 'f', 2);
}

QString reachedReport(const Comparison &run, const QString &programName)
{
    QString report = programName + QStringLiteral(": ");
    if (!run.fixedParameters().empty())
        report += QStringLiteral("at ") + heldValues(run) + QStringLiteral("; ");
    report += chosenGainMethod(run) + '\n';
    // A parameter may help or harm as it grows: every level that reaches.
    const bool levels = run.isOverParameter();
    report += QStringLiteral("%1: the %3 at which the best gain reaches %2 %:\n")
                      .arg(programName)
                      .arg(ReachedPercent)
                      .arg(levels ? QStringLiteral("levels of ") + overName(run)
                                  : QStringLiteral("smallest ") + overName(run));
    for (int s = 0; s < int(run.sections().size()); ++s) {
        const Tool::Matchup &matchup = run.sections()[std::size_t(s)].matchup();
        report += QStringLiteral("  %1 against %2: %3\n")
                          .arg(QLatin1String(matchup.law->name), QString::fromStdString(matchup.targetName()),
                               levels ? reachingLevelsText(run, s) : reachedText(run, s));
    }
    return report;
}

QString pictureSubtitle(const Comparison &run)
{
    return QStringLiteral("At each %3 the law's best gain, chosen on one set of %1 engagements "
                          "per cell and measured on a second of %1; band: 95 % Wilson interval; "
                          "seed %2")
            .arg(run.engagementsPerCell())
            .arg(run.seed())
            .arg(overName(run));
}

QString overName(const Comparison &run)
{
    return run.over().quantity().inSentence();
}

QString heldValues(const Comparison &run)
{
    const auto valueText = [](const GridAxis &axis) {
        const Tool::Quantity &quantity = axis.quantity();
        QString text = quantity.inSentence() + QLatin1Char(' ') + axis.text(0);
        // The turn speed's degrees per tick go without saying.
        if (quantity.isParameter() && !quantity.unit.isEmpty())
            text += QLatin1Char(' ') + quantity.unit;
        return text;
    };
    QStringList held;
    if (run.isOverParameter())
        held.append(valueText(run.turnSpeeds()));
    for (const GridAxis &fixed : run.fixedParameters())
        held.append(valueText(fixed));
    return held.join(QStringLiteral(", "));
}

} // namespace Sweep
