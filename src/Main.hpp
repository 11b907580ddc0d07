#pragma once
// The application root: the outermost display container of the game. Every screen, dialog,
// notice and the camera's layers are its children. It starts the game in a fixed order, fills
// the game-wide values every part shares (GameSession), keeps the saved progress in the local
// store, asks for interstitials and the rating prompt, and silences the game in the background.
//
//   auto root = std::make_shared<Main>();
//   app.stage().addChild(root);        // Init runs now: settings, progress, first screen
//
// The game reaches the root only through GameSession: the root fills it at start-up (itself as
// the display root `game` and as the services `root`), and hears the game's notices on itself.
//
// Start-up: the constructor waits for the root to be on the stage, then Init runs (settings,
// progress, first screen); the first frame after it sets up advertising, the rating prompt and
// the background notices.
//
// Saving never waits for the disk: the game asks (RequestSave), and once per frame, after the
// stage's tick, the root turns a request into a snapshot of the five keys' values, which a
// worker turns into the store's record, writes and syncs (rt::SaveWriter, latest wins); from the
// first save on only the worker touches the store. Headless runs wait for that write before the next
// frame, so that a scripted run is the same every time; the root's end writes what is pending.
//
// The saved progress is the local store "quinterra2_custom_editon" with five keys, written in
// this order by every save:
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

#include "Game/GameSession.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Events/EventDispatcher.hpp"
#include "Runtime/Store/LocalStore.hpp"
#include "Runtime/Store/SaveWriter.hpp"
#include "Runtime/Time/Timer.hpp"

class MuteBadge;

namespace rt {
class Advertising;
class RatePrompt;
}  // namespace rt

class Main : public rt::Sprite, public GameSession::Root {
 public:
  /// The interval of the interstitial readiness poll, in ms.
  static constexpr double AdPollMs = 1000;

  /// Registers the start-up with the stage: Init runs as soon as the root is on it.
  Main();
  ~Main() override;

  // ---- per-run state
  std::string so_name = "quinterra2_custom_editon";  ///< the local store of the saved progress
  std::string adUnitId;                              ///< the interstitial ad unit (a setting of the build)
  bool ifAddStillLoading = false;                    ///< an interstitial readiness poll is running
  bool wasAppMinimized = false;                      ///< the application is in the background
  int ratePromptAllowed = 1;                         ///< the rating prompt may be shown in this run
  std::optional<int> ratePromptShown;                ///< 1 once the rating prompt has been shown
  /// Each save is on the disk before the next frame (set by Init for headless runs, so that a
  /// scripted run shows the same frames every time); otherwise frames go on while it is written.
  bool WaitForEachSave = false;
  /// Where the store lives: the app's data directory (set before Init to use another).
  std::filesystem::path DataDir;

  // ---- operations
  /// Marks the progress to be saved after this frame (see above).
  void RequestSave() override;
  /// Writes the five keys into the store and hands their snapshot to the save worker (see
  /// above); the frame goes on at once.
  void SaveProgress();
  /// Returns once every save handed to the worker is on the disk (or has failed).
  void WaitForSaves();
  /// Quitting loses nothing: makes the save still asked for, then waits for every save. The
  /// end of the run calls it before the game-wide values are reset; so does the destructor.
  void FlushSaves();
  /// Reads the saved progress (once, at start-up).
  void LoadProgress();
  /// Wipes the saved progress: the store, the progress list, the best scores, the scores and
  /// achievements; then "New Start" is unlocked and the progress saved, once (the store is wiped
  /// by that save, on the worker).
  void ClearProgress() override;
  /// Opens every level: GameProgress becomes 0, 1, ..., 29. Does not save, and later saves
  /// write the player's own progress (GameSession::OwnProgress), not the opened levels.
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
  void saveBetweenFrames();
  void tellIfUnsaved();
  void showFirstScreen();
  void pollAd();

  bool initialised_ = false;
  rt::ListenerId addedListener_ = 0;
  rt::ListenerId frameListener_ = 0;
  rt::ListenerId deactivateListener_ = 0;
  rt::ListenerId activateListener_ = 0;
  std::weak_ptr<rt::DisplayObject> stage_;  // where the background notices come from
  std::optional<rt::LocalStore> store_;
  bool saveRequested_ = false;
  std::uint64_t clears_ = 0;         // ClearProgress calls so far
  std::uint64_t clearsWritten_ = 0;  // the ones a save has carried out (the worker's)
  bool toldUnsaved_ = false;         // the player has heard that progress cannot be saved (once a run)
  // After the store: it writes into it, and finishes its last write before the store goes.
  std::optional<rt::SaveWriter> saves_;
  std::unique_ptr<rt::Advertising> ads_;
  std::unique_ptr<rt::RatePrompt> rate_;
  std::shared_ptr<MuteBadge> muteBadge_;
  rt::Timer adPoll_{AdPollMs};
};
