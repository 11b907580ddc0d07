/*
 * Shows shared pixels as a display object: several Bitmaps may hold the same BitmapData, and a
 * null one is allowed, giving empty bounds.
 */
#pragma once
// A leaf that shows a BitmapData with its top-left corner at the origin.

#include <memory>

#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/DisplayObject.hpp"

namespace rt {

class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false)
      : data_(std::move(data)), smoothing_(smoothing) {
    mouseEnabled(false);
  }

  [[nodiscard]] const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
  void bitmapData(std::shared_ptr<BitmapData> d) {
    // The new data may differ in size, so contentChanged() also makes the cached bounds of the
    // ancestors stale.
    data_ = std::move(d);
    contentChanged();
  }
  [[nodiscard]] bool smoothing() const { return smoothing_; }
  void smoothing(bool s) { smoothing_ = s; }
  [[nodiscard]] Rect localBounds() const override;

 private:
  std::shared_ptr<BitmapData> data_;
  bool smoothing_;
};

}  // namespace rt
