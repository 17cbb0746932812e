#ifndef SWEEPCOMMAND_H
#define SWEEPCOMMAND_H

#include "commandoutputs.h"
#include "comparison.h"
#include "exitstatus.h"
#include "partfile.h"
#include "pursuit/randomsource.h"
#include "sweepoptions.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace Sweep {

// The interception-sweep program: reads the command line, runs the sweep
// (or the envelope, or the comparison of laws and targets, or one shard of
// any of them) with a progress bar on a
// terminal, and writes the CSV and the heatmap (or the shard's part file); or
// merges the part files of a sharded run into what the run writes unsharded.
// Output files are opened before the sweep, so that a path that cannot be
// written is reported at once, and committed only when complete.
class SweepCommand
{
public:
    // Where the seed of a sweep without --seed comes from.
    using SeedSource = std::function<quint64()>;

    explicit SweepCommand(SeedSource systemSeed = &Pursuit::EngineRandomSource::systemSeed);
    ~SweepCommand();

    // `arguments` starts with the program's name.
    int run(const QStringList &arguments);
    // Changes each cell's job before it runs; tests make a cell fail with it.
    using JobAdjustment = std::function<void(Pursuit::CellJob &job)>;
    void setJobAdjustment(JobAdjustment adjust) { m_adjustJob = std::move(adjust); }

private:
    bool openOutputs();
    // Runs every cell of `run`, or the shard's, on all cores with a
    // progress bar on a terminal; false, with the error printed, when a
    // worker failed.
    bool runCells(Comparison &run) const;
    int merge();
    bool readPartList();
    std::optional<Comparison> mergedParts() const;
    bool writeOutputs(const Comparison &run);
    // How a comparison chooses its best gains, as --rank says.
    Pursuit::Run::Ranking ranking() const;
    bool writePart(const Comparison &run);
    bool writeHeatmap(const SweepResult &result);
    bool writeComparison(const Comparison &run);
    // Whether a comparison of this many targets fits in one picture, if
    // one is asked for; says why not if it does not.
    bool planeFits(const Comparison &run) const;
    bool pictureFits(std::size_t targets) const;
    bool writePng(const QByteArray &png);
    void printError(const QString &message) const;

    SeedSource m_systemSeed;
    JobAdjustment m_adjustJob;
    SweepOptions m_options;
    Tool::CommandOutputs m_outputs; // the CSV (or part) and the heatmap
};

} // namespace Sweep

#endif // SWEEPCOMMAND_H
