#pragma once
// The game as the program starts it headless, for the game's tests: the runtime on the virtual
// clock with a data directory of its own, and, once started, the root on the stage. Everything
// the game keeps in statics is put back when the fixture goes, so each test starts clean.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/EngineServices.hpp"
#include "Engine/EngineSettings.hpp"
#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/GameConst.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameSettings.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/UI/ComboNotif.hpp"
#include "Game/UI/ConfirmDlg.hpp"
#include "Game/UI/ConfirmQuitToLevels.hpp"
#include "Game/UI/HelpScreen.hpp"
#include "Game/UI/ResultsScreen.hpp"
#include "Main.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/Backends/Cairo/CairoPainter.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Runtime/Time/Timer.hpp"
#include "Runtime/Time/Tween.hpp"
#include "Support/TestPaths.hpp"

namespace gametest {

class Game {
 public:
  explicit Game(const std::string& name, rt::Options options = {}) {
    rt::clock::useVirtual(0);
    dataDir = testsupport::freshDir(name);
    options.headless = true;
    options.dataDir = dataDir.string();
    app = std::make_unique<rt::App>(options, rt::cairo::makePainter);
    EngineServices::Use(app->services());
  }
  ~Game() {
    // A level left in play or on its results goes while the runtime stands: its objects,
    // timers and particles would otherwise outlive the stage and the clock they point into.
    if (GameSession::currentLevel) GameSession::currentLevel->Remove();
    // The results and the dialogs are kept by their classes: they go while the game stands.
    ResultsScreen::Hide();
    ConfirmDlg::Hide();
    ConfirmQuitToLevels::Hide();
    HelpScreen::Hide();
    ParticleManager::resetInstance();
    // One-shot delays still pending (notices, the menu's welcome) run out while the game stands.
    for (int i = 0; i < 5 && Thread::PendingSleeps() > 0; ++i) wait(10000);
    GameSettings::Reset();
    if (root) root->removeFromParent();
    root.reset();
    Main::Reset();
    ScoreSystem::ResetEverything();
    ComboNotif::Reset();
    GameConst::Reset();
    EngineSettings::Reset();
    rt::Tween::stopAll();
    rt::Delay::cancelAll();
    EngineServices::Reset();
    app.reset();
    rt::clock::useReal();
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  /// Puts a new root on the stage (its Init runs there) and runs the first frame.
  Main& start() {
    root = std::make_shared<Main>();
    app->stage().addChild(root);
    frame();
    return *root;
  }
  /// Advances the clock by `ms` and runs one frame.
  void frame(double ms = 25) {
    rt::clock::advance(ms);
    app->loop().runFrame();
  }
  /// Runs frames of 25 ms until `ms` have passed.
  void run(double ms) {
    for (double t = 0; t < ms; t += 25) frame();
  }
  /// Advances the clock without a frame, firing what falls due.
  void wait(double ms) {
    rt::clock::advance(ms);
    app->loop().runTimers();
  }

  // ---- the saved progress on disk
  [[nodiscard]] std::filesystem::path storeFile() const { return dataDir / "quinterra2_custom_editon.json"; }
  void writeStore(const std::string& text) const { std::ofstream(storeFile()) << text; }
  void writeStore(const nlohmann::json& record) const { writeStore(record.dump()); }
  /// The store's file once the saves handed to the worker so far are written.
  [[nodiscard]] nlohmann::json readStore() const {
    if (root) root->WaitForSaves();
    return readJson(storeFile());
  }
  [[nodiscard]] static nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
  }

  std::filesystem::path dataDir;
  std::unique_ptr<rt::App> app;
  std::shared_ptr<Main> root;
};

/// Every text shown under `d`, depth first.
inline void collectTexts(const rt::DisplayObject& d, std::vector<std::string>& out) {
  if (const auto* t = dynamic_cast<const rt::TextField*>(&d)) out.push_back(t->text());
  if (const auto* c = d.asContainer())
    for (const auto& child : c->children()) collectTexts(*child, out);
}
inline std::vector<std::string> textsUnder(const rt::DisplayObject& d) {
  std::vector<std::string> out;
  collectTexts(d, out);
  return out;
}

/// The notices on the root, bottom first.
inline std::vector<ComboNotif*> notices(const rt::DisplayObjectContainer& root) {
  std::vector<ComboNotif*> out;
  for (const auto& child : root.children())
    if (auto* n = dynamic_cast<ComboNotif*>(child.get())) out.push_back(n);
  return out;
}

}  // namespace gametest
