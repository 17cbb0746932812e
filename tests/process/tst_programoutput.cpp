// The real program's standard output, read through a pipe while the program
// runs: each capture arrives as one whole line "Intercepted!" when it
// happens, not when the process ends or a buffer fills.

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

namespace {

// Captures come every few seconds; the bound only stops a broken build from hanging.
constexpr int CaptureWaitMilliseconds = 120000;
constexpr int LinesWanted = 1;

} // namespace

class TestProgramOutput : public QObject
{
    Q_OBJECT

private slots:
    void capturesReachAPipeAsTheyHappen();
};

void TestProgramOutput::capturesReachAPipeAsTheyHappen()
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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

QTEST_GUILESS_MAIN(TestProgramOutput)
#include "tst_programoutput.moc"
