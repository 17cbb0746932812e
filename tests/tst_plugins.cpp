// Plugins: the loader's refusals, ids and origins, and that a law built as a
// plugin gives the bytes of the same law built in, on every engine, in the
// traced one-lane run and in the window's steps.

#include "pursuit/counterrandom.h"
#include "pursuit/engagement.h"
#include "pursuit/laneengine.h"
#include "pursuit/plugins.h"
#include "pursuit/registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <elf.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

using namespace Pursuit;

namespace {

// What loading the plugins of the search path `path` refuses with; empty
// when it loads them.
QString searchPathRefusal(const QString &path)
{
    qputenv(PluginPathVariable, path.toUtf8());
    QString message;
    try {
        loadPluginsFromEnvironment();
    } catch (const PluginError &error) {
        message = QString::fromStdString(error.what());
    }
    qunsetenv(PluginPathVariable);
    return message;
}

// How `work` ended in a child process: its exit code, or -signal when a
// signal killed it. What the child prints to standard error is kept in
// `output`.
int inChild(const std::function<int()> &work, QByteArray *output = nullptr)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1000;
    const pid_t child = fork();
    if (child == 0) {
        // The test's own crash handler would stop the child to print its stack.
        for (const int fatal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
            std::signal(fatal, SIG_DFL);
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDERR_FILENO);
        _exit(work());
    }
    close(pipeEnds[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (output)
        *output = text;
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

// How loading a file went in a process of its own.
struct LoadResult
{
    enum { Loaded, Refused, Killed } how = Killed;
    QByteArray message; // the refusal, as the loader words it
};

// Loads each of `files` in processes of their own, a new one after a file
// that killed the last.
QVector<LoadResult> loadInChildren(const QStringList &files)
{
    QVector<LoadResult> results;
    while (results.size() < files.size()) {
        QProcess load;
        load.start(QStringLiteral(PLUGIN_LOAD), files.mid(results.size()));
        load.waitForFinished(-1);
        const QList<QByteArray> lines = load.readAllStandardOutput().split('\n');
        const qsizetype before = results.size();
        for (const QByteArray &line : lines) {
            if (line.startsWith("loaded"))
                results.append(LoadResult{LoadResult::Loaded, {}});
            else if (line.startsWith("refused "))
                results.append(LoadResult{LoadResult::Refused, line.mid(8)});
            else if (!line.isEmpty() && results.size() > before)
                results.last().message += '\n' + line; // a refusal of more than one line
        }
        const bool finished = load.exitStatus() == QProcess::NormalExit
                && (load.exitCode() == 0 || load.exitCode() == 2);
        if (!finished || results.size() == before)
            results.append(LoadResult{LoadResult::Killed, load.readAllStandardError().trimmed()});
    }
    return results;
}

const QList<Engine> AllEngines = {Engine::Scalar, Engine::Sse2, Engine::Avx2, Engine::Avx512,
                                  Engine::Advsimd};

// An outcome's or a trace's values, byte for byte (no padding).
struct Bytes
{
    QByteArray data;

    template<typename T>
    void add(const T &value)
    {
        data.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    void add(const Vec2 &v)
    {
        add(v.x);
        add(v.y);
    }
};

QByteArray outcomeBytes(const std::vector<EngagementOutcome> &outcomes)
{
    Bytes bytes;
    for (const EngagementOutcome &o : outcomes) {
        bytes.add(o.ticks);
        bytes.add(o.captured);
        bytes.add(o.closestApproach);
    }
    return bytes.data;
}

CellJob cellOf(const LawInfo &law, const TargetInfo &target, int engagements)
{
    CellJob job;
    job.law = law.id;
    job.params.gain = law.startGain;
    job.target = target.id;
    job.targetParams = defaultParams(target);
    job.seed = 20261214;
    job.cell = StreamKey::cellOf(3, 7);
    job.engagements = engagements;
    return job;
}

QByteArray cellBytes(const CellJob &job, Engine engine)
{
    std::vector<EngagementOutcome> outcomes(std::size_t(job.engagements));
    runCell(job, engine, outcomes.data());
    return outcomeBytes(outcomes);
}

QByteArray traceBytes(const CellJob &job, std::uint32_t engagement)
{
    Bytes bytes;
    const EngagementOutcome outcome = runEngagement(job, engagement, [&](const TickRecord &r) {
        bytes.add(r.tick);
        bytes.add(r.target);
        bytes.add(r.interceptor);
        bytes.add(r.interceptorBefore);
        bytes.add(r.heading);
        bytes.add(r.aim);
        bytes.add(r.distance);
        bytes.add(r.wrapped);
        bytes.add(r.captured);
    });
    return bytes.data + outcomeBytes({outcome});
}

// The window's engagement under `law` and `target`, tick by tick.
QByteArray windowBytes(int law, int target, int ticks)
{
    CounterRandomSource random(StreamKey{99, StreamKey::SweepCell, 1, 2});
    GuidanceParams params;
    params.gain = lawInfo(law)->startGain;
    Engagement engagement(SceneSize{}, random, params);
    engagement.setLaw(law);
    engagement.setTarget(target, defaultParams(*targetInfo(target)));
    engagement.reset();
    Bytes bytes;
    for (int i = 0; i < ticks; ++i) {
        const TickOutcome outcome = engagement.tick();
        bytes.add(outcome.wrapped);
        bytes.add(outcome.intercepted);
        bytes.add(outcome.target);
        bytes.add(outcome.interceptor.heading);
        bytes.add(outcome.interceptor.aim);
        bytes.add(outcome.interceptor.to);
    }
    return bytes.data;
}

std::size_t lawCount()
{
    return laws().size();
}

std::size_t targetCount()
{
    return targets().size();
}

} // namespace

class TestPlugins : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refused_data();
    void refused();
    void badTableRefused_data();
    void badTableRefused();
    void sameFileTwiceIsNoOp();
    void searchPath();
    void searchPathRefusals_data();
    void searchPathRefusals();
    void idsFollowAndStay();
    void originNamesFileAndDigest();
    void pluginLawMatchesBuiltIn_data();
    void pluginLawMatchesBuiltIn();
    void traceAndWindowMatchBuiltIn();
    void ownLawsAndTargetsAgreeOnEveryEngine_data();
    void ownLawsAndTargetsAgreeOnEveryEngine();
    void otherPluginsTargetRefused();
    void pairsThatRun();
    void loadsBetweenRuns();
    void damagedFileRefused_data();
    void damagedFileRefused();
    void damagedFilesNeverCrash();
    void otherNameOfLoadedFileIsNoOp();

private:
    void expectRefused(const QString &file, const QString &why);

    QTemporaryDir m_dir;
    QString m_textFile;
    const LawInfo *m_pnPlugin = nullptr;
};

void TestPlugins::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_textFile = m_dir.filePath(QStringLiteral("notes.so"));
    QFile text(m_textFile);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("a text file, not a shared library\n");
    text.close();
    loadPlugin(PN_PLUGIN);
    m_pnPlugin = findLaw("pn-plugin");
    QVERIFY(m_pnPlugin);
}

void TestPlugins::refused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/plugin.so")
                                  << QStringLiteral("no such file");
    QTest::newRow("text file")
            << QString() // m_textFile
            << QStringLiteral("not a plugin: it is not an ELF file");
    QTest::newRow("no entry")
            << QStringLiteral(NO_SYMBOL_PLUGIN)
            << QStringLiteral("not a plugin: it exports no interception_bench_plugin()");
    QTest::newRow("other ABI")
            << QStringLiteral(WRONG_ABI_PLUGIN)
            << QStringLiteral("built for plugin ABI version %1, this program's is %2")
                       .arg(PluginAbiVersion + 1)
                       .arg(PluginAbiVersion);
    QTest::newRow("built-in name")
            << QStringLiteral(DUPLICATE_PLUGIN)
            << QStringLiteral("its law \"lead\" has the name of a built-in law");
    QTest::newRow("earlier plugin's name")
            << QStringLiteral(PN_PLUGIN_COPY)
            << QStringLiteral("its law \"pn-plugin\" has the name of a law of plugin " PN_PLUGIN);
}

