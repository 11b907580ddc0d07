#include "Runtime/Backends/Desktop/DesktopBackend.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "Runtime/App/App.hpp"
#include "Runtime/App/Session.hpp"
#include "Runtime/Backends/Desktop/SdlAudioDevice.hpp"
#include "Runtime/Backends/Desktop/WindowManager.hpp"
#include "Runtime/Backends/Desktop/WindowPresenter.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Events/KeyCode.hpp"
#include "Runtime/Time/Clock.hpp"

namespace rt::desktop {
namespace {

// SDL's key to the runtime's key code and typed character.
std::optional<keys::Key> mapKey(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_ESCAPE: return keys::Key{keys::Escape, 27};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return keys::Key{keys::Enter, 13};
    case SDLK_SPACE: return keys::Key{keys::Space, 32};
    case SDLK_LEFT: return keys::Key{keys::Left, 0};
    case SDLK_RIGHT: return keys::Key{keys::Right, 0};
    case SDLK_UP: return keys::Key{keys::Up, 0};
    case SDLK_DOWN: return keys::Key{keys::Down, 0};
    case SDLK_TAB: return keys::Key{keys::Tab, 9};
    case SDLK_BACKSPACE: return keys::Key{keys::Backspace, 8};
    case SDLK_F11: return keys::Key{keys::F11, 0};
    default: break;
  }
  if (k.sym >= 32 && k.sym < 127) return keys::fromName(std::string(1, char(k.sym)));
  return std::nullopt;
}

// The name a script uses for a key, for --record.
std::string scriptKeyName(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_ESCAPE: return "Escape";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Enter";
    case SDLK_SPACE: return "Space";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_F11: return "F11";
    default: break;
  }
  if (k.sym > 32 && k.sym < 127 && k.sym != '#') return std::string(1, char(k.sym));
  return {};
}

struct Window {
  SDL_Window* window = nullptr;
  bool full = false;
  SDL_Rect windowed{};  // where the window was before it went full screen
  ~Window() {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

// Full screen on the window's display, or back to the window it was. SDL asks the window
// manager for it; with none (a bare X server, a kiosk) nobody would answer and the window would
// keep its size, so then it is made borderless and laid over the display's bounds by hand.
void setFullscreen(Window& w, bool on) {
  if (on == w.full) return;
  w.full = on;
  if (!on) {
    SDL_SetWindowFullscreen(w.window, 0);
    SDL_SetWindowBordered(w.window, SDL_TRUE);
    SDL_SetWindowSize(w.window, w.windowed.w, w.windowed.h);
    SDL_SetWindowPosition(w.window, w.windowed.x, w.windowed.y);
    return;
  }
  SDL_GetWindowPosition(w.window, &w.windowed.x, &w.windowed.y);
  SDL_GetWindowSize(w.window, &w.windowed.w, &w.windowed.h);
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(w.window), 0), &display) != 0) {
    log::warn("cannot go full screen: {}", SDL_GetError());
    w.full = false;
    return;
  }
  if (windowManaged(w.window)) {
    SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowBordered(w.window, SDL_FALSE);
  SDL_SetWindowSize(w.window, display.w, display.h);
  SDL_SetWindowPosition(w.window, display.x, display.y);
  SDL_RaiseWindow(w.window);
}

// The window's icon: SDL wants straight (not premultiplied) alpha.
void setWindowIcon(SDL_Window* window, const BitmapData& icon) {
  if (icon.width() < 2) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon.width(), icon.height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  for (int y = 0; y < icon.height(); ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < icon.width(); ++x) {
      const std::uint32_t p = icon.getPixel32(x, y);
      const std::uint32_t a = p >> 24;
      auto straight = [&](int shift) { return a ? std::min<std::uint32_t>(255, ((p >> shift) & 0xFF) * 255 / a) : 0; };
      row[x] = (a << 24) | (straight(16) << 16) | (straight(8) << 8) | straight(0);
    }
  }
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

