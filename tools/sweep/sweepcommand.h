#ifndef SWEEPCOMMAND_H
#define SWEEPCOMMAND_H

#include "pursuit/randomsource.h"
#include "partfile.h"
#include "sweepoptions.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace Sweep {

class OutputFile;

// The interception-sweep program: reads the command line, runs the sweep
// (or the envelope, or one shard of either) with a progress bar on a
// terminal, and writes the CSV and the heatmap (or the shard's part file); or
// merges the part files of a sharded run into what the run writes unsharded.
// Output files are opened before the sweep, so that a path that cannot be
// written is reported at once, and committed only when complete.
class SweepCommand
{
public:
    enum ExitStatus { Success = 0, Failure = 1, BadInput = 2 };
    // No part file of any run comes near this size.
    static constexpr qint64 MaxPartBytes = qint64(1) << 30;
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
    std::unique_ptr<OutputFile> locateOutput(const QString &option, const QString &path);
    bool heatmapAwayFromCsv() const;
    bool openOutput(OutputFile &file, const QString &option, const QString &path);
    SweepResult runSweep(quint64 seed) const;
    int merge();
    std::optional<SweepResult> mergedParts() const;
    static QString differingField(const PartFile::Part &a, const PartFile::Part &b);
    static bool readPartFile(const QByteArray &path, QByteArray &bytes, QString &error);
    bool writePart(const SweepResult &result);
    bool writeToStandardOutput(const QByteArray &bytes, const QString &what) const;
    bool writeCsv(const SweepResult &result);
    bool writeHeatmap(const SweepResult &result);
    bool commit(OutputFile &file, const QString &option, const QString &path,
                const QByteArray &contents);
    void printError(const QString &message) const;

    SeedSource m_systemSeed;
    SweepOptions m_options;
    std::unique_ptr<OutputFile> m_csvFile;     // none: standard output
    std::unique_ptr<OutputFile> m_heatmapFile; // none: no heatmap
};

} // namespace Sweep

#endif // SWEEPCOMMAND_H
