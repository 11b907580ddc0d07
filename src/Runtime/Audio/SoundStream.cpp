/*
 * Carries one streamed play between threads without locks: request publishes the sound, service
 * opens it and decodes into the ring, readable and consume drain it, and release asks service to
 * close it. written_ and read_ are running frame counts, masked only to index the ring, so their
 * difference is the fill level. Release stores paired with acquire loads make the data behind each
 * flag or count visible to the other side.
 */
#include "Runtime/Audio/SoundStream.hpp"

#include <algorithm>

#include "Runtime/Audio/AudioDecoder.hpp"
#include "Runtime/Audio/SoundData.hpp"
#include "Runtime/Core/Log.hpp"

namespace rt {
namespace {
// Frame 16390 lands in slot 6, for example.
constexpr std::uint64_t kMask = SoundStream::kRingFrames - 1;
static_assert((SoundStream::kRingFrames & kMask) == 0, "the ring wraps by masking");
}  // namespace

SoundStream::SoundStream() : ring_(std::size_t(kRingFrames) * 2) {}
SoundStream::~SoundStream() = default;

bool SoundStream::isFree() const { return state_.load(std::memory_order_acquire) == State::Free; }

void SoundStream::request(std::shared_ptr<const SoundData> sound, std::int64_t startFrame, int loops) {
  sound_ = std::move(sound);
  startFrame_ = startFrame;
  loops_ = loops;
  // Must come last: the fields above are plain, and the streamer may read them as soon as it sees
  // Requested.
  state_.store(State::Requested, std::memory_order_release);
}

int SoundStream::service() {
  const State state = state_.load(std::memory_order_acquire);
  if (state == State::Free) return 0;
  // Tested before the request is handled, so a play released before it was opened never opens its
  // file.
  if (released_.load(std::memory_order_acquire)) {
    close();
    return 0;
  }
  if (state == State::Requested) {
    std::string error;
    decoder_ = sound_->openStream(error);
    if (decoder_ && !decoder_->seek(startFrame_)) error = "cannot seek to the start position";
    if (!decoder_ || !error.empty()) {
      log::warn("sound '{}': {}: {}; it stops here", sound_->name(), sound_->file().string(), error);
      decoder_.reset();
      // Set before the state, so a voice that sees the stream primed also sees that it has
      // finished and does not wait for frames.
      finished_.store(true, std::memory_order_release);
      state_.store(State::Running, std::memory_order_release);
      return 0;
    }
    channels_ = decoder_->channels();
    loopsLeft_ = loops_;
    sinceLoop_ = 0;
    // The state stays Requested during the first fill, so primed turns true only after it, with
    // channels_ already set for readable.
    const int n = topUp();
    state_.store(State::Running, std::memory_order_release);
    return n;
  }
  // This also keeps topUp away from the null decoder that a failed opening leaves.
  return finished_.load(std::memory_order_relaxed) ? 0 : topUp();
}

int SoundStream::topUp() {
  int total = 0;
  for (;;) {
    const std::uint64_t w = written_.load(std::memory_order_relaxed);
    // The acquire pairs with the store in consume: a slot is overwritten only after the reader has
    // let go of it.
    const std::uint64_t space = kRingFrames - (w - read_.load(std::memory_order_acquire));
    if (space == 0) break;
    const std::uint64_t at = w & kMask;
    // A read stops at the end of the ring: with w = 16000 and 10000 frames read, 10384 are free
    // but only 384 fit, and the next turn continues at slot 0.
    const int want = int(std::min<std::uint64_t>(space, kRingFrames - at));
    const int got = decoder_->read(ring_.data() + at * channels_, want);
    written_.store(w + std::uint64_t(got), std::memory_order_release);
    total += got;
    sinceLoop_ += got;
    if (got == want) continue;
    // The end of one pass: go round again from the top, unless that was the last repeat (or
    // the file gives nothing any more, which would spin for ever).
    if (loopsLeft_ > 0 && sinceLoop_ > 0 && decoder_->seek(0)) {
      --loopsLeft_;
      sinceLoop_ = 0;
      continue;
    }
    // Comes after the last store to written_, so a reader that sees it also sees the final count,
    // and an empty ring then means the end, not a late decoder.
    finished_.store(true, std::memory_order_release);
    break;
  }
  return total;
}

void SoundStream::close() {
  decoder_.reset();
  sound_.reset();
  written_.store(0, std::memory_order_relaxed);
  read_.store(0, std::memory_order_relaxed);
  finished_.store(false, std::memory_order_relaxed);
  released_.store(false, std::memory_order_relaxed);
  // The relaxed resets above become visible through this store, so it must stay last; once isFree
  // sees it, request may reuse the stream.
  state_.store(State::Free, std::memory_order_release);
}

bool SoundStream::primed() const { return state_.load(std::memory_order_acquire) == State::Running; }

int SoundStream::readable(const float*& frames) const {
  const std::uint64_t r = read_.load(std::memory_order_relaxed);
  const std::uint64_t avail = written_.load(std::memory_order_acquire) - r;
  const std::uint64_t at = r & kMask;
  frames = ring_.data() + at * channels_;
  // A block across the wrap takes two calls: with 16300 frames read and 16600 written, the first
  // offers 84 and, once those are consumed, the next 216.
  return int(std::min<std::uint64_t>(avail, kRingFrames - at));
}

// Never pass more than readable returned: read_ would overtake written_ and the unsigned
// difference would wrap to a huge fill level.
void SoundStream::consume(int frames) {
  read_.store(read_.load(std::memory_order_relaxed) + std::uint64_t(frames), std::memory_order_release);
}

bool SoundStream::finished() const { return finished_.load(std::memory_order_acquire); }

void SoundStream::release() { released_.store(true, std::memory_order_release); }

int SoundStream::buffered() const {
  return int(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire));
}

}  // namespace rt
