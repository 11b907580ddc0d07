/*
 * Shows one prompt card on the stage at a time and turns its two buttons into calls back into this
 * object.
 */
#include "Runtime/Services/RatePrompt.hpp"

#include <exception>

#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Services/CardDialog.hpp"
#include "Runtime/Services/FriendlyCard.hpp"

namespace rt {

RatePrompt::~RatePrompt() { close(); }

void RatePrompt::create(const std::string& appId, const std::string&, const std::string&) { appId_ = appId; }

void RatePrompt::show(const std::string& title, const std::string& message) {
  if (card_) return;
  try {
    card_ = std::make_shared<CardDialog>(
        stage_.stageWidth(), stage_.stageHeight(), title, message,
        std::vector<CardDialog::Button>{{"Rate", [this] { rate(); }}, {"Later", [this] { close(); }}});
    stage_.addChild(card_);
  } catch (const std::exception& e) {
    log::warn("the rate prompt could not be shown: {}", e.what());
    // If `addChild` threw, `card_` is already set; left so, `showing()` would stay true and each
    // later `show` would return early.
    card_.reset();
  }
}

void RatePrompt::rate() {
  close();
  openAddressOrCard(stage_, address_, "Thank you!", "It means a lot to us. Tell a friend about the game, too!");
}

void RatePrompt::close() {
  if (!card_) return;
  // Emptying `card_` first makes `showing()` false at once, while the local keeps the card alive
  // through its removal.
  auto card = std::move(card_);
  card->removeFromParent();
}

}  // namespace rt
