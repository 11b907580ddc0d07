/*
 * Displays shared, pre-drawn art: Wear, gotoAndStop and Fit only choose a frame and size index,
 * and show() applies that pair to the bitmap.
 */
#include "Engine/Particles/ParticleSkin.hpp"

#include <algorithm>
#include <stdexcept>

ParticleSkin::ParticleSkin(std::shared_ptr<const Art> art) : rt::Bitmap(nullptr, true) { Wear(std::move(art)); }

void ParticleSkin::Wear(std::shared_ptr<const Art> art) {
  art_ = std::move(art);
  frame_ = 1;
  // Both indices restart because the new art may have fewer frames or sizes than the old.
  size_ = 0;
  show();
}

void ParticleSkin::gotoAndStop(int frame) {
  frame = std::clamp(frame, 1, totalFrames());
  if (frame == frame_) return;
  frame_ = frame;
  show();
}

void ParticleSkin::gotoAndStop(std::string_view label) {
  for (const rt::FrameLabel& l : art_->labels)
    if (l.name == label) return gotoAndStop(l.frame);
  throw std::invalid_argument("frame label '" + std::string(label) + "' not found in " + art_->symbol);
}

void ParticleSkin::Fit(double pixelsPerUnit) {
  std::size_t best = 0;
  // Relies on sizes running largest first: with scales 4, 2, 1 and 1.5 wanted, it stops at 2.
  const auto& sizes = art_->sizes;
  while (best + 1 < sizes.size() && sizes[best + 1].scale >= pixelsPerUnit) ++best;
  if (best == size_) return;
  size_ = best;
  show();
}

void ParticleSkin::show() {
  const Size& s = art_->sizes[size_];
  const Frame& f = s.frames[std::size_t(frame_ - 1)];
  bitmapData(f.pixels);
  setPosition(f.x, f.y);
  scaleX(1 / s.scale);
  scaleY(1 / s.scale);
}
