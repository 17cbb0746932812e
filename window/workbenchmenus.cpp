/*
 * Builds the window's menu bar of File, Run, View, Law with its Target submenu, Engagement and
 * Help, and turns each action into a direct call or a signal. Actions that touch the run control,
 * zoom, batch runner, marker stacking or trails call those objects themselves; the rest emit
 * signals for the workbench to handle. Every action carries an object name. The law and target
 * lists come from the plugin registry and can grow later through addLawActions and
 * addTargetActions, which skip names already listed and give each new item a mnemonic no other
 * item of its menu has. checkLaw, checkTarget and setReplayActions let the workbench set checks
 * and enabled states back.
 */
#include "workbenchmenus.h"

#include "batchrunner.h"
#include "movingpointwindow.h"
#include "runcontrol.h"
#include "viewzoom.h"

#include "pursuit/registry.h"

#include <QAction>
#include <QActionGroup>
#include <QGraphicsEllipseItem>
#include <QMenu>
#include <QMenuBar>

namespace {

// Stacking of the markers when "markers on top" is on: over the overlays,
// which stack over every trail. Off, the markers keep the stacking they were
// given, under the trails.
constexpr qreal MarkersOnTopZ = 2;

// The mnemonic of an item's text ("Load &plugin…": 'p'), lower case; none
// for a text without one.
QChar mnemonicOf(const QString &text)
{
    // The loop stops one short of the end, as a trailing '&' has no character to mark. For "Save
    // &&Load &x" the "&&" is skipped and 'x' is returned.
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
    // Items without a mnemonic add a null character, which never equals a letter or digit.
    QList<QChar> used;
    for (const QAction *action : menu->actions())
        used.append(mnemonicOf(action->text()));
    qsizetype chosen = -1;
    // Two passes: the first takes only a letter or digit that starts a word, the second any; once
    // chosen is set, both loops stop. For "Proportional navigation" with 'p' taken the first pass
    // picks the 'n' of "navigation"; with 'n' taken too, the second picks 'r'.
    for (const bool wordStart : {true, false}) {
        for (qsizetype i = 0; i < title.size() && chosen < 0; ++i) {
            const QChar c = title.at(i);
            // Compared in lower case, so 'P' and 'p' are the same key.
            if (!c.isLetterOrNumber() || used.contains(c.toLower()))
                continue;
            if (!wordStart || i == 0 || !title.at(i - 1).isLetterOrNumber())
                chosen = i;
        }
    }
    // Each literal '&' is doubled so it shows as one, and the chosen character gets a single '&'
    // before it: "Pure & true" with 'p' free becomes "&Pure && true".
    QString text;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (i == chosen || title.at(i) == QLatin1Char('&'))
            text += QLatin1Char('&');
        text += title.at(i);
    }
    return text;
}

} // namespace

WorkbenchMenus::WorkbenchMenus(MovingPointWindow &window, RunControl &run, ViewZoom &zoom,
                               BatchRunner &batchRunner, QObject *parent)
    : QObject(parent), m_window(window), m_run(run), m_zoom(zoom), m_batchRunner(batchRunner)
{
    // Each addMenu appends, so this order is the menu bar's order.
    buildFileMenu();
    buildRunMenu();
    buildViewMenu();
    buildLawMenu();
    buildEngagementMenu();
    buildHelpMenu();
}

