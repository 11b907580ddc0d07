#include "Game/Bot/AutoPlay.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Verlet/VerletPoint.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameConst.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameSettings.hpp"
#include "Game/GameState.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/Hero.hpp"
#include "Game/UI/BasicButton.hpp"
#include "Game/UI/LevelsScreen.hpp"
#include "Game/UI/MainMenu.hpp"
#include "Game/UI/ResultsScreen.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Services/CardDialog.hpp"

namespace {

using Kind = rt::InputEvent::Kind;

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

/// The topmost card over the game (the rating question, a house advertisement), or none.
rt::CardDialog* topCard(rt::Stage& stage) {
  const auto& kids = stage.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (auto* card = dynamic_cast<rt::CardDialog*>(it->get())) return card;
  return nullptr;
}

/// What a card's button says, for the bot's record.
std::string buttonLabel(const rt::DisplayObjectContainer& button) {
  for (const auto& kid : button.children())
    if (const auto* text = dynamic_cast<const rt::TextField*>(kid.get())) return text->text();
  return button.name();
}

}  // namespace

AutoPlay::AutoPlay(rt::App& app) : app_(app) {
  app_.autoPlayer = [this](double nowMs, std::vector<rt::InputEvent>& out) { play(nowMs, out); };
  gameFields_ = app_.stateFields;
  app_.stateFields = [this](nlohmann::json& s) {
    if (gameFields_) gameFields_(s);
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelRecord& r : levels_)
      levels.push_back({{"level", r.level},
                        {"throws", r.throws},
                        {"start_ms", r.startMs},
                        {"play_ms", r.playMs},
                        {"completed", r.completed}});
    nlohmann::json presses = nlohmann::json::array();
    for (const PressRecord& p : presses_) presses.push_back({{"screen", p.screen}, {"button", p.button}, {"ms", p.ms}});
    s["autoplay"] = {{"throws", throws_}, {"levels", std::move(levels)}, {"presses", std::move(presses)}};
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
  BasicLevel* level = GameSession::currentLevel.get();

  // A finished level: its record is closed once, then the run ends when it was the one asked for.
  if (level && level == playing_ && !levels_.empty() && !levels_.back().completed &&
      GameSession::gameState == GameState::Results) {
    LevelRecord& r = levels_.back();
    r.completed = true;
    r.playMs = nowMs - r.startMs;
    rt::log::info("autoplay: level {} complete in {} throws and {:.1f} s of play", r.level, r.throws, r.playMs / 1000);
    held_ = false;
    phase_ = Phase::Plan;
    if (app_.options().startLevel && *app_.options().startLevel == r.level) finishRun("the level is complete");
    return;
  }

  const bool inPlay = level && GameSession::gameState == GameState::Playing;
  if (press_.Active()) {
    pressStep(nowMs, out);
    return;
  }

  if (!inPlay) {
    if (!app_.options().startLevel) {
      playMenus(nowMs);
      if (pressStep(nowMs, out) || press_.Active()) return;
    }
    if (nowMs - lastPlayMs_ > IdleLimitMs)
      finishRun(app_.options().startLevel ? "no level in play" : "nothing to press and no level in play");
    return;
  }
  lastPlayMs_ = nowMs;

  if (level != playing_ || levels_.empty() || levels_.back().completed) {
    playing_ = level;
    levels_.push_back({.level = level->Index, .startMs = nowMs});
    phase_ = Phase::Plan;
    held_ = false;
  }
  // A card over the level keeps the presses to itself, so a release under it throws nothing:
  // close it first, and choose the throw afresh from wherever the boat has got to.
  if (closeCard()) {
    held_ = false;
    phase_ = Phase::Plan;
    pressStep(nowMs, out);
    return;
  }
  playLevel(*level, nowMs, out);
}

void AutoPlay::playMenus(double nowMs) {
  rt::CardDialog* card = topCard(app_.stage());
  const std::shared_ptr<ResultsScreen>& results = ResultsScreen::instance;
  const void* front = card                                ? static_cast<const void*>(card)
                      : ResultsScreen::Visible && results ? static_cast<const void*>(results.get())
                      : LevelsScreen::instance            ? static_cast<const void*>(LevelsScreen::instance.get())
                                                          : static_cast<const void*>(MainMenu::instance.get());
  if (front != looking_) {
    looking_ = front;
    lookingSince_ = nowMs;
    lettersDoneMs_ = -1;
    return;
  }
  if (!front || nowMs - lookingSince_ < LookMs) return;

  if (card) {
    closeCard();
    return;
  }
  if (front == results.get()) {
    // Next once the title is all in: its last letter has started and finished its drop.
    if (!results->LetterTimer() || !results->Letters().empty()) return;
    if (lettersDoneMs_ < 0) lettersDoneMs_ = nowMs;
    if (nowMs - lettersDoneMs_ < ResultsScreen::DropSeconds * 1000 || !results->nextBtn) return;
    press(*results->nextBtn, "ResultsScreen", "nextBtn");
    return;
  }
  if (front == LevelsScreen::instance.get()) {
    if (GameSession::currentLevel) return;  // the chosen level is on its way in
    const int next = nextOpenLevel();
    if (next == 0) {
      finishRun("every open level is complete");
      return;
    }
    if (next <= int(LevelsScreen::Levels.size()))
      press(*LevelsScreen::Levels[std::size_t(next - 1)], "LevelsScreen", "level " + std::to_string(next));
    return;
  }
  if (MainMenu::instance->playBtn) press(*MainMenu::instance->playBtn, "MainMenu", "playBtn");
}

