#pragma once
// One level being played, from the moment it is picked until its results or the quit dialog
// end it. It builds the scene (sky, clouds, shore, two water strips, boat, hero, heroine,
// basket, quit button), moves the level's layout "Level" + (n + 1) from its editor-drawn clip
// into the camera's "Front" layer, starts the fish, seagull and pig spawners, pans the camera
// up to the top of the level and back, then maps the pointer onto the boat and the hero. Every
// gameplay object reaches the boat, the hero, the heroine, the basket and the lists of things
// to hit through it (GameSession::currentLevel). Each time the heroine brings the ladybug home
// the level takes one step (LadyBugHome): another throw, or, with every flower gathered, its
// completion (Complete), once.
//
//   GameSession::currentLevel = std::make_shared<BasicLevel>(3);   // GameSession::LoadLevel does this
//   ...
//   GameSession::currentLevel->Remove();                            // the teardown leaves nothing
//
// The layout: the direct children of the clip "LevelN" are moved into "Front" with their
// placement kept, in their order, and registered by class: every IFlower, Present,
// BasketBallNet (and, while its achievement is open, CoinBin) in flowersBin; HeartTeleport in
// teleports (the first one met is the hub: every later one leads to it, it leads to the last);
// Butterfly and Bird in butterflyBin ("boss" butterflies have 2 lives, birds named "boss_N" N,
// or 2 without a number); HelpWidget is fixed on the screen. Anything else is discarded.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Objects/Recycler.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/UI/ScorePopups.hpp"
#include "Runtime/Events/EventDispatcher.hpp"

class Basket;
class Bird;
class Boat;
class Clouds;
class Fireworks;
class Fish;
class FlyingCreature;
class HeartTeleport;
class Hero;
class HeroF;
class KeyManager;
class LadyBug;
class Land;
class Pig;
class PickableItem;
class Seagull;
class Sky;
class SplashBig;
class SplashMed;
class Water2D;
namespace rt {
class DisplayObjectContainer;
class MovieClip;
class Stage;
}  // namespace rt

/// The in-scene quit button: a press opens the quit dialog during play.
class quitBtnin : public GameObject {
 public:
  quitBtnin();
  [[nodiscard]] std::string className() const override { return "quitBtnin"; }
};

class BasicLevel {
 public:
  /// The level's time scale of every object's movement; Game_NormalSpeed in play. The engine
  /// reads it as EngineSettings::SpeedFactor: this name is that one.
  static double& SpeedFactor;
  /// The steering's dead zone: the boat holds still while the pointer is within 70 units to its
  /// left and 60 to its right.
  static constexpr double DeadZoneLeft = 70, DeadZoneRight = 60;

  /// Builds the level `level` (1..30) in the order of its construction; see the file comment.
  explicit BasicLevel(int level = 1);
  ~BasicLevel();
  BasicLevel(const BasicLevel&) = delete;
  BasicLevel& operator=(const BasicLevel&) = delete;

  /// True when level n is not in the completed list (GameSession::GameProgress).
  [[nodiscard]] static bool IsLevelLocked(int n);
  /// The layout symbol of level n: "Level" + (n + LEVEL_START_AT_LEVEL).
  [[nodiscard]] static std::string LayoutName(int n);

  int Index = 0;  ///< the level number, 1..30
  std::shared_ptr<Boat> boat;
  std::shared_ptr<Hero> hero;
  std::shared_ptr<HeroF> heroF;  ///< Pemmy, the heroine
  std::shared_ptr<Basket> basket;
  std::shared_ptr<quitBtnin> quitBtninF;
  std::unique_ptr<ScorePopups> popups;                        ///< the points of the hits, over the layout
  std::shared_ptr<GameObject> scoreDisplay;                   ///< the score panel (ScoreDisplay)
  std::vector<std::shared_ptr<PickableItem>> flowersBin;      ///< flowers, presents, nets, coins
  std::vector<std::shared_ptr<FlyingCreature>> butterflyBin;  ///< butterflies and birds
  std::vector<std::shared_ptr<HeartTeleport>> teleports;
  std::vector<std::shared_ptr<Fish>> fishBin;
  std::vector<std::shared_ptr<Seagull>> seagullBin;
  std::vector<std::shared_ptr<Pig>> pigBin;
  int FlowersGathered = 0;  ///< flowers hit so far
  int TotalFlowers = 0;     ///< flowers of the layout

