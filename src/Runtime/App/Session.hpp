#pragma once
// What a run does around its frames, the same on both backends: plays the input script,
// records input (--record), writes the screenshots that are due, stops at --until or on quit,
// and writes the state dump at the end.

#include <optional>
#include <vector>

#include "Runtime/App/InputPlayer.hpp"
#include "Runtime/App/InputScript.hpp"

namespace rt {

class App;

class Session {
 public:
  /// `script` is the already parsed --script or --replay file, if any.
  Session(App& app, std::optional<InputScript> script);

  /// Before the frame at run time `nowMs` (clock::sinceStart: it goes on while the game is
  /// paused, so a script's "activate" still comes): the script's due events, then the bot's,
  /// reach the stage.
  void beforeFrame(double nowMs);
  /// After that frame: due screenshots are written. Returns false when the run should end.
  bool afterFrame(double nowMs);
  /// The player's own input on the desktop, kept for --record.
  void recordInput(const InputEvent& e);
  /// The player sent the game to the background (false) or brought it back (true): recorded,
  /// then told to the app.
  void playerActivation(bool active);
  /// The player's pointer at logical stage point (x, y) now: recorded, then played to the stage.
  void playerPointer(InputEvent::Kind kind, double x, double y);
  /// The player's pointer at frame pixel (px, py), mapped back through the picture's fit. On a
  /// bar beside the picture a move or a press does nothing; a release there still ends a press
  /// (at the nearest edge of the picture), so no press is ever left hanging.
  void playerPointerAtPixel(InputEvent::Kind kind, double px, double py);
  /// At the end of the run: the recording, the state dump and the frame log's last row are written. Returns the exit
  /// status (0, or 1 when a file could not be written).
  int finish();

  /// When a run with nothing to play and no --until ends on its own.
  static constexpr double kDefaultRunMs = 10000;

 private:
  App& app_;
  std::optional<InputPlayer> player_;
  std::vector<bool> shotTaken_;
  std::vector<InputEvent> recorded_;
  std::vector<InputEvent> played_;  // the bot's events of one frame, kept to reuse its room
  double endMs_;
  bool failed_ = false;
};

}  // namespace rt
