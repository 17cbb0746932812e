#include "movingpointwindow.h"

#include "pursuit/benchsettings.h"

#include <QLabel>
#include <QSlider>

// スライダーの値を変数に反映
// Both sliders call this; it reads both, so either one relabels both values.
void MovingPointWindow::update_params()
{
    p_coeff = Pursuit::CoefficientSlider.value(coeff_slider->value());
    coeff_label->setText(QString::fromStdString(Pursuit::CoefficientSlider.valueText(p_coeff)));
    turn_speed = Pursuit::TurnSpeedSlider.value(turn_slider->value());
    turn_label->setText(QString::fromStdString(Pursuit::TurnSpeedSlider.valueText(turn_speed)));
}