  // What keeps coming and going during play, made once and handed out again once it has left
  // the scene, so that play stops allocating once the level has made enough of each.
  Recycler<Fish> fishes;
  Recycler<Seagull> seagulls;
  Recycler<Pig> pigs;
  Recycler<LadyBug> ladybugs;
  Recycler<SplashBig> bigSplashes;
  Recycler<SplashMed> smallSplashes;

  /// The heroine has handed the ladybug back: the hero may throw again, or, with every flower
  /// gathered, the level is complete.
  void LadyBugHome();
  /// The level's completion, once however often it is called: the results (recorded and saved
  /// as they open), after the fireworks on level 30 the first time, with no throw meanwhile.
  void Complete();
  /// The level has completed (Complete ran).
  [[nodiscard]] bool Completed() const { return completed_; }

  /// The fireworks of the last level; `onEnd` runs a second after the last burst.
  void Explosions(std::function<void()> onEnd);
  /// The quit button's press (and Escape): during play, pauses the camera and asks whether to
  /// quit (ConfirmQuitToLevels); nothing while the question is already up.
  void ShowQuitDialog();
  /// The quit dialog's "yes": the teardown, then the level selection with its music.
  void QuitToLevels();
  /// Detaches every input handler the level attached; stops the boat.
  void DisableInteraction();
  /// The teardown: timers, creatures, items, water and both layers gone, the particles
  /// cleared, GameSession::currentLevel none, "shosRate" raised. Safe to repeat.
  void Remove();

  /// The smallest layout y of the registered objects (600 without any): the top of the level.
  [[nodiscard]] double HighestObjectPos() const { return highestObjectPos; }
  /// The pointer is held (steering).
  [[nodiscard]] bool MouseIsDown() const { return mouseIsDown; }

 private:
  void build();
  void loadLayout();
  void placeLayoutChild(const std::shared_ptr<GameObject>& child, std::shared_ptr<HeartTeleport>& hub);
  void startOverview();
  void overviewPan(std::function<void()> onEnd);
  /// Calls off the overview's delays and the camera's travel of its pan; play does not begin.
  void stopOverview();
  void skipOverview();
  void overviewEnded();
  static rt::Stage* inputStage();
  void mapInput();
  void steer();
  void spawnFish();
  void spawnSeagull();
  void spawnPig();
  void removeCreatures();

  double highestObjectPos = 600;
  std::vector<std::shared_ptr<Water2D>> water;
  std::shared_ptr<Sky> sky;
  std::shared_ptr<Clouds> clouds;
  std::shared_ptr<Land> land;
  std::unique_ptr<Thread> fishThread, seagullThread, pigThread;
  std::shared_ptr<KeyManager> keyManager;
  bool mouseIsDown = false;

  std::shared_ptr<rt::MovieClip> overviewUI_;  // the overlay of the opening pan
  std::unique_ptr<Fireworks> fireworks_;
  rt::Stage* stage_ = nullptr;  // the display root the input is attached to
  rt::ListenerId throwListener_ = 0, stopListener_ = 0, downListener_ = 0, jumpListener_ = 0, steerListener_ = 0,
                 quitListener_ = 0, skipListener_ = 0;
  bool inOverview_ = false;      // from the start of the pan until play begins
  bool swallowRelease_ = false;  // the release of the press that skipped the overview is no throw
  bool removed_ = false;
  bool completed_ = false;
  SleepHandle overviewStart_, overviewWait_;  // the overview's delays: before it, at its top
  // False once the level is removed or destroyed: a stage listener taken off during a dispatch
  // still hears that dispatch, and checks this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