bool AutoPlay::closeCard() {
  rt::CardDialog* card = topCard(app_.stage());
  if (!card || card->buttons().empty()) return false;
  // The last button closes the card: "Later" on the rating question, "Continue" on an ad.
  rt::Sprite& button = *card->buttons().back();
  press(button, "CardDialog", buttonLabel(button));
  return true;
}

void AutoPlay::press(rt::DisplayObject& target, std::string screen, std::string button) {
  press_.Start(target.weak_from_this(), std::move(screen), std::move(button));
}

bool AutoPlay::pressStep(double nowMs, std::vector<rt::InputEvent>& out) {
  if (!press_.Play(app_.stage(), nowMs, out)) return false;
  presses_.push_back({press_.Screen(), press_.Button(), nowMs});
  lastPlayMs_ = nowMs;
  rt::log::debug("autoplay: pressed {} on {}", press_.Button(), press_.Screen());
  return true;
}

int AutoPlay::nextOpenLevel() {
  int highest = 0;
  for (const int v : GameSession::GameProgress) highest = std::max(highest, v);
  // A level may be started up to the one after the highest completed (as the level selection
  // allows); the first of those not completed is next.
  for (int n = 1; n <= std::min(highest + 1, int(GameConst::NUMBER_OF_LEVELS)); ++n)
    if (BasicLevel::IsLevelLocked(n)) return n;
  return 0;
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
    case Phase::Plan:
      sim_.Capture(level, *cam);
      search_ = planner_.Search(sim_, hero.Pos, hero.Strength);
      phase_ = Phase::Search;
      [[fallthrough]];
    case Phase::Search: {
      if (!search_.Run(sim_, ThrowSearch::SliceFrames)) break;
      plan_ = search_.Best();
      lastBoatX_ = -1;
      phase_ = std::abs(plan_->x - boat.Pos.x) > PlaceTolerance ? Phase::Steer : Phase::Settle;
      if (phase_ == Phase::Settle) break;
      [[fallthrough]];
    }
    case Phase::Steer: {
      const double ahead = plan_->x - boat.Pos.x;
      // Held to the side the boat steers towards it; held over the boat, it stops.
      const double x =
          std::abs(ahead) <= PlaceTolerance ? boat.x() : std::clamp(boat.x() + std::copysign(200.0, ahead), 0.0, 800.0);
      out.push_back(ButtonPress::Pointer(Kind::Move, nowMs, {x, SteerY}));
      if (!held_) {
        out.push_back(ButtonPress::Pointer(Kind::Down, nowMs, {x, SteerY}));
        held_ = true;
      }
      if (std::abs(ahead) <= PlaceTolerance) phase_ = Phase::Settle;
      break;
    }
    case Phase::Settle:
      // The throw leaves from where the hero stands: wait until the boat is at rest.
      if (!boatAtRest(boat)) {
        lastBoatX_ = boat.Pos.x;
        break;
      }
      startAim(level);
      phase_ = Phase::Aim;
      [[fallthrough]];
    case Phase::Aim:
      // The aim is chosen for where the hero stood: a boat that moved meanwhile settles anew.
      if (!boatAtRest(boat)) {
        lastBoatX_ = boat.Pos.x;
        phase_ = Phase::Settle;
        break;
      }
      if (search_.Run(sim_, ThrowSearch::SliceFrames)) release(level, nowMs, out);
      break;
    case Phase::Thrown: break;
  }
}

bool AutoPlay::boatAtRest(const Boat& boat) const {
  return boat.Velocity.x == 0 && boat.Pos.x == lastBoatX_ && !boat.jumping;
}

void AutoPlay::startAim(BasicLevel& level) {
  // Once in place, the aim is chosen again, finely, from exactly where the hero stands; the
  // boat stays at rest while the search runs, as nothing steers it.
  sim_.Capture(level, *GameSettings::Cam);
  search_ = planner_.SearchAt(level.hero->Pos, level.hero->Strength);
}

void AutoPlay::release(BasicLevel& level, double nowMs, std::vector<rt::InputEvent>& out) {
  Hero& hero = *level.hero;
  plan_ = search_.Best();
  const rt::Point onScreen = hero.Pos - GameSettings::Cam->Pos;
  const rt::Point at = aimPoint(onScreen, plan_->aim);
  out.push_back(ButtonPress::Pointer(Kind::Move, nowMs, at));
  if (!held_) out.push_back(ButtonPress::Pointer(Kind::Down, nowMs, at));
  out.push_back(ButtonPress::Pointer(Kind::Up, nowMs, at));
  held_ = false;
  ++throws_;
  ++levels_.back().throws;
  phase_ = Phase::Thrown;
  rt::log::debug("autoplay: throw {} of level {} from x {:.1f} at {:.2f} degrees, {} flowers expected",
                 levels_.back().throws, level.Index, hero.Pos.x, plan_->aim, plan_->result.flowers);
}
