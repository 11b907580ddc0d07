/*
 * Keeps the score panel in step with the current level by polling once per update rather than
 * being notified. Update first settles whether the panel shows at all, then compares each number
 * with the one last written.
 */
#include "Game/UI/ScoreDisplay.hpp"

#include <cstdio>
#include <string>

#include "Game/BasicLevel.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameState.hpp"
#include "Game/Objects/GameArt.hpp"
#include "Game/ScoreSystem.hpp"

ScoreDisplay::ScoreDisplay() {
  setTimeline(GameArt::Timeline("ScorePanel"));
  scoreLbl_ = rt::childAs<rt::TextField>(*this, "scoreLbl");
  flowersLbl_ = rt::childAs<rt::TextField>(*this, "flowersLbl");
  PosLock = true;
  Pos = {Left, Top};
  visible(false);
}

void ScoreDisplay::Update(double /*step*/) {
  const BasicLevel* level = GameSession::currentLevel.get();
  const bool playing = level && GameSession::gameState == GameState::Playing;
  if (visible() != playing) visible(playing);
  if (!playing) return;
  // The score reads as ScoreFormatted shows it: its whole part.
  const auto score = static_cast<long long>(ScoreSystem::Score());
  // Comparing whole parts means a move from 149.2 to 149.8 rewrites nothing.
  if (score != shownScore_ && scoreLbl_) {
    shownScore_ = score;
    scoreLbl_->text(ScoreSystem::ScoreFormatted());
  }
  const int flowers = level->TotalFlowers - level->FlowersGathered;
  if (flowers != shownFlowers_ && flowersLbl_) {
    shownFlowers_ = flowers;
    // An int needs at most 11 characters and the terminator, so the text is never cut.
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d", flowers);
    flowersLbl_->text(std::string(text, static_cast<std::size_t>(n)));
  }
}
