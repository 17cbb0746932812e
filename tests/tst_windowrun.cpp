// File ▸ Export approach as CSV… and Run ▸ Run N approaches…, driven as a
// user drives them: the export of a replay or of the window's own approach is
// interception-trace's CSV of the same engagement, byte for byte, and the
// figures of N approaches are those of the same engagements counted as a
// sweep counts a cell.

#include "approachbatch.h"
#include "batchrunner.h"
#include "movingpointwindow.h"
#include "programrun.h"
#include "replaydialog.h"
#include "runapproachesdialog.h"
#include "runcontrol.h"
#include "stdoutcapture.h"
#include "windowsettings.h"
#include "workbench.h"
#include "workbenchfixture.h"

#include "pursuit/benchsettings.h"
#include "pursuit/counterrandom.h"
#include "pursuit/laneengine.h"
#include "pursuit/randomsource.h"
#include "pursuit/registry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGraphicsEllipseItem>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <limits>
#include <vector>

namespace {

constexpr quint64 Seed = 20260103;

// A window with the workbench, paused, drawing from `random`.
struct Bench : WorkbenchFixture
{
    explicit Bench(std::unique_ptr<Pursuit::RandomSource> random =
                           std::make_unique<Pursuit::EngineRandomSource>(Seed))
        : WorkbenchFixture(std::move(random))
    {
    }

