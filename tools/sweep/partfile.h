#ifndef PARTFILE_H
#define PARTFILE_H

#include "pursuit/capturestatistics.h"
#include "shardplan.h"
#include "sweepresult.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <variant>

namespace Sweep {

using Pursuit::CaptureStatistics;

// The part file of one shard of a run: which run it belongs to (the kind of
// grid, its axes as grid positions, the gains, the engagements per cell, the
// seed and the program's version), which shard it is, and the finished
// statistics of that shard's cells. Plain text, one field a line, ending with
// the SHA-256 of everything before it, so that a truncated or damaged file is
// told from a good one. Parts come from a shared file system that other
// programs can touch: reading trusts nothing in them.
class PartFile
{
public:
    // The text of shard `shard` of `result`, whose cells of that shard are run.
    static QByteArray write(const SweepResult &result, const ShardPlan &shard,
                            const QByteArray &version);

    struct Part
    {
        QByteArray run;      // the lines that name the run: equal for every part of it
        SweepResult::Kind kind;
        SliderAxis coefficients;
        SliderAxis turnSpeeds;
        SliderAxis heights;
        int engagements;
        quint64 seed;
        ShardPlan shard;
        QList<int> cells;    // the cells it holds, ascending: exactly the shard's
        std::vector<CaptureStatistics> statistics; // of those cells, in that order

        // The run's grid with no cell run: what the merge fills in.
        SweepResult emptyResult() const;
        // The same with this part's cells filled in.
        SweepResult result() const;
    };
    // The part in `bytes`, or a message saying what is wrong with it.
    static std::variant<Part, QString> read(const QByteArray &bytes);

    // More cells than any grid has (881 x 881 starting heights).
    static constexpr int MaxCells = 1 << 20;
};

} // namespace Sweep

#endif // PARTFILE_H
