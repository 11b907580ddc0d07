#include "Engine/Tools/SleepHandle.hpp"

#include <utility>

#include "Engine/Tools/Thread.hpp"

SleepHandle::SleepHandle(SleepHandle&& other) noexcept : sleep_(std::exchange(other.sleep_, {})) {}

SleepHandle& SleepHandle::operator=(SleepHandle&& other) noexcept {
  if (this != &other) {
    Cancel();
    sleep_ = std::exchange(other.sleep_, {});
  }
  return *this;
}

void SleepHandle::Cancel() {
  // An expired sleep has ended or was dropped: nothing of the pending list is touched, so a
  // handle may well outlive the list itself.
  if (const auto thread = std::exchange(sleep_, {}).lock()) Thread::cancelSleep(*thread);
}

bool SleepHandle::Pending() const {
  const auto thread = sleep_.lock();
  return thread && Thread::isSleeping(*thread);
}
