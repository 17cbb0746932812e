/*
 * Holds one SweepResult per grid (its sections) and, for a comparison, a second SweepResult per
 * grid on StreamKey::EstimateCell. A gain is chosen on the section cells and measured on the
 * independent estimate cells. Cells are numbered globally: first every section's cells in grid
 * order, then the estimates' cells in the same order, and locate() maps a global index back to a
 * section and a cell. BestGain and ChosenGain pick and pair gains per turn index, and the report
 * functions turn them into text.
 */
#include "pursuit/run/comparison.h"

#include "pursuit/run/outputnumber.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

namespace Pursuit::Run {

// m_firstCell gets each section's first global index in ascending order, which locate()'s binary
// search needs. With grids of 6 and 4 cells it holds {0, 6} and m_cellCount becomes 10.
Comparison::Comparison(std::vector<Grid> grids, int engagementsPerCell, std::uint64_t seed)
{
    assert(!grids.empty());
    for (Grid &grid : grids) {
        m_firstCell.push_back(m_cellCount);
        // The estimate's positions are the selection's.
        Grid estimate = Grid::create(grid.axes(), grid.settings(), StreamKey::EstimateCell,
                                     grid.matchup());
        // The grid is moved only after the estimate was built from its axes, settings and matchup.
        // Both get the same engagement count and seed.
        m_sections.emplace_back(std::move(grid), engagementsPerCell, seed);
        m_estimates.emplace_back(std::move(estimate), engagementsPerCell, seed);
        m_cellCount += m_sections.back().cellCount();
    }
}

// A single section holds no estimates, so only indices below cellCount address its cells.
Comparison::Comparison(SweepResult section) : m_isComparison(false)
{
    m_firstCell.push_back(0);
    m_cellCount = section.cellCount();
    m_sections.push_back(std::move(section));
}

// Distinct law pointers, in the order their sections first appear.
std::vector<const LawInfo *> Comparison::laws() const
{
    std::vector<const LawInfo *> laws;
    for (const SweepResult &section : m_sections) {
        if (std::find(laws.begin(), laws.end(), section.matchup().law) == laws.end())
            laws.push_back(section.matchup().law);
    }
    return laws;
}

// The matchups of the first section's law. gains() relies on the sections being laid out law by
// law, with this many sections per law.
std::vector<Matchup> Comparison::targets() const
{
    std::vector<Matchup> targets;
    const LawInfo *first = m_sections.front().matchup().law;
    for (const SweepResult &section : m_sections) {
        if (section.matchup().law == first)
            targets.push_back(section.matchup());
    }
    return targets;
}

// With 3 targets per law, lawIndex 2 reads section 6.
const GridAxis &Comparison::gains(int lawIndex) const
{
    const std::size_t perLaw = targets().size();
    return m_sections[std::size_t(lawIndex) * perLaw].gains();
}

// The modulo folds estimate indices onto the sections' layout. With m_firstCell {0, 6} and
// m_cellCount 10: index 13 gives inSet 3, upper_bound lands on 6 at position 1, so the result is
// section 0, cell 3. Index 8 gives the end, position 2, so the result is section 1, cell 2.
std::pair<int, int> Comparison::locate(int index) const
{
    const int inSet = index % m_cellCount;
    const auto next = std::upper_bound(m_firstCell.begin(), m_firstCell.end(), inSet);
    const int section = int(next - m_firstCell.begin()) - 1;
    return {section, inSet - m_firstCell[std::size_t(section)]};
}

// Indices below m_cellCount are section cells; the rest are estimate cells.
const SweepResult &Comparison::sectionOf(int index) const
{
    const std::vector<SweepResult> &set = index < m_cellCount ? m_sections : m_estimates;
    return set[std::size_t(locate(index).first)];
}

CellJob Comparison::cellJob(int index) const
{
    return sectionOf(index).cellJob(locate(index).second);
}

// Goes through the const overload; the const_cast is sound because *this is non-const here.
CaptureStatistics &Comparison::cell(int index)
{
    return const_cast<CaptureStatistics &>(std::as_const(*this).cell(index));
}

const CaptureStatistics &Comparison::cell(int index) const
{
    return sectionOf(index).cell(locate(index).second);
}

// The first section's settings with the Parameter role, held fixed across the grid.
std::vector<GridAxis> Comparison::fixedParameters() const
{
    std::vector<GridAxis> fixed;
    for (const GridAxis &setting : m_sections.front().grid().settings()) {
        if (setting.quantity().role == CellRole::Parameter)
            fixed.push_back(setting);
    }
    return fixed;
}

// Counts the ticks of both the selection runs and the estimate runs.
std::int64_t Comparison::ticksRun() const
{
    std::int64_t ticks = 0;
    for (const std::vector<SweepResult> *set : {&m_sections, &m_estimates}) {
        for (const SweepResult &section : *set)
            ticks += section.ticksRun();
    }
    return ticks;
}

// Scans the outer (gain) axis at one turn index, starting from the default leader. Ranking is by
// more captures, then, under CaptureThenEffort, smaller mean effort, then smaller median ticks. A
// cell without a median counts as infinite and missing effort as 0. Strict comparisons keep the
// earlier gain on a full tie.
BestGain BestGain::of(const SweepResult &section, int turnIndex, Ranking ranking)
{
    const auto medianOf = [](const CaptureStatistics &cell) {
        return cell.medianTicks().value_or(std::numeric_limits<double>::infinity());
    };
    const auto effortOf = [ranking](const CaptureStatistics &cell) {
        return ranking == Ranking::CaptureThenEffort ? cell.effortMean().value_or(0.0) : 0.0;
    };
    BestGain best;
    for (int g = 1; g < section.outerAxis().count(); ++g) {
        const CaptureStatistics &cell = section.cell(g, turnIndex);
        const CaptureStatistics &leader = section.cell(best.gainIndex, turnIndex);
        // Every cell ran the same engagements: counts compare exactly.
        if (cell.captured() > leader.captured()
            || (cell.captured() == leader.captured() && effortOf(cell) < effortOf(leader))
            || (cell.captured() == leader.captured() && effortOf(cell) == effortOf(leader)
                && medianOf(cell) < medianOf(leader)))
            best.gainIndex = g;
    }
    // tied counts the other gains whose Wilson interval overlaps the best's. It stays at its
    // default when the best has no interval.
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

// Both pointers are at the same gain and turn index. selection is the cell the gain was chosen on;
// estimate is the independent measurement that the reports use to decide reaching.
ChosenGain ChosenGain::of(const Comparison &run, int sectionIndex, int turnIndex)
{
    const SweepResult &section = run.sections()[std::size_t(sectionIndex)];
    const SweepResult &estimate = run.estimates()[std::size_t(sectionIndex)];
    ChosenGain chosen;
    chosen.best = BestGain::of(section, turnIndex, run.ranking());
    chosen.selection = &section.cell(chosen.best.gainIndex, turnIndex);
    chosen.estimate = &estimate.cell(chosen.best.gainIndex, turnIndex);
    return chosen;
}

// Reached only if the interval's lower end is at least ReachedPercent / 100. A cell without an
// interval never reaches.
bool reaches(const CaptureStatistics &cell)
{
    const std::optional<CaptureStatistics::Interval> interval = cell.captureRateInterval();
    return interval && interval->low >= ReachedPercent / 100.0;
}

// The first index of run.over() whose chosen gain's estimate reaches, used as the turn index;
// nullopt if none does.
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
std::string intervalText(const CaptureStatistics &cell)
{
    // "[]" when the cell gives no interval.
    const std::optional<CaptureStatistics::Interval> interval = cell.captureRateInterval();
    if (!interval)
        return "[]";
    return '[' + boundText(interval->low, 4, false) + ", " + boundText(interval->high, 4, true)
            + ']';
}

// Where section `sectionIndex` first reaches ReachedPercent %, with the
// chosen gain and its rates, or "never".
std::string reachedText(const Comparison &run, int sectionIndex)
{
    // When nothing reaches, names the largest inner-axis value tried. Otherwise it names the
    // estimate's rate and interval, with the selection's rate for comparison.
    const SweepResult &section = run.sections()[std::size_t(sectionIndex)];
    const std::optional<int> turn = smallestReachingTurnSpeed(run, sectionIndex);
    if (!turn)
        return "never (up to " + section.innerAxis().text(section.innerAxis().count() - 1) + ')';
    const ChosenGain chosen = ChosenGain::of(run, sectionIndex, *turn);
    return section.innerAxis().text(*turn) + " (" + section.matchup().law->gainTitle + ' '
            + section.outerAxis().text(chosen.best.gainIndex) + ", capture rate "
            + fixedNumber(chosen.estimate->captureRate(), 4) + ' ' + intervalText(*chosen.estimate)
            + "; " + fixedNumber(chosen.selection->captureRate(), 4) + " where chosen)";
}

// The levels of section `sectionIndex` whose chosen gain reaches
// ReachedPercent %: "0.00, 1.00 of 0.00 to 4.00", or "none of ...".
std::string reachingLevelsText(const Comparison &run, int sectionIndex)
{
    // Lists every level that reaches, not just the first, because a parameter may stop reaching as
    // it grows.
    const GridAxis &levels = run.over();
    std::string reaching;
    for (int l = 0; l < levels.count(); ++l) {
        if (reaches(*ChosenGain::of(run, sectionIndex, l).estimate))
            reaching += (reaching.empty() ? "" : ", ") + levels.text(l);
    }
    return (reaching.empty() ? std::string("none") : reaching) + " of " + levels.text(0) + " to "
            + levels.text(levels.count() - 1);
}

} // namespace

// Text naming the selection and measurement procedure, quoted by reachedReport.
std::string chosenGainMethod(const Comparison &run)
{
    const std::string engagements = std::to_string(run.engagementsPerCell());
    return "the best gain chosen on one set of " + engagements
            + " engagements per cell and measured on a second, independent set of " + engagements
            + (run.ranking() == Ranking::CaptureThenEffort
                       ? " (among equal captures the smaller mean control effort first)"
                       : "")
            + "; " + std::to_string(ReachedPercent)
            + " % reached where the 95 % Wilson interval's lower end is at least "
            + fixedNumber(ReachedPercent / 100.0, 2);
}

// The first line names the held values (when any) and the method; then one line per section, each
// with its law and target.
std::string reachedReport(const Comparison &run, const std::string &programName)
{
    std::string report = programName + ": ";
    if (!run.fixedParameters().empty())
        report += "at " + heldValues(run) + "; ";
    report += chosenGainMethod(run) + '\n';
    // A parameter may help or harm as it grows: every level that reaches.
    const bool levels = run.isOverParameter();
    report += programName + ": the " + (levels ? "levels of " : "smallest ") + overName(run)
            + " at which the best gain reaches " + std::to_string(ReachedPercent) + " %:\n";
    for (int s = 0; s < int(run.sections().size()); ++s) {
        const Matchup &matchup = run.sections()[std::size_t(s)].matchup();
        report += "  " + matchup.lawName() + " against " + matchup.targetName() + ": "
                + (levels ? reachingLevelsText(run, s) : reachedText(run, s)) + '\n';
    }
    return report;
}

std::string pictureSubtitle(const Comparison &run)
{
    const std::string engagements = std::to_string(run.engagementsPerCell());
    return "At each " + overName(run) + " the law's best gain, chosen on one set of "
            + engagements + " engagements per cell and measured on a second of " + engagements
            + "; band: 95 % Wilson interval; seed " + std::to_string(run.seed());
}

std::string overName(const Comparison &run)
{
    return inSentence(run.over().quantity());
}

// Each held axis is shown at its first value. Over a parameter, the turn speeds are held too;
// units are added only for Parameter roles.
std::string heldValues(const Comparison &run)
{
    const auto valueText = [](const GridAxis &axis) {
        const GridQuantity &quantity = axis.quantity();
        std::string text = inSentence(quantity) + ' ' + axis.text(0);
        // The turn speed's degrees per tick go without saying.
        if (quantity.role == CellRole::Parameter && !quantity.unit.empty())
            text += ' ' + quantity.unit;
        return text;
    };
    std::string held;
    const auto append = [&held, &valueText](const GridAxis &axis) {
        held += (held.empty() ? "" : ", ") + valueText(axis);
    };
    if (run.isOverParameter())
        append(run.turnSpeeds());
    for (const GridAxis &fixed : run.fixedParameters())
        append(fixed);
    return held;
}

} // namespace Pursuit::Run
