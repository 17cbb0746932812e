/*
 * Runs a batch of headless approaches on the window's settings. ask() shows the dialog and start()
 * builds an ApproachBatch from the window's replay job. start() also pauses the window and opens a
 * progress dialog. Each progressed signal moves the bar and the markers. batchFinished() puts the
 * markers back, restores the pause state, composes the figures and shows either them or a stopped
 * message. Only one batch runs at a time; the latest one is kept until the next start() deletes
 * it.
 */
#include "batchrunner.h"

#include "engagementdialog.h"
#include "movingpointwindow.h"
#include "runapproachesdialog.h"
#include "runcontrol.h"
#include "windowsettings.h"

#include "pursuit/benchsettings.h"
#include "pursuit/randomsource.h"
#include "pursuit/registry.h"

#include <QDialog>
#include <QGraphicsEllipseItem>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// How long the status bar says that a run was stopped.
constexpr int StoppedMessageTimeout = 10000; // ms

// Fixed-point notation, so the number of decimals never varies between lines.
QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString optionalNumber(const std::optional<double> &value, int decimals)
{
    // An en dash stands in when there is no figure, for instance a median time when nothing was
    // captured.
    return value ? number(*value, decimals) : QStringLiteral("–");
}

} // namespace

BatchRunner::BatchRunner(MovingPointWindow &window, RunControl &run, QObject *parent)
    : QObject(parent), m_window(window), m_run(run)
{
}

BatchRunner::~BatchRunner() = default;

QString BatchRunner::settingsText() const
{
    // The registry lookups are dereferenced directly; the window's law and target must both be
    // registered.
    const Pursuit::LawInfo &law = *Pursuit::lawInfo(m_window.law());
    const Pursuit::TargetInfo &target = *Pursuit::targetInfo(m_window.target());
    // The gains as the sliders' labels write them, from the values themselves.
    const QString gain = QString::fromStdString(law.gainScale.valueText(m_window.p_coeff));
    const QString turnSpeed =
            QString::fromStdString(Pursuit::TurnSpeedSlider.valueText(m_window.turn_speed));
    QString text = tr("%1 against %2: %3 %4, turn speed %5")
                           .arg(QString::fromUtf8(law.title), QString::fromUtf8(target.title),
                                QString::fromUtf8(law.gainTitle), gain, turnSpeed);
    const QString changes = EngagementDialog::changesText(m_window.engagementParams());
    if (!changes.isEmpty())
        text += QStringLiteral(", ") + changes;
    return text;
}

