#ifndef SWEEPOPTIONS_H
#define SWEEPOPTIONS_H

#include "gridaxis.h"
#include "matchup.h"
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
    // --compare: every law of `laws` over its gains (`compareGains`, in the
    // same order) against every target of `targets`.
    bool compare = false;
    std::vector<const Pursuit::LawInfo *> laws;
    std::vector<GridAxis> compareGains;
    std::vector<Tool::TargetSpec::Target> targets;
    int engagements = DefaultEngagements; // per cell
    std::optional<quint64> seed;      // drawn from the system when absent
    int threads = 0;                  // 0: one per core
    Pursuit::Engine engine = Pursuit::bestEngine();
    QString csvPath;                  // empty: standard output
    QString heatmapPath;              // empty: no heatmap
    HeatmapMetric heatmapMetric = HeatmapMetric::CaptureRate;
    bool heatmapMetricGiven = false;  // --heatmap-metric, which a comparison has no use for
    bool version = false;             // --version: print it and exit
    // Run only this shard of the cells and write its part file (--shard).
    std::optional<ShardPlan> shard;
    // Merge these part files instead of running (--merge), or those that
    // the file `partList` names (--merge-list).
    bool merge = false;
    QStringList parts;
    QString partList;

    // The cells of the run they ask for, across all its sections.
    qint64 cellCount() const;
    // The targets as the matchups of the first law.
    std::vector<Matchup> targetMatchups() const;

    // The grid these options ask for, run with `seed`, with empty cells.
    SweepResult grid(quint64 seed) const;
    // With --compare: the comparison they ask for, with empty cells.
    Comparison comparison(quint64 seed) const;
};

} // namespace Sweep

#endif // SWEEPOPTIONS_H
