#pragma once
// The codes of the coarse game state that the application root keeps in GameSession::gameState.
// Static: no instances.

struct GameState {
  GameState() = delete;

  static constexpr int Playing = 0;      ///< set by the level when its opening overview ends
  static constexpr int MainMenu = 1;     ///< unused by the game
  static constexpr int Results = 2;      ///< set by the results screen when it shows
  static constexpr int Paused = 3;       ///< unused: pausing is the camera's
  static constexpr int Recording = 4;    ///< unused by the game
  static constexpr int Stopped = 5;      ///< set by the level's teardown
  static constexpr int Initialized = 6;  ///< the state at start-up
  static constexpr int Win = 7;          ///< unused by the game
  static constexpr int Lose = 8;         ///< unused by the game
};
