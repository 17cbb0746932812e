#include "workbench.h"

#include "engagementcaption.h"
#include "approachexport.h"
#include "batchrunner.h"
#include "approachextent.h"
#include "engagementdialog.h"
#include "movingpointwindow.h"
#include "overlayitem.h"
#include "replaydialog.h"
#include "runapproachesdialog.h"
#include "runcontrol.h"
#include "scenepicture.h"
#include "statusfield.h"
#include "viewzoom.h"

#include "pursuit/benchsettings.h"
#include "pursuit/plugins.h"
#include "pursuit/registry.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTimer>

namespace {

// Stacking when "markers on top" is on: markers over the overlays, the
// overlays over every trail. Off, the markers keep the stacking they were
// given, under the trails.
constexpr qreal OverlayZ = 1;
constexpr qreal MarkersOnTopZ = 2;

const QString Dash = QStringLiteral("–");

// How long the status bar names a plugin of the search path that did not load.
constexpr int PluginProblemTimeout = 30000; // ms

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// The mnemonic of an item's text ("Load &plugin…": 'p'), lower case; none
// for a text without one.
QChar mnemonicOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toLower();
        ++i; // "&&" shows an ampersand
    }
    return QChar();
}

// `title` as the text of an item of `menu`, its ampersands shown as such,
// with a mnemonic that no other item of the menu has: the first free letter
// or digit that starts a word, else the first free one anywhere; none when
// every one is taken. Alt+L then a key opens one item, never the first of two.
QString withFreeMnemonic(const QMenu *menu, const QString &title)
{
    QList<QChar> used;
    for (const QAction *action : menu->actions())
        used.append(mnemonicOf(action->text()));
    qsizetype chosen = -1;
    for (const bool wordStart : {true, false}) {
        for (qsizetype i = 0; i < title.size() && chosen < 0; ++i) {
            const QChar c = title.at(i);
            if (!c.isLetterOrNumber() || used.contains(c.toLower()))
                continue;
            if (!wordStart || i == 0 || !title.at(i - 1).isLetterOrNumber())
                chosen = i;
        }
    }
    QString text;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (i == chosen || title.at(i) == QLatin1Char('&'))
            text += QLatin1Char('&');
        text += title.at(i);
    }
    return text;
}

} // namespace

Workbench::Workbench(MovingPointWindow &window)
    : QObject(&window), m_window(window), m_navigator(window, m_statistics)
{
    // The run control takes the frame timer's events; at 1x it runs exactly
    // the window's own tick on each.
    disconnect(m_window.timer, &QTimer::timeout, &m_window, &MovingPointWindow::update_frame);
    m_run = new RunControl(m_window.timer, [this] { tick(); }, this);
    m_batchRunner = new BatchRunner(m_window, *m_run, this);
    m_approachLog.restart(m_window);
    connect(m_run, &RunControl::advanced, this, [this] {
        updateOverlay();
        updateStatus();
    });

    // A new approach, or new gains: the figures start again. The reset
    // button's own handler runs first, as it was connected first.
    connect(m_window.reset_btn, &QPushButton::clicked, this, &Workbench::approachRestarted);
    for (QSlider *slider : {m_window.coeff_slider, m_window.turn_slider}) {
        connect(slider, &QSlider::valueChanged, this, [this] {
            m_statistics.restartAfterGainChange();
            updateStatus();
        });
    }

    m_zoom = new ViewZoom(m_window, this);

    buildFileMenu();
    buildRunMenu();
    buildViewMenu();
    loadSearchPath();
    buildLawMenu();
    buildEngagementMenu();
    buildHelpMenu();
    buildStatusBar();
    setWindowIcon();
    updateReplayActions();
    updateStatus();
}

Workbench::~Workbench() = default;

