// Spawned creatures and the level's lists: outside play a removed fish, seagull or pig leaves
// its list (the teardown relies on it); during play it stays listed until the teardown.

#include <gtest/gtest.h>

#include <algorithm>

#include "Game/Objects/Fish.hpp"
#include "Game/Objects/Pig.hpp"
#include "Game/Objects/Seagull.hpp"
#include "LevelFixture.hpp"

namespace {

using LevelLists = leveltest::Level;

template <class T>
bool listed(const std::vector<std::shared_ptr<T>>& list, const T& o) {
  return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
}

TEST_F(LevelLists, ACreatureRemovedOutsidePlayLeavesItsListAndDuringPlayStaysInIt) {
  start(5);  // pigs from level 5 on
  ASSERT_TRUE(untilPlaying());
  ASSERT_TRUE(
      runUntil([] { return !level().fishBin.empty() && !level().seagullBin.empty() && !level().pigBin.empty(); }));
  auto fish = level().fishBin.front();
  auto gull = level().seagullBin.front();
  auto pig = level().pigBin.front();

  // In play: out of the scene, still listed.
  fish->Remove();
  EXPECT_TRUE(listed(level().fishBin, *fish));

  GameSession::gameState = GameState::Stopped;
  for (int twice = 0; twice < 2; ++twice) {  // a second removal changes nothing
    fish->Remove();
    gull->Remove();
    pig->Remove();
  }
  EXPECT_FALSE(listed(level().fishBin, *fish));
  EXPECT_FALSE(listed(level().seagullBin, *gull));
  EXPECT_FALSE(listed(level().pigBin, *pig));
  GameSession::gameState = GameState::Playing;
}

}  // namespace
