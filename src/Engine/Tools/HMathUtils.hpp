#pragma once
// The engine's small library of scalar and 2D-vector arithmetic, one shared instance: rounding,
// a least-squares line fit, range tests, random signs and intervals, dot products, projections,
// sums, differences and scalings of vectors, a perpendicular, a sign, the angle of a
// difference vector, and radians <-> degrees.
//
//   auto& m = HMathUtils::getInstance();
//   rt::Point aim = m.VectorGetProduct(m.VectorGetDifference(target, from), 0.5);
//   double round2 = HMathUtils::round(3.14159, 2);   // 3.14
//
// Angles are in radians unless the name says degrees. Every operation that returns a vector
// returns a new Point; only VectorCopy writes into an argument.

#include <array>
#include <optional>
#include <span>

#include "Runtime/Core/Point.hpp"

class HMathUtils {
  struct SingletonBlocker {
    explicit SingletonBlocker() = default;
  };

 public:
  /// The one instance, created on the first call.
  static HMathUtils& getInstance();
  /// Refused: throws std::logic_error "Error: Instantiation failed: Use
  /// HMathUtils.getInstance() instead of new.".
  HMathUtils();
  explicit HMathUtils(SingletonBlocker) {}
  HMathUtils(const HMathUtils&) = delete;
  HMathUtils& operator=(const HMathUtils&) = delete;

  /// `value` rounded to `digits` decimals, halves toward +infinity; negative digits return the
  /// value unchanged. The factor is a 32-bit integer: keep digits between 0 and 9.
  [[nodiscard]] static double round(double value, int digits);
  /// Least-squares line v = slope * u + intercept through points first..last (last -1: the
  /// final point), in coordinates shifted by the origin. Returns {slope, intercept}, or nothing
  /// for fewer than 2 points, an empty range, or a vertical or degenerate set.
  [[nodiscard]] static std::optional<std::array<double, 2>> getLSMLine(std::span<const rt::Point> points,
                                                                       double originX = 0, double originY = 0,
                                                                       int first = 0, int last = -1);

  /// low <= value <= high, both ends included; any NaN gives false.
  [[nodiscard]] bool IsInRange(double low, double high, double value) const;
  /// Uniform in [low, high).
  [[nodiscard]] double RandomInterval(double low, double high) const;
  /// The projection of v onto w (w zero: NaN coordinates).
  [[nodiscard]] rt::Point Project(const rt::Point& v, const rt::Point& w) const;
  [[nodiscard]] double Dot(const rt::Point& a, const rt::Point& b) const;
  /// destination = source, when both are given.
  void VectorCopy(rt::Point* destination, const rt::Point* source) const;
  /// a - b.
  [[nodiscard]] rt::Point VectorGetDifference(const rt::Point& a, const rt::Point& b) const;
  /// a + b.
  [[nodiscard]] rt::Point VectorGetSum(const rt::Point& a, const rt::Point& b) const;
  /// v / s.
  [[nodiscard]] rt::Point VectorGetQuotient(const rt::Point& v, double s) const;
  /// v * s.
  [[nodiscard]] rt::Point VectorGetProduct(const rt::Point& v, double s) const;
  /// (-v.y, v.x): v turned a quarter turn.
  [[nodiscard]] rt::Point Perpendicular(const rt::Point& v) const;
  /// 1, -1, or 0 for zero and NaN.
  [[nodiscard]] int Sign(double value) const;
  /// 1 or -1, each half of the time.
  [[nodiscard]] int MinusPlusOneRand() const;
  /// Direction of a - b in radians, in [0, 2 pi), counter-clockwise as seen on screen (y down)
  /// from +x; straight up or down (or a == b) gives pi / 2.
  [[nodiscard]] double GetAngle(const rt::Point& a, const rt::Point& b) const;
  /// r * 57.2957795.
  [[nodiscard]] double RadToDeg(double r) const;
  /// d * 0.0174532925.
  [[nodiscard]] double DegToRad(double d) const;
};
