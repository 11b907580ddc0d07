#pragma once
// The base of every button of every screen (play, help, more games, close, next, previous,
// yes, no, submit): an editor-drawn clip with the frames "up", "over" and "down" that shows
// the pointer's state on its own and hands over, out and click to the screen's callbacks.
// A click gives the keyboard focus back to the stage (so "m" and the other keys keep working),
// runs OnClick and then sounds "hit1", so every press of every screen is heard.
//
//   menu->playBtn->OnClick = [] { MainMenu::Hide(); LevelsScreen::Show(); };

#include <array>
#include <functional>
#include <string>

#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Events/EventDispatcher.hpp"

class BasicButton : public rt::MovieClip {
 public:
  /// Listens to the pointer over, out, down, up and click; no hand cursor.
  BasicButton();

  std::function<void()> OnOver;   ///< the pointer came over the button; none by default
  std::function<void()> OnOut;    ///< the pointer left it; none by default
  std::function<void()> OnClick;  ///< pressed and released on it; none by default

  /// A click: focus back to the stage, OnClick, then the click sound. OnClick may hide the
  /// screen or Remove this very button; the sound still plays.
  void ProcessClick();
  /// Forgets the three callbacks and stops listening to the pointer (safe to repeat).
  void Remove();

  [[nodiscard]] std::string className() const override { return "BasicButton"; }

 protected:
  void timelineSet() override;

 private:
  /// Shows a state frame when the art has it (a button drawn with one frame stays as it is).
  void show(std::string_view label);

  std::array<rt::ListenerId, 5> listeners_{};
};