// Refused with one line that names the file, and nothing of it registered.
void TestPlugins::refused()
{
    QFETCH(QString, file);
    QFETCH(QString, why);
    if (file.isEmpty())
        file = m_textFile;
    expectRefused(file, why);
}

void TestPlugins::badTableRefused_data()
{
    QTest::addColumn<QString>("why");
    const auto row = [](const char *how, const QByteArray &why) {
        QTest::newRow(how) << QString::fromUtf8(why);
    };
    row("law count -1", "its table counts -1 laws, not 0 to 256");
    row("law count 100000", "its table counts 100000 laws, not 0 to 256");
    row("target count 257", "its table counts 257 targets, not 0 to 256");
    row("no laws array", "its table has no array of its laws");
    row("built-in name null", "its built-in law 2 has no name");
    row("built-in names joined", "its built-in law 1 has a name of other characters");
    row("built-in law missing", "built against the built-in laws lead and targets");
    row("built-in slots", "built against other draws of the built-in target weave");
    row("kernel revision", "built against kernel revision");
    row("one-lane entry null", "its table lacks a one-lane entry");
    row("scalar cells null", "its table lacks the scalar engine's cell entry");
    row("law name null", "its law 1 has no name");
    row("law name upper", "its law 1 has a name that does not start with a-z or 0-9");
    row("law name colon", "its law 1 has a name of other characters than a-z, 0-9 and '-'");
    row("law name long", "its law 1 has a name longer than 32 characters");
    row("title null", "its law \"fresh\" has a text that is missing (null)");
    row("gain name null", "its law \"fresh\" has no gain name");
    row("gain name comma", "its law \"fresh\" has a gain name that is not 1 to 32 characters "
                           "of a-z, 0-9 and '_'");
    const char *taken = "a CSV column, a part file's key or an engagement parameter already has";
    const QByteArray gainTaken = QByteArray("its law \"fresh\" has a gain name that ") + taken;
    row("gain named captured", gainTaken);
    row("gain named turn_speed", gainTaken);
    row("gain named height", gainTaken);
    row("gain named noise", gainTaken);
    row("gain name dash", "its law \"fresh\" has a gain name that is not 1 to 32 characters");
    row("rate names null", "its law \"fresh\" has rateNames that are missing (null)");
    const char *rateCharacters = "its law \"fresh\" has rateNames that are not one or two names "
                                 "of 1 to 32 characters of a-z, 0-9 and '_', separated by a comma";
    row("rate names newline", rateCharacters);
    row("rate names quote", rateCharacters);
    row("rate names three", rateCharacters);
    row("rate names empty second", rateCharacters);
    row("rate names twice", "its law \"fresh\" has rateNames that name one rate twice");
    row("rate named tick", QByteArray("its law \"fresh\" has a rate name that ") + taken);
    row("rate named filtered", "has a rate name that ends in _filtered");
    row("gain title empty", "its law \"fresh\" has an empty title");
    row("gain unit null", "its law \"fresh\" has a text that is missing (null)");
    row("description null", "its law \"fresh\" has a text that is missing (null)");
    row("title escape", "its law \"fresh\" has a text with a control character");
    row("title newline", "its law \"fresh\" has a text with a control character");
    row("title bad UTF-8", "its law \"fresh\" has a text that is not valid UTF-8");
    row("title overlong UTF-8", "its law \"fresh\" has a text that is not valid UTF-8");
    row("description long", "its law \"fresh\" has a text longer than 1024 bytes");
    row("slider reversed", "has a gain slider whose minimum exceeds its maximum");
    row("divisor 0", "has a gain slider whose divisor is not a finite number above 0");
    row("divisor NaN", "has a gain slider whose divisor is not a finite number above 0");
    row("slider too wide", "has a gain slider beyond -32768 to 65535");
    row("start between positions", "has a starting gain that is not a position of its gain slider");
    row("start NaN", "has a starting gain that is not a position of its gain slider");
    row("start huge", "has a starting gain that is not a position of its gain slider");
    row("sweep off slider", "has sweepGains not from first to last by a positive step");
    row("parameter count -1", "its target \"bad-weave\" has a parameter count outside 0 to 4");
    row("parameter count 5", "its target \"bad-weave\" has a parameter count outside 0 to 4");
    row("parameter name null", "has a parameter whose name is not [a-z0-9][a-z0-9_]*");
    row("parameter name dash", "has a parameter whose name is not [a-z0-9][a-z0-9_]*");
    const QByteArray parameterTaken =
            QByteArray("its target \"bad-weave\" has a parameter whose name ") + taken;
    row("parameter named noise", parameterTaken);
    row("parameter named seed", parameterTaken);
    row("parameter unit null", "its target \"bad-weave\" has a text that is missing (null)");
    row("parameter reversed", "has a parameter whose minimum exceeds its maximum");
    row("parameter default outside", "has a parameter whose default lies outside");
    row("parameter maximum NaN", "has a parameter whose default, minimum or maximum is not finite");
    row("parameter names twice", "its target \"bad-weave\" has two parameters of one name");
    row("target title newline", "its target \"bad-weave\" has a text with a control character");
}