QAction *WorkbenchMenus::addAction(QMenu *menu, const QString &name, const QString &text,
                                   const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(text);
    // The object name is how the actions are found by tests.
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

void WorkbenchMenus::buildFileMenu()
{
    QMenu *menu = m_window.menuBar()->addMenu(tr("&File"));
    QAction *save = addAction(menu, QStringLiteral("save-picture"), tr("&Save picture…"),
                              QKeySequence::Save);
    connect(save, &QAction::triggered, this, &WorkbenchMenus::savePictureRequested);
    QAction *exportCsv = addAction(menu, QStringLiteral("export-approach"),
                                   tr("&Export approach as CSV…"));
    connect(exportCsv, &QAction::triggered, this, &WorkbenchMenus::exportApproachRequested);
    menu->addSeparator();
    QAction *quit = addAction(menu, QStringLiteral("quit"), tr("&Quit"),
                              QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Closing the only window ends the event loop with status 0.
    connect(quit, &QAction::triggered, &m_window, &QWidget::close);
}

void WorkbenchMenus::buildRunMenu()
{
    QMenu *menu = m_window.menuBar()->addMenu(tr("&Run"));
    QAction *pause = addAction(menu, QStringLiteral("pause"), tr("&Pause"),
                               QKeySequence(Qt::Key_Space));
    // Toggling drives the run control, and pausedChanged sets the check back, so a pause from
    // elsewhere shows here; setChecked with the same value emits no toggled, so the two
    // connections do not loop.
    pause->setCheckable(true);
    connect(pause, &QAction::toggled, &m_run, &RunControl::setPaused);
    connect(&m_run, &RunControl::pausedChanged, pause, &QAction::setChecked);

    QAction *step = addAction(menu, QStringLiteral("step"), tr("S&tep"),
                              QKeySequence(Qt::Key_Period));
    // Step is enabled only while paused, following pausedChanged's value; it starts disabled along
    // with a running start.
    step->setEnabled(false);
    connect(step, &QAction::triggered, &m_run, &RunControl::step);
    connect(&m_run, &RunControl::pausedChanged, step, &QAction::setEnabled);
    // Kept as members, with the go-to actions, so setReplayActions can enable them.
    m_stepBackAction = addAction(menu, QStringLiteral("step-back"), tr("Step &back"),
                                 QKeySequence(Qt::Key_Comma));
    connect(m_stepBackAction, &QAction::triggered, this, &WorkbenchMenus::stepBackRequested);

    menu->addSeparator();
    QAction *replay = addAction(menu, QStringLiteral("replay"), tr("&Replay engagement…"),
                                QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(replay, &QAction::triggered, this, &WorkbenchMenus::replayRequested);
    QAction *approaches = addAction(menu, QStringLiteral("run-approaches"),
                                    tr("Run &N approaches…"), QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(approaches, &QAction::triggered, &m_batchRunner, &BatchRunner::ask);
    m_goToTickAction = addAction(menu, QStringLiteral("go-to-tick"), tr("&Go to tick…"),
                                 QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(m_goToTickAction, &QAction::triggered, this, &WorkbenchMenus::goToTickRequested);
    m_goToClosestAction = addAction(menu, QStringLiteral("go-to-closest"),
                                    tr("Go to &closest approach"));
    connect(m_goToClosestAction, &QAction::triggered, this,
            &WorkbenchMenus::goToClosestRequested);
    QAction *clear = addAction(menu, QStringLiteral("clear-trails"), tr("Cle&ar trails"));
    connect(clear, &QAction::triggered, &m_window, &MovingPointWindow::clearTrails);

    menu->addSeparator();
    QMenu *speeds = menu->addMenu(tr("&Speed"));
    m_speedGroup = new QActionGroup(this);
    // One action per entry of QuarterTicksPerEvent, its index being the speed. The object name
    // replaces the text's fraction and times signs, so a text "½×" would give "speed-1/2x".
    for (int speed = 0; speed < int(RunControl::QuarterTicksPerEvent.size()); ++speed) {
        const QString text = RunControl::speedText(speed);
        const QString name = QStringLiteral("speed-%1")
                                     .arg(text)
                                     .replace(QStringLiteral("¼"), QStringLiteral("1/4"))
                                     .replace(QStringLiteral("½"), QStringLiteral("1/2"))
                                     .replace(QStringLiteral("×"), QStringLiteral("x"));
        QAction *action = addAction(speeds, name, text);
        action->setCheckable(true);
        action->setChecked(speed == m_run.speed());
        action->setData(speed);
        m_speedGroup->addAction(action);
        // Bound to triggered, so only a choice in the menu calls setSpeed; the check itself
        // follows speedChanged.
        connect(action, &QAction::triggered, &m_run, [this, speed] { m_run.setSpeed(speed); });
    }
    speeds->addSeparator();
    QAction *faster = addAction(speeds, QStringLiteral("faster"), tr("&Faster"),
                                QKeySequence(Qt::Key_Plus));
    // setShortcuts replaces the single shortcut given above with both keys.
    faster->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    connect(faster, &QAction::triggered, &m_run, &RunControl::faster);
    QAction *slower = addAction(speeds, QStringLiteral("slower"), tr("S&lower"),
                                QKeySequence(Qt::Key_Minus));
    connect(slower, &QAction::triggered, &m_run, &RunControl::slower);
    // The group lists its actions in the order added, which is speed order, so the index is the
    // speed; the exclusive group unchecks the old one.
    connect(&m_run, &RunControl::speedChanged, this,
            [this](int speed) { m_speedGroup->actions().at(speed)->setChecked(true); });
}

void WorkbenchMenus::buildViewMenu()
{
    QMenu *menu = m_window.menuBar()->addMenu(tr("&View"));
    // Each overlay's bit is its place in this table: aim point 1, line of sight 2, heading 4,
    // capture circle 8.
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
    // Every checkbox is read on each toggle, so the signal carries the whole set of parts, not
    // only the change.
    const auto emitParts = [this] {
        OverlayItem::Parts parts;
        for (int i = 0; i < m_overlayActions.size(); ++i) {
            if (m_overlayActions.at(i)->isChecked())
                parts |= OverlayItem::Part(1 << i);
        }
        emit overlayPartsChanged(parts);
    };
    for (const auto &overlay : overlays) {
        QAction *action = addAction(menu, QLatin1String(overlay.name), overlay.text,
                                    QKeySequence(overlay.key));
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, emitParts);
        m_overlayActions.append(action);
    }
    menu->addSeparator();
    QAction *markersOnTop = addAction(menu, QStringLiteral("markers-on-top"),
                                      tr("&Markers on top"), QKeySequence(Qt::Key_M));
    markersOnTop->setCheckable(true);
    connect(markersOnTop, &QAction::toggled, this, [this](bool onTop) {
        // At 2 the markers stack over the overlays; off, they go back to 0.
        const qreal z = onTop ? MarkersOnTopZ : 0;
        m_window.point_p->setZValue(z);
        m_window.point_x->setZValue(z);
    });

    menu->addSeparator();
    QAction *fit = addAction(menu, QStringLiteral("fit-engagement"), tr("&Fit engagement"),
                             QKeySequence(Qt::Key_F));
    connect(fit, &QAction::triggered, &m_zoom, &ViewZoom::fitEngagement);
    QAction *zoomIn = addAction(menu, QStringLiteral("zoom-in"), tr("Zoom &in"),
                                QKeySequence(QKeySequence::ZoomIn));
    // Ctrl+= too, the unshifted key of '+', as Faster takes '='.
    zoomIn->setShortcuts(
            {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn, &QAction::triggered, &m_zoom, &ViewZoom::zoomIn);
    QAction *zoomOut = addAction(menu, QStringLiteral("zoom-out"), tr("Zoom &out"),
                                 QKeySequence(QKeySequence::ZoomOut));
    connect(zoomOut, &QAction::triggered, &m_zoom, &ViewZoom::zoomOut);
    QAction *actual = addAction(menu, QStringLiteral("actual-size"), tr("Act&ual size"),
                                QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(actual, &QAction::triggered, &m_zoom, &ViewZoom::actualSize);
}

void WorkbenchMenus::buildLawMenu()
{
    m_lawMenu = m_window.menuBar()->addMenu(tr("&Law"));
    m_lawGroup = new QActionGroup(this);
    // Laws are inserted before this separator, so laws added later stay above it and above the
    // Target submenu.
    m_lawsEnd = m_lawMenu->addSeparator();
    m_targetMenu = m_lawMenu->addMenu(tr("&Target"));
    m_targetGroup = new QActionGroup(this);
    addLawActions();
    addTargetActions();

    m_lawMenu->addSeparator();
    // The mnemonic is chosen after the laws are listed, so it avoids theirs; laws added later
    // avoid this one in turn.
    QAction *load = addAction(m_lawMenu, QStringLiteral("load-plugin"),
                              withFreeMnemonic(m_lawMenu, tr("Load plugin…")));
    connect(load, &QAction::triggered, this, &WorkbenchMenus::loadPluginRequested);
}

void WorkbenchMenus::buildEngagementMenu()
{
    QMenu *menu = m_window.menuBar()->addMenu(tr("&Engagement"));
    QAction *parameters = addAction(menu, QStringLiteral("engagement-parameters"),
                                    tr("&Parameters…"), QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(parameters, &QAction::triggered, this,
            &WorkbenchMenus::engagementParametersRequested);
}

void WorkbenchMenus::buildHelpMenu()
{
    QMenu *menu = m_window.menuBar()->addMenu(tr("&Help"));
    QAction *about = addAction(menu, QStringLiteral("about"), tr("&About Interception bench"));
    connect(about, &QAction::triggered, this, &WorkbenchMenus::aboutRequested);
}

void WorkbenchMenus::addLawActions()
{
    for (const Pursuit::LawInfo &law : Pursuit::laws()) {
        const QString name = QStringLiteral("law-%1").arg(QLatin1String(law.name));
        // A law whose object name is already listed is skipped, so two laws with the same name are
        // listed once.
        if (m_lawMenu->findChild<QAction *>(name, Qt::FindDirectChildrenOnly))
            continue;
        // The mnemonic is computed before the action joins the menu; insertAction then moves the
        // appended action up before the separator.
        QAction *action =
                addAction(m_lawMenu, name, withFreeMnemonic(m_lawMenu, QString::fromUtf8(law.title)));
        m_lawMenu->insertAction(m_lawsEnd, action);
        action->setCheckable(true);
        // Only the window's present law is checked; the exclusive group keeps it that way.
        action->setChecked(law.id == m_window.law());
        m_lawGroup->addAction(action);
        const int id = law.id;
        connect(action, &QAction::triggered, this, [this, id] { emit lawChosen(id); });
    }
}

void WorkbenchMenus::addTargetActions()
{
    for (const Pursuit::TargetInfo &target : Pursuit::targets()) {
        const QString name = QStringLiteral("target-%1").arg(QLatin1String(target.name));
        if (m_targetMenu->findChild<QAction *>(name, Qt::FindDirectChildrenOnly))
            continue;
        QAction *action = addAction(m_targetMenu, name,
                                    withFreeMnemonic(m_targetMenu, QString::fromUtf8(target.title)));
        // Targets are appended at the end, as nothing else sits in the submenu.
        action->setCheckable(true);
        action->setChecked(target.id == m_window.target());
        m_targetGroup->addAction(action);
        const int id = target.id;
        connect(action, &QAction::triggered, this, [this, id] { emit targetChosen(id); });
    }
}

void WorkbenchMenus::checkNamed(QActionGroup *group, const QString &name)
{
    // Every action of the group is set: the named one on, the rest off, and a name matching none
    // leaves all off.
    for (QAction *action : group->actions())
        action->setChecked(action->objectName() == name);
}

void WorkbenchMenus::checkLaw(int law)
{
    checkNamed(m_lawGroup,
               QStringLiteral("law-%1").arg(QLatin1String(Pursuit::lawInfo(law)->name)));
}

void WorkbenchMenus::checkTarget(int target)
{
    checkNamed(m_targetGroup,
               QStringLiteral("target-%1").arg(QLatin1String(Pursuit::targetInfo(target)->name)));
}

void WorkbenchMenus::setReplayActions(bool replaying, bool paused)
{
    // Step back needs a paused replay; the two go-to actions need only a replay.
    m_stepBackAction->setEnabled(replaying && paused);
    m_goToTickAction->setEnabled(replaying);
    m_goToClosestAction->setEnabled(replaying);
}
