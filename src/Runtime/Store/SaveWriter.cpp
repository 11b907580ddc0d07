#include "Runtime/Store/SaveWriter.hpp"

#include <utility>

namespace rt {

SaveWriter::SaveWriter(Write write) : write_(std::move(write)) {}

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void SaveWriter::submit(nlohmann::json snapshot) {
#ifdef __EMSCRIPTEN__
  const bool ok = write_(snapshot);
  std::lock_guard lock(mutex_);
  ++written_;
  if (!ok) ++failed_;
#else
  {
    std::lock_guard lock(mutex_);
    waiting_ = std::move(snapshot);
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  wake_.notify_one();
#endif
}

void SaveWriter::wait() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

std::uint64_t SaveWriter::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::uint64_t SaveWriter::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

void SaveWriter::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return waiting_ || stopping_; });
    // Stopping still writes what waits: the last save of a run is the one that matters most.
    if (!waiting_) return;
    nlohmann::json snapshot = std::move(*waiting_);
    waiting_.reset();
    writing_ = true;
    lock.unlock();
    const bool ok = write_(snapshot);
    lock.lock();
    writing_ = false;
    ++written_;
    if (!ok) ++failed_;
    if (!waiting_) idle_.notify_all();
  }
}

}  // namespace rt
