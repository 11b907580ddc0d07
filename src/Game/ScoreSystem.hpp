#pragma once
// The one score keeper of the game: the score of the level being played, the multiplier that
// birds and butterflies raise, the per-level counters, the best score of each level, the
// running total, and the table of the 37 achievements with their unlocked state. Static: no
// instances. The best scores, the total and the unlocked achievements are saved with the
// progress (GameSession::RequestSave).
//
//   ScoreSystem::Register(*flower);   // "Score_" + its class, times the multiplier
//   ScoreSystem::Multiplier += GameConst::Multi_Bird;
//   ScoreSystem::RegisterAchievement(ScoreSystem::AC_FirstBug);  // notice and save, once
//   scoreLbl->text(ScoreSystem::ScoreFormatted());              // "1,250"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Game/Achievement.hpp"

namespace rt {
class DisplayObject;
}

class ScoreSystem {
 public:
  ScoreSystem() = delete;

  // ---- scores
  /// The score of the current level; 0 at start; never negative.
  [[nodiscard]] static double Score() { return score_; }
  /// Stores the value; a negative one is stored as 0.
  static void Score(double value);
  /// Factor for the class points of gathered objects; 1 at the start of a level.
  static inline double Multiplier = 1;
  /// Boat bounces of the flying ladybug in this level.
  static inline int HitsOnTheHead = 0;
  /// Most flowers gathered in one throw since the game started (never reset, not saved).
  static inline int MaxCombo = 0;
  /// The best score of each level, index level - 1; none until a level score is recorded.
  static inline std::optional<std::vector<double>> MaxScores;

  /// Adds `points` to the score.
  static void Register(double points);
  /// Adds the points of a gathered game object: the constant "Score_" + its SelfClass times
  /// the multiplier (0 for a class without one). Anything that is not a game object adds
  /// nothing and is logged.
  static void Register(const rt::DisplayObject& object);
  /// The whole part of the score with commas between groups of three digits: "1,000".
  [[nodiscard]] static std::string ScoreFormatted();
  /// Records the score as the best of `level` (1..30) when it beats the one before, and then
  /// adds the whole score (not the difference) to the running total.
  static void RegisterLevelScore(int level);
  /// The running total rounded to the nearest integer (15.5 reads 16).
  [[nodiscard]] static double FinalScore();
  /// Stores the running total as given (loading the progress).
  static void FinalScore(double value) { finalScore_ = value; }
  [[nodiscard]] static std::string FinalScoreFormatted();

  /// Score 0, Multiplier 1, HitsOnTheHead 0: the start of a level.
  static void Reset();
  static void ResetMultiplier() { Multiplier = 1; }
  static void ResetFinalScore() { finalScore_ = 0; }
  /// Does nothing: the game submits scores nowhere (its button is hidden).
  static void Submit(const std::function<void()>& onEnd = nullptr);

  // ---- achievements
  /// The unlocked achievements, in the order they were unlocked.
  static inline std::vector<Achievement> UnlockedAchievements;
  /// Unlocks the achievement once: it joins the unlocked list, shows its text as a notice
  /// (ComboNotif) and the progress is saved. An unlocked one does nothing.
  static void RegisterAchievement(Achievement& a);
  /// True exactly while the achievement is still to be won.
  [[nodiscard]] static bool IsAchievementAvailabe(const Achievement& a) { return a.available == 1; }
  /// Every unlocked achievement becomes available again; the unlocked list empties.
  static void ResetAchievements();
  /// Takes saved records in order: the table's record of the same id takes the saved
  /// `available` and `text`, and the saved record joins the unlocked list (once per id). A
  /// record whose id is not in the table is skipped with a log line.
  static void LoadAchievements(const std::vector<Achievement>& saved);
  /// The table's record with this id, or null.
  [[nodiscard]] static Achievement* FindAchievement(std::string_view id);
  static constexpr std::size_t AchievementCount = 37;
  /// The whole table, in its order.
  [[nodiscard]] static const std::array<Achievement*, AchievementCount>& Achievements();

  /// Everything back to its start-up state, the table's texts included (tests).
  static void ResetEverything();

  // ---- the table (every record starts available)
  static Achievement AC_FirstBug;       ///< "First Airborne": an allowed throw
  static Achievement AC_Overboard;      ///< "Overboard": the ladybug lands in the water
  static Achievement AC_HalfWay;        ///< "Half Way There": level 10's overview ends
  static Achievement AC_Butterfly;      ///< "Butterfly Owned": a butterfly's last life
  static Achievement AC_Bird;           ///< "Parrot Owned": a bird's last life
  static Achievement AC_HitOnTheHead;   ///< "Heads Up": a bounce off the boat
  static Achievement AC_HitPemmy;       ///< "Pemmy Hit": the heroine bumped, from level 6
  static Achievement AC_BigFlower;      ///< "Big Flower": a flower shown at more than twice its size
  static Achievement AC_TheMatrix;      ///< "The Matrix": never, with Game_SlowMoDistance 0
  static Achievement AC_Present;        ///< "Oh a Present": a present hit
  static Achievement AC_Olympiics;      ///< "Olympics": the 15th jump of a level
  static Achievement AC_BigFish;        ///< "Big Fish": a big fish spawned
  static Achievement AC_Fisherman;      ///< "Fisherman": a jumping fish clicked
  static Achievement AC_Supermarket;    ///< "Supermarket": the basket bumped, from level 6
  static Achievement AC_HiddenCoin;     ///< "Hidden Coin": the hidden coin hit
  static Achievement AC_Submarine;      ///< "Submarine": a throw aimed below the low boat
  static Achievement AC_Welcome;        ///< "Started the Game": 2 s after the main menu
  static Achievement AC_Help;           ///< "Looked for Help": the help screen opened
  static Achievement AC_LevelsPlay;     ///< "Menu Fun": four level buttons rolled over quickly
  static Achievement AC_BigBird;        ///< "Big Bird": the last life of a very big bird
  static Achievement AC_PemmyFan;       ///< "PemmyPad Fan": level 15's overview ends
  static Achievement AC_Credits;        ///< "Read Credits": the credits page reached
  static Achievement AC_BrokenButton;   ///< "Broken Button": the inert button clicked
  static Achievement AC_UnlockedGame;   ///< "iPhone Game": level 5's overview ends
  static Achievement AC_ClearScores;    ///< "New Start": the progress cleared
  static Achievement AC_WiseChoice;     ///< "Wise Move": clearing the progress declined
  static Achievement AC_Overview;       ///< "Your first overview": a level's overview starts
  static Achievement AC_AirTime;        ///< "Amazing Air time": a throw airborne over 10 s
  static Achievement AC_PemmyKiss;      ///< "Charming": the hero near the heroine after level 5
  static Achievement AC_Fireworks;      ///< "Fireworks": level 30 completed
  static Achievement AC_Completed;      ///< "Beat the game!!!": the level list with level 30 done
  static Achievement AC_SecretSpeaker;  ///< "Secret Message": the level list's butterfly clicked
  static Achievement AC_Teleport;       ///< "Teleport found": through a teleport
  static Achievement AC_Sports;         ///< "Sports Season": the hero's throw through a net
  static Achievement AC_ProPlayer;      ///< "Pro Player": a net's third basket
  static Achievement AC_PigHit;         ///< "Help from Ormund": a pig grabs the ladybug
  static Achievement AC_OrmundScores;   ///< "Ormund Scored": a pig's throw through a net

 private:
  static inline double score_ = 0;
  static inline double finalScore_ = 0;
};
