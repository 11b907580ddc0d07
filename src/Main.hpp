#pragma once
// The application root: the outermost display container of the game. Every screen, dialog,
// notice and the camera's layers are its children. It starts the game in a fixed order, owns
// the game-wide values every part shares (the level being played, the game state, the list of
// completed levels), starts levels, keeps the saved progress in the local store, asks for
// interstitials and the rating prompt, and silences the game in the background.
//
//   auto root = std::make_shared<Main>();
//   app.stage().addChild(root);        // Init runs now: settings, progress, first screen
//   ...
//   Main::LoadLevel(3, [] { LevelsScreen::Hide(); });
//   Main::game->dispatchEvent(ev);     // ev: an rt::Event of type Main::ShowAddNotice
//
// Start-up: the constructor waits for the root to be on the stage, then Init runs (settings,
// progress, first screen); the first frame after it sets up advertising, the rating prompt and
// the background notices.
//
// The saved progress is the local store "quinterra2_custom_editon" with five keys, written in
// this order by every save and flushed at once:
//   "progress"     the list GameProgress, written only when it does not hold exactly one element
//   "maxScores"    ScoreSystem::MaxScores (30 numbers) or null
//   "finalScore"   ScoreSystem::FinalScore (a whole number; a double past 2^53)
//   "achievements" the unlocked achievement records, in unlocking order
//   "JumpingPower" the boat's jumping power (never read back: the boat starts at its maximum)
// A missing key takes its default. A key of the wrong shape (a string for a list, a list of the
// wrong length, negative or non-numeric scores) takes its default with a log line and the other
// keys still load; a saved achievement that is not a record of a known id is skipped alone.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Game/GameState.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Events/EventDispatcher.hpp"
#include "Runtime/Store/LocalStore.hpp"
#include "Runtime/Time/Timer.hpp"

class BasicLevel;
class MuteBadge;

namespace rt {
class Advertising;
class RatePrompt;
}  // namespace rt

class Main : public rt::Sprite {
 public:
  /// The notifications any part may dispatch on the root (or bubble up to it).
  static constexpr std::string_view ShowAddNotice = "shosAdd";    ///< an interstitial, when one is ready
  static constexpr std::string_view ShowRateNotice = "shosRate";  ///< the rating prompt, once per run
  /// The interval of the interstitial readiness poll, in ms.
  static constexpr double AdPollMs = 1000;

  // ---- game-wide values
  /// The root itself, from Init until it goes (the stage owns it).
  static inline Main* game = nullptr;
  /// The level being played, or none (on the menus).
  static inline std::shared_ptr<BasicLevel> currentLevel;
  /// The coarse game state, a code of GameState.
  static inline int gameState = GameState::Initialized;
  /// 0, then every completed level number in the order of completion; 0 opens level 1.
  static inline std::vector<int> GameProgress{0};
  /// Records `level` as completed: in GameProgress, and in the player's own progress when
  /// UnlockAll has opened every level for this run.
  static void CompleteLevel(int level);

  /// Registers the start-up with the stage: Init runs as soon as the root is on it.
  Main();
  ~Main() override;

  // ---- per-run state
  std::string so_name = "quinterra2_custom_editon";  ///< the local store of the saved progress
  std::string adUnitId;                 ///< the interstitial ad unit (a setting of the build)
  bool ifAddStillLoading = false;       ///< an interstitial readiness poll is running
  bool wasAppMinimized = false;         ///< the application is in the background
  int ratePromptAllowed = 1;            ///< the rating prompt may be shown in this run
  std::optional<int> ratePromptShown;   ///< 1 once the rating prompt has been shown
  /// Where the store lives: the app's data directory (set before Init to use another).
  std::filesystem::path DataDir;

  // ---- operations
  /// Builds the level `level` (1..30) and makes it currentLevel; `callback` runs once, 100 ms
  /// later.
  static void LoadLevel(int level = 1, std::function<void()> callback = nullptr);
  /// Writes the five keys and flushes the store (see above).
  void SaveProgress();
  /// Reads the saved progress (once, at start-up).
  void LoadProgress();
  /// Wipes the saved progress: the store, the progress list, the best scores, the scores and
  /// achievements; then "New Start" is unlocked (which saves) and the progress saved again.
  void ClearProgress();
  /// Opens every level: GameProgress becomes 0, 1, ..., 29. Does not save, and later saves
  /// write the player's own progress, not the opened levels.
  void UnlockAll();
  /// GameProgress becomes empty. Does not save.
  void ResetProgress();

  /// "shosAdd": starts the readiness poll unless one runs; the interstitial shows at the first
  /// tick that finds one ready while the game is in the foreground.
  void showAdd();
  /// "shosRate": the rating prompt, the first time in a run only.
  void showRate();
  /// The application went to the background: silence.
  void handleDeactivate();
  /// The application came back: full volume.
  void handleActivate();

  /// The start-up, in order: game-wide settings, the saved progress, the first screen.
  void Init();

  /// The advertising extension (null before the first frame).
  [[nodiscard]] rt::Advertising* Ads() const { return ads_.get(); }
  /// The rating-prompt extension (null until the prompt is first asked for).
  [[nodiscard]] rt::RatePrompt* Rate() const { return rate_.get(); }
  /// The store of the saved progress, opened on first use (none for a bad store name).
  [[nodiscard]] rt::LocalStore* Store();

  /// The game-wide values back to their start-up state (tests, and the end of the run).
  static void Reset();

  [[nodiscard]] std::string className() const override { return "Main"; }

 private:
  void firstFrame();
  void showFirstScreen();
  void pollAd();

  bool initialised_ = false;
  rt::ListenerId addedListener_ = 0;
  rt::ListenerId frameListener_ = 0;
  rt::ListenerId deactivateListener_ = 0;
  rt::ListenerId activateListener_ = 0;
  std::weak_ptr<rt::DisplayObject> stage_;  // where the background notices come from
  std::optional<rt::LocalStore> store_;
  // The progress the player had before UnlockAll opened every level for this run, with the
  // levels completed since: what saves write, so that the opened levels never reach the save.
  static inline std::optional<std::vector<int>> ownProgress_;
  bool toldUnsaved_ = false;  // the player has heard that progress cannot be saved (once a run)
  std::unique_ptr<rt::Advertising> ads_;
  std::unique_ptr<rt::RatePrompt> rate_;
  std::shared_ptr<MuteBadge> muteBadge_;
  rt::Timer adPoll_{AdPollMs};
};
