// What the window says it shows, driven as a user drives it: a reset or
// another law or target while paused redraws the markers, the overlays and
// the status bar at once; the status bar names the law, the target with its
// parameters and the gains in fields of their own, and a saved picture
// carries the same caption; the replay dialog runs the target and the exact
// gains typed into it; and with a law that steers by a rate the aim overlay
// shows the heading it commands.

#include "engagementcaption.h"
#include "exactcompare.h"
#include "movingpointwindow.h"
#include "overlayitem.h"
#include "replaydialog.h"
#include "runcontrol.h"
#include "scenepicture.h"
#include "scriptedrandomsource.h"
#include "statusfield.h"
#include "stdoutcapture.h"
#include "traceoptions.h"
#include "workbench.h"
#include "workbenchfixture.h"

#include "pursuit/engagement.h"
#include "pursuit/engagementparams.h"
#include "pursuit/registry.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtMath>

#include <cmath>
#include <functional>

namespace {

constexpr quint64 Seed = 20260124;

// A window with the workbench, drawing from a script that falls back on a
// seeded generator; paused by its menu action unless asked otherwise.
struct Bench : WorkbenchFixture
{
    explicit Bench(bool paused = true) : WorkbenchFixture(Seed, paused) {}

    QLabel *status(const char *name) const { return statusField(name); }

    void overlaysOn()
    {
        for (const char *name : {"aim-point", "line-of-sight", "heading"})
            action(QLatin1String(name))->trigger();
    }
};

// The field names of the status bar that say what is shown.
const char *const CaptionFields[] = {"law", "target", "gains"};

// A target's title with every parameter at its default, from the registry.
QString targetWithDefaults(const Pursuit::TargetInfo &target)
{
    QStringList values;
    for (int i = 0; i < target.parameterCount; ++i) {
        values.append(QStringLiteral("%1 %2").arg(QLatin1String(target.parameters[i].name))
                              .arg(target.parameters[i].defaultValue));
    }
    const QString title = QString::fromUtf8(target.title);
    return values.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, values.join(", "));
}

void type(QWidget *dialog, const char *name, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(name));
    if (!edit) {
        // A spin box's own line edit.
        auto *box = dialog->findChild<QAbstractSpinBox *>(QLatin1String(name));
        QVERIFY2(box, name);
        edit = box->findChild<QLineEdit *>();
    }
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// What a user types into the replay dialog; an empty field is left as offered.
struct Answer
{
    QString seed;
    QString engagement;
    QString target;
    QString gain;
    QString turnSpeed;
};

// Opens Run ▸ Replay engagement…, lets `offered` see the dialog as it opens,
// types `answer` and presses Enter; then `refused` sees the dialog if it is
// still open, and closes it.
void replay(Bench &bench, const Answer &answer,
            const std::function<void(ReplayDialog *)> &offered = {},
            const std::function<void(ReplayDialog *)> &refused = {})
{
    bool answered = false;
    QTimer::singleShot(0, bench.window.get(), [&] {
        auto *dialog = qobject_cast<ReplayDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        if (offered)
            offered(dialog);
        const std::pair<const char *, QString> fields[] = {
                {"target", answer.target}, {"gain", answer.gain},
                {"turn-speed", answer.turnSpeed}, {"engagement", answer.engagement},
                {"seed", answer.seed}};
        for (const auto &[name, text] : fields) {
            if (!text.isEmpty())
                type(dialog, name, text);
        }
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        answered = true;
        if (dialog->isVisible()) {
            if (refused)
                refused(dialog);
            dialog->reject();
        }
    });
    bench.action(QStringLiteral("replay"))->trigger();
    QVERIFY(answered);
}

QPointF markerCentre(const QGraphicsEllipseItem *marker)
{
    return marker->pos() + marker->rect().center();
}

} // namespace

class TestWindowLabels : public QObject
{
    Q_OBJECT

private slots:
    void changeRedrawsAtOnce_data();
    void changeRedrawsAtOnce();
    void replayTickField();
    void statusFieldsNameWhatIsShown();
    void statusFieldsKeepTheWindowsWidth();
    void pictureCarriesTheCaption_data();
    void pictureCarriesTheCaption();
    void replayDialogRunsItsTargetAndGains_data();
    void replayDialogRunsItsTargetAndGains();
    void replayDialogRefusesTarget_data();
    void replayDialogRefusesTarget();
    void aimOverlayByLaw_data();
    void aimOverlayByLaw();
};

