#pragma once
// The pulled audio device: no hardware; the mixer runs when the main thread asks, on the
// virtual clock. Headless runs and tests use it (the harness advances it with the clock, so
// playheads and completions land on the same frame every run), and so does a desktop that
// has no sound device, so that its plays still end and report completion.
//
// Mixing goes in blocks of at most kBlockFrames; before each block the streamer decodes ahead
// (unless its thread runs), so streamed music never underruns, however far a single step goes.

#include <cstdint>
#include <vector>

#include "Runtime/Audio/AudioDevice.hpp"

namespace rt {

class AudioMixer;

class HeadlessAudio final : public AudioDevice {
 public:
  static constexpr int kBlockFrames = 256;  // about 6 ms at 44.1 kHz: the grain of peaks

  /// Mixes for `mixer` from clock time `startMs` on.
  explicit HeadlessAudio(AudioMixer& mixer, double startMs = 0);

  /// Mixes `ms` more of audio. Frames are counted from the start, so steps of fractional
  /// length (25 ms = 1102.5 frames) add up exactly.
  void advance(double ms);
  /// Mixes exactly `frames` more frames.
  void renderFrames(std::int64_t frames);
  /// Mixes up to clock time `clockMs` (an earlier time does nothing).
  void update(double clockMs) override;
  [[nodiscard]] bool audible() const override { return false; }

  /// While set, every mixed frame is appended to `sink` (stereo, interleaved); null stops.
  void captureInto(std::vector<float>* sink) { capture_ = sink; }
  [[nodiscard]] std::int64_t framesMixed() const { return framesMixed_; }
  /// Clock time the mixing has reached.
  [[nodiscard]] double mixedUntilMs() const { return untilMs_; }

 private:
  AudioMixer& mixer_;
  double startMs_;
  double untilMs_;
  std::int64_t framesMixed_ = 0;
  std::vector<float> block_;
  std::vector<float>* capture_ = nullptr;
};

}  // namespace rt
