/*
 * Runs a timed show as a chain of two timers: bursts_ fires burst() count times, its end calls
 * lastBurstDone(), and that starts endWait_, which closes the show and runs the caller's action.
 * The anchor made in Start is moved to a new random point for each burst and dropped after the
 * last. Stop can cut the chain at any stage.
 */
#include "Game/Particles/Fireworks.hpp"

#include <cmath>
#include <iterator>
#include <utility>

#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Game/GameConst.hpp"
#include "Game/Particles/FlowerExplosion.hpp"
#include "Game/Particles/RedDotExplosion.hpp"
#include "Game/Sounds.hpp"
#include "Runtime/Core/Random.hpp"

int Fireworks::DefaultCount() { return GameConst::FireworksCount; }
int Fireworks::DefaultCooldown() { return GameConst::FireworksCooldown; }

rt::ColorTransform Fireworks::BurstTint(rt::Rgb colour) { return rt::ColorTransform::tint(colour, 0.8); }

Fireworks::Fireworks(Camera2D& cam, int count, int cooldown)
    : cam_(cam), count_(count), cooldown_(cooldown), bursts_(unsigned(cooldown), count) {
  bursts_.SetCallback([this] { burst(); });
  bursts_.OnEnd([this] { lastBurstDone(); });
  endWait_.SetCallback([this] {
    running_ = false;
    // The action is moved out and running_ cleared before the call, so an action that calls Start
    // again is not refused and its new onEnd_ is not overwritten.
    if (auto onEnd = std::move(onEnd_)) onEnd();
  });
}

Fireworks::~Fireworks() { Stop(); }

void Fireworks::Start(std::function<void()> onEnd) {
  if (running_) return;
  onEnd_ = std::move(onEnd);
  running_ = true;
  anchor_ = std::make_shared<GameObject>();
  cam_.Add(anchor_, "default");
  bursts_.Reset();
  // burst() keeps changing the interval, so a repeated show has to set the first wait back to the
  // full cooldown.
  bursts_.Interval(unsigned(cooldown_));
  bursts_.Start();
}

void Fireworks::Stop() {
  bursts_.Stop();
  endWait_.Stop();
  onEnd_ = nullptr;
  running_ = false;
  // The member is emptied before Remove runs, so a second Stop, such as the destructor's, finds
  // nothing left to remove.
  if (anchor_) std::exchange(anchor_, nullptr)->Remove();
}

void Fireworks::burst() {
  // Sets the wait before the next burst: with a cooldown of 1000 and a draw of 0.5 it is 200 + 800
  // x 0.5 = 600 ms.
  bursts_.Interval(unsigned(std::lround(200 + (cooldown_ - 200) * rt::random::next())));
  const double x = 50 + rt::random::next() * 700;
  const double y = 50 + rt::random::next() * 550;
  anchor_->Pos = {x, y};
  const bool dots = rt::random::next() > 0.5;
  // Any colour but the last burst's: an index among the others, stepped over the last one.
  constexpr int kColours = int(std::size(Colours));
  // With eight colours and a last index of 3, the draw gives 0 to 6; 0 to 2 stay, 3 to 6 become 4
  // to 7, so 3 cannot come up. The first burst draws from all eight.
  int colour = int(rt::random::next() * (lastColour_ < 0 ? kColours : kColours - 1));
  if (lastColour_ >= 0 && colour >= lastColour_) ++colour;
  lastColour_ = colour;
  const rt::ColorTransform tint = BurstTint(Colours[lastColour_]);
  // The burst's particles are born at the next timer pass, so the tint set now reaches them all.
  if (dots) {
    RedDotExplosion burst(anchor_);
    burst.Start(false);
    if (burst.psys) burst.psys->Tint = tint;
  } else {
    FlowerExplosion burst(anchor_);
    burst.Start(false);
    if (burst.psys) burst.psys->Tint = tint;
  }
  SoundSystem::PlaySound(Sounds::snd_Fireworks);
}

// running_ stays true through the final wait, so Start is still refused until the end action is
// due.
void Fireworks::lastBurstDone() {
  if (anchor_) std::exchange(anchor_, nullptr)->Remove();
  endWait_.Reset();
  endWait_.Start();
}
