#pragma once
// A particle's skin: one instance of a particle art symbol, shown from pixels that every
// particle of that skin shares. Particles come by the hundred and change scale every tick; a
// vector skin per particle would be rasterised again for each of them and for each new scale,
// while a shared bitmap is drawn once (ParticleSkins) and then only blitted, scaled and turned
// by the renderer's blitter.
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
  /// One frame of the art: its pixels, and where their top-left corner lies in the art's units.
  struct Frame {
    std::shared_ptr<rt::BitmapData> pixels;
    double x = 0, y = 0;
  };
  /// Every frame of one art symbol, drawn at `scale` pixels per unit.
  struct Art {
    std::string symbol;
    double scale = 1;
    std::vector<Frame> frames;               ///< frame 1 first; never empty
    std::vector<rt::FrameLabel> labels;      ///< the symbol's frame labels
  };

  /// Shows the art's first frame.
  explicit ParticleSkin(std::shared_ptr<const Art> art);

  /// Puts on other art (or the same again), from its first frame. Allocates nothing.
  void Wear(std::shared_ptr<const Art> art);
  [[nodiscard]] const Art& art() const { return *art_; }

  [[nodiscard]] int totalFrames() const { return int(art_->frames.size()); }
  [[nodiscard]] int currentFrame() const { return frame_; }
  /// Shows the frame (clamped to 1 .. totalFrames).
  void gotoAndStop(int frame);
  /// Shows the labelled frame; a label the art does not have throws std::invalid_argument
  /// naming it and the symbol.
  void gotoAndStop(std::string_view label);

  [[nodiscard]] std::string className() const override { return "ParticleSkin"; }

 private:
  std::shared_ptr<const Art> art_;
  int frame_ = 1;
};
