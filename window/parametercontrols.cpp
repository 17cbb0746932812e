#include "movingpointwindow.h"

#include <QLabel>
#include <QSlider>

// スライダーの値を変数に反映
// Both sliders call this; it reads both, so either one relabels both values.
void MovingPointWindow::update_params()
{
    p_coeff = coeff_slider->value() / 100.0;
    coeff_label->setText(QString::number(p_coeff, 'f', 2));
    turn_speed = turn_slider->value() / 10.0;
    turn_label->setText(QString::number(turn_speed, 'f', 1));
}
