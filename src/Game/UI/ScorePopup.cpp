#include "Game/UI/ScorePopup.hpp"

#include <algorithm>
#include <string>

#include "Engine/Tools/Camera2D.hpp"

namespace {

constexpr rt::Rgb kOutline = 0x4A2C2A;  // the one outline of the game's art

}  // namespace

ScorePopup::ScorePopup() {
  label_ = std::make_shared<rt::TextField>();
  rt::TextFormat f;
  f.size = FontSize;
  f.bold = true;
  f.align = rt::TextAlign::Center;
  label_->format(f);
  label_->setBox(BoxWidth, BoxHeight);
  label_->setPosition(-BoxWidth / 2, -BoxHeight / 2);
  // A soft dark rim keeps white and pale points readable on clouds and on the bright sky.
  label_->glow(rt::GlowFilter{.color = kOutline, .alpha = 0.9, .blurX = 4, .blurY = 4, .strength = 5});
  addChild(label_);
  visible(false);
}

void ScorePopup::Launch(const rt::Point& at, std::string_view text, rt::Rgb colour) {
  label_->text(std::string(text));
  if (label_->format().color != colour) {
    rt::TextFormat f = label_->format();
    f.color = colour;
    label_->format(f);
  }
  from_ = at.clone();
  Pos = at.clone();
  age_ = 0;
  rising_ = true;
  alpha(1);
  UniformScale = 1.25;
  visible(true);
  // Placed on screen now: the camera may already have placed it this frame, where it rested.
  if (Cam) Cam->UpdateCamItemPos(*this);
}

void ScorePopup::Update(double step) {
  if (!rising_) return;
  age_ += step;
  const double t = std::min(age_ / RiseMs, 1.0);
  const double eased = 1 - (1 - t) * (1 - t) * (1 - t);  // cubic ease-out: quick, then drifting
  Pos.y = from_.y - RiseBy * eased;
  // A small pop at the start, settling to its size in the first fifth.
  UniformScale = 1 + 0.25 * std::max(0.0, 1 - t * 5);
  // Fully shown for the first half, then fading out.
  alpha(t < 0.5 ? 1 : 1 - (t - 0.5) * 2);
  if (t >= 1) {
    rising_ = false;
    visible(false);
  }
}
