#pragma once
// A 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).

#include <cmath>
#include <numbers>

#include "Runtime/Core/Point.hpp"
#include "Runtime/Core/Rect.hpp"

namespace rt {

struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  /// Scale, then rotate clockwise by `degrees` (y down), then translate: a display object's transform.
  static Matrix fromTransform(double x, double y, double scaleX, double scaleY, double degrees) {
    Matrix m;
    if (degrees == 0) {
      m.a = scaleX;
      m.d = scaleY;
    } else {
      const double r = degrees * std::numbers::pi / 180.0;
      const double cs = std::cos(r), sn = std::sin(r);
      m.a = cs * scaleX;
      m.b = sn * scaleX;
      m.c = -sn * scaleY;
      m.d = cs * scaleY;
    }
    m.tx = x;
    m.ty = y;
    return m;
  }
  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

  /// This transform applied after `inner`: result(p) = this(inner(p)).
  [[nodiscard]] Matrix operator*(const Matrix& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
  }
  [[nodiscard]] Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  [[nodiscard]] double determinant() const { return a * d - b * c; }
  /// The inverse transform; a singular matrix (zero scale) inverts to the identity.
  [[nodiscard]] Matrix inverted() const {
    const double det = determinant();
    if (det == 0) return {};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  /// The bounding box of `r` after this transform.
  [[nodiscard]] Rect applyToRect(const Rect& r) const {
    const Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                        apply({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (const Point& q : p) {
      l = std::min(l, q.x);
      t = std::min(t, q.y);
      rr = std::max(rr, q.x);
      bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
  }
  [[nodiscard]] bool isAxisAligned() const { return b == 0 && c == 0; }
  [[nodiscard]] bool isTranslationOnly() const { return a == 1 && b == 0 && c == 0 && d == 1; }
  constexpr bool operator==(const Matrix& o) const = default;
};

}  // namespace rt