// Each spoilt table refused in one line before any of it is followed.
void TestPlugins::badTableRefused()
{
    QFETCH(QString, why);
    qputenv("TST_BAD_TABLE", QTest::currentDataTag());
    expectRefused(QStringLiteral(BAD_TABLE_PLUGIN), why);
    qunsetenv("TST_BAD_TABLE");
    QVERIFY(!findTarget("bad-weave"));
}

void TestPlugins::expectRefused(const QString &file, const QString &why)
{
    const std::size_t lawsBefore = lawCount();
    const std::size_t targetsBefore = targetCount();
    QString message;
    try {
        loadPlugin(file.toStdString());
    } catch (const PluginError &error) {
        message = QString::fromStdString(error.what());
    }
    QVERIFY2(message.startsWith(file + QStringLiteral(": ")), qPrintable(message));
    QVERIFY2(message.contains(why), qPrintable(message));
    QVERIFY2(!message.contains(QLatin1Char('\n')), qPrintable(message));
    QCOMPARE(lawCount(), lawsBefore);
    QCOMPARE(targetCount(), targetsBefore);
    QVERIFY(!findLaw("fresh"));
}

// The search path loads the "*.so" of each directory; a directory that is
// not there is refused in one line, after those before it were loaded.
void TestPlugins::searchPath()
{
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("one")));
    const QString one = m_dir.filePath(QStringLiteral("one"));
    QVERIFY(QFile::link(QStringLiteral(EXAMPLE_PLUGIN), one + QStringLiteral("/example.so")));
    QVERIFY(QFile::copy(m_textFile, one + QStringLiteral("/notes.txt")));
    const QString missing = m_dir.filePath(QStringLiteral("absent"));
    const QString message = searchPathRefusal(one + QStringLiteral("::") + missing);
    QCOMPARE(message, missing + QStringLiteral(": no such plugin directory (") + PluginPathVariable
                              + QLatin1Char(')'));
    QVERIFY(findLaw("deviated"));
    QVERIFY(findTarget("step"));
}

