#pragma once
// The web page's sound output. Browsers start sound only after the player's first tap or key,
// so the device begins silent: it mixes into nothing on the game clock (plays still end and
// report completion). Once the page's audio graph runs (an AudioWorklet where the browser has
// one, else a ScriptProcessor), every update mixes just enough to keep the page's queue
// kLeadMs ahead of what the speakers have played, and hands the block to the page. Updates
// come with every animation frame and whenever the worklet says its queue runs low. The page
// has no threads: the music streamer is serviced before each block, on this thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "Runtime/Audio/AudioDevice.hpp"
#include "Runtime/Audio/HeadlessAudio.hpp"

namespace rt {

class AudioMixer;

class WebAudioDevice final : public AudioDevice {
 public:
  /// How far ahead of the speakers the page's queue is kept: room for one long task of the
  /// page (a frame drawn at 1600 x 1200) between two top-ups.
  static constexpr double kLeadMs = 28;

  WebAudioDevice(AudioMixer& mixer, double clockMs);

  void update(double clockMs) override;
  [[nodiscard]] bool audible() const override;
  /// While the game is paused nothing is mixed: the page's queue runs dry into silence and
  /// every playhead waits with the game.
  void pause(bool paused) override { paused_ = paused; }

 private:
  AudioMixer& mixer_;
  // Mixes in both phases: on the clock while silent, into block_ while sound runs. Made anew
  // on the clock whenever sound stops, so a silent spell never mixes the time it was heard.
  std::optional<HeadlessAudio> pull_;
  bool sounding_ = false;
  bool paused_ = false;
  std::vector<float> block_;
};

}  // namespace rt
