#pragma once
// The top of the display tree: the logical screen (800 x 600 units by default), the frame rate
// and quality, pointer and keyboard routing, and the frame tick.

#include <cstdint>
#include <memory>

#include "Runtime/Display/DisplayObjectContainer.hpp"

namespace rt {

enum class Quality { Low, Medium, High, Best };
/// ExactFit stretches the logical screen to the window; Letterbox keeps its aspect ratio.
enum class ScaleMode { ExactFit, Letterbox };

class Stage : public DisplayObjectContainer {
 public:
  Stage(double width = 800, double height = 600);
  ~Stage() override;

  /// The one stage of the running program (null before one is made).
  static Stage* current();

  [[nodiscard]] double stageWidth() const { return width_; }
  [[nodiscard]] double stageHeight() const { return height_; }
  [[nodiscard]] double frameRate() const { return frameRate_; }
  void frameRate(double fps) { frameRate_ = fps > 0 ? fps : 40; }
  [[nodiscard]] Quality quality() const { return quality_; }
  void quality(Quality q) { quality_ = q; }
  [[nodiscard]] ScaleMode scaleMode() const { return scaleMode_; }
  void scaleMode(ScaleMode m) { scaleMode_ = m; }

  /// Keyboard focus: key events go to this object (and bubble), or to the stage when none.
  [[nodiscard]] DisplayObject* focus() const;
  void focus(DisplayObject* d);

  // ---- input from the backend, in logical coordinates
  void pointerMove(double x, double y);
  void pointerDown(double x, double y);
  void pointerUp(double x, double y);
  void keyDown(unsigned keyCode, unsigned charCode);
  void keyUp(unsigned keyCode, unsigned charCode);
  [[nodiscard]] Point pointer() const { return pointer_; }
  [[nodiscard]] bool pointerIsDown() const { return pointerDown_; }
  /// The object a pointer at this global point would reach (the stage itself if nothing else).
  [[nodiscard]] DisplayObject* hitTarget(const Point& global);

  /// One frame: every clip on the stage advances its timeline, then every enterFrame listener
  /// hears the tick.
  void tick();
  /// Frames ticked so far.
  [[nodiscard]] static std::uint64_t tickCount();

  [[nodiscard]] std::string className() const override { return "Stage"; }

 private:
  void dispatchPointer(std::string_view type, DisplayObject* target, DisplayObject* related = nullptr);
  void updateOver(DisplayObject* target);

  double width_, height_;
  double frameRate_ = 40;
  Quality quality_ = Quality::High;
  ScaleMode scaleMode_ = ScaleMode::ExactFit;
  std::weak_ptr<DisplayObject> focus_;
  std::weak_ptr<DisplayObject> over_;
  std::weak_ptr<DisplayObject> pressed_;
  std::weak_ptr<DisplayObject> lastClick_;
  double lastClickTime_ = -1e9;
  Point pointer_;
  bool pointerDown_ = false;
  std::vector<std::shared_ptr<DisplayObject>> walk_;  // reused by tick, so ticks do not allocate
};

}  // namespace rt
