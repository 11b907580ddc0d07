#include "Kit/GameFixture.hpp"

#include <fstream>

#include "Runtime/Backends/Cairo/CairoPainter.hpp"
#include "Runtime/Core/Random.hpp"
#include "Support/ReadJson.hpp"

namespace gametest {

Game::Game(const std::string& name, rt::Options options) {
  rt::clock::useVirtual(0);
  if (options.seed) rt::random::seed(*options.seed);
  dataDir = testsupport::freshDir(name);
  options.headless = true;
  options.dataDir = dataDir.string();
  app = std::make_unique<rt::App>(options, rt::cairo::makePainter);
  EngineServices::Use(app->services());
}

Game::~Game() {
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

Main& Game::start() {
  root = std::make_shared<Main>();
  app->stage().addChild(root);
  frame();
  return *root;
}

void Game::frame(double ms) {
  rt::clock::advance(ms);
  app->loop().runFrame();
}

void Game::run(double ms) {
  for (double t = 0; t < ms; t += 25) frame();
}

void Game::wait(double ms) {
  rt::clock::advance(ms);
  app->loop().runTimers();
}

void Game::paint() { app->paint(picture); }

void Game::writeStore(const std::string& text) const { std::ofstream(storeFile()) << text; }

nlohmann::json Game::readStore() const {
  if (root) root->WaitForSaves();
  return testsupport::readJson(storeFile());
}

namespace {
void collectTexts(const rt::DisplayObject& d, std::vector<std::string>& out) {
  if (const auto* t = dynamic_cast<const rt::TextField*>(&d)) out.push_back(t->text());
  if (const auto* c = d.asContainer())
    for (const auto& child : c->children()) collectTexts(*child, out);
}
}  // namespace

std::vector<std::string> textsUnder(const rt::DisplayObject& d) {
  std::vector<std::string> out;
  collectTexts(d, out);
  return out;
}

std::vector<ComboNotif*> notices(const rt::DisplayObjectContainer& root) {
  std::vector<ComboNotif*> out;
  for (const auto& child : root.children())
    if (auto* n = dynamic_cast<ComboNotif*>(child.get())) out.push_back(n);
  return out;
}

}  // namespace gametest
