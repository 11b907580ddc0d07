#include "Runtime/Backends/Headless/HeadlessBackend.hpp"

#include <chrono>

#include "Runtime/App/App.hpp"
#include "Runtime/App/Session.hpp"
#include "Runtime/Audio/HeadlessAudio.hpp"
#include "Runtime/Time/Clock.hpp"

namespace rt::headless {

int run(App& app, std::optional<InputScript> script) {
  // No audio device: the same mixer is pulled along the virtual clock, so playheads and
  // completions happen at the same game times on every run.
  app.setAudioDevice(std::make_unique<HeadlessAudio>(app.mixer(), clock::now()));
  Session session(app, std::move(script));
  BitmapData frame;
  // The frame log counts real time here: game time jumps from frame to frame, but what a frame
  // costs the machine is what the log is read for.
  FrameLog& frames = app.frameLog();
  const auto wallStart = std::chrono::steady_clock::now();
  auto wallMs = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  };
  double target = clock::sinceStart();
  for (;;) {
    // The clock jumps to the next frame's time; timers due in between fire in order first.
    // Paused (a script's "deactivate"), the run's time goes on and the script with it, but no
    // frame runs and the game's time stands still until "activate".
    if (target > clock::sinceStart()) clock::advance(target - clock::sinceStart());
    const double now = clock::sinceStart();
    target += 1000.0 / app.stage().frameRate();
    frames.start(wallMs());
    session.beforeFrame(now);
    if (app.active()) {
      app.loop().runFrame();
      frames.updated(wallMs());
      if (app.options().render) {
        app.paint(frame);
        frames.drawn(wallMs());
      }
    }
    if (!session.afterFrame(now)) break;
  }
  return session.finish();
}

}  // namespace rt::headless
