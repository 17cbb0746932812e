#ifndef SWEEPOPTIONS_H
#define SWEEPOPTIONS_H

#include "gridaxis.h"
#include "shardplan.h"

#include "pursuit/laneengine.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Sweep {

using Tool::GridAxis;
namespace Quantities = Tool::Quantities;

// What the heatmap shows in each cell.
enum class HeatmapMetric { CaptureRate, MedianTime, MissDistance };

// One run of the sweep as the command line asks for it.
class SweepResult;

struct SweepOptions
{
    // The gains of the envelope when none are given: the bench's starting ones.
    static GridAxis startCoefficient();
    static GridAxis startTurnSpeed();
    // The grid of the sweep without -c and -t: 0.00 to 2.00 by 0.10, and
    // 0.5 to 10.0 by 0.5.
    static GridAxis defaultCoefficients();
    static GridAxis defaultTurnSpeeds();

    GridAxis coefficients = defaultCoefficients();
    GridAxis turnSpeeds = defaultTurnSpeeds();
    // An envelope at one setting of the gains over the starting heights,
    // instead of a sweep of the gains.
    bool envelope = false;
    GridAxis heights = GridAxis::defaultHeights();
    int engagements = 1000;           // per cell
    std::optional<quint64> seed;      // drawn from the system when absent
    int threads = 0;                  // 0: one per core
    Pursuit::Engine engine = Pursuit::bestEngine();
    QString csvPath;                  // empty: standard output
    QString heatmapPath;              // empty: no heatmap
    HeatmapMetric heatmapMetric = HeatmapMetric::CaptureRate;
    bool version = false;             // --version: print it and exit
    // Run only this shard of the cells and write its part file (--shard).
    std::optional<ShardPlan> shard;
    // Merge these part files instead of running (--merge).
    bool merge = false;
    QStringList parts;

    // The grid these options ask for, run with `seed`, with empty cells.
    SweepResult grid(quint64 seed) const;
};

} // namespace Sweep

#endif // SWEEPOPTIONS_H
