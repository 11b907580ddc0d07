#include "Runtime/Backends/Web/WebAudioDevice.hpp"

#include <emscripten.h>

#include <algorithm>

#include "Runtime/Audio/AudioMixer.hpp"

// The page side (page/page.js) keeps the audio graph and its queue; these ask it how much to
// mix and give it what was mixed.

// Frames the page wants now to stay `leadFrames` ahead of the speakers; -1 while sound has
// not started (no tap yet, or the browser refused it).
EM_JS(int, lb_audio_wanted, (int leadFrames), { return Module.lbAudio ? Module.lbAudio.wanted(leadFrames) : -1; });
EM_JS(void, lb_audio_push, (const float* samples, int frames),
      { Module.lbAudio.push(HEAPF32.subarray(samples >> 2, (samples >> 2) + frames * 2), frames); });

namespace rt {

WebAudioDevice::WebAudioDevice(AudioMixer& mixer, double clockMs) : mixer_(mixer) {
  pull_.emplace(mixer, clockMs);
  // Room for the largest block the page asks for (a second), so that mixing never allocates.
  block_.reserve(std::size_t(mixer.sampleRate()) * 2);
}

bool WebAudioDevice::audible() const { return lb_audio_wanted(0) >= 0; }

void WebAudioDevice::update(double clockMs) {
  if (paused_) return;
  const int lead = int(kLeadMs * mixer_.sampleRate() / 1000.0);
  const int wanted = lb_audio_wanted(lead);
  if (wanted < 0) {
    if (sounding_) pull_.emplace(mixer_, clockMs);
    sounding_ = false;
    pull_->update(clockMs);  // silent until the page's sound starts
    return;
  }
  sounding_ = true;
  if (wanted == 0) return;
  const int frames = std::min(wanted, mixer_.sampleRate());
  block_.clear();
  pull_->captureInto(&block_);
  pull_->renderFrames(frames);
  pull_->captureInto(nullptr);
  lb_audio_push(block_.data(), frames);
}

}  // namespace rt