void TestWindowLabels::changeRedrawsAtOnce_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("paused");
    QTest::newRow("reset, paused") << "reset" << true;
    QTest::newRow("another law, paused") << "law-pn" << true;
    QTest::newRow("another target, paused") << "target-weave" << true;
    // Running, the markers wait for the next tick as the bare window's do.
    QTest::newRow("reset, running") << "reset" << false;
}

void TestWindowLabels::changeRedrawsAtOnce()
{
    QFETCH(QString, change);
    QFETCH(bool, paused);
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    bench.overlaysOn();
    bench.steps(25);
    const QPointF markerP = markerCentre(w.point_p);
    const QPointF markerX = markerCentre(w.point_x);
    QVERIFY(bench.workbench->overlay()->geometry().aim);
    if (!paused) {
        // Resumed, then changed before any timer event: no event loop runs in between.
        bench.action(QStringLiteral("pause"))->trigger();
    }

    // Clicked without an event loop in between, so no timer event can run.
    if (change == QLatin1String("reset"))
        w.reset_btn->click();
    else
        bench.action(change)->trigger();

    // Read straight away: no timer event or step has run since.
    QCOMPARE(bench.workbench->runControl().isPaused(), paused);
    QCOMPARE(bench.workbench->statistics().ticksRun(), qint64(0));
    QVERIFY(w.current_pos_p != markerP);
    if (paused) {
        QCOMPARE_EXACT(markerCentre(w.point_p), w.current_pos_p);
        QCOMPARE_EXACT(markerCentre(w.point_x), w.current_pos_x);
    } else {
        QCOMPARE_EXACT(markerCentre(w.point_p), markerP);
        QCOMPARE_EXACT(markerCentre(w.point_x), markerX);
    }
    const OverlayItem::Geometry &overlay = bench.workbench->overlay()->geometry();
    QCOMPARE_EXACT(overlay.target, w.current_pos_p);
    QCOMPARE_EXACT(overlay.interceptor, w.current_pos_x);
    QCOMPARE_EXACT(overlay.heading, w.angle_x);
    QVERIFY(!overlay.aim);
    QVERIFY(!overlay.commandedHeading);
    QCOMPARE(bench.status("distance")->text(), QStringLiteral("distance –"));
    QCOMPARE(bench.status("tick")->text(), QStringLiteral("tick 0 of the approach, 0 in all"));
    const EngagementCaption caption(w);
    QCOMPARE(bench.status("law")->text(), caption.law());
    QCOMPARE(bench.status("target")->text(), caption.target());
    QCOMPARE(bench.status("gains")->text(), caption.gains());
    QCOMPARE(bench.status("law")->text(),
             QString::fromUtf8(Pursuit::lawInfo(w.law())->title));
}

void TestWindowLabels::replayTickField()
{
    // The field counts the replay's ticks, up to its last one after it ended.
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    bench.steps(7);
    replay(bench, {QStringLiteral("42"), QStringLiteral("0"), {}, {}, {}});
    QVERIFY(w.isReplaying());
    QCOMPARE(bench.status("tick")->text(), QStringLiteral("tick 0 of the replay"));
    QCOMPARE(bench.status("distance")->text(), QStringLiteral("distance –"));
    QCOMPARE_EXACT(markerCentre(w.point_p), w.current_pos_p);
    bench.steps(5);
    QCOMPARE(bench.status("tick")->text(), QStringLiteral("tick 5 of the replay"));
    while (!w.replayOutcome())
        bench.steps(1);
    const std::int32_t ticks = w.replayOutcome()->ticks;
    QVERIFY(ticks > 5);
    QCOMPARE(bench.status("tick")->text(), QStringLiteral("tick %1 of the replay").arg(ticks));
    bench.steps(1); // an ended replay runs nothing more
    QCOMPARE(bench.status("tick")->text(), QStringLiteral("tick %1 of the replay").arg(ticks));
}

