/*
 * Flaps after a random delay, bobs on top of the actor's own movement and leaves the last fade to
 * FadeOut. The delayed callback selects the "fly" state that InitAnimStates defines.
 */
#include "Game/Objects/FlyingCreature.hpp"

#include <cmath>

#include "Engine/Tools/Thread.hpp"
#include "Game/Objects/FadeOut.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Time/Clock.hpp"

FlyingCreature::FlyingCreature() {
  const auto delay = static_cast<unsigned>(rt::random::next() * 1000);
  startFlying_ = Thread::Sleep(delay, [this] { SetAnimState("fly"); });
}

FlyingCreature::~FlyingCreature() = default;

void FlyingCreature::InitAnimStates() {
  AnimStateRecord& fly = AnimStates["fly"];
  fly.Speed = FlySpeed;
  fly.Loop = true;
}

void FlyingCreature::Update(double step) {
  Actor::Update(step);
  // Shifts y by at most 0.25 an update, whatever the step.
  Pos.y += std::sin(rt::clock::now() / 250) * 0.25;
}

void FlyingCreature::Disappear() { FadeOut::Start(*this, fade_); }