QAction *Workbench::addAction(QMenu *menu, const QString &name, const QString &text,
                              const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

void Workbench::buildFileMenu()
{
    QMenu *menu = m_window.menuBar()->addMenu(tr("&File"));
    QAction *save = addAction(menu, QStringLiteral("save-picture"), tr("&Save picture…"),
                              QKeySequence::Save);
    connect(save, &QAction::triggered, this, &Workbench::savePicture);
    QAction *exportCsv = addAction(menu, QStringLiteral("export-approach"),
                                   tr("&Export approach as CSV…"));
    connect(exportCsv, &QAction::triggered, this,
            [this] { ApproachExport::exportTo(m_window, m_approachLog); });
    menu->addSeparator();
    QAction *quit = addAction(menu, QStringLiteral("quit"), tr("&Quit"),
                              QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Closing the only window ends the event loop with status 0.
    connect(quit, &QAction::triggered, &m_window, &QWidget::close);
}

void Workbench::buildRunMenu()
{
    QMenu *menu = m_window.menuBar()->addMenu(tr("&Run"));
    QAction *pause = addAction(menu, QStringLiteral("pause"), tr("&Pause"),
                               QKeySequence(Qt::Key_Space));
    pause->setCheckable(true);
    connect(pause, &QAction::toggled, m_run, &RunControl::setPaused);
    connect(m_run, &RunControl::pausedChanged, pause, &QAction::setChecked);

    m_stepAction = addAction(menu, QStringLiteral("step"), tr("S&tep"),
                             QKeySequence(Qt::Key_Period));
    m_stepAction->setEnabled(false);
    connect(m_stepAction, &QAction::triggered, m_run, &RunControl::step);
    connect(m_run, &RunControl::pausedChanged, m_stepAction, &QAction::setEnabled);
    connect(m_run, &RunControl::pausedChanged, this, &Workbench::updateStatus);
    m_stepBackAction = addAction(menu, QStringLiteral("step-back"), tr("Step &back"),
                                 QKeySequence(Qt::Key_Comma));
    connect(m_stepBackAction, &QAction::triggered, this, [this] {
        m_navigator.stepBack();
        replayMoved();
    });
    connect(m_run, &RunControl::pausedChanged, this, &Workbench::updateReplayActions);

    menu->addSeparator();
    QAction *replay = addAction(menu, QStringLiteral("replay"), tr("&Replay engagement…"),
                                QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(replay, &QAction::triggered, this, &Workbench::replayEngagement);
    QAction *approaches = addAction(menu, QStringLiteral("run-approaches"),
                                    tr("Run &N approaches…"), QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(approaches, &QAction::triggered, m_batchRunner, &BatchRunner::ask);
    m_goToTickAction = addAction(menu, QStringLiteral("go-to-tick"), tr("&Go to tick…"),
                                 QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(m_goToTickAction, &QAction::triggered, this, &Workbench::goToTick);
    m_goToClosestAction = addAction(menu, QStringLiteral("go-to-closest"),
                                    tr("Go to &closest approach"));
    connect(m_goToClosestAction, &QAction::triggered, this, [this] {
        m_run->setPaused(true);
        m_navigator.goTo(m_navigator.closestTick());
        replayMoved();
    });
    QAction *clear = addAction(menu, QStringLiteral("clear-trails"), tr("Cle&ar trails"));
    connect(clear, &QAction::triggered, &m_window, &MovingPointWindow::clearTrails);

    menu->addSeparator();
    QMenu *speeds = menu->addMenu(tr("&Speed"));
    m_speedGroup = new QActionGroup(this);
    for (int speed = 0; speed < int(RunControl::QuarterTicksPerEvent.size()); ++speed) {
        const QString text = RunControl::speedText(speed);
        const QString name = QStringLiteral("speed-%1")
                                     .arg(text)
                                     .replace(QStringLiteral("¼"), QStringLiteral("1/4"))
                                     .replace(QStringLiteral("½"), QStringLiteral("1/2"))
                                     .replace(QStringLiteral("×"), QStringLiteral("x"));
        QAction *action = addAction(speeds, name, text);
        action->setCheckable(true);
        action->setChecked(speed == m_run->speed());
        action->setData(speed);
        m_speedGroup->addAction(action);
        connect(action, &QAction::triggered, m_run, [this, speed] { m_run->setSpeed(speed); });
    }
    speeds->addSeparator();
    QAction *faster = addAction(speeds, QStringLiteral("faster"), tr("&Faster"),
                                QKeySequence(Qt::Key_Plus));
    faster->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    connect(faster, &QAction::triggered, m_run, &RunControl::faster);
    QAction *slower = addAction(speeds, QStringLiteral("slower"), tr("S&lower"),
                                QKeySequence(Qt::Key_Minus));
    connect(slower, &QAction::triggered, m_run, &RunControl::slower);
    connect(m_run, &RunControl::speedChanged, this, [this](int speed) {
        m_speedGroup->actions().at(speed)->setChecked(true);
        updateStatus();
    });
}

void Workbench::buildViewMenu()
{
    QMenu *menu = m_window.menuBar()->addMenu(tr("&View"));
    const struct
    {
        const char *name;
        QString text;
        Qt::Key key;
    } overlays[] = {
        {"aim-point", tr("&Aim point"), Qt::Key_A},
        {"line-of-sight", tr("&Line of sight"), Qt::Key_L},
        {"heading", tr("X's &heading"), Qt::Key_H},
        {"capture-circle", tr("&Capture circle"), Qt::Key_C},
    };
    for (const auto &overlay : overlays) {
        QAction *action = addAction(menu, QLatin1String(overlay.name), overlay.text,
                                    QKeySequence(overlay.key));
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, &Workbench::updateOverlayParts);
        m_overlayActions.append(action);
    }
    menu->addSeparator();
    m_markersOnTopAction = addAction(menu, QStringLiteral("markers-on-top"),
                                     tr("&Markers on top"), QKeySequence(Qt::Key_M));
    m_markersOnTopAction->setCheckable(true);
    connect(m_markersOnTopAction, &QAction::toggled, this, [this](bool onTop) {
        const qreal z = onTop ? MarkersOnTopZ : 0;
        m_window.point_p->setZValue(z);
        m_window.point_x->setZValue(z);
    });

    menu->addSeparator();
    QAction *fit = addAction(menu, QStringLiteral("fit-engagement"), tr("&Fit engagement"),
                             QKeySequence(Qt::Key_F));
    connect(fit, &QAction::triggered, m_zoom, &ViewZoom::fitEngagement);
    QAction *zoomIn = addAction(menu, QStringLiteral("zoom-in"), tr("Zoom &in"),
                                QKeySequence(QKeySequence::ZoomIn));
    // Ctrl+= too, the unshifted key of '+', as Faster takes '='.
    zoomIn->setShortcuts(
            {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn, &QAction::triggered, m_zoom, &ViewZoom::zoomIn);
    QAction *zoomOut = addAction(menu, QStringLiteral("zoom-out"), tr("Zoom &out"),
                                 QKeySequence(QKeySequence::ZoomOut));
    connect(zoomOut, &QAction::triggered, m_zoom, &ViewZoom::zoomOut);
    QAction *actual = addAction(menu, QStringLiteral("actual-size"), tr("Act&ual size"),
                                QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(actual, &QAction::triggered, m_zoom, &ViewZoom::actualSize);
}

void Workbench::buildLawMenu()
{
    m_lawMenu = m_window.menuBar()->addMenu(tr("&Law"));
    m_lawGroup = new QActionGroup(this);
    m_lawsEnd = m_lawMenu->addSeparator();
    m_targetMenu = m_lawMenu->addMenu(tr("&Target"));
    m_targetGroup = new QActionGroup(this);
    addLawActions();
    addTargetActions();

    m_lawMenu->addSeparator();
    QAction *load = addAction(m_lawMenu, QStringLiteral("load-plugin"),
                              withFreeMnemonic(m_lawMenu, tr("Load plugin…")));
    connect(load, &QAction::triggered, this, &Workbench::choosePlugin);
}

void Workbench::buildEngagementMenu()
{
    QMenu *menu = m_window.menuBar()->addMenu(tr("&Engagement"));
    QAction *parameters = addAction(menu, QStringLiteral("engagement-parameters"),
                                    tr("&Parameters…"), QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(parameters, &QAction::triggered, this, &Workbench::chooseEngagementParams);
}

void Workbench::addLawActions()
{
    for (const Pursuit::LawInfo &law : Pursuit::laws()) {
        const QString name = QStringLiteral("law-%1").arg(QLatin1String(law.name));
        if (m_lawMenu->findChild<QAction *>(name, Qt::FindDirectChildrenOnly))
            continue;
        QAction *action =
                addAction(m_lawMenu, name, withFreeMnemonic(m_lawMenu, QString::fromUtf8(law.title)));
        m_lawMenu->insertAction(m_lawsEnd, action);
        action->setCheckable(true);
        action->setChecked(law.id == m_window.law());
        m_lawGroup->addAction(action);
        const int id = law.id;
        connect(action, &QAction::triggered, this, [this, id] { chooseLaw(id); });
    }
}

void Workbench::addTargetActions()
{
    for (const Pursuit::TargetInfo &target : Pursuit::targets()) {
        const QString name = QStringLiteral("target-%1").arg(QLatin1String(target.name));
        if (m_targetMenu->findChild<QAction *>(name, Qt::FindDirectChildrenOnly))
            continue;
        QAction *action = addAction(m_targetMenu, name,
                                    withFreeMnemonic(m_targetMenu, QString::fromUtf8(target.title)));
        action->setCheckable(true);
        action->setChecked(target.id == m_window.target());
        m_targetGroup->addAction(action);
        const int id = target.id;
        connect(action, &QAction::triggered, this, [this, id] { chooseTarget(id); });
    }
}

void Workbench::loadSearchPath()
{
    try {
        Pursuit::loadPluginsFromEnvironment();
    } catch (const Pursuit::PluginError &error) {
        m_window.statusBar()->showMessage(
                tr("%1: %2").arg(QLatin1String(Pursuit::PluginPathVariable),
                                 QString::fromLocal8Bit(error.what()).simplified()),
                PluginProblemTimeout);
    }
}

void Workbench::choosePlugin()
{
    const QString path = QFileDialog::getOpenFileName(&m_window, tr("Load plugin"), QString(),
                                                      tr("Plugins (*.so);;All files (*)"));
    if (!path.isEmpty())
        loadPlugin(path);
}

bool Workbench::loadPlugin(const QString &path)
{
    try {
        Pursuit::loadPlugin(QFile::encodeName(path).toStdString());
    } catch (const Pursuit::PluginError &error) {
        QMessageBox::warning(&m_window, tr("Load plugin"),
                             tr("The plugin was not loaded: %1")
                                     .arg(QString::fromLocal8Bit(error.what()).simplified()));
        return false;
    }
    addLawActions();
    addTargetActions();
    return true;
}

void Workbench::chooseLaw(int law)
{
    if (law == m_window.law())
        return;
    if (!pairRuns(law, m_window.target()))
        return;
    m_window.setLaw(law);
    restart();
}

void Workbench::chooseTarget(int target)
{
    if (target == m_window.target())
        return;
    if (!pairRuns(m_window.law(), target))
        return;
    m_window.setTarget(target, Pursuit::defaultParams(*Pursuit::targetInfo(target)));
    restart();
}

bool Workbench::pairRuns(int law, int target)
{
    if (Pursuit::pairRuns(law, target))
        return true;
    // Back to the law and target that run.
    for (QAction *action : m_lawGroup->actions())
        action->setChecked(action->objectName()
                           == QStringLiteral("law-%1").arg(
                                   QLatin1String(Pursuit::lawInfo(m_window.law())->name)));
    for (QAction *action : m_targetGroup->actions())
        action->setChecked(action->objectName()
                           == QStringLiteral("target-%1").arg(QLatin1String(
                                   Pursuit::targetInfo(m_window.target())->name)));
    m_window.statusBar()->showMessage(
            tr("%1 and %2 come from two plugins: a plugin's law runs against the built-in "
               "targets and its own plugin's")
                    .arg(QString::fromUtf8(Pursuit::lawInfo(law)->title),
                         QString::fromUtf8(Pursuit::targetInfo(target)->title)),
            PluginProblemTimeout);
    return false;
}

void Workbench::restart()
{
    m_window.reset_all_positions();
    approachRestarted();
}

void Workbench::approachRestarted()
{
    // The reset has ended any replay; the window's own tick runs again.
    m_run->setTick([this] { tick(); });
    m_window.coeff_slider->setEnabled(true);
    m_window.turn_slider->setEnabled(true);
    m_statistics.restartAfterReset();
    m_aimSinceRestart = false;
    m_approachLog.restart(m_window);
    updateReplayActions();
    showAtOnce();
}

void Workbench::chooseEngagementParams()
{
    EngagementDialog dialog(m_window.engagementParams(), &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Pursuit::EngagementParams params = dialog.params();
    if (params == m_window.engagementParams())
        return;
    m_window.setEngagementParams(params);
    restart();
}

void Workbench::replayEngagement()
{
    ReplayDialog dialog(replaySettings(), m_window.engagementParams(), &m_window);
    if (m_lastReplay)
        dialog.setAnswer(m_lastReplay->seed, m_lastReplay->engagement, m_lastReplay->start);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_lastReplay = ReplayRequest{dialog.seed(), dialog.engagement(), dialog.start()};
    applyReplaySettings(dialog.settings());

    m_window.startReplay(m_window.replayJob(dialog.seed(), dialog.engagement(), dialog.start()),
                         dialog.engagement());
    // The replay is of the sliders' present positions; they hold them until
    // the reset button (or another law or target) returns to random runs.
    m_window.coeff_slider->setEnabled(false);
    m_window.turn_slider->setEnabled(false);
    m_run->setTick([this] { replayTick(); });
    m_statistics.restartAfterReset();
    m_aimSinceRestart = false;
    updateReplayActions();
    updateOverlay();
    updateStatus();
}

ReplayDialog::Settings Workbench::replaySettings() const
{
    ReplayDialog::Settings settings;
    settings.law = m_window.law();
    settings.target = m_window.target();
    settings.targetParams = m_window.targetParams();
    settings.gainPosition = m_window.coeff_slider->value();
    settings.turnPosition = m_window.turn_slider->value();
    return settings;
}

void Workbench::applyReplaySettings(const ReplayDialog::Settings &settings)
{
    m_window.setTarget(settings.target, settings.targetParams);
    const QString name = QStringLiteral("target-%1").arg(
            QLatin1String(Pursuit::targetInfo(settings.target)->name));
    for (QAction *action : m_targetGroup->actions())
        action->setChecked(action->objectName() == name);
    m_window.coeff_slider->setValue(settings.gainPosition);
    m_window.turn_slider->setValue(settings.turnPosition);
}

void Workbench::goToTick()
{
    if (!m_window.isReplaying())
        return;
    m_run->setPaused(true);
    const int last = int(m_navigator.lastTick());
    bool chosen = false;
    const int tick = QInputDialog::getInt(
            &m_window, tr("Go to tick"),
            tr("The replayed engagement's tick, 0 (its start) to %1 (its end):").arg(last),
            int(m_navigator.tick()), 0, last, 1, &chosen);
    if (!chosen)
        return;
    m_navigator.goTo(std::uint32_t(tick));
    replayMoved();
}

void Workbench::replayMoved()
{
    m_aimSinceRestart = m_navigator.tick() > 0;
    updateOverlay();
    updateStatus();
}

void Workbench::updateReplayActions()
{
    const bool replaying = m_window.isReplaying();
    m_stepBackAction->setEnabled(replaying && m_run->isPaused());
    m_goToTickAction->setEnabled(replaying);
    m_goToClosestAction->setEnabled(replaying);
}

void Workbench::replayTick()
{
    // An ended replay runs no more ticks; resumed, it pauses again.
    if (m_window.replayOutcome()) {
        m_run->setPaused(true);
        return;
    }
    const bool ended = m_window.replayFrame().has_value();
    m_statistics.record(m_window.lastTick());
    m_aimSinceRestart = true;
    if (ended)
        m_run->setPaused(true);
}

void Workbench::buildHelpMenu()
{
    QMenu *menu = m_window.menuBar()->addMenu(tr("&Help"));
    QAction *about = addAction(menu, QStringLiteral("about"), tr("&About Interception bench"));
    connect(about, &QAction::triggered, this, &Workbench::showAbout);
}

void Workbench::buildStatusBar()
{
    // The run's figures on the left, where a passing message covers them;
    // what is shown and at what pace on the right, always in view.
    QStatusBar *bar = m_window.statusBar();
    // Short of room, the replay's line and the engagement parameters give
    // way first, then the capture rate's interval and the median's seconds
    // (each whole in its tooltip).
    const auto addField = [bar](const char *name, int kept) {
        auto *field = new StatusField(QLatin1String(name), kept);
        bar->addWidget(field);
        return field;
    };
    const auto addPermanentField = [bar](const char *name, int kept) {
        auto *field = new StatusField(QLatin1String(name), kept);
        bar->addPermanentWidget(field);
        return field;
    };
    m_outcomesLabel = addField("outcomes", StatusField::Readable);
    m_rateLabel = addField("capture-rate", StatusField::Figure);
    m_medianLabel = addField("median-time", StatusField::Figure);
    m_distanceLabel = addField("distance", StatusField::Figure); // "distance 1234.5"
    m_tickLabel = addField("tick", StatusField::Readable);
    m_replayLabel = addField("replay", StatusField::Brief);
    m_lawLabel = addPermanentField("law", StatusField::Readable);
    m_targetLabel = addPermanentField("target", StatusField::Readable);
    m_gainsLabel = addPermanentField("gains", StatusField::Readable);
    m_engagementLabel = addPermanentField("engagement", StatusField::Brief);
    m_restartLabel = addPermanentField("restart-rule", StatusField::Brief);
    // Named in a few words, which leave the figures their room; the rule in
    // full in the tooltip.
    m_restartLabel->setField(tr("window's restarts"));
    m_restartLabel->setToolTip(restartText());
    m_speedLabel = addPermanentField("speed", StatusField::Readable);
}

void Workbench::setWindowIcon()
{
    QSvgRenderer renderer(QStringLiteral(":/icons/interception-bench.svg"));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    m_window.setWindowIcon(icon);
}

void Workbench::tick()
{
    m_window.update_frame();
    m_statistics.record(m_window.lastTick());
    m_aimSinceRestart = true;
    m_approachLog.record(m_window.lastTick(), m_window);
}

void Workbench::updateOverlayParts()
{
    OverlayItem::Parts parts;
    for (int i = 0; i < m_overlayActions.size(); ++i) {
        if (m_overlayActions.at(i)->isChecked())
            parts |= OverlayItem::Part(1 << i);
    }
    if (!m_overlay && !parts)
        return;
    if (!m_overlay) {
        m_overlay = new OverlayItem;
        m_overlay->setZValue(OverlayZ);
        m_window.scene->addItem(m_overlay);
    }
    m_overlay->setParts(parts);
    m_overlay->setVisible(bool(parts));
    updateOverlay();
}

void Workbench::updateOverlay()
{
    if (!m_overlay || !m_overlay->isVisible())
        return;
    OverlayItem::Geometry geometry;
    geometry.target = m_window.current_pos_p;
    geometry.interceptor = m_window.current_pos_x;
    geometry.heading = m_window.angle_x;
    geometry.captureRadius = m_window.engagementParams()[Pursuit::ParameterId::CaptureRadius];
    // After a capture both points restart; the aim of the capturing tick
    // belongs to the approach that ended. A replay restarts nothing: its
    // aim shows from its first tick to its last. A reset, another law or
    // target, or a replay's start leaves no aim until the next tick.
    const TickReport &tick = m_window.lastTick();
    const bool aimShown = m_window.isReplaying() ? m_aimSinceRestart
                                                 : m_aimSinceRestart && !tick.intercepted;
    if (aimShown) {
        geometry.aim = tick.aim;
        if (!tick.steeredForAim())
            geometry.commandedHeading = tick.commandedHeading;
    }
    m_overlay->setGeometry(geometry);
}

QString Workbench::outcomesText() const
{
    return tr("captured %1, escaped %2").arg(m_statistics.captured()).arg(m_statistics.escaped());
}

QString Workbench::rateText() const
{
    const Pursuit::CaptureStatistics &outcomes = m_statistics.outcomes();
    const auto interval = outcomes.captureRateInterval();
    if (!interval)
        return tr("capture rate %1").arg(Dash);
    return tr("capture rate %1 [%2, %3]")
            .arg(number(outcomes.captureRate(), 3), number(interval->low, 3),
                 number(interval->high, 3));
}

QString Workbench::medianText() const
{
    const auto median = m_statistics.outcomes().medianTicks();
    if (!median)
        return tr("median time %1").arg(Dash);
    return tr("median time %1 ticks (%2 s)")
            .arg(QString::number(*median), number(*median * Pursuit::SecondsPerTick, 2));
}

QString Workbench::distanceText() const
{
    const auto distance = m_statistics.distance();
    return tr("distance %1").arg(distance ? number(*distance, 1) : Dash);
}

QString Workbench::tickText() const
{
    // A replay's tick is the headless engagement's, its last one included.
    if (m_window.isReplaying())
        return tr("tick %1 of the replay").arg(m_window.replayedTicks());
    return tr("tick %1 of the approach, %2 in all")
            .arg(m_statistics.approachTicks())
            .arg(m_statistics.ticksRun());
}

QString Workbench::speedText() const
{
    const QString speed = RunControl::speedText(m_run->speed());
    return m_run->isPaused() ? tr("paused (%1)").arg(speed) : speed;
}

QString Workbench::replayText() const
{
    const Pursuit::CellJob *job = m_window.replayedJob();
    if (!job)
        return QString();
    QString text = tr("replay: seed %1, engagement %2")
                           .arg(job->seed)
                           .arg(m_window.replayedEngagement());
    if (job->fixedStart)
        text += tr(", starts P %1, X %2").arg(job->targetStartY).arg(job->interceptorStartY);
    const auto outcome = m_window.replayOutcome();
    if (!outcome)
        return text;
    if (outcome->captured) {
        return tr("%1: captured at tick %2 (%3 s)")
                .arg(text)
                .arg(outcome->ticks)
                .arg(number(outcome->ticks * Pursuit::SecondsPerTick, 2));
    }
    return tr("%1: escaped after %2 ticks; closest approach %3")
            .arg(text)
            .arg(outcome->ticks)
            .arg(number(outcome->closestApproach, 3));
}

QString Workbench::engagementText() const
{
    return EngagementDialog::changesText(m_window.engagementParams());
}

QString Workbench::restartText() const
{
    return tr("restart: P at (%1, %2) after a capture, on from the left after an escape")
            .arg(Pursuit::TargetRestartX)
            .arg(Pursuit::TargetRestartY);
}

void Workbench::updateStatus()
{
    m_outcomesLabel->setField(outcomesText());
    m_rateLabel->setField(rateText());
    m_medianLabel->setField(medianText());
    // A replay is one engagement: its line says how it ended, which these
    // figures of one outcome would only repeat, in room the line needs.
    // Nor does the window's rule for restarting approaches apply to it.
    for (StatusField *figure : {m_outcomesLabel, m_rateLabel, m_medianLabel, m_restartLabel})
        figure->setVisible(!m_window.isReplaying());
    m_distanceLabel->setField(distanceText());
    m_tickLabel->setField(tickText());
    m_speedLabel->setField(speedText());
    m_replayLabel->setField(replayText());
    const EngagementCaption caption(m_window);
    m_lawLabel->setField(caption.law());
    m_targetLabel->setField(caption.target());
    m_gainsLabel->setField(caption.gains());
    m_engagementLabel->setField(caption.engagement());
}

QString Workbench::captionText() const
{
    const QString caption = EngagementCaption(m_window).text();
    return m_window.isReplaying() ? caption + EngagementCaption::separator() + replayText()
                                  : caption;
}

void Workbench::showAtOnce()
{
    // Running, the next tick comes within a timer interval and places the
    // markers as the bare window does; paused, it may never come.
    if (m_run->isPaused())
        m_window.placeMarkers();
    updateOverlay();
    updateStatus();
}

void Workbench::savePicture()
{
    // The dialog would ask about the name as typed, before the suffix is
    // added: the name that will be written is confirmed here instead.
    QString filter;
    const QString typed = QFileDialog::getSaveFileName(
            &m_window, tr("Save picture"), QStringLiteral("interception-bench.png"),
            tr("PNG image (*.png);;SVG image (*.svg)"), &filter,
            QFileDialog::DontConfirmOverwrite);
    if (typed.isEmpty())
        return;
    const QString path = pictureName(typed, filter);
    if (!confirmReplacing(path))
        return;
    const QString error = ScenePicture::save(*m_window.scene, path,
                                             ApproachExtent::of(m_window), captionText());
    if (!error.isEmpty())
        QMessageBox::warning(&m_window, tr("Save picture"),
                             tr("%1 was not saved: %2").arg(path, error));
}

QString Workbench::pictureName(const QString &typed, const QString &filter)
{
    if (typed.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
        || typed.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return typed;
    return typed + (filter.contains(QLatin1String("svg")) ? QStringLiteral(".svg")
                                                          : QStringLiteral(".png"));
}

bool Workbench::confirmReplacing(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    return QMessageBox::question(&m_window, tr("Save picture"),
                                 tr("%1 already exists. Do you want to replace it?").arg(path),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
}

void Workbench::showAbout()
{
    QMessageBox::about(
            &m_window, tr("About Interception bench"),
            tr("<p><b>Interception bench</b> %1</p>"
               "<p>A test bench for interception (pursuit-guidance) laws: target P drifts "
               "across the scene, interceptor X steers for where it predicts P will be.</p>"
               "<p>interception-sweep runs the same law over many engagements and settings; "
               "interception-trace replays any one of them tick by tick.</p>")
                    .arg(QStringLiteral(BENCH_VERSION)));
}
