#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "Runtime/Time/Easing.hpp"

using rt::Easing;

namespace {

// The unit curve at u = 1/4, 1/2, 3/4, worked out by hand from each curve's formula.
struct Curve {
  const char* name;
  Easing::Fn fn;
  std::array<double, 3> unit;
};

const Curve kCurves[] = {
    {"linear", Easing::linear, {0.25, 0.5, 0.75}},
    {"regularIn", Easing::regularIn, {0.0625, 0.25, 0.5625}},
    {"regularOut", Easing::regularOut, {0.4375, 0.75, 0.9375}},
    {"regularInOut", Easing::regularInOut, {0.125, 0.5, 0.875}},
    {"strongIn", Easing::strongIn, {0.0009765625, 0.03125, 0.2373046875}},
    {"strongOut", Easing::strongOut, {0.7626953125, 0.96875, 0.9990234375}},
    {"strongInOut", Easing::strongInOut, {0.015625, 0.5, 0.984375}},
    // 2^(-10u) sin((u - 0.075) 2pi / 0.3) + 1: the sine is -1/2, 1/2 and 1 at these points.
    {"elasticOut",
     Easing::elasticOut,
     {1 - std::pow(2.0, -2.5) / 2, 1 + std::pow(2.0, -5) / 2, 1 + std::pow(2.0, -7.5)}},
    {"backOut", Easing::backOut, {0.8174096875, 1.0876975, 1.0641365625}},
    {"bounceOut", Easing::bounceOut, {0.47265625, 0.765625, 0.97265625}},
};

}  // namespace

TEST(EasingTest, EveryCurveAtItsQuartersAndExactlyAtItsEnds) {
  // A change from 10 by 100 over 2 seconds, so that a curve mixing up b, c or d shows.
  const double b = 10, c = 100, d = 2;
  for (const Curve& curve : kCurves) {
    SCOPED_TRACE(curve.name);
    EXPECT_EQ(curve.fn(0, b, c, d), b);
    for (int q = 1; q <= 3; ++q)
      EXPECT_NEAR(curve.fn(d * q / 4, b, c, d), b + c * curve.unit[q - 1], 1e-9) << "t = " << q << "d/4";
    EXPECT_EQ(curve.fn(d, b, c, d), b + c);
    // Outside the duration the value stays at its ends; a zero duration is already over.
    EXPECT_EQ(curve.fn(-1, b, c, d), b);
    EXPECT_EQ(curve.fn(3 * d, b, c, d), b + c);
    EXPECT_EQ(curve.fn(0, b, c, 0), b + c);
  }
}

TEST(EasingTest, ElasticOvershootsAndSettles) {
  // A notice sliding in from 801 by -200: it passes its place, comes back, and ends on it.
  double lowest = 801;
  int crossings = 0;
  bool past = false;
  for (int i = 1; i <= 2000; ++i) {
    const double x = Easing::elasticOut(i / 1000.0, 801, -200, 2);
    lowest = std::min(lowest, x);
    if ((x < 601) != past) ++crossings;
    past = x < 601;
  }
  EXPECT_LT(lowest, 601 - 70);  // 37 % past its place at the first swing (t = 0.135 d)
  EXPECT_GT(lowest, 601 - 80);
  EXPECT_GE(crossings, 5);  // it swings to and fro
  EXPECT_NEAR(Easing::elasticOut(1.9, 801, -200, 2), 601, 0.2);
}