int run(App& app, std::optional<InputScript> script, const BitmapData& icon) {
  const Options& o = app.options();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log::error("cannot start the window system: {}", SDL_GetError());
    return 1;
  }
  Window w;
  // The command line wins over what the player chose last time.
  const WindowSize size = o.window.value_or(WindowSize{app.settings().windowWidth, app.settings().windowHeight});
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  const bool fullscreen =
      o.fullscreen || (!o.window && app.settings().windowMode == PlayerSettings::WindowMode::Fullscreen);
  if (fullscreen) flags |= SDL_WINDOW_HIDDEN;
  w.window =
      SDL_CreateWindow("Ladybug Bay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
  if (!w.window) {
    log::error("cannot open a window: {}", SDL_GetError());
    return 1;
  }
  setWindowIcon(w.window, icon);
  WindowPresenter presenter(w.window);
  if (!presenter.ok()) return 1;
  if (fullscreen) {
    // Laid over the display once the presenter is made (a renderer may make the window anew) and while
    // still hidden: a shown window keeps the place it was first shown at without a manager.
    setFullscreen(w, true);
    SDL_ShowWindow(w.window);
  }

  // Finding and opening a sound device can take a while (a sound server to reach, ALSA's cards
  // to probe): it happens beside the first frames, and the game is silent until it is there.
  // Silent, with one log line, if none opens. The music streamer's thread starts here, on the
  // game's thread, which asks it whether it runs whenever a play starts.
  app.mixer().streamer().startThread();
  std::future<std::unique_ptr<AudioDevice>> audio =
      std::async(std::launch::async,
                 [&app]() -> std::unique_ptr<AudioDevice> { return std::make_unique<SdlAudioDevice>(app.mixer()); });
  auto installAudioWhenOpen = [&] {
    if (audio.valid() && audio.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      app.setAudioDevice(audio.get());
  };
  Session session(app, std::move(script));
  FrameLog& frames = app.frameLog();
  BitmapData frame;
  auto syncSize = [&] {
    int pw = 0, ph = 0;
    presenter.outputSize(pw, ph);
    if (pw != app.pixelWidth() || ph != app.pixelHeight()) app.setPixelSize(pw, ph);
  };
  // Window coordinates (points) to the frame's pixels, which the session maps to the stage.
  auto toPixels = [&](double wx, double wy) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(w.window, &ww, &wh);
    return Point{wx * app.pixelWidth() / std::max(ww, 1), wy * app.pixelHeight() / std::max(wh, 1)};
  };
  auto pointer = [&](InputEvent::Kind kind, Point px) { session.playerPointerAtPixel(kind, px.x, px.y); };

  syncSize();
  double nextFrame = clock::sinceStart();
  bool running = true;
  bool buttonDown = false;
  bool minimised = false;
  bool stale = true;  // the window shows something other than the last frame (exposed, resized)
  while (running) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT: running = false; break;
        case SDL_MOUSEMOTION:
          if (ev.motion.which != SDL_TOUCH_MOUSEID) pointer(InputEvent::Kind::Move, toPixels(ev.motion.x, ev.motion.y));
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
            SDL_CaptureMouse(SDL_TRUE);  // a release outside the window still reaches us
            buttonDown = true;
            pointer(InputEvent::Kind::Down, toPixels(ev.button.x, ev.button.y));
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
            SDL_CaptureMouse(SDL_FALSE);
            buttonDown = false;
            pointer(InputEvent::Kind::Up, toPixels(ev.button.x, ev.button.y));
          }
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
          int ww = 1, wh = 1;
          SDL_GetWindowSize(w.window, &ww, &wh);
          const Point p = toPixels(ev.tfinger.x * ww, ev.tfinger.y * wh);
          pointer(ev.type == SDL_FINGERDOWN ? InputEvent::Kind::Down
                  : ev.type == SDL_FINGERUP ? InputEvent::Kind::Up
                                            : InputEvent::Kind::Move,
                  p);
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
            setFullscreen(w, !w.full);
            app.settings().windowMode =
                w.full ? PlayerSettings::WindowMode::Fullscreen : PlayerSettings::WindowMode::Windowed;
            app.settings().save();
          }
          const auto k = mapKey(ev.key.keysym);
          if (!k) break;
          const std::string name = scriptKeyName(ev.key.keysym);
          if (!name.empty()) {
            InputEvent e;
            e.timeMs = std::int64_t(clock::sinceStart());
            e.kind = ev.type == SDL_KEYDOWN ? InputEvent::Kind::Key : InputEvent::Kind::KeyUp;
            e.key = name;
            session.recordInput(e);
          }
          if (ev.type == SDL_KEYDOWN)
            app.stage().keyDown(k->code, k->charCode);
          else
            app.stage().keyUp(k->code, k->charCode);
          break;
        }
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            if (buttonDown) {  // the press can never be released inside: count it released now
              buttonDown = false;
              app.stage().pointerUp(app.stage().pointer().x, app.stage().pointer().y);
            }
            session.playerActivation(false);
          } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            session.playerActivation(true);
          } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            minimised = true;
            session.playerActivation(false);
          } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) {
            minimised = false;  // play goes on when the window has the focus again
            stale = true;
          } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            syncSize();
            stale = true;
          } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
            stale = true;
          }
          break;
        default: break;
      }
    }
    if (!running) break;

    // Paused in the background, the loop only wakes for the script, --until and the window's
    // own needs: no frame runs, no timer fires, and the standing picture is shown again only
    // when the window lost it (never while minimised).
    const bool active = app.active();
    const double now = clock::sinceStart();
    if (now < nextFrame) {
      if (active) app.loop().runTimers();  // timers keep their own times between frames
      // To the fraction of a millisecond: a whole-millisecond sleep would wake the frame up to
      // a millisecond late, or spin through zero-length sleeps for the remainder.
      std::this_thread::sleep_for(
          std::chrono::duration<double, std::milli>(std::min(nextFrame - now, active ? 5.0 : 25.0)));
      continue;
    }
    // Pace to the frame rate; after a long stall start afresh instead of racing to catch up.
    nextFrame = std::max(nextFrame + 1000.0 / app.stage().frameRate(), now);
    installAudioWhenOpen();
    frames.start(now);
    session.beforeFrame(now);
    if (active) app.loop().runFrame();
    running = session.afterFrame(now);
    if (active) frames.updated(clock::sinceStart());

    syncSize();
    if (minimised || (!active && !stale)) continue;
    app.paint(frame);
    frames.drawn(clock::sinceStart());
    // A frame equal to the one on screen is not sent again: the menu at rest costs its drawing only.
    if (presenter.present(frame, stale)) frames.presented(clock::sinceStart());
    stale = false;
  }
  if (audio.valid()) audio.wait();  // the opening finishes (and is closed) before SDL goes
  return session.finish();
}

}  // namespace rt::desktop
