#pragma once
// The rate-this-game prompt: a small card with a title, a message and two buttons. "Rate"
// opens the configured address in the browser (a build without one thanks the player on a
// friendly card instead); "Later" closes it. It never blocks the game.

#include <memory>
#include <string>

namespace rt {

class Stage;
class CardDialog;

class RatePrompt {
 public:
  RatePrompt(Stage& stage, std::string rateAddress) : stage_(stage), address_(std::move(rateAddress)) {}
  ~RatePrompt();

  /// Prepares the prompt for an application (the identifier may be empty).
  void create(const std::string& appId, const std::string& title, const std::string& message);
  /// Shows the prompt at once with this title and message.
  void show(const std::string& title, const std::string& message);
  [[nodiscard]] bool showing() const { return card_ != nullptr; }
  void close();
  /// What the buttons do (tests press them through the card's buttons).
  void rate();

 private:
  Stage& stage_;
  std::string address_;
  std::string appId_;
  std::shared_ptr<CardDialog> card_;
};

}  // namespace rt
