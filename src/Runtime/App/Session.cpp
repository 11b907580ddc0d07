/*
 * Drives a run frame by frame: beforeFrame feeds input to the stage, afterFrame takes due
 * screenshots and decides whether to go on, and finish writes what is left. Script, bot and player
 * input all pass through recordInput, so a recording holds them in the order they were played.
 * Failures along the way only set failed_, which becomes the exit status.
 */
#include "Runtime/App/Session.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "Runtime/App/App.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Time/Clock.hpp"

namespace rt {

Session::Session(App& app, std::optional<InputScript> script) : app_(app) {
  const Options& o = app.options();
  shotTaken_.assign(o.screenshots.size(), false);
  // Without --until a run lasts as long as its script and screenshots need (plus a second to
  // see the script's effects), the bot's play, or until the window closes.
  double end = 0;
  bool open = o.autoplay || !o.headless;
  if (script) {
    player_.emplace(app.stage(), std::move(script->events));
    player_->onActivation = [&app](bool active) { app.setActive(active); };
    player_->onQuit = [&app] { app.quit(); };
    // The callbacks hold `this` and `app`, so the Session must stay at its address while player_
    // lives.
    player_->onPlayed = [this](const InputEvent& e) { recordInput(e); };
    end = std::max(end, player_->lastTimeMs() + 1000);
  }
  for (const Screenshot& s : o.screenshots) end = std::max(end, double(s.timeMs));
  // --until overrides everything else. Otherwise a headless script whose last event is at 3000 ms,
  // with a screenshot at 4500, ends at max(4000, 4500) = 4500.
  if (o.untilMs)
    endMs_ = double(*o.untilMs);
  else if (open)
    endMs_ = 1e300;
  else
    endMs_ = end > 0 ? end : kDefaultRunMs;
}

void Session::beforeFrame(double nowMs) {
  if (player_) player_->deliverUntil(nowMs);
  if (!app_.autoPlayer) return;
  played_.clear();
  app_.autoPlayer(nowMs, played_);
  for (const InputEvent& e : played_) {
    recordInput(e);
    InputPlayer::deliver(app_.stage(), e);
  }
}

bool Session::afterFrame(double nowMs) {
  const auto& shots = app_.options().screenshots;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    if (shotTaken_[i] || double(shots[i].timeMs) > nowMs) continue;
    // Marked before the attempt, so a screenshot that fails is not tried again every frame.
    shotTaken_[i] = true;
    if (!app_.screenshot(shots[i].file)) failed_ = true;
  }
  return !app_.quitRequested() && nowMs < endMs_;
}

void Session::recordInput(const InputEvent& e) {
  if (app_.options().record) recorded_.push_back(e);
}

void Session::playerActivation(bool active) {
  // A repeated focus change is dropped here and so leaves no duplicate in the recording.
  if (active == app_.active()) return;
  InputEvent e;
  e.timeMs = std::int64_t(clock::sinceStart());
  e.kind = active ? InputEvent::Kind::Activate : InputEvent::Kind::Deactivate;
  recordInput(e);
  app_.setActive(active);
}

void Session::playerPointer(InputEvent::Kind kind, double x, double y) {
  InputEvent e;
  e.timeMs = std::int64_t(clock::sinceStart());
  e.kind = kind;
  e.x = x;
  e.y = y;
  recordInput(e);
  InputPlayer::deliver(app_.stage(), e);
}

void Session::playerPointerAtPixel(InputEvent::Kind kind, double px, double py) {
  const Point p = app_.stageToPixels().inverted().apply(Point{px, py});
  const Stage& stage = app_.stage();
  const double w = stage.stageWidth(), h = stage.stageHeight();
  const bool onPicture = p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h;
  if (onPicture) return playerPointer(kind, p.x, p.y);
  // With an 800 × 600 stage, a release at (-20, 300) is played at (0, 300), but only if a press is
  // under way.
  if (kind == InputEvent::Kind::Up && stage.pointerIsDown())
    playerPointer(kind, std::clamp(p.x, 0.0, w), std::clamp(p.y, 0.0, h));
}

int Session::finish() {
  const Options& o = app_.options();
  // Shots the run ended before: take them now, so that asking for a picture always gives one.
  for (std::size_t i = 0; i < o.screenshots.size(); ++i)
    if (!shotTaken_[i] && !app_.screenshot(o.screenshots[i].file)) failed_ = true;
  if (o.record) {
    std::ofstream out(*o.record, std::ios::binary | std::ios::trunc);
    try {
      out << InputScript::format(recorded_, random::currentSeed());
    } catch (const std::invalid_argument& e) {
      log::error("{}", e.what());  // a run longer than any script holds
      // Sends this case through the same failure path as a file that could not be opened or
      // written.
      out.setstate(std::ios::failbit);
    }
    // A full disk shows only when the buffered text goes out: close before judging.
    out.close();
    if (!out) {
      log::error("cannot write the recording {}: the recording of this run is lost", *o.record);
      failed_ = true;
    }
  }
  if (o.dumpState && !app_.writeState(*o.dumpState)) failed_ = true;
  if (!app_.frameLog().finish()) failed_ = true;
  return failed_ ? 1 : 0;
}

}  // namespace rt
