#ifndef PURSUIT_RUN_COMPARISON_H
#define PURSUIT_RUN_COMPARISON_H

#include "pursuit/run/sweepresult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Pursuit::Run {

// How a comparison ranks a section's gains at one level (BestGain): by
// captures, then among equal captures by the shorter median time to
// capture (the default), or by the smaller mean control effort and only
// then by the time (--rank capture,effort).
enum class Ranking { CaptureThenTime, CaptureThenEffort };

// A run over several grids of the gains at once, with the same levels (turn
// speeds, or the levels of one engagement parameter), engagements and seed:
// one section per law and target, laws outer and targets inner. The
// comparison of laws and targets is one such run, and a sweep of the gains
// or an envelope is a run of one section. Cells are numbered across the
// sections, the first section's first, so that one job list runs and one
// shard plan deals out all of them.
//
// A comparison runs every cell twice, on two independent sets of
// engagements of the same size: the selection, on the sweep's own streams,
// chooses the best gain at each turn speed; the estimate, on streams of its
// own (StreamKey::EstimateCell), measures the chosen gain. The chosen gain's
// rate on the selection is the highest of many and so biased upward; on the
// estimate it is not. The estimate's cells come after all the selection's.
class Comparison
{
public:
    // A comparison of laws and targets, one grid per section.
    Comparison(std::vector<Grid> grids, int engagementsPerCell, std::uint64_t seed);
    // A sweep or an envelope: a run of one section and no comparison.
    explicit Comparison(SweepResult section);

    bool isComparison() const { return m_isComparison; }

    // The selection's sections; a comparison's estimate has one beside each.
    const std::vector<SweepResult> &sections() const { return m_sections; }
    const std::vector<SweepResult> &estimates() const { return m_estimates; }
    int engagementsPerCell() const { return m_sections.front().engagementsPerCell(); }
    std::uint64_t seed() const { return m_sections.front().seed(); }
    // The laws and targets in the order of the sections: every law with
    // every target.
    std::vector<const LawInfo *> laws() const;
    std::vector<Matchup> targets() const;
    // The gains of a law's sections (they share them), by the law's place in laws().
    const GridAxis &gains(int lawIndex) const;
    // What it runs over, each section's inner axis: the turn speeds, or the
    // levels of one engagement parameter at one turn speed.
    const GridAxis &over() const { return m_sections.front().innerAxis(); }
    const GridAxis &turnSpeeds() const { return m_sections.front().turnSpeeds(); }
    // Whether it runs over an engagement parameter instead of the turn speeds.
    bool isOverParameter() const { return over().quantity().role == CellRole::Parameter; }
    // The engagement parameters fixed at one value for every cell (--param).
    std::vector<GridAxis> fixedParameters() const;

    // The cells of both sets: the selection's, then the estimate's.
    int cellCount() const { return m_cellCount * (m_isComparison ? 2 : 1); }
    CellJob cellJob(int index) const;
    CaptureStatistics &cell(int index);
    const CaptureStatistics &cell(int index) const;
    std::int64_t ticksRun() const;

    // How the best gains are chosen (ChosenGain); by captures then time
    // unless set.
    Ranking ranking() const { return m_ranking; }
    void setRanking(Ranking ranking) { m_ranking = ranking; }

private:
    // The section of cell `index`, and the cell's index within it.
    std::pair<int, int> locate(int index) const;
    const SweepResult &sectionOf(int index) const;

    std::vector<SweepResult> m_sections;
    std::vector<SweepResult> m_estimates; // a comparison's, one per section
    std::vector<int> m_firstCell; // of each section
    int m_cellCount = 0;          // of one set
    bool m_isComparison = true;
    Ranking m_ranking = Ranking::CaptureThenTime;
};

// The best gain of one section at one turn speed: the one with the highest
// capture rate, and among equal rates the one with the shorter median time
// to capture (a gain that captured nothing has none, longer than any), the
// smaller gain of exact equals; ranked by effort, among equal rates the one
// of the smaller mean control effort first, then as before; and how many of the section's other gains at
// that turn speed are statistically tied with it: their capture rates'
// Wilson intervals at 95 % overlap its own.
struct BestGain
{
    int gainIndex = 0;
    int tied = 0;

    static BestGain of(const SweepResult &section, int turnIndex,
                       Ranking ranking = Ranking::CaptureThenTime);
};

// The best gain of section `sectionIndex` of a comparison at one turn
// speed, chosen on the selection, with its cell in each set: the estimate's
// is the one to report.
struct ChosenGain
{
    BestGain best;
    const CaptureStatistics *selection = nullptr;
    const CaptureStatistics *estimate = nullptr;

    static ChosenGain of(const Comparison &run, int sectionIndex, int turnIndex);
};

// The capture rate that a law must reach to call a target handled.
constexpr int ReachedPercent = 99;
// Whether `cell` shows a capture rate of at least ReachedPercent %: the
// lower end of its Wilson interval at 95 % is that high.
bool reaches(const CaptureStatistics &cell);
// The index of the smallest level (turn speed) of section `sectionIndex` of
// a comparison whose chosen gain reaches ReachedPercent % on the estimate;
// none when no level does.
std::optional<int> smallestReachingTurnSpeed(const Comparison &run, int sectionIndex);

// How a comparison's figures come about, in a few words for the report, the
// CSV and the picture: where the gain is chosen, where it is measured and
// what reaching ReachedPercent % takes.
std::string chosenGainMethod(const Comparison &run);
// The report on standard error: per law and target, the smallest turn speed
// that reaches ReachedPercent %, after a line that says how.
std::string reachedReport(const Comparison &run, const std::string &programName);
// The picture's subtitle.
std::string pictureSubtitle(const Comparison &run);
// What it runs over in a sentence: "turn speed", "seeker noise".
std::string overName(const Comparison &run);
// The values every cell holds beside what it runs over, in a sentence:
// over a parameter its turn speed, then the fixed parameters ("turn speed
// 2.0, rate filter 3.0 ticks"); empty for a comparison over the turn speeds
// without any.
std::string heldValues(const Comparison &run);

} // namespace Pursuit::Run

#endif // PURSUIT_RUN_COMPARISON_H
