/*
 * Forwards calls on the handle to the mixer once the mixer confirms that this generation is still
 * playing; otherwise getters give 0 and setters do nothing.
 */
#include "Runtime/Audio/SoundChannel.hpp"

#include "Runtime/Audio/AudioMixer.hpp"

namespace rt {

bool SoundChannel::valid() const { return mixer_ && mixer_->isPlaying(voice_, generation_); }

// volumeOf takes no generation, so valid must come first, or a stale handle could read the volume
// of a later play in the same voice.
float SoundChannel::volume() const { return valid() ? mixer_->volumeOf(voice_) : 0.0f; }

float SoundChannel::pan() const { return valid() ? mixer_->panOf(voice_) : 0.0f; }

void SoundChannel::setVolume(float volume) {
  // The mixer takes volume and pan as a pair, so the current pan is read back and sent along.
  if (valid()) mixer_->setTransform(voice_, generation_, volume, mixer_->panOf(voice_));
}

void SoundChannel::setPan(float pan) {
  if (valid()) mixer_->setTransform(voice_, generation_, mixer_->volumeOf(voice_), pan);
}

void SoundChannel::stop() {
  if (valid()) mixer_->stop(voice_, generation_);
}

double SoundChannel::position() const { return valid() ? mixer_->positionMs(voice_, generation_) : 0.0; }

float SoundChannel::leftPeak() const { return valid() ? mixer_->peak(voice_, generation_, 0) : 0.0f; }

float SoundChannel::rightPeak() const { return valid() ? mixer_->peak(voice_, generation_, 1) : 0.0f; }

void SoundChannel::setOnComplete(std::function<void()> fn) {
  if (valid()) mixer_->setOnComplete(voice_, generation_, std::move(fn));
}

}  // namespace rt
