/*
 * Sends Escape and Enter to the topmost overlay, with the current level as the fallback for Escape
 * alone.
 */
#include "Game/UI/DialogKeys.hpp"

#include <memory>

#include "Engine/Tools/KeyManager.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameSession.hpp"
#include "Game/UI/Overlay.hpp"

void DialogKeys::Bind(KeyManager& keys) {
  keys.Add("Back", "Esc", [] { Back(); });
  keys.Add("Confirm", "Enter", [] { Confirm(); });
}

void DialogKeys::Back() {
  if (Overlay* top = Overlay::Topmost()) {
    // The answer takes the dialog away: keep it until the answer is done.
    const auto keep = top->self();
    top->Cancel();
    // Without this return, the Escape that answers a dialog would go on to ask about quitting the
    // level.
    return;
  }
  if (const auto level = GameSession::currentLevel) level->ShowQuitDialog();
}

void DialogKeys::Confirm() {
  if (Overlay* top = Overlay::Topmost()) {
    const auto keep = top->self();
    top->Confirm();
  }
}
