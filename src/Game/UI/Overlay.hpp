#pragma once
// What the game's dialogs share (the two confirmations and help): an editor-drawn clip put on
// top of the game root, above every screen and the camera's layers, that slides in from above
// with an elastic ease-out and answers the keyboard while it is the topmost one (Escape is its
// "no" or close, Enter its "yes"; see DialogKeys).
//
//   ConfirmDlg::Show();                       // opens, slides in
//   Overlay::Topmost()->Cancel();             // what Escape does: "no"

#include <memory>

#include "Runtime/Display/MovieClip.hpp"

namespace rt {
class Tween;
}

class Overlay : public rt::MovieClip {
 public:
  static constexpr double SlideSeconds = 2;  ///< the slide-in, elastic ease-out

  /// Escape: the dialog's "no" or close. False when it has none.
  virtual bool Cancel() { return false; }
  /// Enter: the dialog's "yes". False when it has none.
  virtual bool Confirm() { return false; }

  /// The overlay highest among the game root's children, or null.
  [[nodiscard]] static Overlay* Topmost();

  /// Adds the clip on top of the game root and runs its y from -(its height) to 0. A slide
  /// that finds the overlay gone ends silently.
  void SlideIn();
  /// Ends the slide where it is and takes the clip off the root.
  void TakeOff();
  /// The slide-in of the last SlideIn (null before and after TakeOff).
  [[nodiscard]] const std::shared_ptr<rt::Tween>& Slide() const { return slide_; }

 private:
  std::shared_ptr<rt::Tween> slide_;
};
