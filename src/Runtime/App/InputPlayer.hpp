#pragma once
// Plays an input script into the stage on the game clock: every event whose time has come is
// delivered before the frame that follows it. Also records what the player did (--record).

#include <cstddef>
#include <functional>
#include <vector>

#include "Runtime/App/InputScript.hpp"

namespace rt {

class Stage;

class InputPlayer {
 public:
  InputPlayer(Stage& stage, std::vector<InputEvent> events) : stage_(stage), events_(std::move(events)) {}

  /// Delivers every event due at or before `nowMs`. Activation events and `quit` go to the
  /// handlers below instead of the stage.
  void deliverUntil(double nowMs);
  [[nodiscard]] bool finished() const { return next_ >= events_.size(); }
  /// Time of the last event, or 0 for an empty script.
  [[nodiscard]] double lastTimeMs() const;

  std::function<void(bool active)> onActivation;
  /// Hears every event as it is played (a recording keeps them).
  std::function<void(const InputEvent&)> onPlayed;
  std::function<void()> onQuit;

  /// Sends one event to the stage now (also used by the desktop backend's recorder tests).
  static void deliver(Stage& stage, const InputEvent& e);

 private:
  Stage& stage_;
  std::vector<InputEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace rt
