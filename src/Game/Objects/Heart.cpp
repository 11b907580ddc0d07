#include "Game/Objects/Heart.hpp"

#include "Game/Objects/GameArt.hpp"

Heart::Heart() { setTimeline(GameArt::Timeline("Heart")); }

void Heart::timelineSet() {
  addFrameScript(totalFrames(), [this] {
    stop();
    const auto keep = self();  // the parent may hold the last reference
    removeFromParent();
  });
}
