#include "Game/Objects/CoinBin.hpp"

#include "Game/Objects/FadeOut.hpp"

CoinBin::CoinBin() {
  stop();
  alpha(0);
}

void CoinBin::timelineSet() {
  PickableItem::timelineSet();
  gotoAndStop(1);
}

void CoinBin::Disappear() {
  wasHit = true;
  const int last = totalFrames();
  if (last <= 1) {
    FadeOut::Start(*this, fade_);
    return;
  }
  // The clip stops on its last frame, so the script runs once.
  addFrameScript(last, [this] {
    stop();
    FadeOut::Start(*this, fade_);
  });
  gotoAndPlay(1);
}
