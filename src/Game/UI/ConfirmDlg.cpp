#include "Game/UI/ConfirmDlg.hpp"

#include "Game/GameSession.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/UI/LevelsScreen.hpp"

void ConfirmDlg::Show() {
  if (Visible) return;
  open("ConfirmDlg");
}

void ConfirmDlg::Yes() {
  if (GameSession::root) GameSession::root->ClearProgress();
  Hide();
  // The level selection beneath is rebuilt from the empty progress.
  LevelsScreen::Hide();
  LevelsScreen::Show();
}

void ConfirmDlg::No() {
  ScoreSystem::RegisterAchievement(ScoreSystem::AC_WiseChoice);
  Hide();
}
