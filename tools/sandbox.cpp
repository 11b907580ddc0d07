// sandbox: opens one of the engine's development scenes instead of the game, on the same
// runtime and with the game's own options (window, headless run, screenshots, log):
//
//   sandbox NAME [ladybug-bay options]
//   sandbox water
//   sandbox particles --headless --until 2500 --screenshot 2000:particles.png
//
// NAME is one of water, verlet, actor, camera, collisions, particles. The game's own options
// (--start-level, --autoplay, an input script) mean nothing to a scene and are left unused.
// Exit status 2 for a bad scene name or option, as the game has; otherwise the run's own status.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Engine/EngineServices.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/App/CommandLine.hpp"
#include "Runtime/Backends/Cairo/CairoPainter.hpp"
#include "Runtime/Backends/Desktop/DesktopBackend.hpp"
#include "Runtime/Backends/Headless/HeadlessBackend.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Sandbox/Sandbox.hpp"

int main(int argc, char** argv) {
  const std::string usage = "usage: sandbox NAME [ladybug-bay options]\n  NAME: one of " + sandbox::sceneNames() + "\n";
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::fputs(usage.c_str(), argc < 2 ? stderr : stdout);
    return argc < 2 ? rt::CommandLine::kUsageError : 0;
  }
  const auto scene = sandbox::sceneNamed(argv[1]);
  if (!scene) {
    std::fprintf(stderr, "sandbox: expected a scene, one of %s, got '%s'\n%s", sandbox::sceneNames().c_str(), argv[1],
                 usage.c_str());
    return rt::CommandLine::kUsageError;
  }
  const auto parsed = rt::CommandLine::parse(std::vector<std::string>(argv + 2, argv + argc));
  if (!parsed.options) {
    std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), usage.c_str());
    return rt::CommandLine::kUsageError;
  }
  const rt::Options& options = *parsed.options;

  rt::CommandLine::applyLogAndClock(options);
  // A scene shows the same motion on every run, so that pictures of it can be compared.
  rt::random::seed(options.seed.value_or(1));

  try {
    // The scenes stand on the engine, which reaches the runtime through the app's services.
    rt::App app(options, rt::cairo::makePainter);
    EngineServices::Use(app.services());
    sandbox::start(app, *scene);
    const int status = options.headless ? rt::headless::run(app, std::nullopt) : rt::desktop::run(app, std::nullopt);
    sandbox::stop();
    EngineServices::Reset();
    return status;
  } catch (const std::exception& e) {
    rt::log::error("{}", e.what());
    return 1;
  }
}
