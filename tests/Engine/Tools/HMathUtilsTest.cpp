/*
 * Checks the maths helpers against values worked out by hand, with most attention to edges:
 * halves, NaN, zero vectors, null pointers and index ranges outside the data. Rounding and line
 * fitting are called as static functions, the others through the single shared instance. The
 * helpers under test keep no results between calls that these tests rely on; only the random test
 * depends on a sequence, which it fixes with a seed.
 */
#include "Engine/Tools/HMathUtils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Runtime/Core/Random.hpp"
#include "Support/ExpectSingleton.hpp"

namespace {
constexpr double pi = std::numbers::pi;
HMathUtils& m() { return HMathUtils::getInstance(); }
}  // namespace

TEST(HMathUtilsTest, IsOneInstanceAndRefusesAnother) { testsupport::expectSingleton<HMathUtils>("HMathUtils"); }

// Halves go toward positive infinity, not away from zero: -2.5 becomes -2, and -1.25 at one digit
// becomes -1.2. Rounding happens once, so 3.145 at one digit is 31.45 cut to 31, not 3.15 raised
// to 3.2.
TEST(HMathUtilsTest, RoundsHalvesUpAtTheGivenDigits) {
  struct Case {
    double value;
    int digits;
    double expected;
  };
  const Case cases[] = {
      {2.5, 0, 3},
      {-2.5, 0, -2},
      {1.005, 2, 1},  // 100 x 1.005 lies just below 100.5
      {3.14159, 2, 3.14},
      {3.145, 1, 3.1},
      {-1.25, 1, -1.2},
      {123.456, -1, 123.456},  // negative digits: unchanged
      {0.123456789, 9, 0.123456789},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(HMathUtils::round(c.value, c.digits), c.expected) << c.value;
}

// The result holds the slope first, then the intercept; these points lie on y = 2x + 1. An empty
// result means that no line could be fitted.
TEST(HMathUtilsTest, FitsALeastSquaresLine) {
  const std::vector<rt::Point> line{{0, 1}, {1, 3}, {2, 5}};
  auto fit = HMathUtils::getLSMLine(line);
  ASSERT_TRUE(fit);
  EXPECT_DOUBLE_EQ((*fit)[0], 2);
  EXPECT_DOUBLE_EQ((*fit)[1], 1);

  // Shifted coordinates and a sub-range: points 1..2 seen from (1, 3) lie on v = 2u.
  fit = HMathUtils::getLSMLine(line, 1, 3, 1, 2);
  ASSERT_TRUE(fit);
  EXPECT_DOUBLE_EQ((*fit)[0], 2);
  EXPECT_DOUBLE_EQ((*fit)[1], 0);

  // A last index past the end means the final point; a negative first means 0.
  fit = HMathUtils::getLSMLine(line, 0, 0, -4, 99);
  ASSERT_TRUE(fit);
  EXPECT_DOUBLE_EQ((*fit)[0], 2);

  // Both points share x = 1, so the slope's denominator is 2 * 2 - 2 * 2 = 0.
  EXPECT_FALSE(HMathUtils::getLSMLine(std::vector<rt::Point>{{1, 0}, {1, 5}}));  // vertical
  EXPECT_FALSE(HMathUtils::getLSMLine(std::vector<rt::Point>{{1, 0}}));          // too few
  EXPECT_FALSE(HMathUtils::getLSMLine(line, 0, 0, 2, 1));                        // empty range
  EXPECT_FALSE(HMathUtils::getLSMLine(std::vector<rt::Point>{{NAN, 0}, {1, 1}}));
}

TEST(HMathUtilsTest, RangeTestIncludesBothEndsAndRejectsNaN) {
  EXPECT_TRUE(m().IsInRange(1, 5, 1));
  EXPECT_TRUE(m().IsInRange(1, 5, 5));
  EXPECT_TRUE(m().IsInRange(1, 5, 3));
  EXPECT_FALSE(m().IsInRange(1, 5, 6));
  EXPECT_FALSE(m().IsInRange(1, 5, 0.999));
  // Comparisons with NaN are false, so a value may be accepted only when both bounds are
  // confirmed. Testing for being outside would let NaN through.
  EXPECT_FALSE(m().IsInRange(1, 5, NAN));
  EXPECT_FALSE(m().IsInRange(NAN, 5, 3));
}

TEST(HMathUtilsTest, SignAndAnglesAtKnownValues) {
  EXPECT_EQ(m().Sign(-0.0001), -1);
  EXPECT_EQ(m().Sign(0), 0);
  EXPECT_EQ(m().Sign(NAN), 0);
  EXPECT_EQ(m().Sign(12), 1);

  struct Case {
    rt::Point a;
    double expected;
  };
  // Angles grow as y falls, which is counterclockwise on a screen whose y axis points down: (1,
  // -1) gives pi/4 and (1, 1) gives 7 pi/4.
  const Case angles[] = {
      {{1, 0}, 0},          {{0, -1}, pi / 2}, {{0, 1}, pi / 2},       {{0, 0}, pi / 2},      {{-1, 0}, pi},
      {{1, 1}, 7 * pi / 4}, {{1, -1}, pi / 4}, {{-1, -1}, 3 * pi / 4}, {{-1, 1}, 5 * pi / 4},
  };
  for (const Case& c : angles) EXPECT_NEAR(m().GetAngle(c.a, {0, 0}), c.expected, 1e-12) << c.a.x << "," << c.a.y;
  EXPECT_NEAR(m().GetAngle({5, 3}, {4, 3}), 0, 1e-12);  // the difference counts, not a itself

  // The conversion factors are rounded decimals, so the expected values use the same factors
  // instead of exactly 180 and pi.
  EXPECT_DOUBLE_EQ(m().RadToDeg(pi), pi * 57.2957795);
  EXPECT_DOUBLE_EQ(m().DegToRad(180), 180 * 0.0174532925);
}

TEST(HMathUtilsTest, VectorArithmetic) {
  const rt::Point a{3, 4}, b{1, -2};
  EXPECT_EQ(m().VectorGetDifference(a, b), rt::Point(2, 6));
  EXPECT_EQ(m().VectorGetSum(a, b), rt::Point(4, 2));
  EXPECT_EQ(m().VectorGetQuotient(a, 2), rt::Point(1.5, 2));
  EXPECT_EQ(m().VectorGetProduct(a, -1), rt::Point(-3, -4));
  EXPECT_EQ(m().Perpendicular(a), rt::Point(-4, 3));
  EXPECT_DOUBLE_EQ(m().Dot(a, b), -5);
  // The dot product 20 over the squared length 100 scales (10, 0) to (2, 0).
  EXPECT_EQ(m().Project({2, 3}, {10, 0}), rt::Point(2, 0));
  // A zero vector has no direction; its projection is 0 / 0 and yields NaN, which callers must
  // expect.
  EXPECT_TRUE(std::isnan(m().Project(a, {0, 0}).x));

  rt::Point dst{9, 9};
  m().VectorCopy(&dst, &a);
  EXPECT_EQ(dst, a);
  // A null pointer on either side makes the copy do nothing, so dst keeps the earlier value.
  m().VectorCopy(&dst, nullptr);
  m().VectorCopy(nullptr, &b);
  EXPECT_EQ(dst, a);
}

TEST(HMathUtilsTest, RandomSignsAndIntervals) {
  // The fixed seed makes the draws, and with them the count below, repeatable.
  rt::random::seed(42);
  int plus = 0;
  for (int i = 0; i < 2000; ++i) {
    const int s = m().MinusPlusOneRand();
    ASSERT_TRUE(s == 1 || s == -1);
    plus += s == 1;
    const double r = m().RandomInterval(-3, 5);
    ASSERT_GE(r, -3);
    // The upper end is excluded, unlike in IsInRange.
    ASSERT_LT(r, 5);
  }
  // For 2000 fair draws the standard deviation is about 22, so a margin of 100 is more than four
  // of them.
  EXPECT_NEAR(plus, 1000, 100);
}
