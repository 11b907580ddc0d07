#pragma once
// The desktop's sound output: an SDL audio device (stereo float at the mixer's rate, a buffer
// of 512 frames, about 12 ms at 44.1 kHz) whose callback, on SDL's audio thread, pulls every
// block from the mixer; the mixer's music decoder runs on its own thread beside it. When no
// device can be opened (no sound card, no sound server) the game runs silent: it says so once
// in the log, and the frame loop's `update` mixes into nothing on the clock instead, so plays
// still end and report completion.
//
// Build the mixer first and destroy the device first: the callback reads the mixer.

#include <cstdint>
#include <memory>

#include "Runtime/Audio/AudioDevice.hpp"

namespace rt {

class AudioMixer;
class HeadlessAudio;

class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kBufferFrames = 512;

  /// Opens the default output device and starts it (or falls back to silence).
  explicit SdlAudioDevice(AudioMixer& mixer, int bufferFrames = kBufferFrames);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  /// Silent fallback only: mixes up to `clockMs`. With a device it does nothing.
  void update(double clockMs) override;
  [[nodiscard]] bool audible() const override { return device_ != 0; }
  /// The device plays silence, without asking the mixer, while paused.
  void pause(bool paused) override;
  /// Frames per callback that the device granted (0 when silent).
  [[nodiscard]] int bufferFrames() const { return bufferFrames_; }

 private:
  AudioMixer& mixer_;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 when silent
  int bufferFrames_ = 0;
  std::unique_ptr<HeadlessAudio> silent_;
};

}  // namespace rt
