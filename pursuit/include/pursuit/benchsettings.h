#ifndef PURSUIT_BENCHSETTINGS_H
#define PURSUIT_BENCHSETTINGS_H

#include <string>

// The bench's settings: the scene, the clock, the sliders, the target's drift
// and where every approach starts. The window, the headless tools, the
// benchmarks, the tests and every engine's translation unit read them from
// here; the law's own constants live with the law (guidancelaw.h). Plain
// constants only, so that code built for any instruction set can read them.
namespace Pursuit {

// The scene rectangle, x 0 to SceneWidth and y 0 to SceneHeight, in scene units.
constexpr int SceneWidth = 1280;
constexpr int SceneHeight = 880;

// The frame timer: one tick every TickInterval milliseconds.
constexpr int TickInterval = 20;
constexpr double SecondsPerTick = TickInterval / 1000.0;

// What a slider of the bench can take: integer positions from `minimum` to
// `maximum`, each standing for position / divisor, shown with `decimals`.
struct SliderScale
{
    int minimum;
    int maximum;
    double divisor;
    int decimals;

    // Whether `position` lies within the slider's range.
    constexpr bool contains(int position) const { return position >= minimum && position <= maximum; }
    // The value the slider yields at `position`: position / divisor in double.
    constexpr double value(int position) const { return position / divisor; }
    // The slider position that shows `value` (truncated, as QSlider::setValue(int) gets it).
    constexpr int position(double value) const { return int(value * divisor); }
    // `position` as the slider's label shows it ("0.75", "1.0").
    std::string text(int position) const { return valueText(value(position)); }
    // `value` as the slider's label shows it: fixed with `decimals` decimals.
    std::string valueText(double value) const;
};

// The tracking coefficient's slider: 0 to 200 for 0.00 to 2.00.
constexpr SliderScale CoefficientSlider{0, 200, 100.0, 2};
// The turn speed's slider: 1 to 100 for 0.1 to 10.0 degrees per tick.
constexpr SliderScale TurnSpeedSlider{1, 100, 10.0, 1};

// The gains the bench starts with, and X's base speed in units per tick.
constexpr double StartCoefficient = 0.75;
constexpr double StartTurnSpeed = 1.0;
constexpr double InterceptorSpeed = 3.0;

// Where the program starts both points: P at (TargetStartX, TargetStartY),
// X on the right edge at InterceptorStartY.
constexpr double TargetStartX = 50.0;
constexpr double TargetStartY = 250.0;
constexpr double InterceptorStartY = 300.0;

// Where the reset button puts both points: P at (ResetTargetX, y_P), X on the
// right edge at y_X, both heights uniform on [ResetMargin, height - ResetMargin).
constexpr double ResetTargetX = 50.0;
constexpr double ResetMargin = 50.0;

// Point P drifts right by TargetStepX a tick; its vertical step is u * k, with
// u uniform in [0, 1) and k a whole number uniform in [-TargetJitterMax, TargetJitterMax].
constexpr double TargetStepX = 2.0;
constexpr int TargetJitterMax = 4;

} // namespace Pursuit

#endif // PURSUIT_BENCHSETTINGS_H
