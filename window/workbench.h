#ifndef WORKBENCH_H
#define WORKBENCH_H

#include "runstatistics.h"

#include <QKeySequence>
#include <QObject>

QT_BEGIN_NAMESPACE
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
QT_END_NAMESPACE

class MovingPointWindow;
class OverlayItem;
class RunControl;

// What the program adds around the bench's window for a user who studies the
// law: a menu bar (File, Run, View, Law, Help), pause, single steps and
// speeds, overlays of what the law sees, live statistics in a status bar,
// saving the scene as a picture, and the window's icon.
//
// With every addition at its default (running at 1x, every overlay off) the
// window runs and draws exactly as it does alone: one tick per timer event,
// the same items in the same stacking.
//
// The actions have object names ("pause", "step", "speed-8x", "aim-point",
// ...) by which tests find and trigger them as a user does.
class Workbench : public QObject
{
    Q_OBJECT

public:
    // Attaches to `window`, which must outlive the workbench; takes over its
    // frame timer's events.
    explicit Workbench(MovingPointWindow &window);
    ~Workbench() override;

    RunControl &runControl() const { return *m_run; }
    const RunStatistics &statistics() const { return m_statistics; }
    // The overlays' item; null until an overlay is first turned on.
    OverlayItem *overlay() const { return m_overlay; }

    // The status bar's texts, as shown.
    QString outcomesText() const;
    QString rateText() const;
    QString medianText() const;
    QString distanceText() const;
    QString tickText() const;
    QString speedText() const;

private:
    void buildFileMenu();
    void buildRunMenu();
    void buildViewMenu();
    void buildLawMenu();
    void buildHelpMenu();
    void buildStatusBar();
    void setWindowIcon();

    QAction *addAction(QMenu *menu, const QString &name, const QString &text,
                       const QKeySequence &shortcut = QKeySequence());
    void tick();
    void updateOverlay();
    void updateOverlayParts();
    void updateStatus();
    void savePicture();
    void showAbout();

    MovingPointWindow &m_window;
    RunControl *m_run = nullptr;
    RunStatistics m_statistics;
    OverlayItem *m_overlay = nullptr;

    QAction *m_stepAction = nullptr;
    QActionGroup *m_speedGroup = nullptr;
    QList<QAction *> m_overlayActions; // in OverlayItem::Part order
    QAction *m_markersOnTopAction = nullptr;

    QLabel *m_outcomesLabel = nullptr;
    QLabel *m_rateLabel = nullptr;
    QLabel *m_medianLabel = nullptr;
    QLabel *m_distanceLabel = nullptr;
    QLabel *m_tickLabel = nullptr;
    QLabel *m_speedLabel = nullptr;
};

#endif // WORKBENCH_H
