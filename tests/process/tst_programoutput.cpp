// The real program's standard output, read through a pipe while the program
// runs: each capture arrives as one whole line "Intercepted!" when it
// happens, not when the process ends or a buffer fills; and a reader that
// goes away after the first line does not end the program.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Captures come every few seconds; the bound only stops a broken build from hanging.
constexpr int CaptureWaitMilliseconds = 120000;
constexpr int LinesWanted = 1;

// The program with the offscreen platform, its errors on the test's.
void prepare(QProcess &program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

// Reads `descriptor` up to the end of its first line, for at most `deadline`.
QByteArray firstLine(int descriptor, const QDeadlineTimer &deadline)
{
    QByteArray line;
    while (!line.endsWith('\n') && !deadline.hasExpired()) {
        pollfd ready{descriptor, POLLIN, 0};
        if (::poll(&ready, 1, int(qMin<qint64>(deadline.remainingTime(), 1000))) <= 0)
            continue;
        char byte;
        if (::read(descriptor, &byte, 1) != 1)
            break;
        line += byte;
    }
    return line;
}

} // namespace

class TestProgramOutput : public QObject
{
    Q_OBJECT

private slots:
    void capturesReachAPipeAsTheyHappen();
    void readerLeavingEndsNothing();
};

void TestProgramOutput::capturesReachAPipeAsTheyHappen()
{
    QProcess program;
    prepare(program);
    program.start(QStringLiteral(BENCH_PROGRAM_PATH));
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    auto cleanup = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished(5000);
    });

    QByteArrayList lines;
    const QDeadlineTimer deadline(CaptureWaitMilliseconds);
    while (lines.size() < LinesWanted && !deadline.hasExpired()
           && program.state() == QProcess::Running) {
        if (!program.canReadLine())
            program.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1000)));
        while (program.canReadLine())
            lines.append(program.readLine());
    }

    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY2(lines.size() >= LinesWanted,
             qPrintable(QStringLiteral("%1 line(s) within %2 s")
                                .arg(lines.size())
                                .arg(CaptureWaitMilliseconds / 1000)));
    for (const QByteArray &line : std::as_const(lines))
        QCOMPARE(line, QByteArray("Intercepted!\n"));
}

void TestProgramOutput::readerLeavingEndsNothing()
{
    // As `interception-bench | head -1`: standard output is a pipe whose only
    // reader closes it after the first line. The captures after it must find
    // the program still running, and leave it running. They come about as
    // often as the first did, so twice its time and more sees some of them.
    int pipe[2];
    QCOMPARE(::pipe2(pipe, O_CLOEXEC), 0);
    QProcess program;
    prepare(program);
    program.setChildProcessModifier([writer = pipe[1]] { ::dup2(writer, STDOUT_FILENO); });
    QElapsedTimer sinceStart;
    sinceStart.start();
    program.start(QStringLiteral(BENCH_PROGRAM_PATH));
    ::close(pipe[1]);
    int reader = pipe[0];
    auto cleanup = qScopeGuard([&program, &reader] {
        if (reader >= 0)
            ::close(reader);
        program.kill();
        program.waitForFinished(5000);
    });
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    QCOMPARE(firstLine(reader, QDeadlineTimer(CaptureWaitMilliseconds)),
             QByteArray("Intercepted!\n"));
    const qint64 firstCapture = sinceStart.elapsed();
    ::close(reader);
    reader = -1;

    const int watch = int(qMin<qint64>(2 * firstCapture + 5000, CaptureWaitMilliseconds));
    QVERIFY2(!program.waitForFinished(watch),
             qPrintable(QStringLiteral("ended with no reader: %1 %2")
                                .arg(program.exitStatus() == QProcess::CrashExit
                                             ? QStringLiteral("signal")
                                             : QStringLiteral("status"))
                                .arg(program.exitCode())));
    QCOMPARE(program.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestProgramOutput)
#include "tst_programoutput.moc"
