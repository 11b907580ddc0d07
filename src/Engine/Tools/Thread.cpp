#include "Engine/Tools/Thread.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "Runtime/Time/Clock.hpp"

namespace {

unsigned& threadsCreated() {
  static unsigned n = 0;
  return n;
}

// The threads of pending Sleeps, owned here until they end; their handles only watch them.
std::vector<std::shared_ptr<Thread>>& sleepers() {
  static std::vector<std::shared_ptr<Thread>> v;
  return v;
}

// Takes the sleep run by `thread` out of the pending list; empty when it is not there.
std::shared_ptr<Thread> takeSleeper(const Thread* thread) {
  auto& list = sleepers();
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == thread; });
  if (it == list.end()) return nullptr;
  std::shared_ptr<Thread> self = std::move(*it);
  list.erase(it);
  return self;
}

}  // namespace

Thread::Thread(unsigned interval, int repeatCount)
    : RepeatCount(repeatCount), interval_(interval), timer_(std::make_unique<rt::Timer>(interval, repeatCount)) {
  ID = "default_" + std::to_string(++threadsCreated());
}

Thread::~Thread() { alive_.reset(); }

unsigned Thread::ThreadsCreated() { return threadsCreated(); }

void Thread::SetCallback(std::function<void()> callback) {
  callback_ = callback ? std::make_shared<std::function<void()>>(std::move(callback)) : nullptr;
  // Capturing only `this` keeps the timer's per-tick copy of its handler free of allocation.
  if (timer_ && !timer_->onTick) timer_->onTick = [this] { tick(); };
}

std::function<void()> Thread::Callback() const { return callback_ ? *callback_ : nullptr; }

void Thread::Interval(unsigned ms) {
  interval_ = ms;
  if (!timer_) return;
  if (inTick_ || !timer_->running()) {
    // Inside a tick the timer counts from this tick's own time, so a spawner that draws its
    // next wait here gets exactly that wait, however late the frame ran the tick.
    timer_->setDelay(ms);
  } else {
    timer_->stop();
    timer_->setDelay(ms);
    timer_->start();
  }
}

std::function<void()> Thread::OnEnd() const { return onEnd_ ? *onEnd_ : nullptr; }

void Thread::OnEnd(std::function<void()> handler) {
  onEnd_ = handler ? std::make_shared<std::function<void()>>(std::move(handler)) : nullptr;
  if (timer_ && !timer_->onComplete) {
    timer_->onComplete = [this, alive = std::weak_ptr<bool>(alive_)] {
      if (!alive.expired()) complete();
    };
  }
}

void Thread::tick() {
  lastTime_ = rt::clock::now();
  if (timer_->delay() != interval_) timer_->setDelay(interval_);  // undo a wait shortened by UnPause
  ++Counter;
  if (!callback_) return;
  // The callback may replace itself, remove the thread or destroy it: hold the callable, and
  // touch nothing of the thread once it returns.
  const auto fn = callback_;
  // Out of the tick when the callback ends, also by throwing, unless the thread went with it.
  struct InTick {
    Thread& thread;
    std::weak_ptr<bool> alive;
    ~InTick() {
      if (!alive.expired()) thread.inTick_ = false;
    }
  } const inTick{*this, alive_};
  inTick_ = true;
  (*fn)();
}

void Thread::complete() {
  // Idle before telling, so that the end handler may start the thread again.
  Running = false;
  if (!onEnd_) return;
  const auto fn = onEnd_;
  (*fn)();
}

void Thread::Start() {
  if (Running || Paused || !timer_) return;
  Running = true;
  lastTime_ = rt::clock::now();
  timer_->start();
}

void Thread::Stop() {
  if (timer_) timer_->stop();
  Running = false;
}

void Thread::Reset() {
  if (timer_) timer_->reset();
  Running = false;
  Counter = 0;
}

void Thread::Pause() {
  if (Paused) return;
  Paused = true;
  Running = false;
  if (timer_) timer_->stop();
  pauseTime_ = rt::clock::now() - lastTime_;
}

void Thread::UnPause() {
  if (!Paused) return;
  Paused = false;
  if (!timer_) return;
  Running = true;
  const double delay = timer_->delay();
  pauseTime_ = std::min(pauseTime_, delay);
  const double rest = delay - pauseTime_;
  timer_->setDelay(rest > 0 ? rest : 1);
  lastTime_ = rt::clock::now();
  timer_->start();
  pauseTime_ = 0;
}

void Thread::Remove() {
  Stop();
  alive_.reset();
  // The timer may be the one whose tick is running right now; it allows being destroyed from
  // inside its own callback.
  timer_.reset();
}

SleepHandle Thread::Sleep(unsigned interval, std::function<void()> fn) {
  auto owned = std::make_shared<Thread>(interval, 1);
  Thread* thread = owned.get();
  sleepers().push_back(owned);
  thread->OnEnd([thread, fn = std::move(fn)] {
    // Out of the pending list before the callable runs: it may sleep again (and grow the list),
    // and a Cancel from inside it finds nothing left to call off.
    const std::shared_ptr<Thread> self = takeSleeper(thread);
    if (!self) return;
    if (fn) fn();
    self->Remove();
  });
  thread->Start();
  return SleepHandle(owned);
}

void Thread::cancelSleep(Thread& sleeper) {
  // Held until here: the thread's timer may be among those firing this very moment, and it
  // allows being destroyed from inside another timer's callback.
  if (const auto self = takeSleeper(&sleeper)) self->Remove();
}

bool Thread::isSleeping(const Thread& sleeper) {
  const auto& list = sleepers();
  return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.get() == &sleeper; });
}

void Thread::CancelSleeps() {
  for (const auto& thread : std::exchange(sleepers(), {})) thread->Remove();
}

std::size_t Thread::PendingSleeps() { return sleepers().size(); }

void Thread::PauseThread(Thread* thread) {
  if (thread) thread->Pause();
}

void Thread::UnPauseThread(Thread* thread) {
  if (thread) thread->UnPause();
}

void Thread::StopThread(Thread* thread) {
  if (thread) thread->Stop();
}