void TestWindowLabels::statusFieldsNameWhatIsShown()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    QCOMPARE(bench.status("law")->text(), QStringLiteral("Lead"));
    QCOMPARE(bench.status("target")->text(), QStringLiteral("Drift"));
    QCOMPARE(bench.status("gains")->text(),
             QStringLiteral("tracking coefficient 0.75, turn speed 1.0"));
    QVERIFY(bench.status("engagement")->isHidden());

    // Each law's gain by its own title and scale, every target with its parameters.
    for (const Pursuit::LawInfo &law : Pursuit::laws()) {
        bench.action(QStringLiteral("law-%1").arg(QLatin1String(law.name)))->trigger();
        w.turn_slider->setValue(25);
        QCOMPARE(bench.status("law")->text(), QString::fromUtf8(law.title));
        QCOMPARE(bench.status("gains")->text(),
                 QStringLiteral("%1 %2, turn speed 2.5")
                         .arg(QString::fromUtf8(law.gainTitle),
                              QString::fromStdString(law.gainScale.valueText(law.startGain))));
    }
    for (const Pursuit::TargetInfo &target : Pursuit::targets()) {
        bench.action(QStringLiteral("target-%1").arg(QLatin1String(target.name)))->trigger();
        QCOMPARE(bench.status("target")->text(), targetWithDefaults(target));
    }

    // An engagement parameter off its default gets a field of its own.
    Pursuit::EngagementParams params = Pursuit::defaultEngagementParams();
    params[Pursuit::ParameterId::CaptureRadius] = 20;
    w.setEngagementParams(params);
    bench.steps(1);
    QVERIFY(!bench.status("engagement")->isHidden());
    QCOMPARE(bench.workbench->captionText(),
             QStringList({bench.status("law")->text(), bench.status("target")->text(),
                          bench.status("gains")->text(), bench.status("engagement")->text()})
                     .join(QStringLiteral(" | ")));

    // Fields of their own, each set apart from the one before.
    const QList<StatusField *> fields = w.statusBar()->findChildren<StatusField *>();
    for (const char *name : CaptionFields) {
        auto *field = qobject_cast<StatusField *>(bench.status(name));
        QVERIFY2(field && fields.contains(field), name);
        QVERIFY(field->contentsMargins().left() > 0);
    }
}

void TestWindowLabels::statusFieldsKeepTheWindowsWidth()
{
    // A long replay line and long captions: the fields give way, the window
    // keeps its size and each field its whole text as its tooltip.
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    QVERIFY(bench.showActive());
    bench.action(QStringLiteral("law-pn"))->trigger();
    Pursuit::EngagementParams params = Pursuit::defaultEngagementParams();
    for (const Pursuit::EngagementParameterInfo &info : Pursuit::engagementParameters())
        params[info.id] = info.maximum();
    w.setEngagementParams(params);
    replay(bench, {QStringLiteral("18446744073709551615"), QStringLiteral("999999999"),
                   QStringLiteral("weave:period=90"), {}, {}});
    QVERIFY(w.isReplaying());
    QCoreApplication::processEvents();
    QCOMPARE(w.size(), QSize(1600, 900));
    QVERIFY2(w.statusBar()->minimumSizeHint().width() <= 1600,
             qPrintable(QString::number(w.statusBar()->minimumSizeHint().width())));
    for (const char *name : {"replay", "engagement", "target"}) {
        QLabel *field = bench.status(name);
        QCOMPARE(field->toolTip(), field->text());
        QVERIFY(field->geometry().right() <= w.statusBar()->width());
    }

    // Random runs again, with every figure and a long count of ticks.
    w.reset_btn->click();
    bench.steps(20000);
    QCoreApplication::processEvents();
    QVERIFY(!bench.status("capture-rate")->isHidden());
    QCOMPARE(w.size(), QSize(1600, 900));
    QVERIFY2(w.statusBar()->minimumSizeHint().width() <= 1600,
             qPrintable(QString::number(w.statusBar()->minimumSizeHint().width())));
}

void TestWindowLabels::pictureCarriesTheCaption_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "scene.png";
    QTest::newRow("svg") << "scene.svg";
}

