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
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <vector>

using namespace Pursuit;

namespace {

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
    void sameFileTwiceIsNoOp();
    void searchPath();
    void idsFollowAndStay();
    void originNamesFileAndDigest();
    void pluginLawMatchesBuiltIn_data();
    void pluginLawMatchesBuiltIn();
    void traceAndWindowMatchBuiltIn();
    void ownLawsAndTargetsAgreeOnEveryEngine_data();
    void ownLawsAndTargetsAgreeOnEveryEngine();
    void otherPluginsTargetRefused();

private:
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
            << QStringLiteral("not a plugin: it cannot be loaded as a shared library");
    QTest::newRow("no entry")
            << QStringLiteral(NO_SYMBOL_PLUGIN)
            << QStringLiteral("not a plugin: it exports no interception_bench_plugin()");
    QTest::newRow("other ABI")
            << QStringLiteral(WRONG_ABI_PLUGIN)
            << QStringLiteral("built for plugin ABI version %1, this program's is %2")
                       .arg(PluginAbiVersion + 1)
                       .arg(PluginAbiVersion);
    QTest::newRow("other built-ins")
            << QStringLiteral(OTHER_BUILTINS_PLUGIN)
            << QStringLiteral("built against the built-in laws lead and targets drift,weave,jink, "
                              "this program's are ");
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
    qputenv(PluginPathVariable, (one + QStringLiteral("::") + missing).toUtf8());
    QString message;
    try {
        loadPluginsFromEnvironment();
    } catch (const PluginError &error) {
        message = QString::fromStdString(error.what());
    }
    qunsetenv(PluginPathVariable);
    QCOMPARE(message, missing + QStringLiteral(": no such plugin directory (") + PluginPathVariable
                              + QLatin1Char(')'));
    QVERIFY(findLaw("deviated"));
    QVERIFY(findTarget("step"));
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
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             engagement.setTarget(findTarget("step")->id, {}));
    QCOMPARE(engagement.target(), DriftTargetId);
}

QTEST_GUILESS_MAIN(TestPlugins)
#include "tst_plugins.moc"
