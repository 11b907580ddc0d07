#pragma once
// One press of an on-screen button by the bot, played as a player's hand does it: the pointer
// moves over the button in one frame, and a later frame presses and releases it there, so the
// stage sees over, down, up and makes the click itself. The button's spot is found afresh from
// the display tree at every step (a hanging level button sways), and the press waits while
// something else lies over that spot (a notice, a card): only what the pointer would really
// hit gets pressed.
//
//   ButtonPress press;
//   press.Start(menu->playBtn->self(), "MainMenu", "playBtn");
//   ... before every frame: if (press.Play(stage, nowMs, out)) -> the release was sent

#include <memory>
#include <string>
#include <vector>

#include "Runtime/App/InputScript.hpp"
#include "Runtime/Core/Point.hpp"

namespace rt {
class DisplayObject;
class Stage;
}  // namespace rt

class ButtonPress {
 public:
  /// How long the pointer rests over a button before it presses it (ms of game time).
  static constexpr double HoverMs = 100;

  /// Aims the next press at `target`; `screen` and `button` name it in the bot's record.
  void Start(std::weak_ptr<rt::DisplayObject> target, std::string screen, std::string button);
  /// Drops the press (its button went away).
  void Cancel() {
    target_.reset();
    active_ = false;
  }
  [[nodiscard]] bool Active() const { return active_; }

  /// The press's next step before the frame at `nowMs`. Returns true once the button has been
  /// pressed and released; false while it is on its way or has been dropped (Active() tells).
  bool Play(rt::Stage& stage, double nowMs, std::vector<rt::InputEvent>& out);

  /// A pointer event of the bot's hand at `at`, stamped with the game time (every press, move
  /// and release the bot makes, on a button or on the level).
  static rt::InputEvent Pointer(rt::InputEvent::Kind kind, double nowMs, const rt::Point& at);

  [[nodiscard]] const std::string& Screen() const { return screen_; }
  [[nodiscard]] const std::string& Button() const { return button_; }

 private:
  std::weak_ptr<rt::DisplayObject> target_;
  std::string screen_;
  std::string button_;
  bool active_ = false;
  bool hovering_ = false;  // the pointer has moved over the button
  double hoverSince_ = 0;
};
