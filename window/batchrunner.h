#ifndef BATCHRUNNER_H
#define BATCHRUNNER_H

#include "approachbatch.h"

#include <QObject>
#include <QString>

#include <cstdint>

QT_BEGIN_NAMESPACE
class QDialog;
class QMessageBox;
class QProgressBar;
QT_END_NAMESPACE

class MovingPointWindow;
class RunControl;

// Run ▸ Run N approaches… in the window: asks how many and how each starts,
// pauses the window, runs them (ApproachBatch) behind a progress dialog whose
// Stop button (or Esc) cancels, moves the markers along with the approach
// under way a few times a second, then shows the figures a sweep's cell
// shows and puts the markers back where the window's own approach has them.
class BatchRunner : public QObject
{
    Q_OBJECT

public:
    BatchRunner(MovingPointWindow &window, RunControl &run, QObject *parent = nullptr);
    ~BatchRunner() override;

    // The dialog, then the run.
    void ask();
    // Runs `approaches` approaches under `rule` (with `seed`, a sweep's, for Reset).
    void start(int approaches, ApproachBatch::Restart rule, std::uint64_t seed);

    // The latest run, while it runs and after; null before the first.
    const ApproachBatch *batch() const { return m_batch; }
    bool isRunning() const { return m_batch && m_batch->isRunning(); }
    // The latest run's figures as shown; empty before one finished.
    QString statisticsText() const { return m_text; }
    // The law, target, gains and engagement parameters the window runs.
    QString settingsText() const;

signals:
    void finished();

private:
    Pursuit::CellJob job(int approaches, std::uint64_t seed) const;
    void openProgress(int approaches);
    void showProgress();
    void batchFinished();
    void placeMarkers(const QPointF &target, const QPointF &interceptor);
    QString figuresText(ApproachBatch::Restart rule, std::uint64_t seed) const;

    MovingPointWindow &m_window;
    RunControl &m_run;
    ApproachBatch *m_batch = nullptr;
    ApproachBatch::Restart m_rule = ApproachBatch::Restart::Window;
    std::uint64_t m_seed = 0;
    bool m_wasPaused = false;
    QDialog *m_progress = nullptr;
    QProgressBar *m_bar = nullptr;
    QString m_text;
};

#endif // BATCHRUNNER_H
