#include "Engine/Collision/Collisions.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Engine/Objects/GameObject.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/DisplayObject.hpp"

namespace {

double Dot(const rt::Point& a, const rt::Point& b) { return a.x * b.x + a.y * b.y; }
rt::Point Perpendicular(const rt::Point& v) { return {-v.y, v.x}; }

}  // namespace

rt::Point Collisions::MinimumTranslation(const rt::Point& aPos, double aWidth, double aHeight, rt::Point& bPos,
                                         double bWidth, double bHeight, rt::Point& bVelocity) {
  const double aLeft = aPos.x - aWidth / 2, aRight = aPos.x + aWidth / 2;
  const double aTop = aPos.y - aHeight / 2, aBottom = aPos.y + aHeight / 2;
  const double bLeft = bPos.x - bWidth / 2, bRight = bPos.x + bWidth / 2;
  const double bTop = bPos.y - bHeight / 2, bBottom = bPos.y + bHeight / 2;

  struct Candidate {
    double depth;
    rt::Point push;  // unit direction b is pushed in
  };
  const Candidate candidates[] = {
      {bRight - aLeft, {-1, 0}},
      {aRight - bLeft, {1, 0}},
      {bBottom - aTop, {0, -1}},
      {aBottom - bTop, {0, 1}},
  };
  const Candidate* best = nullptr;
  for (const Candidate& c : candidates) {
    if (c.depth < 0) return {0, 0};
    if (!best || c.depth < best->depth) best = &c;  // strictly smaller: ties keep the earlier push
  }
  const rt::Point translation = best->push * best->depth;
  // The bounce is a plain reversal, whichever way the mover was going on that axis.
  if (best->push.x != 0)
    bVelocity.x *= -1;
  else
    bVelocity.y *= -1;
  bPos += translation;
  return translation;
}

bool Collisions::CircleContact(rt::Point& aPos, rt::Point& aVelocity, double aRadius, double aMass,
                               const rt::Point& bPos, const rt::Point& bVelocity, double bRadius, double bMass) {
  const double reach = aRadius + bRadius;
  if (rt::Point::distance(aPos, bPos) >= reach) return false;
  rt::Point n = aPos - bPos;
  n.normalize(1);
  const rt::Point t = Perpendicular(n);
  const double vn = -Dot(aVelocity, n);
  const double vt = -Dot(aVelocity, t);
  const double m = bMass / aMass;
  aPos = bPos + n * reach - (aVelocity - bVelocity);
  aVelocity = n * (m * vn) - t * vt;
  return true;
}

Collisions::SweptResult Collisions::SweptCircles(const rt::Point& aPos, const rt::Point& aVelocity, double aRadius,
                                                 const rt::Point& bPos, const rt::Point& bVelocity, double bRadius) {
  const rt::Point s = bPos - aPos;
  const double reach = aRadius + bRadius;
  const double c = Dot(s, s) - reach * reach;
  if (c < 0) return {true, 0};
  const rt::Point v = bVelocity - aVelocity;
  const double vv = Dot(v, v);
  if (vv < OMEGA) return {false, 0};
  const double bv = Dot(v, s);
  if (bv >= 0) return {false, 0};
  const double disc = bv * bv - vv * c;
  if (disc < 0) return {false, 0};
  const double time = (-bv - std::sqrt(disc)) / vv;
  return {time <= 1, time};
}

bool Collisions::HitTest(const rt::DisplayObject& a, const rt::DisplayObject& b) { return a.hitTestObject(b); }

bool Collisions::LineTest(const GameObject& mover, const rt::DisplayObject& target) {
  // The stretch is a rectangle at the mover's origin in its own coordinates, so it scales and
  // turns with the mover; united with the mover's own box it is exactly the box the mover would
  // have with such a rectangle as a child, without adding one every frame.
  const rt::Rect stretch{0, 0, std::fabs(mover.Shift.x) + 1, std::fabs(mover.Shift.y) + 1};
  const rt::Rect stretched = mover.getBounds(nullptr).united(mover.concatenatedMatrix().applyToRect(stretch));
  return stretched.intersects(target.getBounds(nullptr));
}

std::optional<rt::Rect> Collisions::Precise(const rt::DisplayObject& a, const rt::DisplayObject& b, double tolerance) {
  if (tolerance == 0 || std::isnan(tolerance)) tolerance = 255;
  const rt::Rect boxA = a.getBounds(nullptr), boxB = b.getBounds(nullptr);
  if (!a.hitTestObject(b)) return std::nullopt;

  // The work area starts at the later corner and takes the smaller size, so it always holds the
  // whole overlap of the two boxes.
  const rt::Rect work{std::max(boxA.x, boxB.x), std::max(boxA.y, boxB.y), std::min(boxA.width, boxB.width),
                      std::min(boxA.height, boxB.height)};
  const int w = std::max(1, int(std::ceil(work.width)));
  const int h = std::max(1, int(std::ceil(work.height)));
  const rt::Matrix toWork = rt::Matrix::translation(-work.x, -work.y);
  rt::BitmapData imageA(w, h, 0), imageB(w, h, 0);
  imageA.draw(a, toWork * a.concatenatedMatrix());
  imageB.draw(b, toWork * b.concatenatedMatrix());

  // A pixel counts for an object when it drew there and its alpha plus the tolerance reaches
  // full opacity; the overlap is where both objects count.
  auto solid = [tolerance](std::uint32_t argb) {
    const double alpha = double(argb >> 24);
    return alpha > 0 && alpha + tolerance >= 255;
  };
  int left = w, top = h, right = -1, bottom = -1;
  const std::uint32_t* pa = imageA.pixels();
  const std::uint32_t* pb = imageB.pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
      if (solid(pa[i]) && solid(pb[i])) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  if (right < 0) return std::nullopt;
  return rt::Rect{work.x + left, work.y + top, double(right - left + 1), double(bottom - top + 1)};
}