void BatchRunner::ask()
{
    // A second dialog is never opened while a batch runs.
    if (isRunning())
        return;
    RunApproachesDialog dialog(settingsText(), &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    start(dialog.approaches(), dialog.rule(), dialog.seed());
}

Pursuit::CellJob BatchRunner::job(int approaches, std::uint64_t seed) const
{
    // The cell a sweep of the sliders' present positions runs with `seed`.
    Pursuit::CellJob job = m_window.replayJob(seed, std::uint32_t(approaches - 1));
    job.engagements = approaches;
    return job;
}

void BatchRunner::start(int approaches, ApproachBatch::Restart rule, std::uint64_t seed)
{
    if (isRunning() || approaches < 1)
        return;
    // The previous batch is kept so that batch() and the figures outlive its run; it is deleted
    // only now that no batch runs.
    delete m_batch;
    m_rule = rule;
    m_seed = seed;
    m_text.clear();
    m_batch = new ApproachBatch(
            job(approaches, seed), rule,
            std::make_unique<Pursuit::EngineRandomSource>(Pursuit::EngineRandomSource::systemSeed()),
            this);
    connect(m_batch, &ApproachBatch::progressed, this, &BatchRunner::showProgress);
    connect(m_batch, &ApproachBatch::finished, this, &BatchRunner::batchFinished);
    // Records whether the window was already paused, so batchFinished() restores exactly that
    // state.
    m_wasPaused = m_run.isPaused();
    // The window's own approach stays still while the batch moves the markers.
    m_run.setPaused(true);
    openProgress(approaches);
    m_batch->start();
}

void BatchRunner::openProgress(int approaches)
{
    m_progress = new QDialog(&m_window);
    m_progress->setObjectName(QStringLiteral("run-progress"));
    m_progress->setWindowTitle(tr("Run N approaches"));
    auto *layout = new QVBoxLayout(m_progress);
    auto *label = new QLabel(tr("Running %1 approaches with %2.")
                                     .arg(QLocale().toString(approaches), settingsText()),
                             m_progress);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_bar = new QProgressBar(m_progress);
    // The bar counts approaches, from 0 to the number asked for.
    m_bar->setRange(0, approaches);
    layout->addWidget(m_bar);
    auto *stop = new QPushButton(tr("&Stop"), m_progress);
    stop->setObjectName(QStringLiteral("stop"));
    layout->addWidget(stop);
    // Stop, Esc or closing the dialog cancel the run.
    connect(stop, &QPushButton::clicked, m_progress, &QDialog::reject);
    connect(m_progress, &QDialog::rejected, m_batch, &ApproachBatch::stop);
    // open() returns at once, keeping the dialog window-modal, so the event loop goes on
    // delivering the batch's progress.
    m_progress->open();
}

void BatchRunner::showProgress()
{
    m_bar->setValue(m_batch->approachesRun());
    // While the batch runs, the markers follow the batch's approach and not the window's own.
    placeMarkers(m_batch->targetPosition(), m_batch->interceptorPosition());
}

void BatchRunner::placeMarkers(const QPointF &target, const QPointF &interceptor)
{
    // A marker's position is its top-left corner, so half its size is taken off to centre it: a
    // marker of size 10 is moved back by 5.
    const double p = WindowSettings::TargetMarkerSize / 2.0;
    const double x = WindowSettings::InterceptorMarkerSize / 2.0;
    m_window.point_p->setPos(target - QPointF(p, p));
    m_window.point_x->setPos(interceptor - QPointF(x, x));
}

void BatchRunner::batchFinished()
{
    // The window's own approach is where it was.
    placeMarkers(m_window.current_pos_p, m_window.current_pos_x);
    if (m_progress) {
        // Closed without rejected() stopping an ended run a second time.
        m_progress->disconnect(m_batch);
        m_progress->deleteLater();
        m_progress = nullptr;
        m_bar = nullptr;
    }
    // The window is paused again only if it was paused before the run.
    m_run.setPaused(m_wasPaused);
    // The figures are composed even for a stopped run, so statisticsText() shows the approaches
    // that did run.
    m_text = figuresText(m_rule, m_seed);
    if (m_batch->wasStopped()) {
        m_window.statusBar()->showMessage(tr("Run stopped after %1 of %2 approaches")
                                                  .arg(m_batch->approachesRun())
                                                  .arg(m_batch->approaches()),
                                          StoppedMessageTimeout);
    } else {
        // The box is non-blocking and deletes itself once it is closed.
        auto *box = new QMessageBox(QMessageBox::Information, tr("Run N approaches"), m_text,
                                    QMessageBox::Ok, &m_window);
        box->setObjectName(QStringLiteral("run-statistics"));
        // The settings text is taken from registry titles; plain text keeps them from being read
        // as markup.
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    // finished() is emitted whether the run ended or was stopped.
    emit finished();
}

QString BatchRunner::figuresText(ApproachBatch::Restart rule, std::uint64_t seed) const
{
    const Pursuit::CaptureStatistics &cell = m_batch->statistics();
    QString rules = RunApproachesDialog::ruleText(rule);
    // The seed is shown only under Reset, the one rule that the header says uses it.
    if (rule == ApproachBatch::Restart::Reset)
        rules += tr("; seed %1").arg(seed);
    QStringList lines;
    lines << tr("%1 approaches with %2").arg(cell.engagements()).arg(settingsText());
    lines << tr("Each started %1.").arg(rules);
    lines << tr("Captured %1, escaped %2; %3 ticks run.")
                     .arg(cell.captured())
                     .arg(cell.engagements() - cell.captured())
                     .arg(cell.ticksRun());
    // The capture-rate line appears only when the statistics give an interval.
    if (const auto interval = cell.captureRateInterval()) {
        lines << tr("Capture rate %1, 95 % Wilson interval [%2, %3].")
                         .arg(number(cell.captureRate(), 4), number(interval->low, 4),
                              number(interval->high, 4));
    }
    lines << tr("Time to capture: mean %1 ticks, median %2 ticks, 90th percentile %3 ticks.")
                     .arg(optionalNumber(cell.meanTicks(), 2), optionalNumber(cell.medianTicks(), 1),
                          optionalNumber(cell.percentileTicks(90), 0));
    lines << tr("Miss distance of the escapes: mean %1, median %2, 90th percentile %3.")
                     .arg(optionalNumber(cell.missMean(), 3), optionalNumber(cell.missMedian(), 3),
                          optionalNumber(cell.missP90(), 3));
    return lines.join(QLatin1Char('\n'));
}
