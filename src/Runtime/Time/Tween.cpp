#include "Runtime/Time/Tween.hpp"

#include <algorithm>
#include <vector>

#include "Runtime/Time/Clock.hpp"

namespace rt {
namespace {

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

// Running tweens, in the order they were started. A tween that stops or finishes leaves an
// empty slot (it may do so while the list is walked); slots are compacted at the start of the
// next update. The vector keeps its capacity, so a steady frame allocates nothing.
struct Scheduler {
  std::vector<std::shared_ptr<Tween>> slots;
  bool walking = false;
};
Scheduler& scheduler() {
  static Scheduler s;
  return s;
}

// An owner given as an empty weak_ptr means "no owner", which is not the same as an owner that
// has already gone.
bool isEmpty(const std::weak_ptr<const void>& w) {
  const std::weak_ptr<const void> none;
  return !w.owner_before(none) && !none.owner_before(w);
}

}  // namespace

std::shared_ptr<Tween> Tween::create(Setter setter, double begin, double finish, double duration, bool useSeconds,
                                     Easing::Fn easing, std::weak_ptr<const void> owner) {
  auto t =
      std::make_shared<Tween>(Key(), std::move(setter), begin, finish, duration, useSeconds, easing, std::move(owner));
  t->start();
  return t;
}

Tween::Tween(Key, Setter setter, double begin, double finish, double duration, bool useSeconds, Easing::Fn easing,
             std::weak_ptr<const void> owner)
    : setter_(std::move(setter)),
      easing_(easing ? easing : Easing::linear),
      begin_(begin),
      finish_(finish),
      duration_(std::max(duration, 0.0)),
      useSeconds_(useSeconds),
      owner_(std::move(owner)),
      hasOwner_(!isEmpty(owner_)),
      position_(begin),
      slot_(kNoSlot) {}

// ---- playing

void Tween::start() {
  if (ownerGone()) return;
  auto keep = leave();  // a running tween restarts at the end of the list
  time_ = 0;
  startMs_ = clock::now();
  enter();
  const auto run = run_;
  apply(begin_);
  if (run_ == run) notify(onStart);
}

void Tween::stop() {
  if (!playing_) return;
  auto keep = leave();
  notify(onStop);
}

void Tween::resume() {
  if (playing_ || ownerGone() || time_ >= duration_) return;
  startMs_ = clock::now() - time_ * 1000;
  enter();
}

void Tween::rewind(double t) {
  time_ = std::clamp(t, 0.0, duration_);
  startMs_ = clock::now() - time_ * 1000;
  apply(easing_(time_, begin_, finish_ - begin_, duration_));
}

void Tween::fforward() {
  if (playing_) {
    end();
  } else {
    time_ = duration_;
    apply(finish_);
  }
}

void Tween::yoyo() { continueTo(begin_, time_); }

void Tween::continueTo(double finish, double duration) {
  begin_ = position_;
  finish_ = finish;
  duration_ = std::max(duration, 0.0);
  start();
}

// ---- stepping

void Tween::advance(double nowMs) {
  if (ownerGone()) {
    auto keep = leave();
    return;
  }
  time_ = useSeconds_ ? (nowMs - startMs_) / 1000 : time_ + 1;
  if (time_ >= duration_) {
    end();
    return;
  }
  apply(easing_(time_, begin_, finish_ - begin_, duration_));
}

void Tween::end() {
  time_ = duration_;
  const auto run = run_;
  apply(finish_);           // exactly `finish`: b + (f - b) may round away from it
  if (run_ != run) return;  // the last step stopped or restarted it
  auto keep = leave();      // out of the scheduler first, so the notice may start it again
  notify(onFinish);
}

void Tween::apply(double value) {
  if (ownerGone()) return;
  position_ = value;
  if (setter_) setter_(value);
  if (onStep) onStep(*this);
}

void Tween::notify(const Notice& n) {
  // A copy, so that the notice may replace itself; notices are rare, unlike steps.
  if (Notice copy = n) copy(*this);
}

void Tween::enter() {
  Scheduler& s = scheduler();
  s.slots.push_back(shared_from_this());
  slot_ = s.slots.size() - 1;
  playing_ = true;
  ++run_;
}

std::shared_ptr<Tween> Tween::leave() {
  std::shared_ptr<Tween> self;
  if (slot_ != kNoSlot) {
    self = std::move(scheduler().slots[slot_]);
    slot_ = kNoSlot;
  }
  if (playing_) ++run_;
  playing_ = false;
  return self;  // the caller holds it until it has finished with this tween
}

// ---- the scheduler

void Tween::updateAll() {
  Scheduler& s = scheduler();
  if (s.walking) return;
  std::erase(s.slots, nullptr);
  for (std::size_t i = 0; i < s.slots.size(); ++i) s.slots[i]->slot_ = i;

  const double now = clock::now();
  s.walking = true;
  // Tweens started during the walk land beyond `n` and wait for the next update.
  const std::size_t n = s.slots.size();
  for (std::size_t i = 0; i < n && i < s.slots.size(); ++i) {
    if (!s.slots[i]) continue;
    const std::shared_ptr<Tween> t = s.slots[i];  // alive through its own notices
    t->advance(now);
  }
  s.walking = false;
}

void Tween::stopAll() {
  Scheduler& s = scheduler();
  std::vector<std::shared_ptr<Tween>> released;
  for (auto& slot : s.slots) {
    if (!slot) continue;
    slot->slot_ = kNoSlot;
    slot->playing_ = false;
    ++slot->run_;
    released.push_back(std::move(slot));
  }
  if (!s.walking) s.slots.clear();
  // `released` lets go here, once the list is consistent: a setter's captures may do anything.
}

std::size_t Tween::runningCount() {
  const auto& slots = scheduler().slots;
  return std::size_t(std::count_if(slots.begin(), slots.end(), [](const auto& t) { return t != nullptr; }));
}

}  // namespace rt
