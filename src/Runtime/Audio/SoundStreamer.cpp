/*
 * Hands each play to the first free stream and keeps the streams decoding ahead, either from its
 * own thread looping in run or from outside calls to service. start, stopThread and run share the
 * two flags under the mutex.
 */
#include "Runtime/Audio/SoundStreamer.hpp"

#include <chrono>

namespace rt {

SoundStreamer::SoundStreamer(int streams) {
  for (int i = 0; i < streams; ++i) streams_.push_back(std::make_unique<SoundStream>());
}

SoundStreamer::~SoundStreamer() { stopThread(); }

SoundStream* SoundStreamer::start(std::shared_ptr<const SoundData> sound, std::int64_t startFrame, int loops) {
  for (auto& s : streams_) {
    if (!s->isFree()) continue;
    s->request(std::move(sound), startFrame, loops);
    if (threaded()) {
      {
        std::lock_guard lock(mutex_);
        pending_ = true;
      }
      wake_.notify_one();
    }
    return s.get();
  }
  return nullptr;
}

void SoundStreamer::service() {
  for (auto& s : streams_) s->service();
}

void SoundStreamer::startThread() {
  if (threaded()) return;
  quit_ = false;
  thread_ = std::thread([this] { run(); });
}

void SoundStreamer::stopThread() {
  if (!threaded()) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SoundStreamer::run() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    // Cleared before the pass, so a start that lands while service runs unlocked sets it again and
    // the wait below returns at once.
    pending_ = false;
    lock.unlock();
    service();
    lock.lock();
    wake_.wait_for(lock, std::chrono::milliseconds(kWakeEveryMs), [this] { return quit_ || pending_; });
  }
}

}  // namespace rt
