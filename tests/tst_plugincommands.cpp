// Plugins in the headless programs, run as a user runs them: a plugin that
// does not load (missing, no plugin, a name taken already) is one line and
// exit 2 with nothing written, from --plugin or from the search path; the
// example plugin's law and target run beside the built-in ones whatever the
// order of the options; and a merge takes a plugin's parts only with the
// very build of the plugin that wrote them loaded.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Sweep = QStringLiteral(SWEEP_EXECUTABLE);
const QString Trace = QStringLiteral(TRACE_EXECUTABLE);
const QString Digest = QStringLiteral(DIGEST_EXECUTABLE);
#ifdef PLUGIN_FILE
const QString Plugin = QStringLiteral(PLUGIN_FILE);
#endif
const QString PathVariable = QStringLiteral("INTERCEPTION_BENCH_PLUGIN_PATH");

struct Run
{
    int exitCode = -1; // -1: it crashed or did not finish in time
    QByteArray out;
    QByteArray err;
};

// Runs `program`; the search path holds `pluginPath` alone (none when empty).
Run run(const QString &program, const QStringList &arguments,
        const QString &pluginPath = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(PathVariable);
    if (!pluginPath.isEmpty())
        environment.insert(PathVariable, pluginPath);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

#ifdef PLUGIN_FILE
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
#endif

QStringList files(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// The program and its arguments, with every output in the folder "OUT".
struct Command
{
    const char *name;
    QString program;
    QStringList arguments;
};

QList<Command> commands()
{
    return {
        {"sweep", Sweep, {"-c", "0.5", "-t", "1.0", "-n", "2", "-s", "1", "-o", "OUT/a.csv",
                          "--heatmap", "OUT/a.png"}},
        {"compare", Sweep, {"--compare", "-t", "1.0", "-n", "2", "-s", "1", "-o", "OUT/a.csv",
                            "--heatmap", "OUT/a.png"}},
        {"shard", Sweep, {"-c", "0.5", "-t", "1.0", "-n", "2", "-s", "1", "--shard", "0/2", "-o",
                          "OUT/a.part"}},
        {"merge", Sweep, {"--merge", "OUT/none.part", "-o", "OUT/a.csv"}},
        {"trace", Trace, {"-c", "0.5", "-t", "1.0", "-s", "1", "-o", "OUT/a.csv", "--picture",
                          "OUT/a.png"}},
        {"digest", Digest, {"-j", "1", "--bytes", "OUT/a.bytes"}},
    };
}

QStringList inFolder(const QStringList &arguments, const QString &folder)
{
    QStringList placed;
    for (const QString &argument : arguments)
        placed.append(QString(argument).replace(QStringLiteral("OUT"), folder));
    return placed;
}

} // namespace

class TestPluginCommands : public QObject
{
    Q_OBJECT

private slots:
    void loadRefused_data();
    void loadRefused();
#ifdef PLUGIN_FILE
    void pluginLawsBesideBuiltIn_data();
    void pluginLawsBesideBuiltIn();
    void searchPathLoads();
    void mergeNeedsTheSameBuild();
#endif
#if defined(PLUGIN_FILE) && defined(PN_PLUGIN_FILE)
    void pairOfTwoPluginsRefused_data();
    void pairOfTwoPluginsRefused();
#endif
};

void TestPluginCommands::loadRefused_data()
{
    // `plugins` are given with --plugin, `searched` is the search path; in
    // both "DIR" is a scratch folder holding "text.so" (no plugin) and, when
    // there is one, "copy/" (a copy of the example plugin).
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("plugins");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QByteArray>("source"); // after "program: "
    struct Case
    {
        const char *name;
        QStringList plugins;
        QString searched;
        QByteArray source;
    };
    QList<Case> cases{
        {"missing", {"DIR/absent.so"}, {}, "--plugin: "},
        {"no plugin", {"DIR/text.so"}, {}, "--plugin: "},
        {"no plugin on the search path", {}, "DIR", "INTERCEPTION_BENCH_PLUGIN_PATH: "},
    };
#ifdef PLUGIN_FILE
    cases.append({"name taken", {Plugin, "DIR/copy/plugin.so"}, {}, "--plugin: "});
    cases.append({"name taken by the search path", {Plugin}, "DIR/copy", "--plugin: "});
    cases.append({"cut short", {"DIR/cut.so"}, {}, "--plugin: "});
    cases.append({"cut short on the search path", {}, "DIR/cutdir", "INTERCEPTION_BENCH_PLUGIN_PATH: "});
#endif
    for (const Command &command : commands()) {
        for (const Case &c : cases) {
            QTest::addRow("%s, %s", command.name, c.name)
                    << command.program << command.arguments << c.plugins << c.searched
                    << c.source;
        }
    }
}

void TestPluginCommands::loadRefused()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, plugins);
    QFETCH(QString, searched);
    QFETCH(QByteArray, source);
    QTemporaryDir inputs;
    QTemporaryDir outputs;
    writeFile(inputs.filePath(QStringLiteral("text.so")), "no plugin\n");