void TestPlugins::searchPathRefusals_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("why");
    QTest::newRow("relative directory") << QStringLiteral("plugins")
                                        << QStringLiteral("plugins: a plugin directory must be an "
                                                          "absolute path (%1)")
                                                   .arg(QLatin1String(PluginPathVariable));
    QTest::newRow("dangling link") << QStringLiteral("dangling")
                                   << QStringLiteral("/gone.so: not a plugin: a symbolic link to "
                                                     "nothing");
}

// A relative directory and a link to nothing are refused in one line; a
// directory named "*.so" is passed over.
void TestPlugins::searchPathRefusals()
{
    QFETCH(QString, entry);
    QFETCH(QString, why);
    QString directory = entry;
    if (entry == QStringLiteral("dangling")) {
        directory = m_dir.filePath(entry);
        QVERIFY(QDir().mkpath(directory + QStringLiteral("/folder.so")));
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("absent.so")),
                            directory + QStringLiteral("/gone.so")));
    }
    const QString message = searchPathRefusal(directory);
    QVERIFY2(message.endsWith(why), qPrintable(message));
    QVERIFY2(!message.contains(QLatin1String("folder")), qPrintable(message));
}

void TestPlugins::sameFileTwiceIsNoOp()
{
    const std::size_t before = lawCount();
    loadPlugin(PN_PLUGIN);
    const QString dir = QFileInfo(QStringLiteral(PN_PLUGIN)).absolutePath();
    const QString name = QFileInfo(QStringLiteral(PN_PLUGIN)).fileName();
    loadPlugin((dir + QStringLiteral("/./") + name).toStdString());
    QCOMPARE(lawCount(), before);
}

