#pragma once
// Easing curves for tweens, in the classic form f(t, b, c, d): the value at time t of a change
// from b by c over a duration d (t and d in the same unit, seconds or frames). Every curve
// starts exactly at b for t <= 0 and ends exactly at b + c for t >= d, so a zero duration
// jumps straight to the end.
//
//   double x = rt::Easing::elasticOut(0.5, 801, -200, 2.0);  // a notice half-way in

namespace rt {

struct Easing {
  using Fn = double (*)(double t, double b, double c, double d);

  Easing() = delete;

  /// No easing: a straight line.
  static double linear(double t, double b, double c, double d);
  /// Quadratic.
  static double regularIn(double t, double b, double c, double d);
  static double regularOut(double t, double b, double c, double d);
  static double regularInOut(double t, double b, double c, double d);
  /// Quintic.
  static double strongIn(double t, double b, double c, double d);
  static double strongOut(double t, double b, double c, double d);
  static double strongInOut(double t, double b, double c, double d);
  /// Overshoots and springs back into place: a sine decaying by 2^(-10 t/d), period 0.3 d.
  static double elasticOut(double t, double b, double c, double d);
  /// Overshoots by about 10 % of the change, then settles.
  static double backOut(double t, double b, double c, double d);
  /// Falls onto the end and bounces three times, smaller each time.
  static double bounceOut(double t, double b, double c, double d);
};

}  // namespace rt
