#pragma once
// The game-wide values every part of the game shares: the level being played, the coarse game
// state, the completed levels, the display root the screens go on. The game owns them; the
// application root fills `root` and `game` at start-up and empties them at the end. What only
// the root can do (write the saved progress, wipe it) the game asks through `Root`.
//
//   GameSession::LoadLevel(3, [] { LevelsScreen::Hide(); });
//   GameSession::game->addChild(notice);        // on top of everything
//   GameSession::RequestSave();                 // written once, after this frame

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Game/GameState.hpp"

class BasicLevel;
namespace rt {
class DisplayObjectContainer;
}

class GameSession {
 public:
  GameSession() = delete;

  /// What the game asks of the application root, which implements it.
  class Root {
   public:
    virtual ~Root() = default;
    /// The progress has changed: save it. The root saves once between frames, however many
    /// times a frame asks.
    virtual void RequestSave() = 0;
    /// Wipes the saved progress and starts it again (the level selection's reset question).
    virtual void ClearProgress() = 0;
  };

  /// The notifications any part may dispatch on `game` (or bubble up to it).
  static constexpr std::string_view ShowAddNotice = "shosAdd";    ///< an interstitial, when one is ready
  static constexpr std::string_view ShowRateNotice = "shosRate";  ///< the rating prompt, once per run

  /// The application root's services, from its start-up until it goes (none in tests without one).
  static inline Root* root = nullptr;
  /// The outermost display container: every screen, dialog and notice goes on it.
  static inline rt::DisplayObjectContainer* game = nullptr;
  /// The level being played, or none (on the menus).
  static inline std::shared_ptr<BasicLevel> currentLevel;
  /// The coarse game state, a code of GameState.
  static inline int gameState = GameState::Initialized;
  /// 0, then every completed level number in the order of completion; 0 opens level 1.
  static inline std::vector<int> GameProgress{0};
  /// The player's own progress while every level is opened for this run (--unlock-all), with
  /// the levels completed since: what saves write. None otherwise.
  static inline std::optional<std::vector<int>> OwnProgress;

  /// Builds the level `level` (1..30) and makes it currentLevel; `callback` runs once, 100 ms
  /// later.
  static void LoadLevel(int level = 1, std::function<void()> callback = nullptr);
  /// Records `level` as completed: in GameProgress, and in OwnProgress when there is one.
  static void CompleteLevel(int level);
  /// Asks the root for a save (nothing without a root).
  static void RequestSave();

  /// The values back to their start-up state (tests, and the end of the run).
  static void Reset();
};
