#pragma once
// The game's tuning values and switches, by the names every part of the game uses. Static: no
// instances. Everything is fixed except Gravity, FireworksCount and FireworksCooldown, which
// are ordinary game-wide values (the game itself never changes them; Reset puts them back).

#include <string_view>

#include <BuildSettings.hpp>

struct GameConst {
  GameConst() = delete;

  // ---- build settings and screen switches
  /// The page of our other games, opened by the more-games and sponsor buttons (a setting of
  /// the build, LB_MORE_GAMES_URL).
  static constexpr std::string_view MoreGames = buildsettings::MoreGamesAddress;
  static constexpr bool SHOW_LOGO_SCEREN = false;          ///< the logo screen before the main menu
  static constexpr bool SHOW_MORE_GAMES_BUTTON = true;     ///< on the main menu and the level selection
  static constexpr bool SHOW_SPONSOR_BUTTON = false;       ///< on both screens
  static constexpr bool SHOW_SCORE_SUBMIT_BUTTON = false;  ///< on the level selection

  // ---- points of a gathered object, times the multiplier (looked up by ClassScore)
  static constexpr int Score_WhiteFlower = 10;
  static constexpr int Score_BlueFlower = 15;
  static constexpr int Score_OrangeFlower = 20;
  static constexpr int Score_PinkFlower = 25;
  static constexpr int Score_VioletFlower = 30;
  static constexpr int Score_SunFlower = 35;
  static constexpr int Score_ShineFlower = 50;
  static constexpr int Score_Present = 200;
  static constexpr int Score_BasketBallNet = 300;  ///< for each basket through a net
  static constexpr int HiddenCoin = 1000;          ///< the hidden coin, not multiplied
  static constexpr int HitOnTheHead = 10;          ///< a bounce on the hero's head, the first 12 of a level
  static constexpr int TrailActiveBonus = 0;       ///< unused by the game

  // ---- levels
  static constexpr int NUMBER_OF_LEVELS = 30;
  static constexpr int LEVEL_SCREEN_LEVELS_PER_COLUMN = 6;
  /// Level n is built from the layout symbol "Level" + (n + LEVEL_START_AT_LEVEL).
  static constexpr int LEVEL_START_AT_LEVEL = 1;
  static constexpr int PIGS_START_LEVEL = 5;  ///< the first level with flying pigs

  // ---- motion and timing
  /// Downward acceleration (object units) of everything that falls; a quarter of it for the
  /// hanging level buttons.
  static inline double Gravity = 0.08;
  static constexpr int Overview_StartUpDelay = 500;  ///< ms from a level's creation to its overview
  static constexpr int Overview_WaitTime = 1500;     ///< ms the overview rests at the top
  static constexpr double Game_NormalSpeed = 0.1;    ///< the level's time scale during play
  static constexpr double Game_SlowMotion = 0;       ///< unused by the game
  /// Distance from the last flower under which "The Matrix" counts; at 0 it never does.
  static constexpr int Game_SlowMoDistance = 0;

  // ---- multiplier steps
  static constexpr double Multi_Butterfly = 0.2;
  static constexpr double Multi_Bird = 0.4;

  // ---- the finale of the last level
  static inline int FireworksCount = 24;      ///< bursts of the finale fireworks
  static inline int FireworksCooldown = 500;  ///< ms before the first burst

  /// The points of the constant named "Score_" + `selfClass` ("ShineFlower" gives 50), or 0
  /// when there is no such constant.
  [[nodiscard]] static int ClassScore(std::string_view selfClass);

  /// Puts the variable values back to their defaults (for tests).
  static void Reset();
};
