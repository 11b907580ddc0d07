#pragma once
// A 2D point or vector in scene units (y grows downwards). Positions, velocities,
// accelerations and scales are all Points; every object owns its own.

#include <cmath>

namespace rt {

struct Point {
  double x = 0;
  double y = 0;

  constexpr Point() = default;
  constexpr Point(double x_, double y_) : x(x_), y(y_) {}

  [[nodiscard]] constexpr Point add(const Point& o) const { return {x + o.x, y + o.y}; }
  [[nodiscard]] constexpr Point subtract(const Point& o) const { return {x - o.x, y - o.y}; }
  [[nodiscard]] constexpr Point clone() const { return *this; }
  [[nodiscard]] double length() const { return std::hypot(x, y); }
  [[nodiscard]] constexpr bool equals(const Point& o) const { return x == o.x && y == o.y; }
  /// Scales the vector to the given length; a zero vector stays zero.
  void normalize(double len) {
    const double l = length();
    if (l > 0) {
      x = x / l * len;
      y = y / l * len;
    }
  }
  void offset(double dx, double dy) {
    x += dx;
    y += dy;
  }

  /// Distance between two points.
  [[nodiscard]] static double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }
  /// The point a fraction `f` of the way from `b` to `a` (f = 1 gives a, f = 0 gives b).
  [[nodiscard]] static constexpr Point interpolate(const Point& a, const Point& b, double f) {
    return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
  }
  /// The point at `len` from the origin in direction `angle` (radians).
  [[nodiscard]] static Point polar(double len, double angle) { return {len * std::cos(angle), len * std::sin(angle)}; }

  constexpr Point operator+(const Point& o) const { return add(o); }
  constexpr Point operator-(const Point& o) const { return subtract(o); }
  constexpr Point operator*(double s) const { return {x * s, y * s}; }
  constexpr Point& operator+=(const Point& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Point& operator-=(const Point& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Point& o) const = default;
};

}  // namespace rt