// A plugin's laws follow those registered before, number = index, and what
// the registry handed out stays where it was after later loads.
void TestPlugins::idsFollowAndStay()
{
    const LawInfo *lead = lawInfo(LeadLawId);
    const TargetInfo *drift = targetInfo(DriftTargetId);
    loadPlugin(EXAMPLE_PLUGIN);
    const LawInfo *deviated = findLaw("deviated");
    const TargetInfo *step = findTarget("step");
    QVERIFY(deviated && step);
    QCOMPARE(deviated->id, m_pnPlugin->id + 1);
    QCOMPARE(std::size_t(step->id) + 1, targetCount());
    QCOMPARE(lawInfo(deviated->id), deviated);
    QCOMPARE(targetInfo(step->id), step);
    QCOMPARE(lawInfo(LeadLawId), lead);
    QCOMPARE(targetInfo(DriftTargetId), drift);
    QCOMPARE(findLaw("pn-plugin"), m_pnPlugin);
    QVERIFY(!lawOrigin(LeadLawId));
    QCOMPARE(lawOrigin(deviated->id), targetOrigin(step->id));
}

void TestPlugins::originNamesFileAndDigest()
{
    const PluginOrigin *origin = lawOrigin(m_pnPlugin->id);
    QVERIFY(origin);
    QCOMPARE(QString::fromStdString(origin->file),
             QFileInfo(QStringLiteral(PN_PLUGIN)).canonicalFilePath());
    QFile file(QString::fromStdString(origin->file));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QByteArray::fromStdString(origin->digest),
             QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

void TestPlugins::pluginLawMatchesBuiltIn_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("target");
    for (const Engine engine : AllEngines) {
        if (!engineSupported(engine))
            continue;
        for (const TargetInfo &target : targets()) {
            if (!targetOrigin(target.id)) {
                QTest::addRow("%s %s", engineName(engine).c_str(), target.name)
                        << engine << QString::fromLatin1(target.name);
            }
        }
    }
}

void TestPlugins::pluginLawMatchesBuiltIn()
{
    QFETCH(Engine, engine);
    QFETCH(QString, target);
    const TargetInfo &motion = *findTarget(target.toStdString());
    const CellJob builtIn = cellOf(*findLaw("pn"), motion, 203);
    const CellJob plugin = cellOf(*m_pnPlugin, motion, 203);
    const QByteArray expected = cellBytes(builtIn, engine);
    QCOMPARE(cellBytes(plugin, engine), expected);
    QCOMPARE(cellBytes(plugin, Engine::Scalar), expected);
}

