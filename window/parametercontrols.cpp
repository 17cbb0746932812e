#include "movingpointwindow.h"

#include "pursuit/basespeed.h"
#include "pursuit/benchsettings.h"
#include "pursuit/engagement.h"

#include <QLabel>
#include <QSlider>

// スライダーの値を変数に反映
// Both sliders call this; it reads both, so either one relabels both values.
// The first slider's scale is the law's gain's: the tracking coefficient's
// with the lead law. The engagement runs the new gains from its next tick;
// a replay keeps its job's until it ends.
void MovingPointWindow::update_params()
{
    const Pursuit::SliderScale &gain = gainScale();
    p_coeff = gain.value(coeff_slider->value());
    turn_speed = Pursuit::TurnSpeedSlider.value(turn_slider->value());
    if (!m_replay)
        m_engagement->setParams(guidanceParams());
    coeff_label->setText(QString::fromStdString(gain.valueText(p_coeff)));
    turn_label->setText(QString::fromStdString(Pursuit::TurnSpeedSlider.valueText(turn_speed)));
}

// The window's parameters are the one copy: speed_x shows X's base speed
// from them, and the engagement runs them from a new approach at once, or
// once a replay, which runs its job's, ends.
void MovingPointWindow::setEngagementParams(const Pursuit::EngagementParams &params)
{
    m_engagementParams = params;
    speed_x = Pursuit::interceptorSpeed(m_engagementParams);
    if (!m_replay)
        m_engagement->setEngagementParams(m_engagementParams);
}
