/*
 * Runs the logo from fade-in to end callback, with the state of the one screen held in statics.
 * Show starts the first fade and a timed second one, whose finish calls Hide, as a click does.
 * Hide runs the callback, then Reset drops whatever is still pending.
 */
#include "Game/UI/LogoScreen.hpp"

#include <stdexcept>
#include <utility>

#include "Engine/Tools/Thread.hpp"
#include "Game/GameSession.hpp"
#include "Game/Objects/GameArt.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/DisplayObjectContainer.hpp"
#include "Runtime/Time/Tween.hpp"

LogoScreen::LogoScreen() {
  addEventListener(rt::events::Click, [](rt::Event&) { Hide(); });
}

void LogoScreen::Show(std::function<void()> onEnd) {
  if (screen) return;
  if (!GameSession::game) {
    rt::log::warn("LogoScreen: no game root to show the logo on");
    return;
  }
  screen = GameArt::Make<LogoScreen>("LogoScreen");
  rt::DisplayObject* art = screen->getChildByName("logoArt");
  if (!art) throw std::runtime_error("the symbol LogoScreen has no logoArt");
  logo = art->self();
  logo->alpha(0);
  fade(0, 1);
  OnEnd = std::move(onEnd);
  GameSession::game->addChild(screen);
  // A screen closed by a click calls this off (Reset).
  fadeOut_ = Thread::Sleep(FadeOutAfterMs, [] { fade(1, 0)->onFinish = [](rt::Tween&) { Hide(); }; });
}

void LogoScreen::Hide() {
  if (!screen) return;
  // Moving empties `screen` first, so a Hide called from the callback returns at once; `closing`
  // keeps the object alive until it is removed.
  const auto closing = std::move(screen);
  if (auto end = std::move(OnEnd)) end();
  closing->removeFromParent();
  Reset();
}

void LogoScreen::Reset() {
  screen.reset();
  logo.reset();
  OnEnd = nullptr;
  for (const auto& f : fades_) f->stop();
  fades_.clear();
  fadeOut_.Cancel();
}

std::shared_ptr<rt::Tween> LogoScreen::fade(double from, double to) {
  auto tween = rt::Tween::create(
      [](double a) {
        // Reset may have cleared `logo` while a fade was still running.
        if (logo) logo->alpha(a);
      },
      from, to, FadeSeconds, true);
  tween->onStep = [](rt::Tween& t) {
    if (!logo) t.stop();
  };
  fades_.push_back(tween);
  return tween;
}
