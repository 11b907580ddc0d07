#include "Runtime/Store/SaveWriter.hpp"

#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace rt {

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void SaveWriter::submit(Save save) {
#ifdef __EMSCRIPTEN__
  const bool ok = save();
  std::lock_guard lock(mutex_);
  counted(ok);
#else
  {
    std::lock_guard lock(mutex_);
    waiting_ = std::move(save);
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  wake_.notify_one();
#endif
}

void SaveWriter::wait() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !waiting_ && !running_; });
}

std::uint64_t SaveWriter::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::uint64_t SaveWriter::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

void SaveWriter::counted(bool ok) {
  ++written_;
  if (!ok) ++failed_;
}

void SaveWriter::work() {
#ifdef __linux__
  // Saves can wait a few milliseconds; the frame cannot. Woken, the worker would otherwise
  // share the game thread's core for as long as it takes to move elsewhere.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
#endif
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return waiting_ || stopping_; });
    // Stopping still runs what waits: the last save of a run is the one that matters most.
    if (!waiting_) return;
    const Save save = std::exchange(waiting_, nullptr);
    running_ = true;
    lock.unlock();
    const bool ok = save();
    lock.lock();
    running_ = false;
    counted(ok);
    if (!waiting_) idle_.notify_all();
  }
}

}  // namespace rt