#ifdef PLUGIN_FILE
    QVERIFY(QDir(inputs.path()).mkdir(QStringLiteral("copy")));
    QVERIFY(QFile::copy(Plugin, inputs.filePath(QStringLiteral("copy/plugin.so"))));
    // A plugin half copied: its first 4096 bytes.
    QFile whole(Plugin);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray head = whole.read(4096);
    writeFile(inputs.filePath(QStringLiteral("cut.so")), head);
    QVERIFY(QDir(inputs.path()).mkdir(QStringLiteral("cutdir")));
    writeFile(inputs.filePath(QStringLiteral("cutdir/cut.so")), head);
#endif
    QStringList line = inFolder(arguments, outputs.path());
    for (const QString &plugin : plugins)
        line << QStringLiteral("--plugin") << QString(plugin).replace("DIR", inputs.path());
    const Run result = run(program, line, QString(searched).replace("DIR", inputs.path()));

    QCOMPARE(result.exitCode, 2);
    const QByteArray prefix = QFileInfo(program).fileName().toUtf8() + ": " + source;
    QVERIFY2(result.err.startsWith(prefix), result.err.constData());
    QCOMPARE(result.err.count('\n'), 1);
    QVERIFY(result.err.endsWith('\n'));
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(files(outputs.path()), QStringList());
}

#ifdef PLUGIN_FILE

void TestPluginCommands::pluginLawsBesideBuiltIn_data()
{
    // --plugin anywhere on the line: its names are known to every option.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected"); // in standard output
    const QStringList plugin{"--plugin", Plugin};
    // The law's entry lists its parameter beside its gain.
    const QByteArray lawEntry = "\n            Parameters: near_range, within this distance of P, "
                                "X flies straight\n";
    QTest::newRow("sweep, help") << Sweep << QStringList{"--help"} + plugin << lawEntry;
    QTest::newRow("sweep, law before --plugin")
            << Sweep
            << QStringList{"--law", "deviated", "--target", "step", "-g", "0:60:30", "-t",
                           "1.0", "-n", "20", "-s", "7"} + plugin
            << QByteArray("deviation,turn_speed,");
    QTest::newRow("sweep, --plugin=FILE first")
            << Sweep
            << QStringList{"--plugin=" + Plugin, "--envelope", "--law", "deviated",
                           "--heights", "100:700:300", "-n", "10", "-s", "7"}
            << QByteArray("p_start_y,x_start_y,");
    QTest::newRow("compare") << Sweep
                             << plugin + QStringList{"--compare", "--law", "deviated", "-g",
                                                     "0:60:30", "--target", "drift,step", "-t",
                                                     "1.0", "-n", "10", "-s", "7"}
                             << QByteArray("\ndeviated,step,1.0,deviation,");
    QTest::newRow("trace, help") << Trace << plugin + QStringList{"--help"} << lawEntry;
    QTest::newRow("trace") << Trace
                           << QStringList{"--law", "deviated", "-g", "30", "--target", "step",
                                          "-t", "1.0", "-s", "7"} + plugin
                           << QByteArray("tick,");
    QTest::newRow("digest, help") << Digest << QStringList{"-h"} + plugin
                                  << QByteArray("Laws: lead, pn, deviated (plugin).\nTargets: "
                                                "drift, weave, jink, step (plugin).\n");
}

void TestPluginCommands::pluginLawsBesideBuiltIn()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    const Run result = run(program, arguments);
    QVERIFY2(result.exitCode == 0, result.err.constData());
    QVERIFY2(result.out.contains(expected), result.out.left(2000).constData());
}

