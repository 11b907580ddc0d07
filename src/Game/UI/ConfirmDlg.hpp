#pragma once
// "Clear all progress?", asked by the level selection's clear button. Yes wipes the saved
// progress and rebuilds the level selection from it; no keeps everything and is a wise move.
//
//   ConfirmDlg::Show();   // a second Show while it is up changes nothing

#include <string>

#include "Game/UI/YesNoOverlay.hpp"

class ConfirmDlg final : public YesNoOverlay<ConfirmDlg> {
 public:
  /// Opens the dialog on top of everything, unless it is already up.
  static void Show();

  /// Clears the progress (GameSession::Root::ClearProgress), closes, rebuilds the level selection.
  void Yes() override;
  /// Wins "Wise Move", closes.
  void No() override;

  [[nodiscard]] std::string className() const override { return "ConfirmDlg"; }
};
