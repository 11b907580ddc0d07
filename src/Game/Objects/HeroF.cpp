/*
 * Runs the fetch of a floating ladybug as a chain of timers, animation ends and per-frame checks.
 * Throw starts the cast timer, which sets Target and the "throw" state; the end of that animation
 * sends out the line, and lineStep hooks and reels. Update calls Pick once the ladybug is near,
 * then steers it to the basket while "pick" plays. pickEnded drops Target and starts the handBack_
 * poll, which returns the camera and the throw to the hero. Target being set is what marks a fetch
 * under way.
 */
#include "Game/Objects/HeroF.hpp"

#include <cmath>

#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameSettings.hpp"
#include "Game/GameState.hpp"
#include "Game/Objects/Basket.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/GameArt.hpp"
#include "Game/Objects/Hero.hpp"
#include "Game/Objects/LadyBug.hpp"
#include "Game/Sounds.hpp"
#include "Runtime/Display/Stage.hpp"

namespace {

double sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

/// `v` scaled to `length` (zero stays zero).
rt::Point scaledTo(rt::Point v, double length) {
  v.normalize(length);
  return v;
}

}  // namespace

HeroF::HeroF() : Actor(GameArt::Timeline("HeroF")) {
  InitActor();
  eyes = rt::childAs<rt::MovieClip>(*this, "eyes");
  spot = getChildByName("spot");
  if (spot) spot->visible(false);
  SetAnimState("idle");
  // Nothing here leaves the "throw" state, so it lasts through the reeling until Pick; lineStep,
  // Update and LadyBug::Update rely on that.
  AnimStates["throw"].OnEnd = [this] {
    if (!Target) return;
    Target->beingPicked = true;
    SoundSystem::PlaySound(Sounds::snd_Reel);
    setUpRod();
  };
  AnimStates["pick"].OnEnd = [this] { pickEnded(); };
  cast_.onComplete = [this] {
    // If the ladybug is gone by now, lock gives null: the animation still plays, but its end finds
    // no Target and sends no line.
    Target = casting_.lock();
    casting_.reset();
    SetAnimState("throw");
  };
  handBack_.SetCallback([this] {
    // Without a level, boat or hero the poll simply tries again on its next tick.
    BasicLevel* level = GameSession::currentLevel.get();
    if (!level || !level->boat || !level->hero) return;
    if (level->boat->Pos.y < Boat::WaterLineY) return;  // in a jump: wait for the landing
    if (Cam) Cam->AttachTo(level->hero);
    // Stopping the poll makes LadyBugHome run once per fetch.
    handBack_.Stop();
    level->LadyBugHome();
  });
  line_.stroke = rt::StrokeStyle{.width = 1, .paint = rt::Paint::solid(0x000000, 0.3)};
  // Both path commands are made once; drawLine then just overwrites their coordinates.
  line_.commands.resize(2);
  line_.commands[0].op = rt::PathCommand::Op::Move;
  line_.commands[1].op = rt::PathCommand::Op::Line;
}

HeroF::~HeroF() = default;

void HeroF::InitAnimStates() {
  AnimStates["idle"].Speed = 30;
  AnimStates["idle"].Loop = false;
  AnimStates["throw"].Speed = 100;
  AnimStates["throw"].Loop = false;
  AnimStates["pick"].Speed = 100;
  AnimStates["pick"].Loop = false;
}

rt::Point HeroF::RodTip() const {
  const rt::Point at = spot ? rt::Point{spot->x(), spot->y()} : rt::Point{};
  // The rod tip is scaled by a fixed 0.5, whatever Scale holds: a spot at (100, -60) lies at Pos +
  // (50, -30).
  return {Pos.x + at.x * 0.5, Pos.y + at.y * 0.5};
}

void HeroF::Throw(const std::shared_ptr<LadyBug>& target) {
  // A second call before the cast replaces the waiting ladybug and restarts the delay.
  casting_ = target;
  cast_.reset();
  cast_.start();
}

