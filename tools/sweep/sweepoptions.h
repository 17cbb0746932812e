#ifndef SWEEPOPTIONS_H
#define SWEEPOPTIONS_H

#include "shardplan.h"
#include "slideraxis.h"

#include "pursuit/laneengine.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Sweep {

// What the heatmap shows in each cell.
enum class HeatmapMetric { CaptureRate, MedianTime, MissDistance };

// One run of the sweep as the command line asks for it.
class SweepResult;

struct SweepOptions
{
    // The gains of the envelope when none are given: the bench's starting ones.
    static SliderAxis startCoefficient();
    static SliderAxis startTurnSpeed();

    // 0.00 to 2.00 by 0.10, and 0.5 to 10.0 by 0.5
    SliderAxis coefficients = SliderAxis::create(CoefficientSlider, 0, 200, 10).value();
    SliderAxis turnSpeeds = SliderAxis::create(TurnSpeedSlider, 5, 100, 5).value();
    // An envelope at one setting of the gains over the starting heights,
    // instead of a sweep of the gains.
    bool envelope = false;
    SliderAxis heights = SliderAxis::defaultHeights();
    int engagements = 1000;           // per cell
    std::optional<quint64> seed;      // drawn from the system when absent
    int threads = 0;                  // 0: one per core
    Pursuit::Engine engine = Pursuit::bestEngine();
    QString csvPath;                  // empty: standard output
    QString heatmapPath;              // empty: no heatmap
    HeatmapMetric heatmapMetric = HeatmapMetric::CaptureRate;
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
