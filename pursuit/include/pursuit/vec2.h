#ifndef PURSUIT_VEC2_H
#define PURSUIT_VEC2_H

namespace Pursuit {

// A point or a displacement in scene coordinates: x to the right, y downward.
// Arithmetic is component by component, as QPointF's.
struct Vec2
{
    double x = 0;
    double y = 0;
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 a, double factor) { return {a.x * factor, a.y * factor}; }
constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }

} // namespace Pursuit

#endif // PURSUIT_VEC2_H
