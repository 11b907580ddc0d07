#pragma once
// "Leave this level?", asked by the level's quit button during play. The level pauses the
// camera before it asks (BasicLevel::ShowQuitDialog); either answer resumes it first. Yes then
// leaves the level for the level selection, without results and without saving its score; no
// lets play go on exactly where it stopped.
//
//   GameSettings::Cam->TogglePause();
//   ConfirmQuitToLevels::Show();

#include <string>

#include "Game/UI/YesNoOverlay.hpp"

class ConfirmQuitToLevels final : public YesNoOverlay<ConfirmQuitToLevels> {
 public:
  /// Opens the dialog on top of everything, unless it is already up.
  static void Show();

  /// Resumes the camera, closes, and quits the current level to the level selection.
  void Yes() override;
  /// Resumes the camera and closes.
  void No() override;

  [[nodiscard]] std::string className() const override { return "ConfirmQuitToLevels"; }
};
