#ifndef PARTFILE_H
#define PARTFILE_H

#include "gridaxis.h"
#include "pursuit/capturestatistics.h"
#include "shardplan.h"
#include "comparison.h"
#include "sweepresult.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <vector>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

// The part file of one shard of a run: which run it belongs to (the kind of
// run, the law and the target motion, its axes as grid positions, the
// gains, the engagements per cell, the seed and the program's version), which shard it is, and the finished
// statistics of that shard's cells. Plain text, one field a line, ending with
// the SHA-256 of everything before it, so that a truncated or damaged file is
// told from a good one. Parts come from a shared file system that other
// programs can touch: reading trusts nothing in them, reads them as a stream
// (through one buffer of a fixed size, in time linear in the file, whatever it
// holds) and takes only a regular file.
namespace Sweep::PartFile {

using Pursuit::CaptureStatistics;

// The line that names a comparison's targets, its newline included.
QByteArray targetsLine(const std::vector<Tool::Matchup> &targets);
// The text of shard `shard` of `result`, whose cells of that shard are run;
// with `effort` each cell's line is followed by one of its effort figures
// (--figures effort), which a cell read back then has.
QByteArray write(const SweepResult &result, const ShardPlan &shard, const QByteArray &version,
                 bool effort = false);
// The same for a comparison, whose cells are numbered across its sections.
QByteArray write(const Comparison &run, const ShardPlan &shard, const QByteArray &version,
                 bool effort = false);

struct Part
{
    QByteArray run;      // the lines that name the run: equal for every part of it
    std::vector<Grid> grids; // the run's sections: one, or a comparison's
    bool compare;        // a comparison, even of one section
    int engagements;
    quint64 seed;
    ShardPlan shard;
    QList<int> cells;    // the cells it holds, ascending: exactly the shard's
    std::vector<CaptureStatistics> statistics; // of those cells, in that order

    // The run's grids with no cell run: what the merge fills in.
    Comparison emptyResult() const;
    // The same with this part's cells filled in.
    Comparison result() const;
};
// The part that `device` holds from its start, or what is wrong with it
// ("is truncated ..."). The device is read twice, so it must be able to seek
// back to its start: a file or a buffer.
Tool::Checked<Part> read(QIODevice &device);
Tool::Checked<Part> read(const QByteArray &bytes);
// The part in the file at `path` (its bytes as given), which must be a
// regular file: a FIFO, a device or a directory is refused without being read.
Tool::Checked<Part> readFile(const QByteArray &path);

// The paths that the file at `path` names, one a line, as the arguments
// of --merge would: read with the same care as a part, and of at most
// MaxListedParts lines of at most MaxListLineBytes; no line empty.
Tool::Checked<QStringList> readList(const QByteArray &path);

// More cells than any grid of one section has (881 x 881 starting heights);
// a comparison of more is refused before it runs.
constexpr int MaxCells = 1 << 20;
// The longest line of a part, its newline included: a cell's capture times
// take at most a few kilobytes. A comparison whose targets line is longer is
// refused before it runs.
constexpr qint64 MaxLineBytes = 1 << 16;
// A path as the system takes it, and its newline.
constexpr qint64 MaxListLineBytes = 4096;
// As many parts as a run has shards at most.
constexpr int MaxListedParts = ShardPlan::MaxShards;

} // namespace Sweep::PartFile

#endif // PARTFILE_H
