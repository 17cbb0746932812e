/*
 * Runs the interception-sweep command from its arguments to its exit status. run parses the
 * options once into m_options, which every helper then reads; a merge branches off at once, and
 * otherwise the checks, the opening of the outputs, the cells and the writing follow in that
 * order. runCells fills a Comparison's cells, all of them or a shard's, through a SweepRunner; a
 * shard then writes its part file, and a whole run writes its CSV and its heatmap or comparison
 * picture. mergedParts rebuilds that Comparison from part files read one at a time, refusing
 * foreign parts, repeated shards and absent ones.
 */
#include "sweepcommand.h"

#include "argumenttext.h"
#include "commandopening.h"
#include "comparisonpainter.h"
#include "csvwriter.h"
#include "heatmappainter.h"
#include "messagetext.h"
#include "outputfile.h"
#include "partfile.h"
#include "progressreporter.h"
#include "sweepoptionparser.h"
#include "sweepresult.h"


#include <cstdio>
#include <exception>

namespace Sweep {

using namespace Tool;

namespace {

const QString ProgramName = QStringLiteral("interception-sweep");

// The law and target of a part's run, or that it is a comparison.
QString identity(const PartFile::Part &part)
{
    // A comparison is named only as one, because its sections can hold many laws and targets; any
    // other part is named by its first section's matchup.
    if (part.compare)
        return QStringLiteral("a comparison");
    const Matchup &matchup = part.grids.front().matchup();
    return QStringLiteral("law %1, target %2")
            .arg(QString::fromStdString(matchup.lawName()),
                 QString::fromStdString(matchup.targetName()));
}

// The engagement parameters a part's grid runs over: "axes of noise, lag",
// or "no axes of parameters".
QString parameterAxes(const PartFile::Part &part)
{
    QStringList names;
    // The names come in the order of the grid's parameter axes, so the same axes in another order
    // compare as different.
    for (const GridAxis &axis : part.grids.front().parameterAxes())
        names.append(axis.quantity().name);
    return names.isEmpty() ? QStringLiteral("no axes of parameters")
                           : QStringLiteral("axes of ") + names.join(QStringLiteral(", "));
}

// The engagement parameters fixed for every cell of a part's comparison:
// "filter fixed at 3.0, noise fixed at 2.00", or "no parameters fixed".
QString fixedParameters(const PartFile::Part &part)
{
    QStringList values;
    for (const GridAxis &setting : part.grids.front().settings()) {
        // Only settings whose quantity is an engagement parameter are named, each by its first
        // value, text(0).
        if (setting.quantity().isParameter())
            values.append(setting.quantity().name + QStringLiteral(" fixed at ")
                          + setting.text(0));
    }
    if (values.isEmpty())
        return QStringLiteral("no parameters fixed");
    return values.join(QStringLiteral(", "));
}

// What tells two runs apart: their laws or targets ("law pn, target drift
// against law lead, target drift"), or else the first line that differs
// ("seed 1 against seed 2").
QString differingField(const PartFile::Part &a, const PartFile::Part &b)
{
    // The checks run from the broadest difference to the finest. Each puts b, the part being read,
    // before a, the first part: a part at seed 2 against a first part at seed 1 reads "seed 2
    // against seed 1".
    if (identity(a) != identity(b))
        return QStringLiteral("%1 against %2").arg(identity(b), identity(a));
    if (parameterAxes(a) != parameterAxes(b))
        return QStringLiteral("%1 against %2").arg(parameterAxes(b), parameterAxes(a));
    if (fixedParameters(a) != fixedParameters(b))
        return QStringLiteral("%1 against %2").arg(fixedParameters(b), fixedParameters(a));
    // Equal run lines leave the shard count, which is the other reason mergedParts refuses a part.
    if (a.run == b.run) {
        return QStringLiteral("one of %1 shards against one of %2")
                .arg(a.shard.count())
                .arg(b.shard.count());
    }
    // The run lines are compared pairwise up to the shorter list; their bytes come from a file, so
    // each is passed through MessageText::shown.
    const QList<QByteArray> left = a.run.split('\n');
    const QList<QByteArray> right = b.run.split('\n');
    for (qsizetype i = 0; i < std::min(left.size(), right.size()); ++i) {
        if (left.at(i) != right.at(i)) {
            return QStringLiteral("%1 against %2")
                    .arg(MessageText::shown(QString::fromLatin1(right.at(i))),
                         MessageText::shown(QString::fromLatin1(left.at(i))));
        }
    }
    // This is reached when one run's lines are a prefix of the other's.
    return QStringLiteral("their runs differ");
}

} // namespace

SweepCommand::SweepCommand(SeedSource systemSeed)
    : m_systemSeed(std::move(systemSeed)),
      m_outputs(ProgramName, QStringLiteral("--output"), QStringLiteral("--heatmap"))
{
}

SweepCommand::~SweepCommand() = default;

// The order matters: a merge uses none of the checks below, --check-only stops after every check
// but before any output is opened, and the outputs are opened before any cell runs.
int SweepCommand::run(const QStringList &arguments)
{
    SweepOptionParser parser;
    if (const std::optional<int> status = openCommand(arguments, parser, m_outputs))
        return *status;
    m_options = parser.options();
    if (m_options.merge)
        return merge();
    if (m_options.compare && !pictureFits(m_options.targets.size()))
        return BadInput;
    if (m_options.checkOnly)
        return Success;
    if (!openOutputs())
        return BadInput;

    // Without --seed the seed comes from m_systemSeed; printing it on standard error lets the same
    // run be repeated with --seed.
    const quint64 seed = m_options.seed ? *m_options.seed : m_systemSeed();
    CommandOutputs::print(stderr, QStringLiteral("%1: seed %2\n").arg(ProgramName).arg(seed));
    Comparison run = m_options.run(seed);
    // The ranking is set before the cells run; merge sets it again from the --rank that was given
    // to the merge.
    run.setRanking(ranking());
    if (!runCells(run))
        return Failure;
    // A shard writes only its part file; the CSV and any picture come later from --merge.
    if (m_options.shard)
        return writePart(run) ? Success : Failure;
    return writeOutputs(run) ? Success : Failure;
}

bool SweepCommand::writeOutputs(const Comparison &run)
{
    Pursuit::Run::SweepCsv::Figures figures;
    figures.effort = m_options.effortFigures;
    if (!m_outputs.writeText(CsvWriter::formatRun(run, figures), QStringLiteral("the CSV")))
        return false;
    // A comparison writes its picture and report; a plain sweep or envelope has one section, and
    // that section's heatmap is written.
    if (run.isComparison())
        return writeComparison(run);
    return writeHeatmap(run.section(0));
}

// The parts are read and checked whole before any output is opened: a
// refused merge writes nothing.
int SweepCommand::merge()
{
    // --merge-list replaces the parts with its file's lines before any part is read. The checks
    // after mergedParts judge the parts' grid, which the parser could not see.
    if (!m_options.partList.isEmpty() && !readPartList())
        return BadInput;
    std::optional<Comparison> result = mergedParts();
    if (result)
        result->setRanking(ranking());
    if (!result || (result->isComparison() && !pictureFits(result->targets().size()))
        || !planeFits(*result))
        return BadInput;
    // The list file counts among the inputs, so no output may be written over it either.
    const bool listed = !m_options.partList.isEmpty();
    const QStringList inputs =
            listed ? m_options.parts + QStringList{m_options.partList} : m_options.parts;
    if (!openOutputs()
        || !m_outputs.checkNotInputs(inputs, listed ? QStringLiteral("--merge-list")
                                                    : QStringLiteral("--merge")))
        return BadInput;
    return writeOutputs(*result) ? Success : Failure;
}

// The parts that the file of --merge-list names.
bool SweepCommand::readPartList()
{
    // The path is turned into bytes the way the system takes them, because PartFile::readList
    // takes a QByteArray.
    const Checked<QStringList> list =
            PartFile::readList(ArgumentText::encode(m_options.partList));
    if (!list) {
        printError(QStringLiteral("--merge-list: %1 %2")
                           .arg(MessageText::quoted(m_options.partList),
                                QString::fromStdString(list.problem())));
        return false;
    }
    // The list's lines become the parts that mergedParts reads, in the file's order.
    m_options.parts = *list;
    return true;
}

std::optional<Comparison> SweepCommand::mergedParts() const
{
    // Parts are read one at a time and their cells moved into the result,
    // so the merge holds one grid, however many shards there are.
    struct Seen
    {
        QString path;
        PartFile::Part part; // without its cells, once they are in the result
    };
    std::optional<Seen> first;
    std::optional<Comparison> result;
    // byShard gets one slot for each shard of the first part's plan; a slot keeps the path that
    // supplied that shard, so a repeat can name both files.
    std::vector<std::optional<QString>> byShard; // the file that held each shard
    for (const QString &path : m_options.parts) {
        Checked<PartFile::Part> read = PartFile::readFile(ArgumentText::encode(path));
        if (!read) {
            printError(QStringLiteral("--merge: %1 %2")
                               .arg(MessageText::quoted(path), QString::fromStdString(read.problem())));
            return std::nullopt;
        }
        PartFile::Part &part = *read;
        // The first part tells the run's kind: no need to read the others.
        if (!first && part.compare && m_options.heatmapMetricGiven) {
            printError(QStringLiteral("--heatmap-metric: the parts are of a comparison, whose "
                                      "picture shows capture rates only"));
            return std::nullopt;
        }
        if (!first) {
            // The first part supplies the run's empty grid and the shard count that every later
            // part must match.
            result = part.emptyResult();
            byShard.resize(std::size_t(part.shard.count()));
        } else if (part.run != first->part.run || part.shard.count() != first->part.shard.count()) {
            printError(QStringLiteral("--merge: %1 is part of another run than %2 (%3)")
                               .arg(MessageText::quoted(path), MessageText::quoted(first->path),
                                    differingField(first->part, part)));
            return std::nullopt;
        }
        std::optional<QString> &slot = byShard[std::size_t(part.shard.index())];
        if (slot) {
            printError(QStringLiteral("--merge: %1 is shard %2 again, as %3 is")
                               .arg(MessageText::quoted(path), part.shard.text(),
                                    MessageText::quoted(*slot)));
            return std::nullopt;
        }
        slot = path;
        // Either --figures effort or --rank capture,effort needs effort. Only the first cell is
        // looked at, and an empty part passes.
        if ((m_options.effortFigures || m_options.rankByEffort) && !part.statistics.empty()
            && !part.statistics.front().effortMean()) {
            printError(QStringLiteral("%1: %2 was run without --figures effort or --rank "
                                      "capture,effort, and keeps no effort to merge")
                               .arg(m_options.effortFigures ? QStringLiteral("--figures")
                                                            : QStringLiteral("--rank"),
                                    MessageText::quoted(path)));
            return std::nullopt;
        }
        // part.cells holds global cell numbers, so each statistic lands in its own cell of the
        // whole grid, in whatever order the parts arrive.
        for (qsizetype i = 0; i < part.cells.size(); ++i)
            result->cell(part.cells.at(i)) = std::move(part.statistics[std::size_t(i)]);
        // Emptying the statistics frees them for the first part too, which is kept as Seen only
        // for its run lines and path.
        part.statistics = {};
        if (!first)
            first = Seen{path, std::move(part)};
    }

    QStringList missing;
    const int shardCount = int(byShard.size());
    // An empty slot is a shard that no file supplied. With 25 shards and 12 absent, the message
    // lists the first ten shards and then " and 2 more".
    for (int k = 0; k < shardCount; ++k) {
        if (!byShard[std::size_t(k)])
            missing.append(ShardPlan(k, shardCount).text());
    }
    if (!missing.isEmpty()) {
        const int shown = 10;
        QString list = QStringList(missing.mid(0, shown)).join(QStringLiteral(", "));
        if (missing.size() > shown)
            list += QStringLiteral(" and %1 more").arg(missing.size() - shown);
        printError(QStringLiteral("--merge: %1 of %2 shards missing: %3")
                           .arg(missing.size())
                           .arg(shardCount)
                           .arg(list));
        return std::nullopt;
    }
    return result;
}

Pursuit::Run::Ranking SweepCommand::ranking() const
{
    return m_options.rankByEffort ? Pursuit::Run::Ranking::CaptureThenEffort
                                  : Pursuit::Run::Ranking::CaptureThenTime;
}

bool SweepCommand::writePart(const Comparison &run)
{
    // Effort is kept in the part when either --figures effort or --rank capture,effort asks for
    // it, which are the same two cases in which mergedParts demands it.
    return m_outputs.writeText(PartFile::write(run, *m_options.shard, BENCH_VERSION,
                                               m_options.effortFigures || m_options.rankByEffort),
                               QStringLiteral("the part"));
}

bool SweepCommand::openOutputs()
{
    return m_outputs.open(m_options.csvPath, m_options.heatmapPath);
}

bool SweepCommand::runCells(Comparison &run) const
{
    // All the cells, or the shard's.
    QList<int> cells;
    // The runner numbers its jobs from 0 to cells.size() - 1, and the lambda maps each job to its
    // cell: shard 1/3 of 7 cells runs cells 1 and 4 as jobs 0 and 1. When m_adjustJob is set, it
    // changes each job after the job is built.
    if (m_options.shard) {
        cells = m_options.shard->cells(run.cellCount());
    } else {
        for (int i = 0; i < run.cellCount(); ++i)
            cells.append(i);
    }
    SweepRunner runner(int(cells.size()), [this, &run, &cells](int index) {
        Pursuit::CellJob job = run.cellJob(cells.at(index));
        if (m_adjustJob)
            m_adjustJob(job);
        return job;
    });
    runner.setThreadCount(m_options.threads);
    runner.setEngine(m_options.engine);
    const bool terminal = ProgressReporter::isTerminal(stderr);
    ProgressReporter progress(stderr, terminal);
    // The progress callback is installed only on a terminal; elsewhere the reporter receives no
    // updates.
    if (terminal) {
        runner.setProgressCallback(
                [&progress](qint64 done, qint64 total) { progress.update(done, total); });
    }
    std::vector<CaptureStatistics> statistics;
    // Any exception from the runner makes this return false, with the progress reporter finished
    // before the message is printed.
    try {
        statistics = runner.run();
    } catch (const std::exception &error) {
        progress.finish();
        printError(QStringLiteral("the sweep failed: %1")
                           .arg(MessageText::shown(QString::fromLocal8Bit(error.what()))));
        return false;
    } catch (...) {
        progress.finish();
        printError(QStringLiteral("the sweep failed"));
        return false;
    }
    // statistics[i] belongs to cells[i]; cells outside the shard are left as they were.
    for (qsizetype i = 0; i < cells.size(); ++i)
        run.cell(cells.at(i)) = std::move(statistics[std::size_t(i)]);
    progress.finish();
    return true;
}

bool SweepCommand::writeHeatmap(const SweepResult &result)
{
    // Without --heatmap nothing is painted. The plane is used without a check because
    // readHeatmapAxes, or planeFits for a merge, has already refused a grid that the plane does
    // not fit.
    if (!m_outputs.hasPicture())
        return true;
    // planeFits() and the options have checked the plane.
    const Checked<std::pair<int, int>> plane =
            HeatmapPainter::planeOf(result.grid(), m_options.heatmapAxes);
    return writePng(
            HeatmapPainter(m_options.heatmapMetric).png(result.plane(plane->first, plane->second)));
}

// A merge's grid comes from its parts: the heatmap's axes are checked
// against it before any output is opened.
bool SweepCommand::planeFits(const Comparison &run) const
{
    // Only a single-section merge with --heatmap needs checking here. The error names
    // --heatmap-axes when axes were given, and otherwise --heatmap, whose default axes failed.
    if (m_options.heatmapPath.isEmpty() || run.isComparison())
        return true;
    const Checked<std::pair<int, int>> plane =
            HeatmapPainter::planeOf(run.section(0).grid(), m_options.heatmapAxes);
    if (plane)
        return true;
    printError((m_options.heatmapAxes.isEmpty() ? QStringLiteral("--heatmap: ")
                                                : QStringLiteral("--heatmap-axes: "))
               + QString::fromStdString(plane.problem()));
    return false;
}

// After the CSV: the picture, and last on standard error where each law
// reaches a capture rate of 0.99 against each target, and how that is judged.
bool SweepCommand::writeComparison(const Comparison &run)
{
    // The picture comes first, so a picture that cannot be written ends the command before the
    // report is printed.
    if (m_outputs.hasPicture()
        && !writePng(ComparisonPainter().png(run, pictureSubtitle(run))))
        return false;
    CommandOutputs::print(stderr, reachedReport(run, ProgramName));
    return true;
}

bool SweepCommand::pictureFits(std::size_t targets) const
{
    // This passes when no picture is asked for or the targets fit within
    // ComparisonPainter::maxPanels; the message gives the limit together with Canvas::MaxSide.
    if (m_options.heatmapPath.isEmpty() || targets <= std::size_t(ComparisonPainter::maxPanels()))
        return true;
    printError(QStringLiteral("--heatmap: a comparison's picture holds at most %1 targets "
                              "(%2 pixels a side); this one has %3")
                       .arg(ComparisonPainter::maxPanels())
                       .arg(Canvas::MaxSide)
                       .arg(targets));
    return false;
}

bool SweepCommand::writePng(const QByteArray &png)
{
    // An empty byte array from a painter means the encoding failed, and nothing is written then.
    if (png.isEmpty()) {
        printError(QStringLiteral("cannot encode the heatmap as PNG"));
        return false;
    }
    return m_outputs.writePicture(png);
}

void SweepCommand::printError(const QString &message) const
{
    m_outputs.printError(message);
}

} // namespace Sweep
