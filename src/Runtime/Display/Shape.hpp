#pragma once
// A leaf that draws vector graphics and takes no input of its own.

#include "Runtime/Display/DisplayObject.hpp"
#include "Runtime/Display/Graphics.hpp"

namespace rt {

class Shape : public DisplayObject {
 public:
  Shape() { mouseEnabled(false); }
  [[nodiscard]] Graphics& graphics() {
    contentChanged();
    return graphics_;
  }
  [[nodiscard]] const Graphics& graphics() const { return graphics_; }
  [[nodiscard]] Rect localBounds() const override { return graphics_.bounds(); }

 protected:
  [[nodiscard]] bool hitsLocal(const Point& p, bool shapeFlag) const override;

 private:
  Graphics graphics_;
};

}  // namespace rt
