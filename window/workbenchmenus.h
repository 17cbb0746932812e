#ifndef WORKBENCHMENUS_H
#define WORKBENCHMENUS_H

#include "overlayitem.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

QT_BEGIN_NAMESPACE
class QAction;
class QActionGroup;
class QMenu;
QT_END_NAMESPACE

class BatchRunner;
class MovingPointWindow;
class RunControl;
class ViewZoom;

// The workbench's menu bar (File, Run, View, Law, Engagement, Help) and its
// actions, each with the object name tests find it by. Actions that drive
// the run control, the view or the window alone are connected here; the
// others are signals for the workbench to answer.
class WorkbenchMenus : public QObject
{
    Q_OBJECT

public:
    // Adds the menus to `window`'s menu bar; all four must outlive them.
    WorkbenchMenus(MovingPointWindow &window, RunControl &run, ViewZoom &zoom,
                   BatchRunner &batchRunner, QObject *parent = nullptr);

    // Adds an entry for every law, and every target, that has none yet:
    // those of plugins loaded since the menu was built.
    void addLawActions();
    void addTargetActions();
    // Checks the entries of `law` and of `target`.
    void checkLaw(int law);
    void checkTarget(int target);
    // Stepping back and the jumps work while a replay is shown, stepping
    // back while it is paused too.
    void setReplayActions(bool replaying, bool paused);

signals:
    void savePictureRequested();
    void exportApproachRequested();
    void replayRequested();
    void stepBackRequested();
    void goToTickRequested();
    void goToClosestRequested();
    // The overlays checked in the View menu.
    void overlayPartsChanged(OverlayItem::Parts parts);
    void lawChosen(int law);
    void targetChosen(int target);
    void loadPluginRequested();
    void engagementParametersRequested();
    void aboutRequested();

private:
    void buildFileMenu();
    void buildRunMenu();
    void buildViewMenu();
    void buildLawMenu();
    void buildEngagementMenu();
    void buildHelpMenu();
    QAction *addAction(QMenu *menu, const QString &name, const QString &text,
                       const QKeySequence &shortcut = QKeySequence());
    // Checks the entry named `name` of `group`, unchecks the others.
    static void checkNamed(QActionGroup *group, const QString &name);

    MovingPointWindow &m_window;
    RunControl &m_run;
    ViewZoom &m_zoom;
    BatchRunner &m_batchRunner;

    QAction *m_stepBackAction = nullptr;
    QAction *m_goToTickAction = nullptr;
    QAction *m_goToClosestAction = nullptr;
    QActionGroup *m_speedGroup = nullptr;
    QList<QAction *> m_overlayActions; // in OverlayItem::Part order
    QMenu *m_lawMenu = nullptr;
    QMenu *m_targetMenu = nullptr;
    QActionGroup *m_lawGroup = nullptr;
    QActionGroup *m_targetGroup = nullptr;
    QAction *m_lawsEnd = nullptr; // the separator after the laws
};

#endif // WORKBENCHMENUS_H