void TestPlugins::traceAndWindowMatchBuiltIn()
{
    const int pn = findLaw("pn")->id;
    for (const TargetInfo &target : targets()) {
        if (targetOrigin(target.id))
            continue;
        const CellJob builtIn = cellOf(*lawInfo(pn), target, 1);
        const CellJob plugin = cellOf(*m_pnPlugin, target, 1);
        for (std::uint32_t engagement : {0u, 5u})
            QCOMPARE(traceBytes(plugin, engagement), traceBytes(builtIn, engagement));
        QCOMPARE(windowBytes(m_pnPlugin->id, target.id, 3000), windowBytes(pn, target.id, 3000));
    }
}

void TestPlugins::ownLawsAndTargetsAgreeOnEveryEngine_data()
{
    loadPlugin(EXAMPLE_PLUGIN);
    QTest::addColumn<QString>("law");
    QTest::addColumn<QString>("target");
    QTest::newRow("deviated x drift") << QStringLiteral("deviated") << QStringLiteral("drift");
    QTest::newRow("deviated x step") << QStringLiteral("deviated") << QStringLiteral("step");
    QTest::newRow("lead x step") << QStringLiteral("lead") << QStringLiteral("step");
}

// The example's own laws and targets: every engine gives the scalar bytes,
// the scalar engine the one-lane reference's, and the window's steps run.
void TestPlugins::ownLawsAndTargetsAgreeOnEveryEngine()
{
    QFETCH(QString, law);
    QFETCH(QString, target);
    const LawInfo &lawEntry = *findLaw(law.toStdString());
    const TargetInfo &targetEntry = *findTarget(target.toStdString());
    const CellJob job = cellOf(lawEntry, targetEntry, 97);
    const QByteArray scalar = cellBytes(job, Engine::Scalar);
    for (const Engine engine : AllEngines) {
        if (engineSupported(engine))
            QVERIFY2(cellBytes(job, engine) == scalar, engineName(engine).c_str());
    }
    std::vector<EngagementOutcome> reference;
    for (std::uint32_t engagement = 0; engagement < 5; ++engagement)
        reference.push_back(runEngagement(job, engagement));
    QCOMPARE(outcomeBytes(reference), scalar.left(outcomeBytes(reference).size()));
    QVERIFY(!windowBytes(lawEntry.id, targetEntry.id, 500).isEmpty());
}

void TestPlugins::otherPluginsTargetRefused()
{
    loadPlugin(EXAMPLE_PLUGIN);
    const CellJob job = cellOf(*m_pnPlugin, *findTarget("step"), 4);
    QString message;
    try {
        cellBytes(job, Engine::Scalar);
    } catch (const std::invalid_argument &error) {
        message = QString::fromStdString(error.what());
    }
    QVERIFY2(message.startsWith(QStringLiteral("law \"pn-plugin\" of plugin ")),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("cannot run against target \"step\" of plugin ")),
             qPrintable(message));
    CounterRandomSource random(StreamKey{});
    Engagement engagement(SceneSize{}, random);
    engagement.setLaw(m_pnPlugin->id);
    for (int i = 0; i < 3; ++i)
        engagement.tick();
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             engagement.setTarget(findTarget("step")->id, {}));
    QCOMPARE(engagement.target(), DriftTargetId);
    QCOMPARE(engagement.approachTick(), 3u);
}

// The pairs that run: a plugin's law against the built-in targets and its
// own, never against another plugin's target.
void TestPlugins::pairsThatRun()
{
    loadPlugin(EXAMPLE_PLUGIN);
    const int step = findTarget("step")->id;
    const int deviated = findLaw("deviated")->id;
    QVERIFY(!pairRuns(m_pnPlugin->id, step));
    QVERIFY(pairRuns(m_pnPlugin->id, DriftTargetId));
    QVERIFY(pairRuns(deviated, step));
    QVERIFY(pairRuns(LeadLawId, step));
    QVERIFY(!pairRuns(int(lawCount()), DriftTargetId));
    QVERIFY(!pairRuns(LeadLawId, -1));
}

