#pragma once
// Where the mixer's output goes. A hardware device (SdlAudioDevice) pulls from the mixer on
// its own audio thread; a pulled device (HeadlessAudio) mixes when the main thread tells it
// how far the clock has moved. The frame loop does the same with either, every frame:
//
//   device.update(rt::clock::now());
//   mixer.pumpNotices();

namespace rt {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  /// Main thread, once a frame: a pulled device mixes up to `clockMs`; a hardware device,
  /// which mixes on its own, ignores it.
  virtual void update(double clockMs) = 0;
  /// False when nothing reaches a speaker (headless, or no sound device could be opened).
  [[nodiscard]] virtual bool audible() const = 0;
  /// While the game is paused a hardware device stops pulling, so that no playhead moves on
  /// without the game; a pulled device needs nothing, it follows the game's clock.
  virtual void pause(bool /*paused*/) {}
};

}  // namespace rt
