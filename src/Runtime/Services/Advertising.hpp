#pragma once
// The advertising extension: interstitials shown at the start of some levels. On a desktop
// there is no ad network, so the provider is a setting of the build:
//   "house" - a full-screen card of the game's own that is ready about 1.5 s after a load
//             request and reports when the player dismisses it ("Continue" or any key);
//   "off"   - never ready.
// It never blocks the game and never throws into it.

#include <functional>
#include <memory>
#include <string>

#include "Runtime/Time/Timer.hpp"

namespace rt {

class Stage;
class CardDialog;

class Advertising {
 public:
  enum class Provider { House, Off };
  /// How long a house interstitial takes to become ready after a load request.
  static constexpr double kHouseLoadMs = 1500;
  /// The card's key listener runs ahead of every ordinary one (priority 0).
  static constexpr int kCardKeyPriority = 1000;

  Advertising(Stage& stage, Provider provider);
  ~Advertising();

  /// "house" or "off"; anything else is logged and taken as "off".
  static Provider providerFromName(const std::string& name);

  void init(const std::string& adUnitId);
  /// Loads an interstitial without showing it.
  void loadInterstitial();
  [[nodiscard]] bool isInterstitialReady() const { return ready_; }
  /// Shows the pending interstitial; nothing happens when none is ready.
  void showInterstitial();
  [[nodiscard]] bool showing() const { return card_ != nullptr; }
  /// Called when the player has dismissed an ad screen.
  std::function<void()> onDismissed;
  /// Dismisses the card as the player would (tests, and the key handler).
  void dismiss();

 private:
  Stage& stage_;
  Provider provider_;
  std::string unit_;
  bool ready_ = false;
  Delay loading_;
  std::shared_ptr<CardDialog> card_;
  std::uint64_t keyListener_ = 0;
};

}  // namespace rt
