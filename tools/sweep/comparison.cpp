#include "comparison.h"

#include <algorithm>
#include <limits>

namespace Sweep {

Comparison::Comparison(std::vector<Grid> grids, int engagementsPerCell, quint64 seed)
{
    Q_ASSERT(!grids.empty());
    for (Grid &grid : grids) {
        m_firstCell.push_back(m_cellCount);
        m_sections.emplace_back(std::move(grid), engagementsPerCell, seed);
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
    const auto next = std::upper_bound(m_firstCell.begin(), m_firstCell.end(), index);
    const int section = int(next - m_firstCell.begin()) - 1;
    return {section, index - m_firstCell[std::size_t(section)]};
}

Pursuit::CellJob Comparison::cellJob(int index) const
{
    const auto [section, cell] = locate(index);
    return m_sections[std::size_t(section)].cellJob(cell);
}

CaptureStatistics &Comparison::cell(int index)
{
    const auto [section, cell] = locate(index);
    return m_sections[std::size_t(section)].cell(cell);
}

const CaptureStatistics &Comparison::cell(int index) const
{
    const auto [section, cell] = locate(index);
    return m_sections[std::size_t(section)].cell(cell);
}

qint64 Comparison::ticksRun() const
{
    qint64 ticks = 0;
    for (const SweepResult &section : m_sections)
        ticks += section.ticksRun();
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

bool reaches(const CaptureStatistics &cell)
{
    return cell.engagements() > 0 && cell.captured() * 100 >= ReachedPercent * cell.engagements();
}

std::optional<int> smallestReachingTurnSpeed(const SweepResult &section)
{
    for (int t = 0; t < section.innerAxis().count(); ++t) {
        if (reaches(section.cell(BestGain::of(section, t).gainIndex, t)))
            return t;
    }
    return std::nullopt;
}

} // namespace Sweep
