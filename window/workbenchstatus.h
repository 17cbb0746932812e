#ifndef WORKBENCHSTATUS_H
#define WORKBENCHSTATUS_H

#include <QObject>
#include <QString>

class MovingPointWindow;
class RunControl;
class RunStatistics;
class StatusField;

// The workbench's status bar: the run's figures on the left, what is shown
// and at what pace on the right, each field with the object name tests
// find it by, and the texts they show.
class WorkbenchStatus : public QObject
{
    Q_OBJECT

public:
    // Adds the fields to `window`'s status bar; all three must outlive them.
    WorkbenchStatus(MovingPointWindow &window, const RunStatistics &statistics,
                    const RunControl &run, QObject *parent = nullptr);

    // The texts, as shown.
    QString outcomesText() const;
    QString rateText() const;
    QString medianText() const;
    QString distanceText() const;
    QString tickText() const;
    QString speedText() const;
    // The replayed engagement and how far it got; empty when none is replayed.
    QString replayText() const;
    // The engagement parameters not at their defaults; empty at the defaults.
    QString engagementText() const;
    // How the window starts a new approach after one ended.
    QString restartText() const;

    // Every field shown anew.
    void update();

private:
    MovingPointWindow &m_window;
    const RunStatistics &m_statistics;
    const RunControl &m_run;

    StatusField *m_outcomesLabel = nullptr;
    StatusField *m_rateLabel = nullptr;
    StatusField *m_medianLabel = nullptr;
    StatusField *m_distanceLabel = nullptr;
    StatusField *m_tickLabel = nullptr;
    StatusField *m_replayLabel = nullptr;
    StatusField *m_lawLabel = nullptr;
    StatusField *m_targetLabel = nullptr;
    StatusField *m_gainsLabel = nullptr;
    StatusField *m_engagementLabel = nullptr;
    StatusField *m_speedLabel = nullptr;
    StatusField *m_restartLabel = nullptr;
};

#endif // WORKBENCHSTATUS_H
