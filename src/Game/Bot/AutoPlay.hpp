#pragma once
// The bot of --autoplay: it plays the level as a player would, through the pointer alone. Before
// every frame it looks at the level and, when the hero may throw, picks a throw on the flight
// copy (ThrowPlanner), holds the pointer to one side to steer the boat to where the throw starts,
// lets the boat come to rest, chooses the aim finely from there, and releases the pointer on it.
// Both choices are searches run a slice a frame (ThrowSearch), so that the bot never holds up a
// frame; the slices are counted in simulated flight, so a run is the same on any clock. Its presses, moves and
// releases go to the stage on the game clock exactly as an input script's do (and are recorded
// with --record, so a bot's run can be replayed). It never moves the ladybug or scores itself.
//
// Without --start-level it plays the whole game from the main menu, pressing the buttons a
// player presses where they are on the screen: Play on the menu, on the level selection the
// first open level not yet completed, on the results screen Next once the title has dropped in,
// and so on through every open level in order; a card over the game (the rating question, a
// house advertisement) is closed by its last button. Levels the saved progress holds as
// completed are skipped; once none is left to play the run ends. The completions save
// themselves, as a player's do.
//
//   rt::App app(options, rt::cairo::makePainter);  // options.autoplay
//   ... the root on the stage ...
//   AutoPlay bot(app);                 // plays from the next frame on
//
// With --start-level the run ends once that level is complete (and saved by its completion).
// The state dump gets "autoplay": the throws made; per level played, its throws, the game time
// its play began and the time from then to its completion; and the buttons pressed off the level, in order,
// with the screen each was on.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Game/Bot/ButtonPress.hpp"
#include "Game/Bot/FlightSim.hpp"
#include "Game/Bot/ThrowPlanner.hpp"
#include "Game/Bot/ThrowSearch.hpp"
#include "Runtime/App/InputScript.hpp"

class BasicLevel;
class Boat;
namespace rt {
class App;
class DisplayObject;
}  // namespace rt

class AutoPlay {
 public:
  /// A level gets no more than this many throws before the bot gives the run up.
  static constexpr int MaxThrowsPerLevel = 150;
  /// The run ends when no level has been in play for this long (ms of game time).
  static constexpr double IdleLimitMs = 20000;
  /// The boat counts as in place this close to where the throw starts (it moves 12.5 a frame).
  static constexpr double PlaceTolerance = 7;
  /// Screen height at which the pointer is held to steer, clear of the shore's quit button.
  static constexpr double SteerY = 100;
  /// How long a screen is on display before the bot presses on it, as a player looks first.
  static constexpr double LookMs = 400;

  struct LevelRecord {
    int level = 0;
    int throws = 0;
    double startMs = 0;  ///< game time when play began
    double playMs = 0;   ///< game time from the start of play to the completion
    bool completed = false;
  };

  /// A button pressed off the level: the screen or card it was on, its name, the game time.
  struct PressRecord {
    std::string screen;
    std::string button;
    double ms = 0;
  };

  /// Installs the bot on the app's input path and in its state dump.
  explicit AutoPlay(rt::App& app);
  ~AutoPlay();
  AutoPlay(const AutoPlay&) = delete;
  AutoPlay& operator=(const AutoPlay&) = delete;

  /// The levels played so far, in order.
  [[nodiscard]] const std::vector<LevelRecord>& Levels() const { return levels_; }
  /// The buttons pressed off the level so far, in order.
  [[nodiscard]] const std::vector<PressRecord>& Presses() const { return presses_; }
  /// Throws made in the whole run.
  [[nodiscard]] int Throws() const { return throws_; }

 private:
  // Plan: a throw is to be chosen; Search: the choice over the bay under way; Steer: the boat
  // on its way; Settle: the boat coming to rest; Aim: the fine choice of the aim under way.
  enum class Phase { Plan, Search, Steer, Settle, Aim, Thrown };

  void play(double nowMs, std::vector<rt::InputEvent>& out);
  void playLevel(BasicLevel& level, double nowMs, std::vector<rt::InputEvent>& out);
  /// Still, where it was last frame, and on the water.
  [[nodiscard]] bool boatAtRest(const Boat& boat) const;
  /// The aim is chosen finely from where the hero stands: the search starts.
  void startAim(BasicLevel& level);
  void release(BasicLevel& level, double nowMs, std::vector<rt::InputEvent>& out);
  void finishRun(const char* why);
  /// Off the level: the next button on the screen in front, once it has been looked at.
  void playMenus(double nowMs);
  /// Aims the next press at a card over the game, if one is up; false when none is.
  bool closeCard();
  /// Whether the press now on its way went through; records it.
  bool pressStep(double nowMs, std::vector<rt::InputEvent>& out);
  void press(rt::DisplayObject& target, std::string screen, std::string button);
  /// The first level the progress opens and does not hold as completed; 0 when none is left.
  static int nextOpenLevel();

  rt::App& app_;
  std::function<void(nlohmann::json&)> gameFields_;  // the game's part of the state dump
  FlightSim sim_;
  ThrowPlanner planner_;
  ThrowSearch search_;  // the choice under way (Search, Aim)
  Phase phase_ = Phase::Plan;
  std::optional<ThrowPlanner::Throw> plan_;
  const BasicLevel* playing_ = nullptr;  // the level the last record belongs to
  std::vector<LevelRecord> levels_;
  std::vector<PressRecord> presses_;
  ButtonPress press_;
  const void* looking_ = nullptr;  // the screen in front when the bot last looked
  double lookingSince_ = 0;
  double lettersDoneMs_ = -1;  // when the results' title had all its letters on the way
  int throws_ = 0;
  bool held_ = false;  // the bot holds the pointer down
  double lastBoatX_ = -1;
  double lastPlayMs_ = 0;  // the last frame of play or press: the run's idle clock
  bool finished_ = false;
};
