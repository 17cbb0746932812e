#include "movingpointwindow.h"

#include "pursuit/benchsettings.h"
#include "pursuit/engagement.h"

#include <QLabel>
#include <QSlider>

// スライダーの値を変数に反映
// Both sliders call this; it reads both, so either one relabels both values.
// The first slider's scale is the law's gain's: the tracking coefficient's
// with the lead law.
void MovingPointWindow::update_params()
{
    const Pursuit::SliderScale &gain = gainScale();
    p_coeff = gain.value(coeff_slider->value());
    coeff_label->setText(QString::fromStdString(gain.valueText(p_coeff)));
    turn_speed = Pursuit::TurnSpeedSlider.value(turn_slider->value());
    turn_label->setText(QString::fromStdString(Pursuit::TurnSpeedSlider.valueText(turn_speed)));
}

void MovingPointWindow::setEngagementParams(const Pursuit::EngagementParams &params)
{
    m_engagementParams = params;
    speed_x = params[Pursuit::ParameterId::InterceptorSpeed];
    if (!m_replay)
        m_engagement->setEngagementParams(params);
}
