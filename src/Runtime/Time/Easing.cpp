#include "Runtime/Time/Easing.hpp"

#include <cmath>
#include <numbers>

namespace rt {
namespace {

// Runs a curve of the unit interval, f(0) = 0 and f(1) = 1, over [b, b + c] and [0, d]; the
// ends are pinned so that rounding inside a curve never misses them.
template <class Unit>
double over(double t, double b, double c, double d, Unit f) {
  if (t >= d) return b + c;
  if (t <= 0) return b;
  return b + c * f(t / d);
}

double quadIn(double u) { return u * u; }
double quintIn(double u) { return u * u * u * u * u; }
// The mirror of an ease-in: fast at first, slow at the end.
template <double (*In)(double)>
double mirrored(double u) {
  return 1 - In(1 - u);
}
// Ease-in for the first half, ease-out for the second.
template <double (*In)(double)>
double inOut(double u) {
  return u < 0.5 ? In(2 * u) / 2 : 1 - In(2 - 2 * u) / 2;
}

}  // namespace

double Easing::linear(double t, double b, double c, double d) {
  return over(t, b, c, d, [](double u) { return u; });
}

double Easing::regularIn(double t, double b, double c, double d) { return over(t, b, c, d, quadIn); }
double Easing::regularOut(double t, double b, double c, double d) { return over(t, b, c, d, mirrored<quadIn>); }
double Easing::regularInOut(double t, double b, double c, double d) { return over(t, b, c, d, inOut<quadIn>); }

double Easing::strongIn(double t, double b, double c, double d) { return over(t, b, c, d, quintIn); }
double Easing::strongOut(double t, double b, double c, double d) { return over(t, b, c, d, mirrored<quintIn>); }
double Easing::strongInOut(double t, double b, double c, double d) { return over(t, b, c, d, inOut<quintIn>); }

double Easing::elasticOut(double t, double b, double c, double d) {
  return over(t, b, c, d, [](double u) {
    constexpr double period = 0.3;
    constexpr double shift = period / 4;  // starts the sine so that f(0) = 0
    return std::pow(2.0, -10 * u) * std::sin((u - shift) * 2 * std::numbers::pi / period) + 1;
  });
}

double Easing::backOut(double t, double b, double c, double d) {
  return over(t, b, c, d, [](double u) {
    constexpr double s = 1.70158;  // the classic overshoot of about 10 %
    const double v = u - 1;
    return v * v * ((s + 1) * v + s) + 1;
  });
}

double Easing::bounceOut(double t, double b, double c, double d) {
  return over(t, b, c, d, [](double u) {
    // Four parabolas of falling heights meeting at the floor (1): the fall, then three bounces.
    constexpr double k = 7.5625;
    if (u < 1 / 2.75) return k * u * u;
    if (u < 2 / 2.75) {
      u -= 1.5 / 2.75;
      return k * u * u + 0.75;
    }
    if (u < 2.5 / 2.75) {
      u -= 2.25 / 2.75;
      return k * u * u + 0.9375;
    }
    u -= 2.625 / 2.75;
    return k * u * u + 0.984375;
  });
}

}  // namespace rt
