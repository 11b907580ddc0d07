#include "Runtime/Backends/Web/WebBackend.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/App/App.hpp"
#include "Runtime/App/FrameCosts.hpp"
#include "Runtime/App/InputPlayer.hpp"
#include "Runtime/App/Session.hpp"
#include "Runtime/Backends/Web/WebAudioDevice.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Events/KeyCode.hpp"
#include "Runtime/Services/OpenAddress.hpp"
#include "Runtime/Store/JsonFile.hpp"
#include "Runtime/Time/Clock.hpp"

// ---- the page side (page/page.js keeps the canvas, the storage and the audio graph)

EM_JS(int, lb_page_switch, (const char* name), { return Module.lbPage.switches.has(UTF8ToString(name)) ? 1 : 0; });
EM_JS(void, lb_page_failed, (const char* message), { Module.lbPage.failed(UTF8ToString(message)); });
// The canvas's backing store in pixels (the page keeps it at 4:3, at most 1600 x 1200).
EM_JS(int, lb_page_canvas_width, (), { return Module.canvas.width; });
EM_JS(int, lb_page_canvas_height, (), { return Module.canvas.height; });
EM_JS(void, lb_page_present, (const std::uint8_t* rgba, int width, int height),
      { Module.lbPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, lb_page_store_changed, (), { Module.lbPage.storeChanged(); });
EM_JS(int, lb_page_open, (const char* address), { return Module.lbPage.open(UTF8ToString(address)) ? 1 : 0; });
EM_JS(double, lb_page_now, (), { return performance.now(); });

namespace rt::web {
namespace {

// Wall time the page may spend on frames in one animation frame with the virtual clock (it
// stays responsive and shows progress), and how many ticks a late animation frame may catch
// up before the schedule starts afresh (a hidden page, a stalled tab).
constexpr double kVirtualBudgetMs = 12;
constexpr int kMaxCatchUpTicks = 8;

struct Page {
  Page(App& a, std::optional<InputScript> script)
      : app(a),
        session(a, std::move(script)),
        virtualClock(pageSwitch("virtual-clock") || pageSwitch("held-clock")),
        holdAtMs(pageSwitch("held-clock") ? 0 : kNever) {}

  static constexpr double kNever = 1e300;

  App& app;
  Session session;
  bool virtualClock;
  bool running = true;
  bool finished = false;
  double gameTarget = 0;    // run time of the next tick
  double nextTickWall = 0;  // wall time it is due (real time only)
  double holdAtMs;          // virtual clock: ticks before this game time run, then it waits
  bool drawn = false;
  BitmapData frame;
  std::vector<std::uint32_t> rgba;
  std::uint64_t savesSeen = 0;
  std::function<void()> soundsArrived;
  AudioDevice* audio = nullptr;  // the app owns it

  // One tick of the run. A hidden page runs none on the real clock; on the virtual clock (the
  // page's tests) the run's time goes on while hidden, but no frame runs and the game's time
  // stands still, as on the headless program.
  // The frame log (ladybugBay.frameLog()) counts the page's own time: a tick's update, and
  // the drawing and presenting of the last tick of an animation frame.
  void tick() {
    if (gameTarget > clock::sinceStart()) clock::advance(gameTarget - clock::sinceStart());
    const double now = clock::sinceStart();
    gameTarget += 1000.0 / app.stage().frameRate();
    app.frameLog().start(lb_page_now());
    session.beforeFrame(now);
    if (app.active()) app.loop().runFrame();
    if (!session.afterFrame(now)) running = false;
    if (app.active()) app.frameLog().updated(lb_page_now());
  }

  void present() {
    const int w = std::max(lb_page_canvas_width(), 1), h = std::max(lb_page_canvas_height(), 1);
    if (w != app.pixelWidth() || h != app.pixelHeight()) app.setPixelSize(w, h);
    app.paint(frame);
    app.frameLog().drawn(lb_page_now());
    const std::size_t n = std::size_t(frame.width()) * std::size_t(frame.height());
    if (rgba.size() != n) rgba.resize(n);
    // The renderer's pixels are 0xAARRGGBB words; the canvas takes R, G, B, A bytes. The frame
    // is opaque, so premultiplication does not matter.
    const std::uint32_t* src = frame.pixels();
    std::uint32_t* dst = rgba.data();
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t p = src[i];
      dst[i] = 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
    lb_page_present(reinterpret_cast<const std::uint8_t*>(dst), frame.width(), frame.height());
    app.frameLog().presented(lb_page_now());
    drawn = true;
  }

  // One animation frame of the browser.
  void animationFrame(double wallMs) {
    int ran = 0;
    if (running && virtualClock) {
      const double until = lb_page_now() + kVirtualBudgetMs;
      while (running && gameTarget < holdAtMs && lb_page_now() < until) {
        tick();
        ++ran;
      }
      // Held: the clock waits at the next tick's time, so that input given now reaches the
      // game at that time, exactly as a script's events do before their frame.
      if (gameTarget >= holdAtMs && clock::sinceStart() < gameTarget) clock::advance(gameTarget - clock::sinceStart());
    } else if (running && app.active()) {
      // After a long stall the schedule starts afresh instead of racing to catch up.
      if (wallMs - nextTickWall > kMaxCatchUpTicks * 1000.0 / app.stage().frameRate()) nextTickWall = wallMs;
      while (running && nextTickWall <= wallMs) {
        tick();
        ++ran;
        nextTickWall += 1000.0 / app.stage().frameRate();
      }
      app.loop().runTimers();  // keeps the sound fed between ticks
    }
    const bool resized = lb_page_canvas_width() != app.pixelWidth() || lb_page_canvas_height() != app.pixelHeight();
    if (ran > 0 || resized || !drawn) present();
    if (JsonFile::savesCompleted() != savesSeen) {
      savesSeen = JsonFile::savesCompleted();
      lb_page_store_changed();
    }
    if (!running && !finished) {
      finished = true;
      session.finish();
      log::info("the run ended at {} ms of game time", std::int64_t(clock::now()));
    }
  }

  void pointer(InputEvent::Kind kind, double px, double py) { session.playerPointerAtPixel(kind, px, py); }
};

Page* page = nullptr;

EM_BOOL onAnimationFrame(double wallMs, void*) {
  page->animationFrame(wallMs);
  return EM_TRUE;
}

bool openInNewTab(const std::string& address) {
  if (lb_page_open(address.c_str()) != 0) return true;
  log::warn("cannot open {}: the browser refused a new tab", address);
  return false;
}

}  // namespace

bool pageSwitch(const char* name) { return lb_page_switch(name) != 0; }

void showFailure(const std::string& message) { lb_page_failed(message.c_str()); }

void start(App& app, std::optional<InputScript> script, std::function<void()> soundsArrived) {
  auto audio = std::make_unique<WebAudioDevice>(app.mixer(), clock::now());
  AudioDevice* device = audio.get();
  app.setAudioDevice(std::move(audio));
  setAddressOpener(openInNewTab);
  page = new Page(app, std::move(script));  // lives as long as the page
  page->audio = device;
  page->soundsArrived = std::move(soundsArrived);
  page->gameTarget = clock::sinceStart();
  page->nextTickWall = lb_page_now();
  emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
}

}  // namespace rt::web

// ---- what the page calls (page/page.js), on the same thread between animation frames

extern "C" {

/// A pointer event in canvas pixels: kind 0 move, 1 down, 2 up.
EMSCRIPTEN_KEEPALIVE void lb_web_pointer(int kind, double px, double py) {
  using K = rt::InputEvent::Kind;
  if (rt::web::page) rt::web::page->pointer(kind == 1 ? K::Down : kind == 2 ? K::Up : K::Move, px, py);
}

/// A key by its script name ("Left", "Space", "m"); down 1 or up 0.
EMSCRIPTEN_KEEPALIVE void lb_web_key(int down, const char* name) {
  if (!rt::web::page) return;
  rt::InputEvent e;
  e.timeMs = std::int64_t(rt::clock::sinceStart());
  e.kind = down ? rt::InputEvent::Kind::Key : rt::InputEvent::Kind::KeyUp;
  e.key = name;
  if (!rt::keys::fromName(e.key)) return;
  rt::web::page->session.recordInput(e);
  rt::InputPlayer::deliver(rt::web::page->app.stage(), e);
}

/// The page was hidden (0) or shown again (1).
EMSCRIPTEN_KEEPALIVE void lb_web_set_active(int active) {
  if (!rt::web::page) return;
  rt::web::page->session.playerActivation(active != 0);
  if (active) rt::web::page->nextTickWall = lb_page_now();  // the hidden spell is not played
}

/// The sound output's queue runs low: mix more now, between frames.
EMSCRIPTEN_KEEPALIVE void lb_web_audio_pump() {
  if (rt::web::page) rt::web::page->audio->update(rt::clock::now());
}

/// The music fetched after start-up is in the assets folder now.
EMSCRIPTEN_KEEPALIVE void lb_web_sounds_arrived() {
  if (rt::web::page && rt::web::page->soundsArrived) rt::web::page->soundsArrived();
}

/// The held virtual clock (the page's "held-clock" switch) runs every tick before `ms`.
EMSCRIPTEN_KEEPALIVE void lb_web_run_until(double ms) {
  if (rt::web::page) rt::web::page->holdAtMs = ms;
}

/// The benchmark of a level's frames: `frames` ticks, each drawn at the canvas's size, timed
/// apart. Returns 2 x frames numbers, the update times then the drawing times, in ms.
EMSCRIPTEN_KEEPALIVE const double* lb_web_time_frames(int frames) {
  static std::vector<double> times;
  times.clear();
  if (!rt::web::page) return times.data();
  rt::web::Page& p = *rt::web::page;
  p.app.setPixelSize(std::max(lb_page_canvas_width(), 1), std::max(lb_page_canvas_height(), 1));
  const rt::FrameCosts costs = rt::measureFrames(p.app, p.frame, frames, [&p] { p.tick(); });
  times = costs.updateMs;
  times.insert(times.end(), costs.drawMs.begin(), costs.drawMs.end());
  return times.data();
}

/// The frame log, as the desktop program writes it with --frame-log.
EMSCRIPTEN_KEEPALIVE const char* lb_web_frame_log() {
  return rt::web::page ? rt::web::page->app.frameLog().text().c_str() : "";
}

/// The state dump, as the headless program writes it with --dump-state.
EMSCRIPTEN_KEEPALIVE const char* lb_web_state() {
  static std::string text;
  text = rt::web::page ? rt::web::page->app.state().dump() : std::string("null");
  return text.c_str();
}

}  // extern "C"
