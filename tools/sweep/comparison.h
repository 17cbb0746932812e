#ifndef COMPARISON_H
#define COMPARISON_H

#include "sweepresult.h"

#include <optional>
#include <vector>

namespace Sweep {

// A run over several grids of the gains at once, with the same turn speeds,
// engagements and seed: one section per law and target, laws outer and
// targets inner. The comparison of laws and targets is one such run, and a
// sweep of the gains or an envelope is a run of one section. Cells are
// numbered across the sections, the first section's first, so that one job
// list runs and one shard plan deals out all of them.
class Comparison
{
public:
    // A comparison of laws and targets, one grid per section.
    Comparison(std::vector<Grid> grids, int engagementsPerCell, quint64 seed);
    // A sweep or an envelope: a run of one section and no comparison.
    explicit Comparison(SweepResult section);

    bool isComparison() const { return m_isComparison; }

    const std::vector<SweepResult> &sections() const { return m_sections; }
    SweepResult &section(int index) { return m_sections[std::size_t(index)]; }
    int engagementsPerCell() const { return m_sections.front().engagementsPerCell(); }
    quint64 seed() const { return m_sections.front().seed(); }
    // The laws and targets in the order of the sections: every law with
    // every target.
    std::vector<const Pursuit::LawInfo *> laws() const;
    std::vector<Tool::Matchup> targets() const;
    // The gains of a law's sections (they share them), by the law's place in laws().
    const GridAxis &gains(int lawIndex) const;
    const GridAxis &turnSpeeds() const { return m_sections.front().turnSpeeds(); }

    int cellCount() const { return m_cellCount; }
    Pursuit::CellJob cellJob(int index) const;
    CaptureStatistics &cell(int index);
    const CaptureStatistics &cell(int index) const;
    qint64 ticksRun() const;

private:
    // The section of cell `index`, and the cell's index within it.
    std::pair<int, int> locate(int index) const;

    std::vector<SweepResult> m_sections;
    std::vector<int> m_firstCell; // of each section
    int m_cellCount = 0;
    bool m_isComparison = true;
};

// The best gain of one section at one turn speed: the one with the highest
// capture rate, and among equal rates the one with the shorter median time
// to capture (a gain that captured nothing has none, longer than any), the
// smaller gain of exact equals; and how many of the section's other gains at
// that turn speed are statistically tied with it: their capture rates'
// Wilson intervals at 95 % overlap its own.
struct BestGain
{
    int gainIndex = 0;
    int tied = 0;

    static BestGain of(const SweepResult &section, int turnIndex);
};

// The capture rate that a law must reach to call a target handled.
constexpr int ReachedPercent = 99;
// Whether `cell` captured at least ReachedPercent % of its engagements.
bool reaches(const CaptureStatistics &cell);
// The index of the smallest turn speed of `section` whose best gain
// reaches ReachedPercent %; none when no turn speed does.
std::optional<int> smallestReachingTurnSpeed(const SweepResult &section);

} // namespace Sweep

#endif // COMPARISON_H