void TestWindowLabels::pictureCarriesTheCaption()
{
    // Saved from the File menu, as a user saves it.
    QFETCH(QString, name);
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    bench.action(QStringLiteral("law-pn"))->trigger();
    bench.steps(30);
    QVERIFY(bench.showActive());
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QTimer::singleShot(0, &w, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->selectFile(path);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    bench.action(QStringLiteral("save-picture"))->trigger();
    QVERIFY(QFile::exists(path));
    const QString caption = bench.workbench->captionText();
    QVERIFY(caption.startsWith(QStringLiteral("Proportional navigation | Drift | navigation constant")));

    if (name.endsWith(QLatin1String("svg"))) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        QVERIFY(svg.contains("viewBox=\"0 0 1280 904\""));
        QVERIFY(svg.contains("<desc>" + caption.toHtmlEscaped().toUtf8() + "</desc>"));
        return;
    }
    // The scene as it was, and a caption line below it.
    const QImage image = QImage(path, "png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(image.size(), QSize(1280, 880 + ScenePicture::CaptionHeight));
    QTemporaryDir bare;
    QCOMPARE(ScenePicture::save(*w.scene, bare.filePath("bare.png")), QString());
    const QImage scene =
            QImage(bare.filePath("bare.png"), "png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(image.copy(0, 0, 1280, 880), scene);
    int dark = 0;
    for (int y = 880; y < image.height(); ++y) {
        for (int x = 0; x < 400; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    QVERIFY2(dark > 50, "no caption's text below the scene");
}

void TestWindowLabels::replayDialogRunsItsTargetAndGains_data()
{
    QTest::addColumn<QString>("law");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("gain");
    QTest::addColumn<QString>("turnSpeed");
    QTest::addColumn<int>("gainPosition");
    QTest::addColumn<int>("turnPosition");

    QTest::newRow("lead, weave with a period") << "lead" << "weave:period=90" << "0.83" << "2.5"
                                               << 83 << 25;
    QTest::newRow("pn, jink at defaults") << "pn" << "jink" << "4.5" << "10" << 45 << 100;
    // 0.29 × 100 is 28.999…: the position is the nearest, not the truncated one.
    QTest::newRow("lead, a gain not exact in binary") << "lead" << "drift" << "0.29" << "0.1"
                                                      << 29 << 1;
}

void TestWindowLabels::replayDialogRunsItsTargetAndGains()
{
    QFETCH(QString, law);
    QFETCH(QString, target);
    QFETCH(QString, gain);
    QFETCH(QString, turnSpeed);
    QFETCH(int, gainPosition);
    QFETCH(int, turnPosition);
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    bench.action("law-" + law)->trigger();
    const Pursuit::LawInfo &lawInfo = *Pursuit::findLaw(law.toStdString());

    // It offers what the window runs now, each gain in its slider's range and step.
    const auto offered = [&](ReplayDialog *dialog) {
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("law"))->text(),
                 QString::fromUtf8(lawInfo.title));
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("target"))->text(),
                 QStringLiteral("drift"));
        auto *gainBox = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("gain"));
        QCOMPARE(gainBox->value(), lawInfo.gainScale.value(w.coeff_slider->value()));
        QCOMPARE(gainBox->minimum(), lawInfo.gainScale.value(lawInfo.gainScale.minimum));
        QCOMPARE(gainBox->maximum(), lawInfo.gainScale.value(lawInfo.gainScale.maximum));
        QCOMPARE(gainBox->singleStep(), 1 / lawInfo.gainScale.divisor);
        QCOMPARE(gainBox->decimals(), lawInfo.gainScale.decimals);
        auto *turnBox = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("turn-speed"));
        QCOMPARE(turnBox->value(), w.turn_speed);
        QCOMPARE(turnBox->minimum(), 0.1);
        QCOMPARE(turnBox->maximum(), 10.0);
    };
    replay(bench, {QStringLiteral("42"), QStringLiteral("1"), target, gain, turnSpeed}, offered);
    QVERIFY(w.isReplaying());

    // The window runs that target and those gains, and names them.
    const auto parsed = Pursuit::Run::TargetSpec::parse(target.toStdString());
    QVERIFY(parsed);
    QCOMPARE(w.target(), parsed->target->id);
    for (int i = 0; i < Pursuit::MaxTargetParameters; ++i)
        QCOMPARE_EXACT(w.targetParams().values[i], parsed->params.values[i]);
    QVERIFY(bench.action(QStringLiteral("target-%1").arg(QLatin1String(parsed->target->name)))
                    ->isChecked());
    QCOMPARE(w.coeff_slider->value(), gainPosition);
    QCOMPARE(w.turn_slider->value(), turnPosition);
    QCOMPARE(bench.status("target")->text(), EngagementCaption(w).target());
    if (target.contains(QLatin1Char('=')))
        QVERIFY(bench.status("target")->text().contains(QStringLiteral("period 90")));

    // The cell is the trace's with the same settings.
    Trace::TraceOptions options;
    options.matchup.law = &lawInfo;
    options.matchup.target = parsed->target;
    options.matchup.params = parsed->params;
    options.gain = *Tool::GridAxis::create(Tool::Quantities::gain(lawInfo), gainPosition,
                                           gainPosition, 1);
    options.turnSpeed = *Tool::GridAxis::create(Tool::Quantities::turnSpeed(), turnPosition,
                                                turnPosition, 1);
    options.seed = 42;
    options.engagement = 1;
    const Pursuit::CellJob expected = options.cellJob();
    const Pursuit::CellJob &job = *w.replayedJob();
    QCOMPARE(job.target, expected.target);
    for (int i = 0; i < Pursuit::MaxTargetParameters; ++i)
        QCOMPARE_EXACT(job.targetParams.values[i], expected.targetParams.values[i]);
    QCOMPARE_EXACT(job.params.gain, expected.params.gain);
    QCOMPARE_EXACT(job.params.turnSpeed, expected.params.turnSpeed);
    QCOMPARE(job.cell, expected.cell);

    // Reset: random runs go on with that target and those gains.
    QTest::mouseClick(w.reset_btn, Qt::LeftButton);
    QVERIFY(!w.isReplaying());
    QCOMPARE(w.target(), parsed->target->id);
    QCOMPARE_EXACT(w.targetParams().values[0], parsed->params.values[0]);
    QCOMPARE(w.coeff_slider->value(), gainPosition);
}

