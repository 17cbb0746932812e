#ifndef SWEEPCOMMAND_H
#define SWEEPCOMMAND_H

#include "commandoutputs.h"
#include "exitstatus.h"
#include "partfile.h"
#include "pursuit/randomsource.h"
#include "sweepoptions.h"

#include <QStringList>

#include <functional>

namespace Sweep {

// The interception-sweep program: reads the command line, runs the sweep
// (or the envelope, or one shard of either) with a progress bar on a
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

    // `arguments` starts with the program's name. Painting the heatmap needs
    // a QGuiApplication.
    int run(const QStringList &arguments);
    // Whether these arguments ask for a heatmap, so that run() will paint.
    static bool paints(const QStringList &arguments);

private:
    bool openOutputs();
    SweepResult runSweep(quint64 seed) const;
    int merge();
    std::optional<SweepResult> mergedParts() const;
    bool writePart(const SweepResult &result);
    bool writeCsv(const SweepResult &result);
    bool writeHeatmap(const SweepResult &result);
    void printError(const QString &message) const;

    SeedSource m_systemSeed;
    SweepOptions m_options;
    Tool::CommandOutputs m_outputs; // the CSV (or part) and the heatmap
};

} // namespace Sweep

#endif // SWEEPCOMMAND_H
