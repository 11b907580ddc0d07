#pragma once
// The game as the program starts it headless, for the game's tests and the benchmarks: the
// runtime on the virtual clock with a data directory of its own under the build tree, and, once
// started, the root on the stage. Everything the game keeps in statics is put back when the
// fixture goes, so each test or measured run starts clean.
//
//   gametest::Game game("menu");        // the runtime stands, nothing on the stage yet
//   game.start();                       // the root's first frame: the menu is up
//   game.run(1000);                     // a second of 25 ms frames

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The game's statics the fixture puts back, for the tests that look at them.
#include "Engine/EngineServices.hpp"
#include "Engine/EngineSettings.hpp"
#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameConst.hpp"
#include "Game/GameSettings.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/UI/ComboNotif.hpp"
#include "Game/UI/ConfirmDlg.hpp"
#include "Game/UI/ConfirmQuitToLevels.hpp"
#include "Game/UI/HelpScreen.hpp"
#include "Game/UI/ResultsScreen.hpp"
#include "Main.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Runtime/Time/Timer.hpp"
#include "Runtime/Time/Tween.hpp"
#include "Support/TestPaths.hpp"

namespace gametest {

class Game {
 public:
  /// `name` names the data directory; `options` beyond headless and the data directory are the
  /// run's own (a level to start, every level open, a seed for the random source).
  explicit Game(const std::string& name, rt::Options options = {});
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  /// Puts a new root on the stage (its Init runs there) and runs the first frame.
  Main& start();
  /// Advances the clock by `ms` and runs one frame.
  void frame(double ms = 25);
  /// Runs frames of 25 ms until `ms` have passed.
  void run(double ms);
  /// Advances the clock without a frame, firing what falls due.
  void wait(double ms);
  /// Draws the stage as it stands into `picture`.
  void paint();

  // ---- the saved progress on disk
  [[nodiscard]] std::filesystem::path storeFile() const { return dataDir / "quinterra2_custom_editon.json"; }
  void writeStore(const std::string& text) const;
  void writeStore(const nlohmann::json& record) const { writeStore(record.dump()); }
  /// The store's file once the saves handed to the worker so far are written.
  [[nodiscard]] nlohmann::json readStore() const;

  std::filesystem::path dataDir;
  std::unique_ptr<rt::App> app;
  std::shared_ptr<Main> root;
  rt::BitmapData picture;  ///< where `paint` draws
};

/// Every text shown under `d`, depth first.
[[nodiscard]] std::vector<std::string> textsUnder(const rt::DisplayObject& d);
/// The notices on the root, bottom first.
[[nodiscard]] std::vector<ComboNotif*> notices(const rt::DisplayObjectContainer& root);

}  // namespace gametest
