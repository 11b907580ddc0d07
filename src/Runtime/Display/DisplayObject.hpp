#pragma once
// A node of the display tree: something drawn at a position, scale, rotation and opacity inside
// its parent. Display objects are shared-owned (std::shared_ptr); the tree owns its children and
// a child knows its parent without owning it.

#include <memory>
#include <optional>
#include <string>

#include "Runtime/Core/Color.hpp"
#include "Runtime/Core/Matrix.hpp"
#include "Runtime/Core/Rect.hpp"
#include "Runtime/Events/EventDispatcher.hpp"

namespace rt {

class DisplayObjectContainer;
class Stage;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  ~DisplayObject() override;

  // ---- transform (in the parent's coordinates; rotation in degrees, clockwise)
  [[nodiscard]] double x() const { return x_; }
  [[nodiscard]] double y() const { return y_; }
  [[nodiscard]] double scaleX() const { return scaleX_; }
  [[nodiscard]] double scaleY() const { return scaleY_; }
  [[nodiscard]] double rotation() const { return rotation_; }
  void x(double v) { setTransformPart(x_, v); }
  void y(double v) { setTransformPart(y_, v); }
  void scaleX(double v) { setTransformPart(scaleX_, v); }
  void scaleY(double v) { setTransformPart(scaleY_, v); }
  /// Kept in (-180, 180], as the display reports it back.
  void rotation(double degrees);
  void setPosition(double px, double py) {
    x(px);
    y(py);
  }
  /// The local transform: scale, then rotation, then translation.
  [[nodiscard]] const Matrix& matrix() const;
  /// Sets position, scale and rotation from a matrix (skew is not kept).
  void setMatrix(const Matrix& m);

  // ---- look
  [[nodiscard]] double alpha() const { return alpha_; }
  void alpha(double v) { alpha_ = v; }
  [[nodiscard]] bool visible() const { return visible_; }
  void visible(bool v) { visible_ = v; }
  [[nodiscard]] const ColorTransform& colorTransform() const { return color_; }
  void colorTransform(const ColorTransform& c) { color_ = c; }
  [[nodiscard]] const std::optional<GlowFilter>& glow() const { return glow_; }
  void glow(std::optional<GlowFilter> g) { glow_ = g; }
  [[nodiscard]] BlendMode blendMode() const { return blend_; }
  void blendMode(BlendMode m) { blend_ = m; }

  // ---- identity
  [[nodiscard]] const std::string& name() const { return name_; }
  void name(std::string n) { name_ = std::move(n); }
  /// The name of the object's concrete class without its namespace ("MovieClip", "Flower").
  [[nodiscard]] virtual std::string className() const;
  /// The library symbol this object was made from, or empty.
  [[nodiscard]] const std::string& symbolName() const { return symbolName_; }
  void symbolName(std::string s) { symbolName_ = std::move(s); }

  // ---- tree
  /// Cheap downcasts for the tree walks of every frame (a dynamic_cast costs a string compare).
  [[nodiscard]] virtual DisplayObjectContainer* asContainer() { return nullptr; }
  [[nodiscard]] virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
  [[nodiscard]] virtual class MovieClip* asMovieClip() { return nullptr; }
  [[nodiscard]] DisplayObjectContainer* parent() const { return parent_; }
  [[nodiscard]] Stage* stage() const { return stage_; }
  /// Takes the object off its parent, if it has one.
  void removeFromParent();
  [[nodiscard]] std::shared_ptr<DisplayObject> self() { return shared_from_this(); }

