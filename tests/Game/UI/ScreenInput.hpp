#pragma once
// The player's hands on the screens in tests: a click on a placed button where it is drawn
// now, and a key pressed and let go as the keyboard delivers it, with the frame between that
// runs the key bindings.

#include "Kit/GameFixture.hpp"
#include "Runtime/Display/DisplayObject.hpp"
#include "Runtime/Display/Stage.hpp"

namespace screentest {

/// Presses and releases the pointer on the origin of `target` (buttons are centred on it).
inline void clickOn(rt::Stage& stage, const rt::DisplayObject& target) {
  const rt::Point at = target.localToGlobal({0, 0});
  stage.pointerMove(at.x, at.y);
  stage.pointerDown(at.x, at.y);
  stage.pointerUp(at.x, at.y);
}

/// The key goes down, a frame runs its binding, the key comes up, a frame runs its release.
inline void pressKey(gametest::Game& game, unsigned code) {
  game.app->stage().keyDown(code, 0);
  game.frame();
  game.app->stage().keyUp(code, 0);
  game.frame();
}

}  // namespace screentest
