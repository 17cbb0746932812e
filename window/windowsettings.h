#ifndef WINDOWSETTINGS_H
#define WINDOWSETTINGS_H

// The window's own geometry: its size, the control panel's width and the
// markers' diameters (a marker's item stands at its point minus half of it).
namespace WindowSettings {

constexpr int WindowWidth = 1600;
constexpr int WindowHeight = 900;
constexpr int ControlPanelWidth = 300;

constexpr int TargetMarkerSize = 6;
constexpr int InterceptorMarkerSize = 8;

} // namespace WindowSettings

#endif // WINDOWSETTINGS_H
