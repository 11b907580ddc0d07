/*
 * Converts clock time into a whole number of due frames and renders the shortfall on the calling
 * thread, block by block, appending each block to the capture sink when one is set.
 */
#include "Runtime/Audio/HeadlessAudio.hpp"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioMixer.hpp"

namespace rt {

HeadlessAudio::HeadlessAudio(AudioMixer& mixer, double startMs)
    : mixer_(mixer), startMs_(startMs), untilMs_(startMs), block_(std::size_t(kBlockFrames) * 2) {}

void HeadlessAudio::advance(double ms) { update(untilMs_ + std::max(ms, 0.0)); }

void HeadlessAudio::update(double clockMs) {
  // Written as a negation so that a NaN clock is turned away as well as an earlier one.
  if (!(clockMs > untilMs_)) return;
  untilMs_ = clockMs;
  // Due frames come from the total time, so rounding never accumulates: at 44100 Hz two 25 ms
  // steps give 1102, then 2205 − 1102 = 1103.
  const auto due = std::int64_t(std::floor((untilMs_ - startMs_) * mixer_.sampleRate() / 1000.0));
  renderFrames(due - framesMixed_);
}

void HeadlessAudio::renderFrames(std::int64_t frames) {
  while (frames > 0) {
    const int n = int(std::min<std::int64_t>(frames, kBlockFrames));
    if (!mixer_.streamer().threaded()) mixer_.streamer().service();
    mixer_.render(block_.data(), n);
    if (capture_) capture_->insert(capture_->end(), block_.begin(), block_.begin() + 2 * n);
    framesMixed_ += n;
    frames -= n;
  }
}

}  // namespace rt