void TestWindowLabels::replayDialogRefusesTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no such target") << "zig" << "The target: 'zig' is not a target motion";
    QTest::newRow("no such parameter") << "weave:speed=3" << "The target: 'speed' is not a parameter of weave";
    QTest::newRow("out of range") << "weave:period=0" << "The target: weave's period '0' is not";
}

void TestWindowLabels::replayDialogRefusesTarget()
{
    QFETCH(QString, target);
    QFETCH(QString, problem);
    Bench bench;
    MovingPointWindow &w = *bench.window;
    bool refused = false;
    replay(bench, {QStringLiteral("42"), QStringLiteral("0"), target, {}, {}}, {},
           [&](ReplayDialog *dialog) {
               auto *message = dialog->findChild<QLabel *>(QStringLiteral("problem"));
               QVERIFY(message->isVisible());
               QVERIFY2(message->text().startsWith(problem), qPrintable(message->text()));
               QCOMPARE(dialog->focusWidget()->objectName(), QStringLiteral("target"));
               refused = true;
           });
    QVERIFY(refused);
    QVERIFY(!w.isReplaying());
    QCOMPARE(w.target(), Pursuit::DriftTargetId);
}

void TestWindowLabels::aimOverlayByLaw_data()
{
    QTest::addColumn<QString>("law");
    QTest::addColumn<bool>("aimPoint");
    QTest::newRow("lead steers for its aim point") << "lead" << true;
    QTest::newRow("pn commands a heading") << "pn" << false;
}

void TestWindowLabels::aimOverlayByLaw()
{
    QFETCH(QString, law);
    QFETCH(bool, aimPoint);
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    bench.action("law-" + law)->trigger();
    bench.action(QStringLiteral("aim-point"))->trigger();
    OverlayItem *overlay = bench.workbench->overlay();
    for (int i = 0; i < 40; ++i) {
        bench.steps(1);
        if (w.lastTick().intercepted)
            continue;
        const OverlayItem::Geometry &g = overlay->geometry();
        QVERIFY(g.aim);
        QCOMPARE(w.lastTick().steeredForAim(), aimPoint);
        QCOMPARE(g.commandedHeading.has_value(), !aimPoint);
        if (aimPoint)
            continue;
        QCOMPARE_EXACT(*g.commandedHeading, w.lastTick().commandedHeading);
        // The arrow from X along the commanded heading lies within the item.
        const double rad = qDegreesToRadians(*g.commandedHeading);
        const QPointF tip = w.current_pos_x
                + QPointF(std::cos(rad), std::sin(rad)) * OverlayItem::CommandLength;
        QVERIFY(overlay->boundingRect().contains(tip));
        QVERIFY(overlay->boundingRect().contains(w.current_pos_x));
    }
}

QTEST_MAIN(TestWindowLabels)
#include "tst_windowlabels.moc"
