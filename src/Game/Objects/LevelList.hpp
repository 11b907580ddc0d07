#pragma once
// The spawned creatures (fish, seagulls, pigs) and their lists in the level. Removing one
// while the game is not in play also takes it out of its list, which is how the level's
// teardown empties them; during play a creature that leaves the scene stays listed until the
// teardown (off screen it overlaps nothing).
//
//   void Fish::Remove() { const auto keep = self(); GameObject::Remove(); LeaveLevelList(*this, &BasicLevel::fishBin);
//   }

#include <memory>
#include <vector>

#include "Game/BasicLevel.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameState.hpp"

/// Outside play, takes `creature` out of the current level's `list` (a removed one is simply
/// not found). The caller holds the creature while this runs: the list may own the last
/// reference.
template <class T>
void LeaveLevelList(T& creature, std::vector<std::shared_ptr<T>> BasicLevel::*list) {
  if (GameSession::gameState == GameState::Playing || !GameSession::currentLevel) return;
  std::erase_if((*GameSession::currentLevel).*list, [&](const std::shared_ptr<T>& p) { return p.get() == &creature; });
}
