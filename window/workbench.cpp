/*
 * Wires the window's menus, run control, replay, zoom, status bar and overlay together, and drives
 * every frame through tick(). The constructor detaches the frame timer from the window's own
 * update and gives it to a RunControl that calls tick(). tick() advances the window, then feeds
 * the statistics and the approach log from the tick's report. Menu signals reach handlers here or
 * in ReplayController. A reset, another law or target, or new parameters all end in
 * approachRestarted, which puts the window's tick back and starts the figures afresh.
 * m_aimSinceRestart is shared by tick(), the replay handlers and updateOverlay, and decides
 * whether an aim is drawn.
 */
#include "workbench.h"

#include "approachexport.h"
#include "approachextent.h"
#include "batchrunner.h"
#include "engagementcaption.h"
#include "engagementdialog.h"
#include "movingpointwindow.h"
#include "overlayitem.h"
#include "replaycontroller.h"
#include "runcontrol.h"
#include "scenepicture.h"
#include "viewzoom.h"
#include "workbenchmenus.h"
#include "workbenchstatus.h"

#include "pursuit/plugins.h"
#include "pursuit/registry.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTimer>

namespace {

// The overlays stack over every trail, and under the markers when "markers
// on top" is on.
constexpr qreal OverlayZ = 1;

// How long the status bar names a plugin of the search path that did not load.
constexpr int PluginProblemTimeout = 30000; // ms

} // namespace

Workbench::Workbench(MovingPointWindow &window)
    : QObject(&window), m_window(window)
{
    // The run control takes the frame timer's events; at 1x it runs exactly
    // the window's own tick on each.
    disconnect(m_window.timer, &QTimer::timeout, &m_window, &MovingPointWindow::update_frame);
    // This lambda is what each timer event runs; replayStarted swaps in the replay's tick, and
    // approachRestarted puts this one back.
    m_run = new RunControl(m_window.timer, [this] { tick(); }, this);
    m_batchRunner = new BatchRunner(m_window, *m_run, this);
    // Started here as approachRestarted does after every reset, so the first approach is logged
    // like any later one.
    m_approachLog.restart(m_window);
    // Overlay and status are refreshed when the run control reports that it advanced, not inside
    // tick() itself.
    connect(m_run, &RunControl::advanced, this, [this] {
        updateOverlay();
        updateStatus();
    });

    // A new approach, or new gains: the figures start again. The reset
    // button's own handler runs first, as it was connected first.
    connect(m_window.reset_btn, &QPushButton::clicked, this, &Workbench::approachRestarted);
    // A gain change restarts the statistics only; the approach and the log go on from where they
    // are.
    for (QSlider *slider : {m_window.coeff_slider, m_window.turn_slider}) {
        connect(slider, &QSlider::valueChanged, this, [this] {
            m_statistics.restartAfterGainChange();
            updateStatus();
        });
    }

    // Created before the menus, which take it by reference.
    m_zoom = new ViewZoom(m_window, this);

    // Loaded first, so that the Law menu lists their laws and targets.
    loadSearchPath();
    // The menus, status and replay take the run control, zoom and batch runner by reference, so
    // those exist first; the replay also takes the menus, so it is built after them.
    m_menus = new WorkbenchMenus(m_window, *m_run, *m_zoom, *m_batchRunner, this);
    m_status = new WorkbenchStatus(m_window, m_statistics, *m_run, this);
    m_replay = new ReplayController(m_window, *m_run, m_statistics, *m_menus, this);

    connect(m_menus, &WorkbenchMenus::savePictureRequested, this, &Workbench::savePicture);
    connect(m_menus, &WorkbenchMenus::exportApproachRequested, this,
            [this] { ApproachExport::exportTo(m_window, m_approachLog); });
    connect(m_menus, &WorkbenchMenus::replayRequested, m_replay, &ReplayController::ask);
    connect(m_menus, &WorkbenchMenus::stepBackRequested, m_replay, &ReplayController::stepBack);
    connect(m_menus, &WorkbenchMenus::goToTickRequested, m_replay, &ReplayController::goToTick);
    connect(m_menus, &WorkbenchMenus::goToClosestRequested, m_replay,
            &ReplayController::goToClosest);
    connect(m_menus, &WorkbenchMenus::overlayPartsChanged, this, &Workbench::setOverlayParts);
    connect(m_menus, &WorkbenchMenus::lawChosen, this, &Workbench::chooseLaw);
    connect(m_menus, &WorkbenchMenus::targetChosen, this, &Workbench::chooseTarget);
    connect(m_menus, &WorkbenchMenus::loadPluginRequested, this, &Workbench::choosePlugin);
    connect(m_menus, &WorkbenchMenus::engagementParametersRequested, this,
            &Workbench::chooseEngagementParams);
    connect(m_menus, &WorkbenchMenus::aboutRequested, this, &Workbench::showAbout);

    // Pausing changes the status text and which replay actions are enabled, since Step back needs
    // a paused replay.
    connect(m_run, &RunControl::pausedChanged, this, &Workbench::updateStatus);
    connect(m_run, &RunControl::pausedChanged, m_replay, &ReplayController::updateActions);
    connect(m_run, &RunControl::speedChanged, this, &Workbench::updateStatus);
    connect(m_replay, &ReplayController::started, this, &Workbench::replayStarted);
    connect(m_replay, &ReplayController::moved, this, &Workbench::replayMoved);

    setWindowIcon();
    // The initial state is set once here; later changes arrive by signal.
    m_replay->updateActions();
    updateStatus();
}