void TestPluginCommands::searchPathLoads()
{
    // A folder of the search path, its plugin's law taken by name alone,
    // and the very same file given again with --plugin.
    QTemporaryDir folder;
    QVERIFY(QFile::copy(Plugin, folder.filePath(QStringLiteral("libdeviated.so"))));
    const QStringList sweep{"--law", "deviated", "-g", "10", "-t", "1.0", "-n", "10", "-s", "7"};
    const Run searched = run(Sweep, sweep, folder.path());
    QVERIFY2(searched.exitCode == 0, searched.err.constData());
    const Run again = run(Sweep, sweep + QStringList{"--plugin", folder.filePath("libdeviated.so")},
                          folder.path());
    QVERIFY2(again.exitCode == 0, again.err.constData());
    QCOMPARE(again.out, searched.out);
}

void TestPluginCommands::mergeNeedsTheSameBuild()
{
    // Two builds of the plugin: the same law, the same code, files of other
    // digests (the second has a byte more at its end, which the loader
    // never reads).
    QTemporaryDir dir;
    const QString buildA = dir.filePath(QStringLiteral("a/libdeviated.so"));
    const QString buildB = dir.filePath(QStringLiteral("b/libdeviated.so"));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("b")));
    QVERIFY(QFile::copy(Plugin, buildA));
    writeFile(buildB, readFile(Plugin) + '\0');
    const QStringList sweep{"--law", "deviated", "--target", "step", "-g", "0:60:30",
                            "-t", "1.0:2.0", "-n", "10", "-s", "11"};
    const auto part = [&](const QString &plugin, int shard) {
        const QString path = dir.filePath(QStringLiteral("part-%1").arg(shard));
        const Run result = run(Sweep, sweep + QStringList{"--plugin", plugin, "--shard",
                                                           QStringLiteral("%1/2").arg(shard),
                                                           "-o", path});
        return result.exitCode == 0 ? path : QString();
    };
    const QString partA0 = part(buildA, 0);
    const QString partA1 = part(buildA, 1);
    QVERIFY(!partA0.isEmpty() && !partA1.isEmpty());
    QVERIFY(readFile(partA0).contains("law deviated@"));

    // The parts of one build merge into what the run writes unsharded.
    const Run whole = run(Sweep, sweep + QStringList{"--plugin", buildA});
    const Run merged = run(Sweep, {"--plugin", buildA, "--merge", partA0, partA1});
    QVERIFY2(merged.exitCode == 0, merged.err.constData());
    QCOMPARE(merged.out, whole.out);

    const QString partB1 = part(buildB, 1);
    QVERIFY(!partB1.isEmpty());
    const Run mixed = run(Sweep, {"--plugin", buildA, "--merge", partA0, partB1});
    QCOMPARE(mixed.exitCode, 2);
    QCOMPARE(mixed.err.count('\n'), 1);
    QVERIFY2(mixed.err.contains("was written with another build of the plugin of the law "
                                "'deviated'"),
             mixed.err.constData());
    QCOMPARE(mixed.out, QByteArray());

    const Run unloaded = run(Sweep, {"--merge", partA0, partA1});
    QCOMPARE(unloaded.exitCode, 2);
    QCOMPARE(unloaded.err.count('\n'), 1);
    QVERIFY2(unloaded.err.contains("names the law 'deviated' of a plugin that is not loaded "
                                   "(give the plugin with --plugin)"),
             unloaded.err.constData());
}

#endif // PLUGIN_FILE


#if defined(PLUGIN_FILE) && defined(PN_PLUGIN_FILE)
// A law of one plugin against a target of another cannot run: refused as
// the options are read, before anything is written.
void TestPluginCommands::pairOfTwoPluginsRefused_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    const QStringList plugins{"--plugin", Plugin, "--plugin", QStringLiteral(PN_PLUGIN_FILE)};
    QTest::newRow("sweep") << Sweep
                           << plugins + QStringList{"--law", "pn-plugin", "--target", "step", "-n",
                                                    "2", "-s", "1", "-o", "OUT/a.csv"};
    QTest::newRow("default comparison")
            << Sweep << plugins + QStringList{"--compare", "-n", "2", "-s", "1", "-o", "OUT/a.csv"};
    QTest::newRow("trace") << Trace
                           << plugins + QStringList{"--law", "pn-plugin", "--target", "step", "-s",
                                                    "1", "-o", "OUT/a.csv"};
}

void TestPluginCommands::pairOfTwoPluginsRefused()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QTemporaryDir outputs;
    const Run result = run(program, inFolder(arguments, outputs.path()));
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains("come from two plugins"), result.err.constData());
    QCOMPARE(result.err.count('\n'), 1);
    QCOMPARE(files(outputs.path()), QStringList());
}
#endif

QTEST_GUILESS_MAIN(TestPluginCommands)
#include "tst_plugincommands.moc"
