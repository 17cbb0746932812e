#ifndef REPLAYDIALOG_H
#define REPLAYDIALOG_H

#include "movingpointwindow.h"

#include "pursuit/benchsettings.h"
#include "pursuit/registry.h"

#include <QDialog>

#include <cstdint>
#include <optional>

QT_BEGIN_NAMESPACE
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
QT_END_NAMESPACE

// What the replay runs besides the engagement parameters: the law, the
// target motion with its parameters and the two gains as positions of
// their sliders (the law's gain scale, the turn speed's), the positions
// that key a sweep's cell.
struct ReplaySettings
{
    int law = Pursuit::LeadLawId;
    int target = Pursuit::DriftTargetId;
    Pursuit::TargetParams targetParams =
            Pursuit::defaultParams(*Pursuit::targetInfo(Pursuit::DriftTargetId));
    int gainPosition = Pursuit::CoefficientSlider.position(Pursuit::StartCoefficient);
    int turnPosition = Pursuit::TurnSpeedSlider.position(Pursuit::StartTurnSpeed);
};

// Asks which headless engagement to replay: the seed of the sweep (or the
// envelope), the engagement's number within its cell and, for an envelope's
// cell, P's and X's starting heights. The fields take digits alone; OK with a
// field missing or out of range keeps the dialog open and says what is wrong
// beneath the fields. It names the law and the engagement parameters the
// replay runs with, the window's, and takes the target motion as the programs
// take it ("weave:period=90") and both gains typed exactly, each in a box with
// its slider's range and step.
//
// The fields have object names ("seed", "engagement", "envelope",
// "target-height", "interceptor-height", "law", "target", "gain",
// "turn-speed", "problem", "engagement-parameters") by which tests fill and
// read them.
class ReplayDialog : public QDialog
{
    Q_OBJECT

public:
    // The largest engagement number a cell has: a sweep runs at most 10^9
    // engagements per cell.
    static constexpr std::uint32_t MaxEngagement = 999999999;

    using Settings = ReplaySettings;


    explicit ReplayDialog(
            const Settings &settings = Settings(),
            const Pursuit::EngagementParams &engagement = Pursuit::defaultEngagementParams(),
            QWidget *parent = nullptr);

    // The answer; valid once the dialog was accepted.
    std::uint64_t seed() const { return m_seed; }
    std::uint32_t engagement() const { return m_engagement; }
    std::optional<MovingPointWindow::StartHeights> start() const { return m_start; }
    const Settings &settings() const { return m_settings; }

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
    // The same for the target and the gains.
    QString settingsProblem();
    // The box of a gain on `scale`, showing `position`.
    QDoubleSpinBox *gainBox(const char *name, const Pursuit::SliderScale &scale, int position);

    void addSettingsFields(QVBoxLayout *layout, const Settings &settings);

    QLineEdit *m_seedEdit;
    QLineEdit *m_engagementEdit;
    QGroupBox *m_envelope;
    QLineEdit *m_targetHeightEdit;
    QLineEdit *m_interceptorHeightEdit;
    QLabel *m_problemLabel;
    QLineEdit *m_targetEdit = nullptr;
    QDoubleSpinBox *m_gainBox = nullptr;
    QDoubleSpinBox *m_turnBox = nullptr;

    std::uint64_t m_seed = 0;
    std::uint32_t m_engagement = 0;
    std::optional<MovingPointWindow::StartHeights> m_start;
    Settings m_settings;
};

#endif // REPLAYDIALOG_H