Workbench::~Workbench() = default;

const ReplayNavigator &Workbench::replayNavigator() const
{
    return m_replay->navigator();
}

void Workbench::loadSearchPath()
{
    // A plugin of the search path that fails is not fatal: the window starts with what did load,
    // and the error stays in the status bar for 30 s, collapsed onto one line by simplified().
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
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        loadPlugin(path);
}

bool Workbench::loadPlugin(const QString &path)
{
    try {
        // The path is passed in the file system's encoding, as the loader takes a std::string.
        Pursuit::loadPlugin(QFile::encodeName(path).toStdString());
    } catch (const Pursuit::PluginError &error) {
        QMessageBox::warning(&m_window, tr("Load plugin"),
                             tr("The plugin was not loaded: %1")
                                     .arg(QString::fromLocal8Bit(error.what()).simplified()));
        return false;
    }
    // Both methods skip actions whose object name is already listed, so after each load only the
    // new plugin's laws and targets are added.
    m_menus->addLawActions();
    m_menus->addTargetActions();
    return true;
}

void Workbench::chooseLaw(int law)
{
    // The law already in use does nothing, so the approach is not reset.
    if (law == m_window.law())
        return;
    // On a refusal the window keeps its law, and pairRuns has already put the menus' checks back.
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
    // A new target starts from its default parameters as the registry gives them.
    m_window.setTarget(target, Pursuit::defaultParams(*Pursuit::targetInfo(target)));
    restart();
}

bool Workbench::pairRuns(int law, int target)
{
    if (Pursuit::pairRuns(law, target))
        return true;
    // Back to the law and target that run.
    m_menus->checkLaw(m_window.law());
    m_menus->checkTarget(m_window.target());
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
    // The positions are reset first, then the same path the reset button takes.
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
    // No aim is shown until the new approach's first tick.
    m_aimSinceRestart = false;
    m_approachLog.restart(m_window);
    m_replay->updateActions();
    showAtOnce();
}

