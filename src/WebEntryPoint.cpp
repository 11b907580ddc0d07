// The web page's entry: the page hands its query parameters in as the command line
// (?seed=3&start-level=1&unlock-all becomes --seed 3 --start-level 1 --unlock-all), the
// runtime and the game are built once and live as long as the page, and the browser's
// animation frames drive them from then on.

#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "Engine/EngineServices.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Game/Bot/AutoPlay.hpp"
#include "Main.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/App/CommandLine.hpp"
#include "Runtime/App/FrameLog.hpp"
#include "Runtime/Backends/Cairo/CairoPainter.hpp"
#include "Runtime/Backends/Web/WebBackend.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Time/Clock.hpp"

namespace {

// Where the page keeps saves and settings: the folder the page mirrors into the browser's
// storage.
constexpr const char* kPageDataDir = "/data";

// Options that name files or windows of a desktop: a page has none of them.
std::string refusedOnThePage(const rt::Options& o) {
  if (o.script || o.replay || o.record) return "input scripts and recordings";
  if (o.dumpState || !o.screenshots.empty() || o.logFile || o.frameLog) return "files of the run";
  if (o.dataDir) return "--data-dir";
  if (o.window || o.fullscreen) return "window sizes";
  if (o.headless || o.render) return "--headless";
  if (o.help || o.version) return "--help and --version";
  return {};
}

// What the page keeps alive: the runtime, the game's root on its stage, and the bot.
struct PageGame {
  explicit PageGame(rt::Options options) : app(std::move(options), rt::cairo::makePainter), root(makeRoot(app)) {
    app.stage().addChild(root);
    if (app.options().autoplay) bot = std::make_unique<AutoPlay>(app);
  }
  // The engine and the game reach the runtime through its services, handed over before the
  // root is made.
  static std::shared_ptr<Main> makeRoot(rt::App& app) {
    EngineServices::Use(app.services());
    return std::make_shared<Main>();
  }
  rt::App app;
  std::shared_ptr<Main> root;
  std::unique_ptr<AutoPlay> bot;
};

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = rt::CommandLine::parse(argc, argv);
  if (!parsed.options) {
    rt::web::showFailure(parsed.error);
    return rt::CommandLine::kUsageError;
  }
  rt::Options options = *parsed.options;
  if (const std::string refused = refusedOnThePage(options); !refused.empty()) {
    rt::web::showFailure("ladybug-bay: the page has no " + refused);
    return rt::CommandLine::kUsageError;
  }
  options.dataDir = kPageDataDir;

  // The game runs on the clock of its ticks, which the page moves (see WebBackend).
  rt::clock::useVirtual(0);
  rt::random::seed(options.seed ? *options.seed
                                : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
  try {
    static std::unique_ptr<PageGame> game;  // as long as the page
    game = std::make_unique<PageGame>(std::move(options));
    game->app.setFrameLog(rt::FrameLog::inMemory());  // the page reads it as ladybugBay.frameLog()
    rt::web::start(game->app, std::nullopt, [] { SoundSystem::SoundsArrived(); });
  } catch (const std::exception& e) {
    rt::log::error("{}", e.what());
    rt::web::showFailure(e.what());
    return 1;
  }
  return 0;
}
