#pragma once
// The logo shown before the main menu when the game is built with the logo switch on: the
// symbol "LogoScreen" over the whole screen, its emblem logoArt fading in over a second,
// resting, and fading out 4.5 s after it opened. Any click closes it at once. Closing runs the
// end callback (the main menu).
//
//   LogoScreen::Show([] { MainMenu::Show(); });

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Tools/SleepHandle.hpp"
#include "Runtime/Display/MovieClip.hpp"

namespace rt {
class Tween;
}

class LogoScreen : public rt::MovieClip {
 public:
  static constexpr double FadeSeconds = 1;
  static constexpr unsigned FadeOutAfterMs = 4500;  ///< from opening to the start of the fade out

  /// The screen on display, or none.
  static inline std::shared_ptr<LogoScreen> screen;
  /// Its placed emblem, logoArt, while the screen is on display.
  static inline std::shared_ptr<rt::DisplayObject> logo;
  /// Runs when the screen closes.
  static inline std::function<void()> OnEnd;

  /// Opens the screen on top of the game root unless it is on display.
  static void Show(std::function<void()> onEnd = nullptr);
  /// Runs OnEnd and takes the screen away; nothing when none is on display.
  static void Hide();
  /// Forgets the screen without running OnEnd (the end of the run, tests).
  static void Reset();

  LogoScreen();
  [[nodiscard]] std::string className() const override { return "LogoScreen"; }

 private:
  /// Fades the logo's opacity; the fade ends on its own once the logo is gone.
  static std::shared_ptr<rt::Tween> fade(double from, double to);
  static inline std::vector<std::shared_ptr<rt::Tween>> fades_;
  static inline SleepHandle fadeOut_;  // the wait before the logo fades out on its own
};
