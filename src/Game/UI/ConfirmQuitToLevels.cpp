#include "Game/UI/ConfirmQuitToLevels.hpp"

#include "Engine/Tools/Camera2D.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameSettings.hpp"

namespace {

/// Both answers let the level run again before anything else happens.
void resume() {
  if (GameSettings::Cam && GameSettings::Cam->paused) GameSettings::Cam->TogglePause();
}

}  // namespace

void ConfirmQuitToLevels::Show() {
  if (Visible) return;
  open("ConfirmQuitToLevels");
}

void ConfirmQuitToLevels::Yes() {
  resume();
  Hide();
  if (const auto level = GameSession::currentLevel) level->QuitToLevels();
}

void ConfirmQuitToLevels::No() {
  resume();
  Hide();
}
