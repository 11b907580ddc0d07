#include "Runtime/Time/Timer.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "Runtime/Time/Clock.hpp"
#include "Runtime/Time/LentHandler.hpp"

namespace rt {
namespace {

// Running timers. A stopped or destroyed timer leaves an empty slot (it may be stopped from a
// callback while the list is walked); slots are compacted at the start of the next fireDue.
struct Registry {
  std::vector<Timer*> slots;
  bool firing = false;
  std::uint64_t nextOrder = 1;
};
// Never destroyed: timers owned by the game's statics are destroyed at exit, after any
// function-local registry would be.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

// A stopped timer's slot is taken again before the list grows, so pausing and resuming a
// timer never allocates.
void addSlot(Timer* t) {
  auto& slots = registry().slots;
  for (Timer*& s : slots)
    if (!s) {
      s = t;
      return;
    }
  slots.push_back(t);
}
void clearSlot(Timer* t) {
  for (Timer*& s : registry().slots)
    if (s == t) s = nullptr;
}

}  // namespace

Timer::Timer(double delayMs, int repeatCount) : delay_(std::max(delayMs, 0.0)), repeatCount_(repeatCount) {}

Timer::~Timer() {
  if (running_) clearSlot(this);
  if (destroyed_) *destroyed_ = true;
}

void Timer::start() {
  if (running_) return;
  if (repeatCount_ > 0 && count_ >= repeatCount_) count_ = 0;
  running_ = true;
  due_ = clock::now() + delay_;
  order_ = registry().nextOrder++;
  addSlot(this);
}

void Timer::stop() {
  if (!running_) return;
  running_ = false;
  clearSlot(this);
}

void Timer::reset() {
  stop();
  count_ = 0;
}

void Timer::setDelay(double ms) {
  const double prev = due_ - delay_;
  delay_ = std::max(ms, 0.0);
  if (running_) due_ = prev + delay_;
}

void Timer::fire() {
  ++count_;
  const bool last = repeatCount_ > 0 && count_ >= repeatCount_;
  if (last) {
    running_ = false;  // out of the list before telling, so a callback may start it again
    clearSlot(this);
  } else {
    // A zero delay still advances by a tiny step so that catch-up ends.
    due_ += std::max(delay_, 1e-3);
  }
  // Both handlers leave the timer before either runs. The round puts them back when it ends,
  // also when a handler throws, unless the tick destroyed this timer: then nothing of it is
  // touched again, and the completion is not told (its owner is gone with it).
  struct Round {
    Timer& timer;
    bool destroyed = false;
    bool* outer;
    std::optional<LentHandler> tick, done;
// The timer holds the round's flag only while the round lives (its end puts the outer one
// back); GCC cannot see that end and takes the flag for one left dangling.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
    explicit Round(Timer& t) : timer(t), outer(std::exchange(t.destroyed_, &destroyed)) {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;
    ~Round() {
      if (destroyed) {
        if (outer) *outer = true;  // a tick further out, of this same timer, must not touch it either
        return;
      }
      timer.destroyed_ = outer;
      if (tick) tick->giveBack();
      if (done) done->giveBack();
    }
  } round(*this);
  if (onTick) round.tick.emplace(onTick);
  if (last && onComplete) round.done.emplace(onComplete);
  if (round.tick) (*round.tick)();
  if (round.done && !round.destroyed) (*round.done)();
}

int Timer::fireDue() {
  Registry& r = registry();
  std::erase(r.slots, nullptr);
  const double now = clock::now();
  int fired = 0;
  // Repeatedly take the earliest due timer. The list is short (tens of timers), so a scan is
  // cheaper than keeping a heap in order while callbacks start and stop timers.
  for (;;) {
    Timer* best = nullptr;
    for (Timer* t : r.slots) {
      if (!t || t->due_ > now) continue;
      if (!best || t->due_ < best->due_ || (t->due_ == best->due_ && t->order_ < best->order_)) best = t;
    }
    if (!best) break;
    best->fire();
    ++fired;
    if (fired > 100000) break;  // a runaway zero-delay timer must not hang the frame
  }
  std::erase(r.slots, nullptr);
  return fired;
}

std::size_t Timer::runningCount() {
  const auto& s = registry().slots;
  return std::size_t(std::count_if(s.begin(), s.end(), [](Timer* t) { return t != nullptr; }));
}

// ---- Delay

struct Delay::Slot {
  Timer timer;
  std::function<void()> fn;
  Slot(double ms, int repeat) : timer(ms, repeat) {}
};

namespace {
std::vector<std::shared_ptr<void>>& pendingDelays() {
  static auto* v = new std::vector<std::shared_ptr<void>>;  // never destroyed, as the registry
  return *v;
}
void forget(const void* slot) {
  auto& v = pendingDelays();
  std::erase_if(v, [&](const std::shared_ptr<void>& p) { return p.get() == slot; });
}
}  // namespace

Delay Delay::schedule(double ms, int repeatCount, std::function<void()> fn) {
  auto slot = std::make_shared<Slot>(ms, repeatCount);
  slot->fn = std::move(fn);
  Slot* raw = slot.get();
  const bool once = repeatCount == 1;
  slot->timer.onTick = [raw, once] {
    // Keep the slot alive through the callback, which may cancel every delay.
    std::shared_ptr<void> self;
    for (auto& p : pendingDelays())
      if (p.get() == raw) self = p;
    auto fn = raw->fn;
    if (once) forget(raw);
    if (fn) fn();
  };
  pendingDelays().push_back(slot);
  slot->timer.start();
  return Delay(slot);
}

Delay Delay::after(double ms, std::function<void()> fn) { return schedule(ms, 1, std::move(fn)); }

Delay Delay::every(double ms, std::function<void()> fn) { return schedule(ms, 0, std::move(fn)); }

void Delay::cancel() {
  if (!slot_) return;
  slot_->timer.stop();
  forget(slot_.get());
  slot_.reset();
}

bool Delay::active() const { return slot_ && slot_->timer.running(); }

void Delay::cancelAll() {
  auto& v = pendingDelays();
  for (auto& p : v) static_cast<Slot*>(p.get())->timer.stop();
  v.clear();
}

}  // namespace rt
