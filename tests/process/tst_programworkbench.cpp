// The real program in a real X server, driven by keys as a user drives it:
// Ctrl+Q ends it with status 0, whatever state the run is in (paused, fast,
// overlays on), and it printed nothing but capture lines.

#include "xvfbserver.h"

#include <QProcess>
#include <QTest>

#include <optional>

namespace {

// Here it bounds only the window search; Xvfb is started with its default timeout.
constexpr int StartSeconds = 60;
constexpr int ExitMilliseconds = 30000;
const QString WindowTitle = QStringLiteral("Vantorel - Control Panel");

} // namespace

// Each row starts and kills its own program, so no member holds one.
class TestProgramWorkbench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void quitsWithCtrlQ_data();
    void quitsWithCtrlQ();

private:
    // Treats a timeout, a crash and a non-zero exit alike: it kills the tool, which does nothing
    // to one that has ended, warns with its standard error and returns nullopt.
    std::optional<QString> xwindowtool(const QStringList &args, int timeoutMs = 10000);

    XvfbServer m_server;
    QString m_display;
};

void TestProgramWorkbench::initTestCase()
{
    // Empty means Xvfb did not start, which stops every row.
    m_display = m_server.start();
    QVERIFY2(!m_display.isEmpty(), qPrintable("Xvfb did not start: " + m_server.errors()));
}

std::optional<QString> TestProgramWorkbench::xwindowtool(const QStringList &args, int timeoutMs)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(XWINDOWTOOL_PATH), args);
    if (!tool.waitForFinished(timeoutMs) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished(5000);
        qWarning() << "xwindowtool" << args << "failed:" << tool.readAllStandardError();
        return std::nullopt;
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

void TestProgramWorkbench::quitsWithCtrlQ_data()
{
    QTest::addColumn<QStringList>("keysFirst");

    QTest::newRow("running") << QStringList();
    // Space puts the run in the paused state this row is named for.
    QTest::newRow("paused") << QStringList{QStringLiteral("space")};
    // The letters turn on the overlays and the three presses of = reach the 8x this row is named
    // for.
    QTest::newRow("8x, every overlay")
            << QStringList{QStringLiteral("a"), QStringLiteral("l"), QStringLiteral("h"),
                           QStringLiteral("c"), QStringLiteral("m"), QStringLiteral("equal"),
                           QStringLiteral("equal"), QStringLiteral("equal")};
}

void TestProgramWorkbench::quitsWithCtrlQ()
{
    QFETCH(QStringList, keysFirst);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    // Standard output stays on a pipe, read after exit to check what the program printed.
    program.start(QStringLiteral(BENCH_PROGRAM_PATH));
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    auto cleanup = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished(5000);
    });

    const std::optional<QString> window = xwindowtool(
            {QStringLiteral("find"), WindowTitle, QString::number(StartSeconds)},
            (StartSeconds + 10) * 1000);
    QVERIFY2(window, "the program's window did not appear");
    // The key command takes the window and then the keys, in order.
    if (!keysFirst.isEmpty())
        QVERIFY(xwindowtool(QStringList{QStringLiteral("key"), *window} + keysFirst));
    // Gives the program time to act on the keys, so one that ended it fails here and not as
    // Ctrl+Q's result.
    QTest::qWait(300);
    QCOMPARE(program.state(), QProcess::Running);

    QVERIFY(xwindowtool({QStringLiteral("key"), *window, QStringLiteral("ctrl+q")}));
    QVERIFY2(program.waitForFinished(ExitMilliseconds), "Ctrl+Q did not end the program");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Splitting after the last newline leaves an empty piece, which the check lets through, as it
    // does an empty output.
    const QList<QByteArray> lines = program.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines)
        QVERIFY2(line.isEmpty() || line == "Intercepted!", line.constData());
}

QTEST_GUILESS_MAIN(TestProgramWorkbench)
#include "tst_programworkbench.moc"
