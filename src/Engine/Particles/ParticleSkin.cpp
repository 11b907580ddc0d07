#include "Engine/Particles/ParticleSkin.hpp"

#include <algorithm>
#include <stdexcept>

ParticleSkin::ParticleSkin(std::shared_ptr<const Art> art) : rt::Bitmap(nullptr, true) { Wear(std::move(art)); }

void ParticleSkin::Wear(std::shared_ptr<const Art> art) {
  art_ = std::move(art);
  scaleX(1 / art_->scale);
  scaleY(1 / art_->scale);
  frame_ = 0;
  gotoAndStop(1);
}

void ParticleSkin::gotoAndStop(int frame) {
  frame = std::clamp(frame, 1, totalFrames());
  if (frame == frame_) return;
  frame_ = frame;
  const Frame& f = art_->frames[std::size_t(frame - 1)];
  bitmapData(f.pixels);
  setPosition(f.x, f.y);
}

void ParticleSkin::gotoAndStop(std::string_view label) {
  for (const rt::FrameLabel& l : art_->labels)
    if (l.name == label) return gotoAndStop(l.frame);
  throw std::invalid_argument("frame label '" + std::string(label) + "' not found in " + art_->symbol);
}
