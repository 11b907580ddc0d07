// The program's entry: read the command line, set up the runtime, build the game on the
// stage, and hand the run to the headless or the desktop backend.

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "Engine/EngineServices.hpp"
#include "Game/Bot/AutoPlay.hpp"
#include "Game/GameSettings.hpp"
#include "Main.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/App/CommandLine.hpp"
#include "Runtime/App/FrameLog.hpp"
#include "Runtime/App/InputScript.hpp"
#include "Runtime/Backends/Cairo/CairoPainter.hpp"
#include "Runtime/Backends/Desktop/DesktopBackend.hpp"
#include "Runtime/Backends/Headless/HeadlessBackend.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Symbols/SymbolIcon.hpp"

int main(int argc, char** argv) {
  const auto parsed = rt::CommandLine::parse(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "%s\n%s\n", parsed.error.c_str(), rt::CommandLine::hint().c_str());
    return rt::CommandLine::kUsageError;
  }
  const rt::Options& options = *parsed.options;
  if (options.help) {
    std::fputs(rt::CommandLine::helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(rt::CommandLine::versionText(LB_VERSION).c_str(), stdout);
    return 0;
  }

  // A script that cannot be read or has a bad line stops the run before anything happens.
  std::optional<rt::InputScript> script;
  if (const auto& path = options.replay ? options.replay : options.script) {
    auto read = rt::InputScript::parseFile(*path);
    if (!read.script) {
      std::fprintf(stderr, "ladybug-bay: %s\n", read.error.c_str());
      return rt::CommandLine::kUsageError;
    }
    script = std::move(read.script);
  }

  // The pacing record is made before anything starts, so a path that cannot be written stops
  // the run as a bad script does.
  rt::FrameLog frameLog;
  if (options.frameLog) {
    try {
      frameLog = rt::FrameLog(*options.frameLog);
    } catch (const std::runtime_error& e) {
      std::fprintf(stderr, "ladybug-bay: %s\n", e.what());
      return rt::CommandLine::kUsageError;
    }
  }

  rt::CommandLine::applyLogAndClock(options);
  std::uint64_t seed = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  if (options.seed)
    seed = *options.seed;
  else if (options.replay && script && script->seed)
    seed = *script->seed;
  rt::random::seed(seed);

  try {
    // Both backends draw in software through cairo; the engine and the game reach the
    // runtime through the services handed to them here.
    rt::App app(options, rt::cairo::makePainter);
    app.setFrameLog(std::move(frameLog));
    EngineServices::Use(app.services());
    // The game's root: on the stage, it starts the game (settings, saved progress, first screen).
    auto root = std::make_shared<Main>();
    app.stage().addChild(root);
    // The bot plays the game it finds on the stage through the same input as a player.
    std::unique_ptr<AutoPlay> bot;
    if (options.autoplay) bot = std::make_unique<AutoPlay>(app);
    // The window's icon is the ladybug of the desktop's icon theme, drawn by the same renderer.
    const int status = options.headless
                           ? rt::headless::run(app, std::move(script))
                           : rt::desktop::run(app, std::move(script), rt::drawSymbolIcon(app.symbols(), "LadyBug", 64));
    bot.reset();
    // The last save is on the disk before the values it is made of are reset.
    if (root) root->FlushSaves();
    // The game's services let go of the root while the runtime they stand on is still there.
    GameSettings::Reset();
    Main::Reset();
    root->removeFromParent();
    EngineServices::Reset();
    return status;
  } catch (const std::exception& e) {
    rt::log::error("{}", e.what());
    return 1;
  }
}