// Loads wait for the cells under way instead of being refused after the
// first: a plugin loaded after cells ran is run at once (in a child, whose
// registry starts as this one's).
void TestPlugins::loadsBetweenRuns()
{
    QByteArray output;
    const int code = inChild(
            [] {
                try {
                    cellBytes(cellOf(*findLaw("lead"), *targetInfo(DriftTargetId), 3),
                              Engine::Scalar);
                    loadPlugin(EXAMPLE_PLUGIN);
                    const LawInfo *deviated = findLaw("deviated");
                    if (!deviated)
                        return 3;
                    return cellBytes(cellOf(*deviated, *targetInfo(DriftTargetId), 3),
                                     Engine::Scalar)
                                           .isEmpty()
                            ? 4
                            : 0;
                } catch (const std::exception &error) {
                    std::fputs(error.what(), stderr);
                    return 2;
                }
            },
            &output);
    QVERIFY2(code == 0, output.constData());
}

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes) == bytes.size();
}

// The plugin's bytes with the 32-bit word at `offset` set to `value`.
QByteArray withWord(QByteArray bytes, qsizetype offset, quint32 value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

// The end of the file's part of its loaded segments: what the loader maps.
quint64 loadedEnd(const QByteArray &elf)
{
    Elf64_Ehdr header;
    std::memcpy(&header, elf.constData(), sizeof header);
    quint64 end = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, elf.constData() + header.e_phoff + i * sizeof segment,
                    sizeof segment);
        if (segment.p_type == PT_LOAD)
            end = qMax(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

} // namespace

void TestPlugins::damagedFileRefused_data()
{
    const QByteArray good = fileBytes(QStringLiteral(PN_PLUGIN));
    QVERIFY(good.size() > 8192);
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("not a plugin: it is not an ELF file");
    QTest::newRow("cut in the header")
            << good.left(40) << QStringLiteral("not a plugin: its ELF header is cut short");
    QTest::newRow("cut in the program headers")
            << good.left(200)
            << QStringLiteral("not a plugin: its program headers lie beyond the end of the file");
    QTest::newRow("cut at 4096") << good.left(4096)
                                 << QStringLiteral("not a plugin: a segment of it lies beyond "
                                                   "the end of the file (is it cut short?)");
    QTest::newRow("cut inside its last segment")
            << good.left(qsizetype(loadedEnd(good)) - 1)
            << QStringLiteral("not a plugin: a segment of it lies beyond the end of the file");
    QTest::newRow("32-bit") << QByteArray(good).replace(4, 1, "\x01")
                            << QStringLiteral("not a plugin: it is a 32-bit ELF file");
    QTest::newRow("other machine")
            << withWord(good, 16, ET_DYN | (quint32(EM_RISCV) << 16))
            << QStringLiteral("not a plugin: it is built for RISC-V, this program runs on");
    QTest::newRow("program headers far away")
            << withWord(good, 32, 0x7fffffff)
            << QStringLiteral("not a plugin: its program headers lie beyond the end of the file");
    QTest::newRow("first program header's type")
            << withWord(good, 64, 0xffffffff) << QString();
}

// A cut-short or damaged file is refused in one line that names it, before
// the loader maps it. Loaded in a child: a crash fails the row instead of
// ending the test.
void TestPlugins::damagedFileRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    const QString file = m_dir.filePath(QStringLiteral("damaged.so"));
    QVERIFY(writeBytes(file, bytes));
    const LoadResult result = loadInChildren({file}).constFirst();
    QVERIFY2(result.how == LoadResult::Refused, result.message.constData());
    const QString text = QString::fromUtf8(result.message);
    QVERIFY2(text.startsWith(QFileInfo(file).canonicalFilePath() + QStringLiteral(": ")),
             qPrintable(text));
    QVERIFY2(text.contains(why), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1Char('\n')), qPrintable(text));
}

