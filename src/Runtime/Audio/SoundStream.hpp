#pragma once
// One play of a streamed sound: a ring of decoded frames that the streamer keeps a few
// hundred milliseconds ahead of the mixer. The streamer is the only writer, the mixer's voice
// the only reader; the ring itself is lock-free. Repeats are decoded into the ring back to back,
// so a looping piece of music has no gap at its loop point.
//
// Life of a stream: free → requested (main thread, `request`) → primed (streamer: file opened,
// ring filled) → released (the voice is done) → free again (streamer: file closed).

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

class AudioDecoder;
class SoundData;

class SoundStream {
 public:
  static constexpr int kRingFrames = 16384;  // about 370 ms at 44.1 kHz

  SoundStream();  // allocates the ring, once
  ~SoundStream();

  // Main thread.
  [[nodiscard]] bool isFree() const;
  /// Claims this free stream for one play of `sound` from `startFrame`, repeated `loops` more times.
  void request(std::shared_ptr<const SoundData> sound, std::int64_t startFrame, int loops);

  // The streamer (its thread, or a pulled device between blocks).
  /// Opens a new request, tops up the ring, or frees a released stream. Returns frames decoded.
  int service();

  // The mixing thread.
  /// The first frames are decoded (or the file failed, and the stream is finished).
  [[nodiscard]] bool primed() const;
  /// Frames readable now without wrapping round the ring, and where they start.
  int readable(const float*& frames) const;
  void consume(int frames);
  /// The last frame of the last repeat is in the ring. Read it before `readable`.
  [[nodiscard]] bool finished() const;
  /// The voice is done with the stream; the streamer closes the file and frees it.
  void release();

  /// Frames decoded ahead of the reader.
  [[nodiscard]] int buffered() const;

 private:
  enum class State : std::uint8_t { Free, Requested, Running };
  int topUp();
  void close();

  std::atomic<State> state_{State::Free};
  std::atomic<bool> released_{false};
  std::atomic<bool> finished_{false};
  // The request: written by the main thread while free, read by the streamer once requested.
  std::shared_ptr<const SoundData> sound_;
  std::int64_t startFrame_ = 0;
  int loops_ = 0;
  // The streamer's own.
  std::unique_ptr<AudioDecoder> decoder_;
  int channels_ = 2;
  int loopsLeft_ = 0;
  std::int64_t sinceLoop_ = 0;  // frames decoded since the last start from the top
  // The ring: frames [read_, written_) are decoded and not yet mixed.
  std::vector<float> ring_;
  std::atomic<std::uint64_t> written_{0};
  std::atomic<std::uint64_t> read_{0};
};

}  // namespace rt
