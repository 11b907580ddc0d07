#pragma once
// Decodes streamed music ahead of the mixer, off the frame path: a fixed set of streams (one
// per music play at once) and, on a device that real hardware drives, a small thread of its
// own that tops every stream up every few milliseconds. A pulled device (headless) runs no
// thread and calls `service` itself before each block, which makes a streamed play exactly as
// deterministic as an effect held in memory.
//
// Why a thread and not decoding inside the audio callback: music files are read from disk,
// and the first read of a play opens the file and sets up a decoder, which allocates; neither
// belongs in a callback that must never wait.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Audio/SoundStream.hpp"

namespace rt {

class SoundStreamer {
 public:
  static constexpr int kStreams = 8;       // music plays that can sound at once
  static constexpr int kWakeEveryMs = 10;  // the thread's top-up period; the ring holds ~370 ms

  explicit SoundStreamer(int streams = kStreams);
  ~SoundStreamer();  // stops the thread
  SoundStreamer(const SoundStreamer&) = delete;
  SoundStreamer& operator=(const SoundStreamer&) = delete;

  /// Main thread: claims a free stream for one play and wakes the thread to prime it; null
  /// when every stream is busy.
  SoundStream* start(std::shared_ptr<const SoundData> sound, std::int64_t startFrame, int loops);

  /// Decodes ahead on every stream. The thread calls it while it runs; otherwise the pulled
  /// device does, before each block. Never both.
  void service();

  void startThread();
  void stopThread();
  [[nodiscard]] bool threaded() const { return thread_.joinable(); }

 private:
  void run();

  std::vector<std::unique_ptr<SoundStream>> streams_;
  std::thread thread_;
  std::mutex mutex_;  // guards the two flags below (the thread's sleep), never the streams
  std::condition_variable wake_;
  bool quit_ = false;
  bool pending_ = false;
};

}  // namespace rt
