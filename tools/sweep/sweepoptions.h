#ifndef SWEEPOPTIONS_H
#define SWEEPOPTIONS_H

#include "grid.h"
#include "gridaxis.h"
#include "shardplan.h"

#include "pursuit/laneengine.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Sweep {

using Tool::GridAxis;
using Tool::Matchup;
namespace Quantities = Tool::Quantities;

// What the heatmap shows in each cell.
enum class HeatmapMetric { CaptureRate, MedianTime, MissDistance };

// One run of the sweep as the command line asks for it.
class SweepResult;
class Comparison;

struct SweepOptions
{
    // The gain of the envelope when none is given: the bench's starting one
    // (the law's own), and the starting turn speed.
    static GridAxis startGain(const Pursuit::LawInfo &law);
    static GridAxis startTurnSpeed();
    // The law's gains without -c or -g: the default sweep its registration
    // gives (GridAxis::defaultGains). The turn speeds without -t: 0.5 to
    // 10.0 by 0.5.
    static GridAxis defaultGains(const Pursuit::LawInfo &law);
    static GridAxis defaultTurnSpeeds();
    // Engagements per cell without -n: fewer for --compare, whose grids hold
    // several times the cells of a sweep.
    static constexpr int DefaultEngagements = 1000;
    static constexpr int DefaultCompareEngagements = 500;

    Matchup matchup;                  // the law and the target (--law, --target)
    GridAxis gains = defaultGains(Matchup::standardLaw());
    GridAxis turnSpeeds = defaultTurnSpeeds();
    // An envelope at one setting of the gains over the starting heights,
    // instead of a sweep of the gains.
    bool envelope = false;
    GridAxis heights = GridAxis::defaultHeights();
    // Axes of engagement parameters (--param), in the order given: the grid's
    // axes after the gains and turn speeds (or heights). Beside --compare,
    // each of one value: settings that hold for every cell of the comparison.
    std::vector<GridAxis> parameters;
    // --compare --over NAME=RANGE of a parameter: the comparison runs over its
    // levels at the one turn speed of `turnSpeeds` instead of over the turn
    // speeds.
    std::optional<GridAxis> over;
    // --compare: every law of `laws` over its gains (`compareGains`, in the
    // same order) against every target of `targets`.
    bool compare = false;
    std::vector<const Pursuit::LawInfo *> laws;
    std::vector<Pursuit::LawParams> lawParams; // of each of `laws`, in the same order
    std::vector<GridAxis> compareGains;
    std::vector<Tool::TargetSpec::Target> targets;
    int engagements = DefaultEngagements; // per cell
    std::optional<quint64> seed;      // drawn from the system when absent
    int threads = 0;                  // 0: one per core
    Pursuit::Engine engine = Pursuit::bestEngine();
    QString csvPath;                  // empty: standard output
    QString heatmapPath;              // empty: no heatmap
    HeatmapMetric heatmapMetric = HeatmapMetric::CaptureRate;
    // --heatmap-axes: the names of the heatmap's two axes, up and across;
    // empty for the grid's two of more than one value.
    QStringList heatmapAxes;
    bool heatmapMetricGiven = false;  // --heatmap-metric, which a comparison has no use for
    // --figures effort: the CSV adds X's control effort (and a part keeps it).
    bool effortFigures = false;
    // --rank capture,effort: a comparison breaks ties of captures by the
    // smaller mean control effort (and a part keeps the effort).
    bool rankByEffort = false;
    bool version = false;             // --version: print it and exit
    // Run only this shard of the cells and write its part file (--shard).
    std::optional<ShardPlan> shard;
    // Merge these part files instead of running (--merge), or those that
    // the file `partList` names (--merge-list).
    bool merge = false;
    // --check-only: check every option, then exit without running.
    bool checkOnly = false;
    QStringList parts;
    QString partList;

    // The cells of the run they ask for, across all its sections.
    qint64 cellCount() const;
    // The targets as the matchups of the first law.
    std::vector<Matchup> targetMatchups() const;

    // The grid of a sweep or an envelope that these options ask for.
    Tool::Grid sweepGrid() const;
    // The grid these options ask for, run with `seed`, with empty cells.
    SweepResult grid(quint64 seed) const;
    // With --compare: the comparison they ask for, with empty cells.
    Comparison comparison(quint64 seed) const;
    // The run they ask for, with empty cells: the comparison, or the sweep
    // or envelope as a run of one section.
    Comparison run(quint64 seed) const;
    // With --compare: the grid of one law's `gains` against one target.
    Tool::Grid compareGrid(const GridAxis &gains, const Matchup &matchup) const;
};

} // namespace Sweep

#endif // SWEEPOPTIONS_H
