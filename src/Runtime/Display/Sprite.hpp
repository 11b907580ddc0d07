#pragma once
// A container with its own vector drawing surface beneath its children.

#include "Runtime/Display/DisplayObjectContainer.hpp"
#include "Runtime/Display/Graphics.hpp"

namespace rt {

class Sprite : public DisplayObjectContainer {
 public:
  /// The drawing surface (drawn beneath the children). Non-const access marks the content changed.
  [[nodiscard]] Graphics& graphics() {
    contentChanged();
    return graphics_;
  }
  [[nodiscard]] const Graphics& graphics() const { return graphics_; }
  /// Shows a hand cursor over the sprite on the desktop.
  bool buttonMode = false;

 protected:
  [[nodiscard]] Rect ownBounds() const override { return graphics_.bounds(); }
  [[nodiscard]] bool ownHit(const Point& p) const override;

 private:
  Graphics graphics_;
};

}  // namespace rt
