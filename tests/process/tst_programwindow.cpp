// The real program in a real X server (Xvfb, no window manager): its window
// is found by its title, has its initial size, and closing it the way a
// window manager does ends the program with status 0, whatever unknown
// arguments it was given.

#include "xvfbserver.h"

#include <QProcess>
#include <QTest>

#include <optional>

namespace {

// Bounds the Xvfb start, in milliseconds, and the window search passed to find; the wait around
// find allows ten seconds more than the search.
constexpr int StartSeconds = 60;
// How long the program has to end once its window has been asked to close.
constexpr int ExitMilliseconds = 30000;
// The window is looked up by this title alone, so it has to match what the program shows.
const QString WindowTitle = QStringLiteral("Vantorel - Control Panel");

} // namespace

// One Xvfb server serves both rows; the program is a member so that cleanupTestCase can still kill
// one that a failed row left running.
class TestProgramWindow : public QObject
{
    Q_OBJECT

private slots:
    // An empty display name means Xvfb did not start, and the failed check here stops every row.
    void initTestCase();
    void closesLikeAWindowManagerAsks_data();
    void closesLikeAWindowManagerAsks();
    void cleanupTestCase();

private:
    // Runs xwindowtool on our server; its standard output, trimmed, if it succeeded.
    std::optional<QString> xwindowtool(const QStringList &args, int timeoutMs = 10000);
    // Does nothing once the program has ended; otherwise kills it and waits up to 5 s so the next
    // row can start m_program again.
    void killProgram();

    // Stopped in cleanupTestCase only after the program has been killed.
    XvfbServer m_server;
    // Given as DISPLAY to the program and to every xwindowtool run.
    QString m_display;
    QProcess m_program;
};

void TestProgramWindow::initTestCase()
{
    m_display = m_server.start(StartSeconds * 1000);
    QVERIFY2(!m_display.isEmpty(), qPrintable("Xvfb did not start: " + m_server.errors()));
}

void TestProgramWindow::cleanupTestCase()
{
    killProgram();
    m_server.stop();
}

void TestProgramWindow::killProgram()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(5000);
    }
}

// Returns nullopt with a warning naming the arguments when the tool times out, crashes or exits
// non-zero.
std::optional<QString> TestProgramWindow::xwindowtool(const QStringList &args, int timeoutMs)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(XWINDOWTOOL_PATH), args);
    // A tool that hangs is killed and reaped so that none is left running against the server.
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished(5000);
        qWarning() << "xwindowtool" << args << "did not finish";
        return std::nullopt;
    }
    // Read before the exit check so that the warning can show what the tool printed.
    const QString errors = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning() << "xwindowtool" << args << "failed:" << errors;
        return std::nullopt;
    }
    // Trimmed so that a trailing newline does not break comparisons such as the geometry's.
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

void TestProgramWindow::closesLikeAWindowManagerAsks_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("no arguments") << QStringList();
    // Arguments the program does not know must not stop it from opening its window or exiting with
    // 0.
    QTest::newRow("unknown arguments")
            << QStringList{QStringLiteral("--no-such-option"), QStringLiteral("foo"),
                           QStringLiteral("bar"), QStringLiteral("-x")};
}

void TestProgramWindow::closesLikeAWindowManagerAsks()
{
    QFETCH(QStringList, arguments);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Forces the X platform whatever the test's own environment sets.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Capture lines go to the null device, so nothing has to read them.
    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.start(QStringLiteral(BENCH_PROGRAM_PATH), arguments);
    QVERIFY2(m_program.waitForStarted(), qPrintable(m_program.errorString()));
    // Kills the program on every way out of the row, including a failed check returning early.
    auto cleanup = qScopeGuard([this] { killProgram(); });

    // The window's identifier, from find's trimmed output, names it in the later commands.
    const std::optional<QString> window = xwindowtool(
            {QStringLiteral("find"), WindowTitle, QString::number(StartSeconds)},
            (StartSeconds + 10) * 1000);
    QVERIFY2(window, "the program's window did not appear");
    QCOMPARE(m_program.state(), QProcess::Running);
    // value_or turns a failed tool into a mismatch instead of dereferencing an empty optional.
    QCOMPARE(xwindowtool({QStringLiteral("geometry"), *window}).value_or(QString()),
             QStringLiteral("1600x900"));

    // Asks the window to close, as a window manager would.
    QVERIFY(xwindowtool({QStringLiteral("close"), *window}));
    QVERIFY2(m_program.waitForFinished(ExitMilliseconds), "the program did not end when closed");
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
}

// The test itself needs no GUI; only the child process uses the X server.
QTEST_GUILESS_MAIN(TestProgramWindow)
#include "tst_programwindow.moc"
