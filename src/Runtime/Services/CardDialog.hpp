#pragma once
// A rounded card over a dimmed screen with a title, a message and one or two buttons: the
// look shared by the runtime's own screens (the house interstitial and the rate prompt), in
// the game's palette and font.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Display/Sprite.hpp"

namespace rt {

class CardDialog : public Sprite {
 public:
  struct Button {
    std::string label;
    std::function<void()> onPress;
  };
  /// Builds the card for a `width` x `height` screen. Buttons sit side by side at the bottom.
  CardDialog(double width, double height, const std::string& title, const std::string& message,
             std::vector<Button> buttons);

  /// Presses the first button (Enter or any key on a one-button card).
  void pressDefault();
  /// The button sprites, left to right (tests press them).
  [[nodiscard]] const std::vector<std::shared_ptr<Sprite>>& buttons() const { return buttonSprites_; }

  [[nodiscard]] std::string className() const override { return "CardDialog"; }

 private:
  std::vector<Button> buttons_;
  std::vector<std::shared_ptr<Sprite>> buttonSprites_;
};

}  // namespace rt