void Workbench::chooseEngagementParams()
{
    // The dialog opens on the present parameters; Cancel, or OK with unchanged values, leaves the
    // approach running.
    EngagementDialog dialog(m_window.engagementParams(), &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Pursuit::EngagementParams params = dialog.params();
    if (params == m_window.engagementParams())
        return;
    m_window.setEngagementParams(params);
    restart();
}

void Workbench::replayStarted()
{
    // Each timer event now runs the replay's tick; the aim appears only once that returns true.
    m_run->setTick([this] {
        if (m_replay->tick())
            m_aimSinceRestart = true;
    });
    m_aimSinceRestart = false;
    updateOverlay();
    updateStatus();
}

void Workbench::replayMoved(std::uint32_t tick)
{
    // Tick 0 is the replay's start with no aim yet: a jump to 0 hides the aim, a jump to 1 or
    // later shows it.
    m_aimSinceRestart = tick > 0;
    updateOverlay();
    updateStatus();
}

void Workbench::setWindowIcon()
{
    QSvgRenderer renderer(QStringLiteral(":/icons/interception-bench.svg"));
    QIcon icon;
    // The SVG is rendered at each size so the icon holds a sharp pixmap for each; the painter ends
    // before the pixmap is added.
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
    // The frame is updated first, so that lastTick() is this tick's report when the statistics and
    // the log read it.
    m_window.update_frame();
    m_statistics.record(m_window.lastTick());
    m_aimSinceRestart = true;
    m_approachLog.record(m_window.lastTick(), m_window);
}

void Workbench::setOverlayParts(OverlayItem::Parts parts)
{
    // The item is created only when an overlay is first turned on; turning every part off later
    // hides it rather than deleting it.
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
    // A hidden overlay is not kept up to date; setOverlayParts calls this after showing it, which
    // catches it up.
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
    // Live, a tick that intercepted shows no aim even though one has been aimed; in a replay the
    // same tick still shows it.
    const bool aimShown = m_window.isReplaying() ? m_aimSinceRestart
                                                 : m_aimSinceRestart && !tick.intercepted;
    if (aimShown) {
        geometry.aim = tick.aim;
        // The commanded heading is drawn only for a tick that did not steer for the aim.
        if (!tick.steeredForAim())
            geometry.commandedHeading = tick.commandedHeading;
    }
    m_overlay->setGeometry(geometry);
}

QString Workbench::engagementText() const
{
    return m_status->engagementText();
}

void Workbench::updateStatus()
{
    m_status->update();
}

QString Workbench::captionText() const
{
    const QString caption = EngagementCaption(m_window).text();
    // A replay's caption gets the replay text appended after the caption separator.
    return m_window.isReplaying() ? caption + EngagementCaption::separator() + m_status->replayText()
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
    // The name is completed before the overwrite check, so the question asks about the file that
    // will actually be written.
    const QString path = pictureName(typed, filter);
    if (!confirmReplacing(path))
        return;
    // The picture covers everything the approaches reach and carries the caption; an empty error
    // means it was saved.
    const QString error = ScenePicture::save(*m_window.scene, path,
                                             ApproachExtent::of(m_window), captionText());
    if (!error.isEmpty())
        QMessageBox::warning(&m_window, tr("Save picture"),
                             tr("%1 was not saved: %2").arg(path, error));
}

QString Workbench::pictureName(const QString &typed, const QString &filter)
{
    // The suffix test ignores case: "Run.SVG" is kept as typed.
    if (typed.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
        || typed.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return typed;
    // Only the filter's text decides: with the PNG filter "trail" becomes "trail.png", and
    // "trail.jpg" becomes "trail.jpg.png".
    return typed + (filter.contains(QLatin1String("svg")) ? QStringLiteral(".svg")
                                                          : QStringLiteral(".png"));
}

bool Workbench::confirmReplacing(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    // No is the default button, so Enter keeps the existing file.
    return QMessageBox::question(&m_window, tr("Save picture"),
                                 tr("%1 already exists. Do you want to replace it?").arg(path),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
}

void Workbench::showAbout()
{
    // BENCH_VERSION must be defined as a string literal when this is built, as QStringLiteral
    // takes only a literal.
    QMessageBox::about(
            &m_window, tr("About Interception bench"),
            tr("<p><b>Interception bench</b> %1</p>"
               "<p>A test bench for interception (pursuit-guidance) laws: target P drifts "
               "across the scene, interceptor X steers for where it predicts P will be.</p>"
               "<p>interception-sweep runs the same law over many engagements and settings; "
               "interception-trace replays any one of them tick by tick.</p>")
                    .arg(QStringLiteral(BENCH_VERSION)));
}
