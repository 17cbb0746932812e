/*
 * Finds, runs and reports the Python peers of the sweep benchmark. runPeers takes the fixed peer
 * list in order and hands each to runPeer. runPeer checks that the script exists, then asks
 * pythonWith for a python3 on PATH that imports the peer's modules. It runs the script to its end
 * and reads the first good "peer=" line of its output through parseResultLine. A skipped peer
 * carries only a note; a peer that started but gave no result also sets failed. The printing and
 * ratio helpers then read only the returned list.
 */
#include "peerrun.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>

namespace PeerRun {

namespace {

struct Peer
{
    QString name;
    QString script;      // in the peers' folder
    QStringList modules; // what its python3 must import
};

// Built once, on the first call; runPeers keeps this order, so the numba peer runs before the
// numpy one.
const QList<Peer> &peers()
{
    static const QList<Peer> list = {
        {QStringLiteral("numba"), QStringLiteral("numba_peer.py"),
         {QStringLiteral("numpy"), QStringLiteral("numba")}},
        {QStringLiteral("numpy"), QStringLiteral("numpy_peer.py"), {QStringLiteral("numpy")}},
    };
    return list;
}

// Every python3 on PATH in PATH's order, each file once.
QStringList pythonsOnPath()
{
    QStringList pythons;
    // Holds canonical paths, so the same file reached through two PATH folders or through a
    // symlink is listed once, while the returned list keeps the path as found.
    QStringList seen;
    const QStringList folders =
            qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder).filePath(QStringLiteral("python3")));
        if (!file.isFile() || !file.isExecutable() || seen.contains(file.canonicalFilePath()))
            continue;
        seen << file.canonicalFilePath();
        pythons << file.absoluteFilePath();
    }
    return pythons;
}

// The first python3 on PATH that imports all of `modules`; empty if none does.
// (The python3 of a virtual environment or of pyenv may come before the
// system's, which is the one that sees Debian's numpy and numba.)
QString pythonWith(const QStringList &modules)
{
    // The key joins the interpreter path with the module list, so "numpy,numba" and "numpy" are
    // probed apart for the same python3. A result is kept for the life of the process, so each
    // probe runs once per process.
    static QHash<QString, bool> imports; // "python modules": whether it imports them
    for (const QString &python : pythonsOnPath()) {
        const QString key = python + QLatin1Char(' ') + modules.join(QLatin1Char(','));
        if (!imports.contains(key)) {
            QProcess process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            // The probe runs `import numpy, numba` with -c. It counts only when it finishes within
            // 120 s and exits normally with code 0; a timeout counts as no.
            process.start(python, {QStringLiteral("-c"),
                                   QStringLiteral("import ") + modules.join(QStringLiteral(", "))});
            imports[key] = process.waitForFinished(120000)
                    && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        }
        if (imports.value(key))
            return python;
    }
    return {};
}

QString lastLine(const QByteArray &text)
{
    // Trimming first keeps a trailing newline from leaving an empty last line: "Traceback
    // ...\nImportError: x\n" gives "ImportError: x". Empty text splits into one empty element, so
    // last() returns an empty string.
    const QList<QByteArray> lines = text.trimmed().split('\n');
    return QString::fromLocal8Bit(lines.last().trimmed());
}

PeerResult runPeer(const Peer &peer, int engagements, int cells)
{
    PeerResult result;
    result.name = peer.name;
    const QString script = QDir(QStringLiteral(BENCH_PEERS_DIR)).filePath(peer.script);
    if (!QFileInfo::exists(script)) {
        result.note = QStringLiteral("skipped: %1 is missing").arg(script);
        return result;
    }
    const QString python = pythonWith(peer.modules);
    if (python.isEmpty()) {
        result.note = QStringLiteral("skipped: no python3 on PATH imports %1 "
                                     "(BENCH_PEERS=1 scripts/setup.sh --install-only installs it)")
                              .arg(peer.modules.join(QStringLiteral(" and ")));
        return result;
    }

    QStringList arguments = {script, QStringLiteral("-n"), QString::number(engagements)};
    // With cells at 0 the option is left out, and the script runs its whole grid.
    if (cells > 0)
        arguments << QStringLiteral("--cells") << QString::number(cells);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps python3 from writing bytecode caches beside the scripts in the peers' folder.
    environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(python, arguments);
    // Waits with no time limit. A crash or a failed start sets failed, while a missing script or
    // interpreter above only skips.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        result.note = QStringLiteral("failed: %1").arg(process.errorString());
        result.failed = true;
        return result;
    }
    if (process.exitCode() != 0) {
        result.note = QStringLiteral("failed with exit code %1: %2")
                              .arg(process.exitCode())
                              .arg(lastLine(process.readAllStandardError()));
        result.failed = true;
        return result;
    }
    const QList<QByteArray> output = process.readAllStandardOutput().split('\n');
    // A "peer=" line that does not parse is passed over and the search goes on; only the first
    // line that parses is used.
    for (const QByteArray &line : output) {
        if (line.startsWith("peer=") && parseResultLine(QString::fromLatin1(line), &result))
            return result;
    }
    result.note = QStringLiteral("failed: no result line from %1").arg(script);
    result.failed = true;
    return result;
}

} // namespace

