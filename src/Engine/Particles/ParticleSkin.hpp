#pragma once
// A particle's skin: one instance of a particle art symbol, shown from pixels that every
// particle of that skin shares. Particles come by the hundred and change scale every tick; a
// vector skin per particle would be rasterised again for each of them and for each new scale,
// while shared bitmaps are drawn once (ParticleSkins) and then only blitted, scaled and turned
// by the renderer's blitter.
//
// The art is drawn at a few sizes, each half the one before; a skin shows the smallest drawing
// that is still at least as large as the particle is on screen (Fit), so that a small particle
// is neither blurred by enlarging nor grainy from shrinking a drawing many times its size.
//
// Like the symbol's timeline it has numbered frames from 1 and the symbol's frame labels, and
// it stays on the frame it is sent to.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Display/Bitmap.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/Timeline.hpp"

class ParticleSkin : public rt::Bitmap {
 public:
  /// One frame of the art at one size: its pixels, and where their top-left corner lies in the
  /// art's units.
  struct Frame {
    std::shared_ptr<rt::BitmapData> pixels;
    double x = 0, y = 0;
  };
  /// Every frame of the art drawn at `scale` pixels per unit.
  struct Size {
    double scale = 1;
    std::vector<Frame> frames;  ///< frame 1 first
  };
  /// One art symbol: its frames at every size, largest first, and its frame labels.
  struct Art {
    std::string symbol;
    std::vector<Size> sizes;  ///< never empty; every size has every frame
    std::vector<rt::FrameLabel> labels;
    [[nodiscard]] int frameCount() const { return int(sizes.front().frames.size()); }
  };

  /// Shows the art's first frame, at its largest size.
  explicit ParticleSkin(std::shared_ptr<const Art> art);

  /// Puts on other art (or the same again), from its first frame. Allocates nothing.
  void Wear(std::shared_ptr<const Art> art);
  [[nodiscard]] const Art& art() const { return *art_; }

  [[nodiscard]] int totalFrames() const { return art_->frameCount(); }
  [[nodiscard]] int currentFrame() const { return frame_; }
  /// Shows the frame (clamped to 1 .. totalFrames).
  void gotoAndStop(int frame);
  /// Shows the labelled frame; a label the art does not have throws std::invalid_argument
  /// naming it and the symbol.
  void gotoAndStop(std::string_view label);

  /// Shows the drawing that suits `pixelsPerUnit`, the art's size on screen: the smallest one
  /// drawn at least that large (the largest when none is).
  void Fit(double pixelsPerUnit);
  /// The size shown now, as pixels per art unit.
  [[nodiscard]] double shownScale() const { return art_->sizes[size_].scale; }

  [[nodiscard]] std::string className() const override { return "ParticleSkin"; }

 private:
  void show();

  std::shared_ptr<const Art> art_;
  int frame_ = 1;
  std::size_t size_ = 0;
};
