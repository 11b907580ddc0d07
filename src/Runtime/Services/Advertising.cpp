/*
 * Takes one interstitial at a time from load through ready and shown to dismissed. A load starts a
 * delay that sets ready_. Showing uses that flag up and puts a CardDialog on the stage with a key
 * listener beside it. The button and the keys both end in dismiss(), which reports through
 * onDismissed.
 */
#include "Runtime/Services/Advertising.hpp"

#include <exception>

#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Services/CardDialog.hpp"

namespace rt {

Advertising::Advertising(Stage& stage, Provider provider) : stage_(stage), provider_(provider) {}

// The delay, the key listener and the card's button hold a bare `this`, so none may stay behind.
Advertising::~Advertising() {
  loading_.cancel();
  if (keyListener_) stage_.removeEventListener(keyListener_);
  if (card_) card_->removeFromParent();
}

Advertising::Provider Advertising::providerFromName(const std::string& name) {
  if (name == "house") return Provider::House;
  if (name != "off") log::warn("unknown advertising provider '{}': ads are off", name);
  return Provider::Off;
}

void Advertising::init(const std::string& adUnitId) { unit_ = adUnitId; }

void Advertising::loadInterstitial() {
  // Asking again during a load does not restart the wait, and a ready ad is kept.
  if (provider_ == Provider::Off || ready_ || loading_.active()) return;
  loading_ = Delay::after(kHouseLoadMs, [this] { ready_ = true; });
}

void Advertising::showInterstitial() {
  if (!ready_ || card_) return;
  ready_ = false;
  try {
    card_ = std::make_shared<CardDialog>(
        stage_.stageWidth(), stage_.stageHeight(), "Ladybug Bay",
        "Thirty levels of flowers, nets and flying pigs are waiting for you. Collect all 37 achievements!",
        std::vector<CardDialog::Button>{{"Continue", [this] { dismiss(); }}});
    stage_.addChild(card_);
    // Any key closes the card, and does only that: heard before the game's own key listeners
    // and kept from them, it neither mutes nor asks to quit the level beneath.
    keyListener_ = stage_.addEventListener(
        events::KeyDown,
        [this](Event& e) {
          e.stopImmediatePropagation();
          dismiss();
        },
        false, kCardKeyPriority);
  } catch (const std::exception& e) {
    log::warn("the interstitial could not be shown: {}", e.what());
    card_.reset();
  }
}

void Advertising::dismiss() {
  // Moving card_ out makes a second call return here, so each card is reported once, after
  // showing() has turned false.
  if (!card_) return;
  auto card = std::move(card_);
  card->removeFromParent();
  if (keyListener_) stage_.removeEventListener(keyListener_);
  keyListener_ = 0;
  if (onDismissed) onDismissed();
}

}  // namespace rt
