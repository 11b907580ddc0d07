/*
 * Replaces the current level, extends the progress lists and forwards save requests, all on static
 * values shared by the whole game.
 */
#include "Game/GameSession.hpp"

#include <algorithm>

#include "Engine/Tools/Thread.hpp"
#include "Game/BasicLevel.hpp"

void GameSession::LoadLevel(int level, std::function<void()> callback) {
  currentLevel = std::make_shared<BasicLevel>(level);
  // The caller's callable checks for itself what is still there when it runs.
  if (callback) Thread::Sleep(100, std::move(callback)).Detach();
}

void GameSession::CompleteLevel(int level) {
  // A level already in a list is skipped: from {0, 1}, completing 1 changes nothing and completing
  // 2 gives {0, 1, 2}.
  for (std::vector<int>* progress : {&GameProgress, OwnProgress ? &*OwnProgress : nullptr})
    if (progress && std::find(progress->begin(), progress->end(), level) == progress->end()) progress->push_back(level);
}

void GameSession::RequestSave() {
  if (root) root->RequestSave();
}

void GameSession::Reset() {
  root = nullptr;
  game = nullptr;
  currentLevel.reset();
  gameState = GameState::Initialized;
  GameProgress = {0};
  OwnProgress.reset();
}