  // ---- geometry
  /// Bounds of what this object draws (itself and its children) in its own coordinates.
  [[nodiscard]] virtual Rect localBounds() const;
  /// Bounds in the coordinates of `space` (null = the stage / global coordinates).
  [[nodiscard]] Rect getBounds(const DisplayObject* space) const;
  /// Width and height of the bounds in the parent's coordinates; setting them scales.
  [[nodiscard]] double width() const;
  [[nodiscard]] double height() const;
  void width(double w);
  void height(double h);
  /// The transform from this object's coordinates to the stage's.
  [[nodiscard]] Matrix concatenatedMatrix() const;
  [[nodiscard]] Point localToGlobal(const Point& p) const { return concatenatedMatrix().apply(p); }
  [[nodiscard]] Point globalToLocal(const Point& p) const { return concatenatedMatrix().inverted().apply(p); }
  /// True when the global bounds of the two objects overlap.
  [[nodiscard]] bool hitTestObject(const DisplayObject& other) const;
  /// True when the global point lies inside the bounds of what this object draws; with
  /// `shapeFlag`, inside the bounds of one of its drawn pieces rather than the overall box.
  [[nodiscard]] bool hitTestPoint(double gx, double gy, bool shapeFlag = false) const;

  // ---- input (interactive objects: containers, text fields)
  [[nodiscard]] bool mouseEnabled() const { return mouseEnabled_; }
  void mouseEnabled(bool v) { mouseEnabled_ = v; }
  /// The pointer passes through this object and all it holds to whatever lies beneath, as if
  /// nothing were drawn here (a hint bubble over buttons). False by default: an object that
  /// takes no input itself still hands what it covers to its nearest interactive ancestor.
  [[nodiscard]] bool pointerTransparent() const { return pointerTransparent_; }
  void pointerTransparent(bool v) { pointerTransparent_ = v; }

  /// Routes the event through the tree: capture from the stage down, the target, then bubble up.
  bool dispatchEvent(Event& event) override;

  // ---- rendering support
  /// Asks the renderer to keep this object's whole subtree as one cached bitmap (redrawn only
  /// when the subtree's content or its scale changes).
  bool cacheAsBitmap = false;
  /// Bumped whenever what the object itself draws changes (not its transform): the renderer's
  /// raster cache keys on it.
  [[nodiscard]] std::uint64_t contentVersion() const { return contentVersion_; }
  /// Frame tick: timelines advance (MovieClip overrides). Called by the stage.
  virtual void advanceFrame() {}

 protected:
  void contentChanged() {
    ++contentVersion_;
    boundsChanged();
  }
  [[nodiscard]] std::shared_ptr<const void> keepAlive() const override { return weak_from_this().lock(); }
  /// Whether a pointer at the object's local point hits something drawn (leaves override).
  [[nodiscard]] virtual bool hitsLocal(const Point& p, bool shapeFlag) const;

 private:
  friend class DisplayObjectContainer;
  friend class Stage;
  void transformChanged() {
    matrixDirty_ = true;
    parentBoundsChanged();
  }
  /// Sets one part of the position, scale or rotation; only a real change makes the matrix and
  /// the cached bounds stale.
  void setTransformPart(double& part, double v) {
    if (part == v) return;
    part = v;
    transformChanged();
  }
  /// What this object draws changed: its own cached bounds and its ancestors' are stale.
  void boundsChanged() {
    boundsValid_ = false;
    parentBoundsChanged();
  }
  /// Marks the ancestors' cached bounds stale, up to the first one already stale: a stale
  /// container's ancestors are always stale too, so the walk is short while objects move.
  void parentBoundsChanged();
  void setStage(Stage* s);

  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  mutable Matrix matrix_;
  mutable bool matrixDirty_ = false;
  // A container's localBounds(), kept until something beneath it moves, changes or comes and
  // goes: hit tests and culling ask for it on every pointer move and frame.
  mutable Rect bounds_;
  mutable bool boundsValid_ = false;
  double alpha_ = 1;
  bool visible_ = true;
  bool mouseEnabled_ = true;
  bool pointerTransparent_ = false;
  ColorTransform color_;
  std::optional<GlowFilter> glow_;
  BlendMode blend_ = BlendMode::Normal;
  std::string name_;
  std::string symbolName_;
  DisplayObjectContainer* parent_ = nullptr;
  Stage* stage_ = nullptr;
  std::uint64_t contentVersion_ = 1;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace rt
