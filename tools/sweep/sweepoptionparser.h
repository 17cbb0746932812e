#ifndef SWEEPOPTIONPARSER_H
#define SWEEPOPTIONPARSER_H

#include "commandopening.h"
#include "grid.h"
#include "sweepoptions.h"

#include <QCommandLineParser>
#include <QHash>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace Sweep {

// Reads the sweep's command line. Every rejected input gives one line that
// names the option and the bad value; nothing is printed here and nothing
// exits, so the caller decides what to do with help and errors.
class SweepOptionParser
{
public:
    using Result = Tool::ParseResult;

    static constexpr int MaxEngagements = Tool::MaxEngagementsPerCell;
    static constexpr int MaxThreads = 1024;

    SweepOptionParser();

    // `arguments` starts with the program's name, as argv does.
    Result parse(const QStringList &arguments);

    const SweepOptions &options() const { return m_options; }
    // One line, without the program's name, e.g. "--threads: '0' is not ...".
    const QString &errorMessage() const { return m_error; }
    // The full --help text.
    QString helpText() const;

private:
    bool readOptions();
    bool readLaws();
    bool readTargets();
    bool readCompare();
    // Each --param (or --axis) in the order given, with the option it came by.
    QList<std::pair<const QCommandLineOption *, QString>> parameterTexts() const;
    bool readParameterAxes();
    bool readSetting(const QCommandLineOption &option, const QString &text, const GridAxis &axis);
    bool readParameterAxis(const QCommandLineOption &option, const QString &text,
                           std::optional<GridAxis> &axis);
    bool readOver();
    // Whether --law gives `law` the parameter `name` after its colon.
    bool lawSpecSets(const Pursuit::LawInfo &law, const QString &name) const;
    bool readGains();
    bool readAxis(const QCommandLineOption &option, GridAxis &axis);
    bool readEnvelope();
    bool readLimits();
    bool readCount(const QCommandLineOption &option, int maximum, int &count);
    bool readSeed();
    bool readEngine();
    bool readShard();
    bool readMerge();
    bool readOutputs();
    bool readHeatmapAxes();
    // Whether the option is given, on its own or as a name of --param or
    // --over (the gain's or the turn speed's), and its value.
    bool given(const QCommandLineOption &option) const;
    QString valueOf(const QCommandLineOption &option) const;
    bool fail(const QCommandLineOption &option, const QString &message);

    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_law;
    QCommandLineOption m_target;
    QCommandLineOption m_coefficients;
    QCommandLineOption m_gains;
    QCommandLineOption m_turnSpeeds;
    QCommandLineOption m_compare;
    QCommandLineOption m_envelope;
    QCommandLineOption m_heights;
    QCommandLineOption m_param;
    QCommandLineOption m_axis; // --param's former name, which behaves as it
    QCommandLineOption m_over;
    QCommandLineOption m_engagements;
    QCommandLineOption m_seed;
    QCommandLineOption m_threads;
    QCommandLineOption m_engine;
    QCommandLineOption m_output;
    QCommandLineOption m_heatmap;
    QCommandLineOption m_metric;
    QCommandLineOption m_figures;
    QCommandLineOption m_rank;
    QCommandLineOption m_heatmapAxes;
    QCommandLineOption m_shard;
    QCommandLineOption m_merge;
    QCommandLineOption m_mergeList;
    QCommandLineOption m_checkOnly;
    QCommandLineOption m_plugin;
    SweepOptions m_options;
    // The option that gave each of m_options.parameters, for the messages.
    std::vector<const QCommandLineOption *> m_parameterOptions;
    // The ranges that --param or --over gives the gains or the turn speeds,
    // by the option that gives them otherwise.
    QHash<const QCommandLineOption *, QString> m_byName;
    QString m_error;
};

} // namespace Sweep

#endif // SWEEPOPTIONPARSER_H
