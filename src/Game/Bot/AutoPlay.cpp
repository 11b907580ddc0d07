#include "Game/Bot/AutoPlay.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "Engine/Tools/Camera2D.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameSettings.hpp"
#include "Game/GameState.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/Hero.hpp"
#include "Main.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/Core/Log.hpp"

namespace {

using Kind = rt::InputEvent::Kind;

rt::InputEvent pointer(Kind kind, double nowMs, double x, double y) {
  rt::InputEvent e;
  e.timeMs = std::int64_t(nowMs);
  e.kind = kind;
  e.x = x;
  e.y = y;
  return e;
}

/// Where on the screen to release the pointer so the hero throws at `aim` degrees: along the
/// aim from the hero, close enough above him that the point stays over the boat (a held pointer
/// off to the side would steer it) and on the screen.
rt::Point aimPoint(const rt::Point& heroOnScreen, double aim) {
  const double a = aim * std::numbers::pi / 180;
  const rt::Point d{std::cos(a), std::sin(a)};
  double t = 150;
  if (std::abs(d.x) > 1e-9) t = std::min(t, 50 / std::abs(d.x));
  if (d.y < -1e-9) t = std::min(t, (heroOnScreen.y - 5) / -d.y);
  return heroOnScreen + d * t;
}

}  // namespace

AutoPlay::AutoPlay(rt::App& app) : app_(app) {
  app_.autoPlayer = [this](double nowMs, std::vector<rt::InputEvent>& out) { play(nowMs, out); };
  gameFields_ = app_.stateFields;
  app_.stateFields = [this](nlohmann::json& s) {
    if (gameFields_) gameFields_(s);
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelRecord& r : levels_)
      levels.push_back({{"level", r.level}, {"throws", r.throws}, {"play_ms", r.playMs}, {"completed", r.completed}});
    s["autoplay"] = {{"throws", throws_}, {"levels", std::move(levels)}};
  };
}

AutoPlay::~AutoPlay() {
  app_.autoPlayer = nullptr;
  // The dump's game fields stay; the bot's go with it.
  app_.stateFields = gameFields_;
}

void AutoPlay::finishRun(const char* why) {
  if (finished_) return;
  finished_ = true;
  rt::log::info("autoplay: {}; {} throws in all", why, throws_);
  app_.quit();
}

void AutoPlay::play(double nowMs, std::vector<rt::InputEvent>& out) {
  if (finished_) return;
  BasicLevel* level = Main::currentLevel.get();

  // A finished level: its record is closed once, then the run ends when it was the one asked for.
  if (level && level == playing_ && !levels_.empty() && !levels_.back().completed &&
      Main::gameState == GameState::Results) {
    LevelRecord& r = levels_.back();
    r.completed = true;
    r.playMs = nowMs - r.startMs;
    rt::log::info("autoplay: level {} complete in {} throws and {:.1f} s of play", r.level, r.throws, r.playMs / 1000);
    held_ = false;
    phase_ = Phase::Plan;
    if (app_.options().startLevel && *app_.options().startLevel == r.level) finishRun("the level is complete");
    return;
  }

  if (!level || Main::gameState != GameState::Playing) {
    if (nowMs - lastPlayMs_ > IdleLimitMs)
      finishRun(app_.options().startLevel ? "no level in play" : "no level in play (start one with --start-level N)");
    return;
  }
  lastPlayMs_ = nowMs;

  if (level != playing_ || levels_.empty() || levels_.back().completed) {
    playing_ = level;
    levels_.push_back({.level = level->Index, .startMs = nowMs});
    phase_ = Phase::Plan;
    held_ = false;
  }
  playLevel(*level, nowMs, out);
}

void AutoPlay::playLevel(BasicLevel& level, double nowMs, std::vector<rt::InputEvent>& out) {
  Camera2D* cam = GameSettings::Cam.get();
  if (!cam || cam->paused || !level.boat || !level.hero) return;
  Boat& boat = *level.boat;
  Hero& hero = *level.hero;

  if (phase_ == Phase::Thrown) {
    // The throw is on its way until the hero may throw again.
    if (!hero.CanThrow()) return;
    phase_ = Phase::Plan;
  }
  if (!hero.CanThrow()) return;
  if (levels_.back().throws >= MaxThrowsPerLevel) {
    finishRun("the level takes too many throws");
    return;
  }

  switch (phase_) {
    case Phase::Plan: {
      sim_.Capture(level, *cam);
      plan_ = planner_.Best(sim_, hero.Pos, hero.Strength);
      lastBoatX_ = -1;
      phase_ = std::abs(plan_->x - boat.Pos.x) > PlaceTolerance ? Phase::Steer : Phase::Settle;
      if (phase_ == Phase::Settle) break;
      [[fallthrough]];
    }
    case Phase::Steer: {
      const double ahead = plan_->x - boat.Pos.x;
      // Held to the side the boat steers towards it; held over the boat, it stops.
      const double x = std::abs(ahead) <= PlaceTolerance ? boat.x() : std::clamp(boat.x() + std::copysign(200.0, ahead), 0.0, 800.0);
      out.push_back(pointer(Kind::Move, nowMs, x, SteerY));
      if (!held_) {
        out.push_back(pointer(Kind::Down, nowMs, x, SteerY));
        held_ = true;
      }
      if (std::abs(ahead) <= PlaceTolerance) phase_ = Phase::Settle;
      break;
    }
    case Phase::Settle:
      // The throw leaves from where the hero stands: wait until the boat is at rest.
      if (boat.Velocity.x == 0 && boat.Pos.x == lastBoatX_ && !boat.jumping) {
        release(level, nowMs, out);
        break;
      }
      lastBoatX_ = boat.Pos.x;
      break;
    case Phase::Thrown: break;
  }
}

void AutoPlay::release(BasicLevel& level, double nowMs, std::vector<rt::InputEvent>& out) {
  Hero& hero = *level.hero;
  // Once in place, the aim is chosen again, finely, from exactly where the hero stands.
  sim_.Capture(level, *GameSettings::Cam);
  plan_ = planner_.BestAt(sim_, hero.Pos, hero.Strength);
  const rt::Point onScreen = hero.Pos - GameSettings::Cam->Pos;
  const rt::Point at = aimPoint(onScreen, plan_->aim);
  out.push_back(pointer(Kind::Move, nowMs, at.x, at.y));
  if (!held_) out.push_back(pointer(Kind::Down, nowMs, at.x, at.y));
  out.push_back(pointer(Kind::Up, nowMs, at.x, at.y));
  held_ = false;
  ++throws_;
  ++levels_.back().throws;
  phase_ = Phase::Thrown;
  rt::log::debug("autoplay: throw {} of level {} from x {:.1f} at {:.2f} degrees, {} flowers expected",
                 levels_.back().throws, level.Index, hero.Pos.x, plan_->aim, plan_->result.flowers);
}