void HeroF::setUpRod() {
  // The line end of the last cast serves again once it has left the scene.
  if (!lineEnd_ || lineEnd_->InCamera() || lineEnd_->parent())
    lineEnd_ = std::make_shared<GameObject>();
  else
    lineEnd_->Revive();
  string = lineEnd_;
  string->Pos = RodTip();
  if (Cam) Cam->Add(string, "Back");
  string->CreateUpdateObject().OnUpdate = [this](GameObject* end) {
    if (end) lineStep(*end);
  };
  string->UpdateObject->target = string;
}

void HeroF::lineStep(GameObject& end) {
  if (!Target) {
    end.Remove();
    // string may already point to a newer line end, which must survive the removal of this one.
    if (string.get() == &end) string.reset();
    return;
  }
  // The velocity is set anew on each step, so the line follows a ladybug that drifts.
  if (AnimState() == "throw") end.Velocity = scaledTo(Target->Pos - RodTip(), LineSpeed);
  if (rt::Point::distance(Target->Pos, end.Pos) < HookDistance) {
    end.Velocity = {0, 0};
    end.Pos = Target->Pos.clone();
    // The pull is horizontal: with her at x 700 and the ladybug at 300 it moves at +4, and at
    // equal x it stops.
    Target->Velocity.x = sign(Pos.x - Target->Pos.x) * ReelSpeed;
  }
}

void HeroF::Pick() {
  if (AnimState() == "pick" || !Target) return;
  Target->beingPicked = true;
  // The ladybug can come within reach before the "throw" animation has ended, when no line has
  // been sent out yet.
  if (!string) setUpRod();
  string->Pos = Target->Pos.clone();
  SoundSystem::StopSound(Sounds::snd_Reel);
  SetAnimState("pick");
}

void HeroF::pickEnded() {
  SetAnimState("idle");
  if (GameSession::gameState == GameState::Playing) {
    handBack_.Reset();
    handBack_.Start();
  }
  // With Target gone, lineStep removes the line end on its next step.
  Target.reset();
}

void HeroF::drawLine() {
  Layer* front = Cam ? Cam->GetLayer("Front") : nullptr;
  if (!front) return;
  // The alpha test hides the line as soon as the ladybug starts to fade.
  const bool show = Target && string && Target->beingPicked && Target->alpha() == 1;
  if (!show) {
    // The surface is cleared once, on the change from shown to hidden.
    if (lineShown_) front->graphics().clear();
    lineShown_ = false;
    return;
  }
  // Scene points become layer points by subtracting the camera: (600, 400) with the camera at (0,
  // -100) is drawn at (600, 500).
  const rt::Point tip = RodTip() - Cam->Pos, end = string->Pos - Cam->Pos;
  line_.commands[0].x = tip.x;
  line_.commands[0].y = tip.y;
  line_.commands[1].x = end.x;
  line_.commands[1].y = end.y;
  front->graphics().setSinglePath(line_);
  lineShown_ = true;
}

void HeroF::Update(double step) {
  Actor::Update(step);

  if (eyes && !culled) {
    const rt::Stage* s = stage() ? stage() : rt::Stage::current();
    const rt::Point at = s ? s->pointer() : rt::Point{};
    eyes->x(-31 - 3 * sign(Scale.x) * (x() - at.x) / 400);
    eyes->y(63 + 9 * at.y / 600);
  }

  drawLine();

  if (!Target) return;
  const std::string& state = AnimState();
  if (rt::Point::distance(Target->Pos, Pos) < PickDistance && state != "pick" && state != "idle") Pick();
  // The state is read again because Pick may just have changed it, so the carry starts in the same
  // update.
  if (AnimState() == "pick" && GameSession::currentLevel && GameSession::currentLevel->basket) {
    const rt::Point to = GameSession::currentLevel->basket->Pos - Target->Pos;
    // At 20 from the basket the ladybug moves at 7; at 7 or less it stops instead of overshooting.
    Target->Velocity = to.length() > CarrySpeed ? scaledTo(to, CarrySpeed) : rt::Point{0, 0};
  }
}

void HeroF::Remove() {
  handBack_.Stop();
  Target.reset();
  if (string) string->Remove();
  string.reset();
  Actor::Remove();
}
