/*
 * Plain arithmetic on numbers and points, with no state carried from one call to the next; the
 * shared instance only gives access to it. Degenerate input is handled per operation: the line fit
 * returns nothing, the range test returns false, and the vector divisions let infinities or NaN
 * through to the caller.
 */
#include "Engine/Tools/HMathUtils.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

#include "Runtime/Core/Random.hpp"

namespace {

// min and max that let NaN through, so that a range test with NaN fails.
double nanMin(double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : std::min(a, b); }
double nanMax(double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : std::max(a, b); }

}  // namespace

HMathUtils& HMathUtils::getInstance() {
  static HMathUtils instance{SingletonBlocker{}};
  return instance;
}

HMathUtils::HMathUtils() {
  throw std::logic_error("Error: Instantiation failed: Use HMathUtils.getInstance() instead of new.");
}

double HMathUtils::round(double value, int digits) {
  if (digits < 0) return value;
  // A 32-bit factor, as the callers expect; ten or more digits wrap around.
  std::uint32_t factor = 1;
  for (int i = 0; i < digits; ++i) factor *= 10;
  const double f = static_cast<std::int32_t>(factor);
  // Adding 0.5 and taking the floor sends halves upward for negative values too: -2.5 with 0
  // digits becomes floor(-2.0) = -2.
  return std::floor(f * value + 0.5) / f;
}

std::optional<std::array<double, 2>> HMathUtils::getLSMLine(std::span<const rt::Point> points, double originX,
                                                            double originY, int first, int last) {
  const int n = static_cast<int>(points.size());
  if (n < 2) return std::nullopt;
  if (first < 0) first = 0;
  if (last < 0 || last >= n) last = n - 1;
  if (first > last) return std::nullopt;
  double su = 0, sv = 0, suv = 0, suu = 0;
  for (int i = first; i <= last; ++i) {
    const double u = points[i].x - originX;
    const double v = points[i].y - originY;
    su += u;
    sv += v;
    suv += u * v;
    suu += u * u;
  }
  const double count = last - first + 1;
  const double mu2 = suu / count, mu = su / count, muv = suv / count, mv = sv / count;
  // This is the variance of u, which is zero when every point has the same u, as with a
  // single-point range. For (0, 1) and (2, 5) the means are mu 1, mv 3, mu2 2 and muv 5, so det is
  // 1, the slope 5 - 3 = 2 and the intercept 6 - 5 = 1.
  const double det = mu2 - mu * mu;
  if (det == 0 || std::isnan(det)) return std::nullopt;
  return std::array<double, 2>{(muv - mu * mv) / det, (mu2 * mv - mu * muv) / det};
}

bool HMathUtils::IsInRange(double low, double high, double value) const {
  // For finite numbers each difference is zero exactly when value lies on the right side of that
  // bound. A NaN makes the difference NaN, which never equals zero.
  return low - nanMin(low, value) == 0 && high - nanMax(high, value) == 0;
}

double HMathUtils::RandomInterval(double low, double high) const { return rt::random::next() * (high - low) + low; }

rt::Point HMathUtils::Project(const rt::Point& v, const rt::Point& w) const {
  // Dividing by the squared length of w means w need not be a unit vector: (3, 4) onto (2, 0)
  // gives k = 6 / 4 = 1.5 and the result (3, 0).
  const double k = (v.x * w.x + v.y * w.y) / (w.x * w.x + w.y * w.y);
  return {k * w.x, k * w.y};
}

double HMathUtils::Dot(const rt::Point& a, const rt::Point& b) const { return a.x * b.x + a.y * b.y; }

void HMathUtils::VectorCopy(rt::Point* destination, const rt::Point* source) const {
  if (!destination || !source) return;
  destination->x = source->x;
  destination->y = source->y;
}

rt::Point HMathUtils::VectorGetDifference(const rt::Point& a, const rt::Point& b) const {
  return {a.x - b.x, a.y - b.y};
}

rt::Point HMathUtils::VectorGetSum(const rt::Point& a, const rt::Point& b) const { return {a.x + b.x, a.y + b.y}; }

rt::Point HMathUtils::VectorGetQuotient(const rt::Point& v, double s) const { return {v.x / s, v.y / s}; }

rt::Point HMathUtils::VectorGetProduct(const rt::Point& v, double s) const { return {v.x * s, v.y * s}; }

rt::Point HMathUtils::Perpendicular(const rt::Point& v) const { return {-v.y, v.x}; }

int HMathUtils::Sign(double value) const {
  if (value > 0) return 1;
  if (value < 0) return -1;
  return 0;
}

int HMathUtils::MinusPlusOneRand() const {
  const double r1 = rt::random::next();
  const double r2 = rt::random::next();
  // The difference of two draws is symmetric around zero, so its sign is an even choice; a tie
  // counts as -1.
  return 2 * r1 - 2 * r2 > 0 ? 1 : -1;
}

double HMathUtils::GetAngle(const rt::Point& a, const rt::Point& b) const {
  constexpr double pi = std::numbers::pi;
  const double dx = a.x - b.x, dy = a.y - b.y;
  const double ax = std::abs(dx), ay = std::abs(dy);
  // Handled first because the division by ax below would otherwise be by zero.
  if (ax == 0) return pi / 2;
  const double theta = std::atan(ay / ax);
  // theta is the angle folded into the first quadrant, and the signs of dx and dy unfold it. With
  // y pointing down, a difference of (-1, -1) is up and to the left and gives pi - pi/4 = 3 pi/4,
  // while (1, 1) gives 7 pi/4.
  if (dx > 0) return dy <= 0 ? theta : 2 * pi - theta;
  if (dy < 0) return pi - theta;
  if (dy == 0) return pi;
  return pi + theta;
}

double HMathUtils::RadToDeg(double r) const { return r * 57.2957795; }

double HMathUtils::DegToRad(double d) const { return d * 0.0174532925; }
