#pragma once
// A display object with ordered children, drawn first to last (the last child on top).

#include <string_view>
#include <vector>

#include "Runtime/Display/DisplayObject.hpp"

namespace rt {

class DisplayObjectContainer : public DisplayObject {
 public:
  DisplayObjectContainer() = default;
  /// A child that something else keeps alive is left with no parent and off the stage.
  ~DisplayObjectContainer() override;

  // ---- child management
  /// Adds on top. A child that has another parent is taken off it first.
  DisplayObject& addChild(DisplayObjectPtr child);
  /// Adds at `index` (0 = bottom), clamped to the child count.
  DisplayObject& addChildAt(DisplayObjectPtr child, std::size_t index);
  /// Takes the child off (returns it, so the caller may keep it alive). Not a child: null.
  DisplayObjectPtr removeChild(DisplayObject& child);
  DisplayObjectPtr removeChildAt(std::size_t index);
  void removeChildren();
  [[nodiscard]] std::size_t numChildren() const { return children_.size(); }
  [[nodiscard]] DisplayObject* getChildAt(std::size_t index) const;
  [[nodiscard]] const DisplayObjectPtr& childPtrAt(std::size_t index) const { return children_[index]; }
  /// The first child with this instance name, or null.
  [[nodiscard]] DisplayObject* getChildByName(std::string_view name) const;
  /// Index of the child, or -1.
  [[nodiscard]] int getChildIndex(const DisplayObject& child) const;
  /// Moves the child to `index` (clamped).
  void setChildIndex(DisplayObject& child, std::size_t index);
  void swapChildren(DisplayObject& a, DisplayObject& b);
  [[nodiscard]] bool contains(const DisplayObject& d) const;
  [[nodiscard]] const std::vector<DisplayObjectPtr>& children() const { return children_; }

  /// Children do not receive pointer input when false; the container itself still may.
  [[nodiscard]] bool mouseChildren() const { return mouseChildren_; }
  void mouseChildren(bool v) { mouseChildren_ = v; }

  [[nodiscard]] Rect localBounds() const override;
  /// True when child `i` cannot be hit at `p` (in this container's coordinates): its bounds
  /// lie further from `p` than rounding could reach, `slack` being the size of the numbers that
  /// went into `p`. The children's bounds are kept side by side with the container's, so a hit
  /// test passes over the children it misses without touching them; a child that is not a
  /// container is never ruled out here.
  [[nodiscard]] bool childClearlyMisses(std::size_t i, const Point& p, double slack) const;
  [[nodiscard]] DisplayObjectContainer* asContainer() override { return this; }
  [[nodiscard]] const DisplayObjectContainer* asContainer() const override { return this; }

 protected:
  [[nodiscard]] bool hitsLocal(const Point& p, bool shapeFlag) const override;
  /// Bounds of what the container draws itself, beneath its children (Sprite's graphics).
  [[nodiscard]] virtual Rect ownBounds() const { return {}; }
  [[nodiscard]] virtual bool ownHit(const Point& p) const { return false; }

 private:
  friend class Stage;
  friend class DisplayObject;
  static void forgetStage(DisplayObject& d);

  std::vector<DisplayObjectPtr> children_;
  mutable std::vector<Rect> childBoxes_;  // made with the kept bounds; width < 0: no box
  bool mouseChildren_ = true;
};

/// Finds a named child and casts it, or null: `childAs<MovieClip>(*clip, "arrow")`.
template <class T>
T* childAs(const DisplayObjectContainer& c, std::string_view name) {
  return dynamic_cast<T*>(c.getChildByName(name));
}

}  // namespace rt