// Every cut of the file, and every word of its headers, program headers
// and dynamic section set to each of a few values, either loads or is
// refused: nothing kills the process that loads it.
void TestPlugins::damagedFilesNeverCrash()
{
    const QByteArray good = fileBytes(QStringLiteral(PN_PLUGIN));
    QVector<QPair<QString, QByteArray>> damaged;
    const qsizetype end = qsizetype(loadedEnd(good));
    for (qsizetype length = 0; length < end; length += qMax<qsizetype>(1, end / 97))
        damaged.append({QStringLiteral("cut at %1").arg(length), good.left(length)});
    // The header, the program headers and the dynamic section, word by word.
    quint64 phoff = 0;
    quint16 phnum = 0;
    std::memcpy(&phoff, good.constData() + 32, sizeof phoff);
    std::memcpy(&phnum, good.constData() + 56, sizeof phnum);
    QVector<QPair<qsizetype, qsizetype>> spans{{0, qsizetype(phoff + phnum * 56u)}};
    for (quint16 i = 0; i < phnum; ++i) {
        quint32 type = 0;
        quint64 offset = 0;
        quint64 size = 0;
        const char *header = good.constData() + phoff + i * 56u;
        std::memcpy(&type, header, sizeof type);
        std::memcpy(&offset, header + 8, sizeof offset);
        std::memcpy(&size, header + 32, sizeof size);
        if (type == 2) // PT_DYNAMIC
            spans.append({qsizetype(offset), qsizetype(offset + size)});
    }
    QCOMPARE(spans.size(), 2);
    for (const auto &[from, to] : spans) {
        for (qsizetype offset = from; offset + 4 <= to; offset += 4) {
            quint32 word = 0;
            std::memcpy(&word, good.constData() + offset, sizeof word);
            for (const quint32 value : {0u, 0xffffffffu, word ^ 0x1000u, word + 8}) {
                damaged.append({QStringLiteral("word at %1 set to %2").arg(offset).arg(value, 0, 16),
                                withWord(good, offset, value)});
            }
        }
    }
    // In batches, each file loaded in turn by one process while none kills it.
    constexpr qsizetype Batch = 64;
    int refused = 0;
    QStringList crashed;
    for (qsizetype first = 0; first < damaged.size(); first += Batch) {
        QStringList files;
        for (qsizetype i = first; i < qMin(first + Batch, damaged.size()); ++i) {
            files.append(m_dir.filePath(QStringLiteral("damaged-%1.so").arg(i - first)));
            QVERIFY(writeBytes(files.constLast(), damaged[i].second));
        }
        const QVector<LoadResult> results = loadInChildren(files);
        for (qsizetype i = 0; i < results.size(); ++i) {
            const LoadResult &result = results[i];
            if (result.how == LoadResult::Killed || result.message.contains('\n'))
                crashed.append(damaged[first + i].first + QStringLiteral(" (")
                               + QString::fromUtf8(result.message) + QLatin1Char(')'));
            refused += result.how == LoadResult::Refused;
        }
        for (const QString &file : std::as_const(files))
            QFile::remove(file);
    }
    QVERIFY2(crashed.isEmpty(),
             qPrintable(QStringLiteral("these damages killed the loading process or were refused in more "
                                       "than one line: ")
                        + crashed.join(QStringLiteral(", "))));
    QVERIFY(refused > 0);
}

// A hard link to a loaded plugin is that plugin again, not a clash of names.
void TestPlugins::otherNameOfLoadedFileIsNoOp()
{
    const QString link = m_dir.filePath(QStringLiteral("hardlink.so"));
    QVERIFY(::link(QFileInfo(QStringLiteral(PN_PLUGIN)).canonicalFilePath().toLocal8Bit(),
                   link.toLocal8Bit())
            == 0);
    const std::size_t before = lawCount();
    loadPlugin(link.toStdString());
    QCOMPARE(lawCount(), before);
}

QTEST_GUILESS_MAIN(TestPlugins)
#include "tst_plugins.moc"
