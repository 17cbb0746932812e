#ifndef REPLAYDIALOG_H
#define REPLAYDIALOG_H

#include "movingpointwindow.h"

#include <QDialog>

#include <cstdint>
#include <optional>

QT_BEGIN_NAMESPACE
class QGroupBox;
class QLabel;
class QLineEdit;
QT_END_NAMESPACE

// Asks which headless engagement to replay: the seed of the sweep (or the
// envelope), the engagement's number within its cell and, for an envelope's
// cell, P's and X's starting heights. The fields take digits alone; OK with a
// field missing or out of range keeps the dialog open and says what is wrong
// beneath the fields. It names the engagement parameters the replay runs
// with: the window's.
//
// The fields have object names ("seed", "engagement", "envelope",
// "target-height", "interceptor-height", "problem", "engagement-parameters")
// by which tests fill and read them.
class ReplayDialog : public QDialog
{
    Q_OBJECT

public:
    // The largest engagement number a cell has: a sweep runs at most 10^9
    // engagements per cell.
    static constexpr std::uint32_t MaxEngagement = 999999999;

    explicit ReplayDialog(
            const Pursuit::EngagementParams &engagement = Pursuit::defaultEngagementParams(),
            QWidget *parent = nullptr);

    // The answer; valid once the dialog was accepted.
    std::uint64_t seed() const { return m_seed; }
    std::uint32_t engagement() const { return m_engagement; }
    std::optional<MovingPointWindow::StartHeights> start() const { return m_start; }

    // Fills the fields with an earlier answer.
    void setAnswer(std::uint64_t seed, std::uint32_t engagement,
                   const std::optional<MovingPointWindow::StartHeights> &start);

public slots:
    void accept() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Keeps the dialog tall enough for its wrapped lines (the introduction,
    // a problem) at the present width: the layout would otherwise squeeze
    // the fields to slivers to make room for them.
    void fitHeight();

    // What is wrong with the fields as they stand, with the focus moved to
    // the first field at fault; empty when nothing is, and the answer taken.
    QString problem();

    QLineEdit *m_seedEdit;
    QLineEdit *m_engagementEdit;
    QGroupBox *m_envelope;
    QLineEdit *m_targetHeightEdit;
    QLineEdit *m_interceptorHeightEdit;
    QLabel *m_problemLabel;

    std::uint64_t m_seed = 0;
    std::uint32_t m_engagement = 0;
    std::optional<MovingPointWindow::StartHeights> m_start;
};

#endif // REPLAYDIALOG_H