bool parseResultLine(const QString &line, PeerResult *result)
{
    QHash<QString, QString> fields;
    // A field with no '=', or with '=' first, rejects the whole line. A repeated key keeps its
    // last value, and unknown keys are ignored.
    for (const QString &field : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return false;
        fields.insert(field.left(equals), field.mid(equals + 1));
    }
    bool threadsOk = false;
    bool ticksOk = false;
    bool wallOk = false;
    bool cpuOk = false;
    // Filled in apart from `result`, so a rejected line leaves the caller's result as it was. For
    // example, "peer=numba threads=2 ticks=300 wall_s=1.5 cpu_s=3.0" gives 200 ticks per second
    // and 100 per CPU second.
    PeerResult read;
    read.name = fields.value(QStringLiteral("peer"));
    read.threads = fields.value(QStringLiteral("threads")).toInt(&threadsOk);
    read.ticks = fields.value(QStringLiteral("ticks")).toLongLong(&ticksOk);
    read.wallSeconds = fields.value(QStringLiteral("wall_s")).toDouble(&wallOk);
    read.cpuSeconds = fields.value(QStringLiteral("cpu_s")).toDouble(&cpuOk);
    // A missing numeric key reads as an empty string, whose conversion fails, so the line is
    // rejected.
    if (read.name.isEmpty() || !threadsOk || !ticksOk || !wallOk || !cpuOk)
        return false;
    *result = read;
    return true;
}

double perCpuSecond(const QList<PeerResult> &results, const QString &name)
{
    for (const PeerResult &result : results) {
        // The first peer of that name that ran wins; 0 lets the callers print "-".
        if (result.name == name && result.ran())
            return result.perCpuSecond();
    }
    return 0;
}

QString ratioToNumba(const QList<PeerResult> &results, double rate)
{
    const double numba = perCpuSecond(results, QStringLiteral("numba"));
    return numba > 0 ? QString::number(rate / numba, 'f', 2) : QStringLiteral("-");
}

void printRows(const QList<PeerResult> &results, double scalarPerCpuSecond)
{
    for (const PeerResult &result : results) {
        if (!result.ran())
            continue;
        const QString vsScalar = scalarPerCpuSecond > 0
                ? QString::number(result.perCpuSecond() / scalarPerCpuSecond, 'f', 2)
                : QStringLiteral("-");
        // Lanes, 1 thread and the all-cores ratio have no peer value and print "-". The wall-clock
        // rate fills the all-cores column, and the numba peer's own ratio to numba prints 1.00.
        std::printf("| %s peer, %d thread%s | - | - | %.2f | %.2f | %s | - | %s |\n",
                    qPrintable(result.name), result.threads, result.threads == 1 ? "" : "s",
                    result.perSecond() / 1e6, result.perCpuSecond() / 1e6, qPrintable(vsScalar),
                    qPrintable(ratioToNumba(results, result.perCpuSecond())));
    }
    std::fflush(stdout);
}

void printNotes(const QList<PeerResult> &results, qint64 engineTicks)
{
    for (const PeerResult &result : results) {
        if (!result.ran()) {
            std::printf("%s peer %s\n", qPrintable(result.name), qPrintable(result.note));
        } else if (engineTicks > 0) {
            // Their own draws: the same workload, not the same engagements.
            std::printf("%s peer: %.1f M ticks, %+.2f %% from the engines' %.1f M (its own "
                        "draws); %.1f s of CPU in %.1f s\n",
                        qPrintable(result.name), result.ticks / 1e6,
                        100.0 * (double(result.ticks) / double(engineTicks) - 1.0),
                        engineTicks / 1e6, result.cpuSeconds, result.wallSeconds);
        }
    }
    std::fflush(stdout);
}

bool anyFailed(const QList<PeerResult> &results)
{
    // Skipped peers leave failed false, so only a started peer that broke makes this true.
    return std::any_of(results.begin(), results.end(),
                       [](const PeerResult &result) { return result.failed; });
}

QList<PeerResult> runPeers(int engagements, int cells)
{
    QList<PeerResult> results;
    for (const Peer &peer : peers())
        results << runPeer(peer, engagements, cells);
    return results;
}

} // namespace PeerRun