    // File ▸ Export approach as CSV…, the file dialog answered with `path`;
    // what was written.
    QByteArray exportApproach(const QString &path)
    {
        // The timer is queued before the action fires because the action opens a modal file
        // dialog. The zero-delay callback runs inside that dialog's event loop, finds the dialog
        // as the active modal widget and answers it, and then trigger returns.
        QTimer::singleShot(0, window.get(), [path] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // A failed QVERIFY here leaves only the lambda, not exportApproach. The failure is
            // still recorded against the test.
            QVERIFY(dialog);
            dialog->selectFile(path);
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        // The file is read only after trigger returns, so what comes back is what the export had
        // written by then.
        action(QStringLiteral("export-approach"))->trigger();
        QFile file(path);
        // When nothing was written, as when the export was refused, the empty QByteArray returned
        // fails the callers' comparisons rather than stopping the test here.
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }
};

// Replaces a line edit's text the way a user does: select all, Backspace, then each character as a
// key click. The edit's validation and edit signals therefore see keystrokes, not a setText. A
// missing child fails with its object name as the message and returns from this helper only.
void type(QWidget *dialog, const char *name, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(name));
    QVERIFY2(edit, name);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Run ▸ Replay engagement… answered with `seed` and `engagement`.
void replay(Bench &bench, quint64 seed, quint32 engagement)
{
    // The callback captures seed and engagement by reference. It runs while trigger below is still
    // on the stack, within the dialog's loop. Both fields are typed, then accept is called
    // directly rather than through a button.
    QTimer::singleShot(0, bench.window.get(), [&] {
        auto *dialog = qobject_cast<ReplayDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        type(dialog, "seed", QString::number(seed));
        type(dialog, "engagement", QString::number(engagement));
        dialog->accept();
    });
    bench.action(QStringLiteral("replay"))->trigger();
    // Checked after trigger returns: a dialog that refused the input, or a callback that failed,
    // leaves the window out of replay mode and shows here.
    QVERIFY(bench.window->isReplaying());
}

// Run ▸ Run N approaches…, answered with `approaches`, the rule and `seed`.
void runApproaches(Bench &bench, int approaches, ApproachBatch::Restart rule, quint64 seed)
{
    // Answered like replay, inside the modal dialog's loop. The restart rule is picked by the
    // combo's item data int(rule), not by its index. findData gives -1 for a rule not listed,
    // which leaves the combo with no current item.
    QTimer::singleShot(0, bench.window.get(), [&] {
        auto *dialog = qobject_cast<RunApproachesDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *count = dialog->findChild<QSpinBox *>(QStringLiteral("approaches"));
        count->setValue(approaches);
        auto *rules = dialog->findChild<QComboBox *>(QStringLiteral("restart-rule"));
        rules->setCurrentIndex(rules->findData(int(rule)));
        // Only the Reset rule has a seed field to type. With the Window rule the seed argument
        // goes unused, and escapeStopsTheRun passes 0.
        if (rule == ApproachBatch::Restart::Reset)
            type(dialog, "seed", QString::number(seed));
        dialog->accept();
    });
    // Nothing is checked here: the batch goes on after trigger returns, and callers wait on the
    // batch runner with QTRY_* for its figures.
    bench.action(QStringLiteral("run-approaches"))->trigger();
}

// interception-trace's CSV of engagement `engagement` of the cell the
// window's law and sliders make with `seed`.
QByteArray traceCsv(const MovingPointWindow &window, quint64 seed, quint32 engagement,
                    const QStringList &more = {})
{
    // The law goes by its registry name. -g and -t take the labels' text, which spells the value a
    // slider set: slider 76 gives p_coeff 0.76 and the label "0.76". Extra arguments such as
    // --param noise=2 follow the engagement.
    const QStringList arguments =
            QStringList{QStringLiteral("--law"), QLatin1String(Pursuit::lawInfo(window.law())->name),
                        QStringLiteral("-g"), window.coeff_label->text(), QStringLiteral("-t"),
                        window.turn_label->text(), QStringLiteral("-s"), QString::number(seed),
                        QStringLiteral("--engagement"), QString::number(engagement)}
            + more;
    // On a non-zero exit the program's error output goes to the log as a warning. Whatever it
    // wrote to standard output is still returned, so the comparison fails with that output in
    // view.
    const ProgramRun run = ProgramRun::start(QStringLiteral(TRACE_PROGRAM), arguments);
    if (run.exitCode != 0)
        qWarning("interception-trace: %s", run.err.constData());
    return run.out;
}

// The same engagements as a sweep runs them, counted as it counts a cell.
Pursuit::CaptureStatistics sweepCell(const Pursuit::CellJob &job)
{
    // One outcome slot per engagement of the job; runCell fills them on the scalar engine.
    std::vector<Pursuit::EngagementOutcome> outcomes(std::size_t(job.engagements));
    Pursuit::runCell(job, Pursuit::Engine::Scalar, outcomes.data());
    Pursuit::CaptureStatistics cell;
    // Outcomes are added in engagement order, and the cell is finished after the last one, before
    // the test reads its medians and percentile.
    for (const Pursuit::EngagementOutcome &outcome : outcomes)
        cell.add(outcome);
    cell.finish();
    return cell;
}

} // namespace

class TestWindowRun : public QObject
{
    Q_OBJECT

private slots:
    void replayExportIsTheTrace_data();
    void replayExportIsTheTrace();
    void liveExportIsTheTrace_data();
    void liveExportIsTheTrace();
    void liveExportSoFar();
    void runApproachesFromResetsIsTheSweepCell();
    void runApproachesAsTheWindowIsTheWindowsCount();
    void runApproachesNamesTheGains_data();
    void runApproachesNamesTheGains();
    void escapeStopsTheRun();
    void seedBeyondTheStreamsIsRefused();
};

void TestWindowRun::replayExportIsTheTrace_data()
{
    QTest::addColumn<QString>("law");
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<quint32>("engagement");
    QTest::addColumn<double>("noise");
    // Each row gives a law, a seed and an engagement to replay, plus the seeker noise. A noise of
    // 0 leaves --param off the trace's command line.
    QTest::newRow("lead, escaped") << "lead" << quint64(42) << quint32(3) << 0.0;
    QTest::newRow("pn") << "pn" << quint64(7) << quint32(11) << 0.0;
    // A seeker that is not ideal adds the measured and rate columns.
    QTest::newRow("pn, noisy seeker") << "pn" << quint64(7) << quint32(2) << 2.0;
}

void TestWindowRun::replayExportIsTheTrace()
{
    QFETCH(QString, law);
    QFETCH(quint64, seed);
    QFETCH(quint32, engagement);
    QFETCH(double, noise);
    Bench bench;
    QVERIFY(bench.showActive());
    // Law and noise are set before the replay starts, so the replayed engagement runs with them,
    // as the trace does with --law and --param noise=….
    bench.action(QStringLiteral("law-") + law)->trigger();
    Pursuit::EngagementParams params = bench.window->engagementParams();
    params[Pursuit::ParameterId::Noise] = noise;
    bench.window->setEngagementParams(params);
    // Keeps the run's standard output, such as capture lines, out of the test log while it lives.
    StdoutCapture quiet;
    replay(bench, seed, engagement);
    // Two ticks in: the export is of the whole engagement all the same.
    bench.action(QStringLiteral("step"))->trigger();
    bench.action(QStringLiteral("step"))->trigger();

    // The directory and the exported file are removed when dir goes out of scope at the end of the
    // test.
    QTemporaryDir dir;
    const QByteArray exported = bench.exportApproach(dir.filePath(QStringLiteral("replay.csv")));
    QStringList more;
    if (noise != 0)
        more << QStringLiteral("--param") << QStringLiteral("noise=%1").arg(noise);
    const QByteArray trace = traceCsv(*bench.window, seed, engagement, more);
    // Without this guard, a trace program that printed nothing and an export that wrote nothing
    // would compare equal as two empty arrays.
    QVERIFY(trace.startsWith("tick,"));
    QCOMPARE(exported, trace);
}

void TestWindowRun::liveExportIsTheTrace_data()
{
    QTest::addColumn<quint32>("engagement");
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<double>("noise");
    // Each row gives an engagement of seed 42, the event its last CSV row must end with, and the
    // seeker noise.
    QTest::newRow("escaped") << quint32(3) << QByteArray("escaped") << 0.0;
    QTest::newRow("captured") << quint32(0) << QByteArray("captured") << 0.0;
    // The seeker's columns: what the law saw, and its rate on the true positions.
    QTest::newRow("captured, noisy seeker") << quint32(1) << QByteArray("captured") << 2.0;
}

void TestWindowRun::liveExportIsTheTrace()
{
    // The window's own approach from a reset, drawing from an engagement's
    // stream, is that headless engagement: its export is the trace's CSV.
    QFETCH(quint32, engagement);
    QFETCH(QByteArray, event);
    QFETCH(double, noise);
    constexpr quint64 seed = 42;
    // A throwaway window with default settings gives the job for seed 42. streamOf(engagement) is
    // that engagement's counter stream, and the bench's window draws from it, so after the reset
    // its first approach is that engagement.
    const Pursuit::CellJob job = MovingPointWindow().replayJob(seed, engagement);
    Bench bench(std::make_unique<Pursuit::CounterRandomSource>(job.streamOf(engagement)));
    QVERIFY(bench.showActive());
    Pursuit::EngagementParams params = bench.window->engagementParams();
    params[Pursuit::ParameterId::Noise] = noise;
    bench.window->setEngagementParams(params);
    StdoutCapture quiet;
    QTest::mouseClick(bench.window->reset_btn, Qt::LeftButton);
    const RunStatistics &statistics = bench.workbench->statistics();
    // Steps until the first engagement is counted, at most 2000 ticks, so an approach that never
    // ends cannot hang the test; the event check below then fails instead.
    while (statistics.outcomes().engagements() == 0 && statistics.ticksRun() < 2000)
        bench.action(QStringLiteral("step"))->trigger();

    QTemporaryDir dir;
    const QByteArray exported = bench.exportApproach(dir.filePath(QStringLiteral("live.csv")));
    // The last field of the last row is the event, so the file ends with ",escaped\n" or
    // ",captured\n".
    QVERIFY(exported.endsWith(',' + event + '\n'));
    QStringList more;
    if (noise != 0)
        more << QStringLiteral("--param") << QStringLiteral("noise=%1").arg(noise);
    QCOMPARE(exported, traceCsv(*bench.window, seed, engagement, more));
}

void TestWindowRun::liveExportSoFar()
{
    // Ticks of the approach under way, no event yet; the next tick after an
    // approach ended starts the record again from tick 1.
    Bench bench;
    QVERIFY(bench.showActive());
    StdoutCapture quiet;
    // Reset, then five steps: the record holds exactly the five ticks of this approach.
    QTest::mouseClick(bench.window->reset_btn, Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        bench.action(QStringLiteral("step"))->trigger();
    QTemporaryDir dir;
    const QList<QByteArray> lines =
            bench.exportApproach(dir.filePath(QStringLiteral("a.csv"))).split('\n');
    QCOMPARE(lines.size(), 7); // the header, 5 rows and the last line's end
    // lines[0] is the header, so lines[5] is the fifth row. Its tick field is 5, and its last
    // field, the event, is still empty.
    QVERIFY(lines.at(5).startsWith("5,"));
    QVERIFY(lines.at(5).endsWith(','));
    const ApproachLog &log = bench.workbench->approachLog();
    // The last row holds the positions after the latest tick, exactly as the window holds them.
    QCOMPARE(log.rows().back().target.x, bench.window->current_pos_p.x());
    QCOMPARE(log.rows().back().target.y, bench.window->current_pos_p.y());
    QCOMPARE(log.rows().back().interceptor.x, bench.window->current_pos_x.x());
    QCOMPARE(log.rows().back().interceptor.y, bench.window->current_pos_x.y());

    const RunStatistics &statistics = bench.workbench->statistics();
    // No tick cap here: the loop ends only when the default run finishes an approach.
    while (statistics.outcomes().engagements() == 0)
        bench.action(QStringLiteral("step"))->trigger();
    // The ending tick sets the event. The step after clears it and starts the record over with one
    // row, tick 1.
    QVERIFY(!log.event().isEmpty());
    bench.action(QStringLiteral("step"))->trigger();
    QVERIFY(log.event().isEmpty());
    QCOMPARE(log.rows().size(), std::size_t(1));
    QCOMPARE(log.rows().front().tick, 1u);
}

void TestWindowRun::runApproachesFromResetsIsTheSweepCell()
{
    constexpr int approaches = 300;
    constexpr quint64 seed = 42;
    Bench bench;
    QVERIFY(bench.showActive());
    bench.action(QStringLiteral("law-pn"))->trigger();
    runApproaches(bench, approaches, ApproachBatch::Restart::Reset, seed);
    const BatchRunner &runner = bench.workbench->batchRunner();
    QVERIFY(runner.batch());
    // The batch runs after trigger returns, and its figures text is set when it ends. The wait
    // lasts up to 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!runner.statisticsText().isEmpty(), 60000);
    // Paused as it was, the figures shown in a box of their own.
    QVERIFY(bench.workbench->runControl().isPaused());
    QTRY_VERIFY(bench.window->findChild<QMessageBox *>(QStringLiteral("run-statistics")));

    // replayJob takes an engagement index, so it is asked for the last approach, 299. The job it
    // returns is run headless by sweepCell, and its figures are compared one by one.
    Pursuit::CellJob job = bench.window->replayJob(seed, approaches - 1);
    const Pursuit::CaptureStatistics expected = sweepCell(job);
    const Pursuit::CaptureStatistics &shown = runner.batch()->statistics();
    QCOMPARE(shown.engagements(), qint64(approaches));
    QCOMPARE(shown.captured(), expected.captured());
    QCOMPARE(shown.ticksRun(), expected.ticksRun());
    QCOMPARE(shown.meanTicks(), expected.meanTicks());
    QCOMPARE(shown.medianTicks(), expected.medianTicks());
    QCOMPARE(shown.missMean(), expected.missMean());
    QCOMPARE(shown.missMedian(), expected.missMedian());
    QCOMPARE(shown.missP90(), expected.missP90());
    // With no captures or all captures, several of these figures would agree whatever engagements
    // were counted. A capture count strictly between 0 and 300 keeps the comparison telling.
    QVERIFY(expected.captured() > 0 && expected.captured() < approaches);
    // The rate is written with four decimals: a rate of 0.5 would read "Capture rate 0.5000,".
    QVERIFY(runner.statisticsText().contains(
            QStringLiteral("Capture rate %1,").arg(expected.captureRate(), 0, 'f', 4)));
}

void TestWindowRun::runApproachesAsTheWindowIsTheWindowsCount()
{
    // The window's restart rule: N approaches from one reset, on the same
    // draws, count as the window's own ticks count them.
    constexpr int approaches = 40;
    Bench bench;
    StdoutCapture quiet;
    // The window runs from one reset until 40 approaches are counted, one tick at a time.
    QTest::mouseClick(bench.window->reset_btn, Qt::LeftButton);
    const RunStatistics &statistics = bench.workbench->statistics();
    while (statistics.outcomes().engagements() < approaches)
        bench.action(QStringLiteral("step"))->trigger();

    // The batch draws from the engine it is handed, one on Seed, which is the seed the bench's
    // window draws from, so both see the same draws from the first.
    ApproachBatch batch(MovingPointWindow().replayJob(0, approaches - 1),
                        ApproachBatch::Restart::Window,
                        std::make_unique<Pursuit::EngineRandomSource>(Seed));
    batch.runToEnd();
    const Pursuit::CaptureStatistics &window = statistics.outcomes();
    QCOMPARE(batch.statistics().engagements(), window.engagements());
    QCOMPARE(batch.statistics().captured(), window.captured());
    QCOMPARE(batch.statistics().ticksRun(), window.ticksRun());
    QCOMPARE(batch.statistics().medianTicks(), window.medianTicks());
    // The batch's tick count is compared with the window's total ticks, the ticks of all 40
    // approaches together.
    QCOMPARE(batch.ticksRun(), statistics.ticksRun());
}

void TestWindowRun::runApproachesNamesTheGains_data()
{
    QTest::addColumn<double>("coefficient");
    QTest::addColumn<double>("turnSpeed");
    QTest::addColumn<QString>("named");
    // The coefficient is named with two decimals and the turn speed with one: 2.0 reads "2.00" and
    // 0.1 reads "0.1".
    QTest::newRow("at the start") << 0.75 << 1.0
                                  << "tracking coefficient 0.75, turn speed 1.0";
    QTest::newRow("both moved") << 2.0 << 0.1 << "tracking coefficient 2.00, turn speed 0.1";
}

void TestWindowRun::runApproachesNamesTheGains()
{
    QFETCH(double, coefficient);
    QFETCH(double, turnSpeed);
    QFETCH(QString, named);
    Bench bench;
    MovingPointWindow &w = *bench.window;
    // Each slider is set to the position its mapping gives for the row's value, where a user's
    // move would land.
    w.coeff_slider->setValue(Pursuit::CoefficientSlider.position(coefficient));
    w.turn_slider->setValue(Pursuit::TurnSpeedSlider.position(turnSpeed));
    // The labels are for the eye: spoiled, the dialog names the gains all the same.
    w.coeff_label->clear();
    w.turn_label->setText(QStringLiteral("9.9"));

    // Read straight from the batch runner, with no dialog opened.
    const QString text = bench.workbench->batchRunner().settingsText();
    // The gains must follow ": ". The absence of "9.9" shows that the spoiled label text was not
    // used.
    QVERIFY2(text.contains(QStringLiteral(": ") + named) && !text.contains(QStringLiteral("9.9")),
             qPrintable(text));
}

void TestWindowRun::escapeStopsTheRun()
{
    Bench bench;
    QVERIFY(bench.showActive());
    bench.action(QStringLiteral("pause"))->trigger(); // running
    // 50,000,000 approaches under the Window rule keep the batch going until Escape is pressed.
    runApproaches(bench, 50000000, ApproachBatch::Restart::Window, 0);
    const BatchRunner &runner = bench.workbench->batchRunner();
    QVERIFY(runner.isRunning());
    // While the batch runs, the run control reads paused, though the window was running before it.
    QVERIFY(bench.workbench->runControl().isPaused());
    // Waits for a first approach, so the markers have had a chance to move off the window's own
    // positions.
    QTRY_VERIFY(runner.batch()->approachesRun() > 0);
    // The markers follow the approach under way, and go back after.
    const QPointF half(WindowSettings::TargetMarkerSize / 2.0, WindowSettings::TargetMarkerSize / 2.0);
    QTRY_VERIFY(bench.window->point_p->pos() != bench.window->current_pos_p - half);
    auto *progress = bench.window->findChild<QDialog *>(QStringLiteral("run-progress"));
    QVERIFY(progress);
    // Escape on the progress dialog stops the batch.
    QTest::keyClick(progress, Qt::Key_Escape);
    QTRY_VERIFY(!runner.isRunning());
    QVERIFY(runner.batch()->wasStopped());
    QVERIFY(runner.batch()->approachesRun() < 50000000);
    // Once stopped, the window runs again as before the batch. Its P marker is back on
    // current_pos_p, the status reads "Run stopped", and no statistics box is opened.
    QVERIFY(!bench.workbench->runControl().isPaused());
    QCOMPARE(bench.window->point_p->pos(), bench.window->current_pos_p - half);
    QVERIFY(bench.window->statusBar()->currentMessage().startsWith(QStringLiteral("Run stopped")));
    QVERIFY(!bench.window->findChild<QMessageBox *>(QStringLiteral("run-statistics")));
}


// A seed of 20 digits beyond 2^64 - 1 is named, not run as another seed.
void TestWindowRun::seedBeyondTheStreamsIsRefused()
{
    // The dialog is built on its own and never shown; accept checks the seed field.
    RunApproachesDialog dialog(QStringLiteral("lead"));
    auto *rules = dialog.findChild<QComboBox *>(QStringLiteral("restart-rule"));
    rules->setCurrentIndex(rules->findData(int(ApproachBatch::Restart::Reset)));
    auto *problem = dialog.findChild<QLabel *>(QStringLiteral("problem"));
    QVERIFY(problem);

    // One past the largest seed 18446744073709551615, which is 2^64 - 1.
    type(&dialog, "seed", QStringLiteral("18446744073709551616"));
    dialog.accept();
    // The refusal leaves the result Rejected and shows the problem label, which names the largest
    // seed.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!problem->isHidden());
    QVERIFY(problem->text().contains(QLatin1String("18446744073709551615")));

    // The largest seed itself is accepted and read back as the uint64 maximum.
    type(&dialog, "seed", QStringLiteral("18446744073709551615"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.seed(), std::numeric_limits<std::uint64_t>::max());
}

// QTEST_MAIN creates the QApplication the widgets need and runs each slot. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestWindowRun)
#include "tst_windowrun.moc"
