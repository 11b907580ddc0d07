#pragma once
// An axis-aligned rectangle: top-left corner and size, in whatever space its owner says.

#include <algorithm>

#include "Runtime/Core/Point.hpp"

namespace rt {

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  [[nodiscard]] constexpr double left() const { return x; }
  [[nodiscard]] constexpr double top() const { return y; }
  [[nodiscard]] constexpr double right() const { return x + width; }
  [[nodiscard]] constexpr double bottom() const { return y + height; }
  [[nodiscard]] constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
  [[nodiscard]] constexpr bool contains(double px, double py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
  /// True when the two rectangles share area (touching edges do not count).
  [[nodiscard]] constexpr bool intersects(const Rect& o) const {
    return !isEmpty() && !o.isEmpty() && o.x < right() && x < o.right() && o.y < bottom() && y < o.bottom();
  }
  /// The smallest rectangle holding both; an empty rectangle adds nothing.
  [[nodiscard]] Rect united(const Rect& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    const double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  constexpr bool operator==(const Rect& o) const = default;
};

}  // namespace rt
