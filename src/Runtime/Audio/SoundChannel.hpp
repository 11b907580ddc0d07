#pragma once
// A handle on one play of a sound (what AudioMixer::play returns): change its volume and pan,
// stop it, read its playhead and levels, hear when it has ended. Cheap to copy. It names its
// voice by slot and generation, never by pointer, so once the play has ended (its completion
// delivered) or been stopped the handle is simply not valid, and every call on it is ignored.
// Main thread only; the mixer must outlive its channels.

#include <cstdint>
#include <functional>

namespace rt {

class AudioMixer;

class SoundChannel {
 public:
  SoundChannel() = default;  // no play: never valid

  /// The play is running: not stopped, and its completion not yet delivered.
  [[nodiscard]] bool valid() const;

  [[nodiscard]] float volume() const;  // 0 … 1 (0 when not valid)
  void setVolume(float volume);        // clamped to 0 … 1; ramps over 5 ms
  [[nodiscard]] float pan() const;     // −1 … 1 (0 when not valid)
  void setPan(float pan);              // clamped to −1 … 1; ramps over 5 ms
  /// Fades the play out over 5 ms and ends it. Its completion callback is not called.
  void stop();

  /// Playhead in ms within the sound (each repeat counts from 0 again); 0 when not valid.
  [[nodiscard]] double position() const;
  /// Largest level, 0 … 1, of each side in the most recently mixed block, after volume and
  /// pan (before the master volume); 0 when not valid.
  [[nodiscard]] float leftPeak() const;
  [[nodiscard]] float rightPeak() const;

  /// Called once, on the main thread from AudioMixer::pumpNotices, when the play has run to
  /// its end (after its last repeat). Replaces an earlier callback.
  void setOnComplete(std::function<void()> fn);

  friend bool operator==(const SoundChannel&, const SoundChannel&) = default;

 private:
  friend class AudioMixer;
  SoundChannel(AudioMixer* mixer, std::uint16_t voice, std::uint32_t generation)
      : mixer_(mixer), voice_(voice), generation_(generation) {}

  AudioMixer* mixer_ = nullptr;
  std::uint16_t voice_ = 0;
  std::uint32_t generation_ = 0;  // 0: none
};

}  // namespace rt
