/*
 * Pushes a shared volume, pan and mute down to a list of banks through one path: a setter stores
 * its value and raises needsUpdate, then Update walks the list and clears the flag. The volume and
 * pan setters run Update themselves, while Mute leaves the flag for a later Update. A fade is a
 * tween that calls the volume setter at each step, so it takes the same path.
 */
#include "Engine/Sound/SndChannel.hpp"

#include <algorithm>

#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundBank.hpp"
#include "Runtime/Time/Tween.hpp"

SndChannel::SndChannel(double volume, double pan, int maxInstances, SndMixer* mixer)
    : MaxInstances(maxInstances), volume_(volume), pan_(pan) {
  if (mixer) mixer->AddChannel(*this);
}

SndChannel::~SndChannel() {
  if (OwnerMixer) OwnerMixer->RemoveChannel(*this);
}

void SndChannel::AddSoundBank(SoundBank& bank) {
  if (std::find(Banks.begin(), Banks.end(), &bank) == Banks.end()) Banks.push_back(&bank);
}

void SndChannel::RemoveSoundBank(SoundBank& bank) {
  if (std::find(Banks.begin(), Banks.end(), &bank) != Banks.end()) bank.MarkedForRemoval = true;
}

void SndChannel::forget(SoundBank& bank) { std::erase(Banks, &bank); }

void SndChannel::Fade(double volume, double ms, bool stop) {
  if (volume == volume_) return;
  // The ramp calls back through this, so alive_ is passed as its owner and expires with the
  // channel.
  auto ramp = rt::Tween::create([this](double v) { Volume(v); }, volume_, volume, ms / 1000.0, true, rt::Easing::linear,
                                alive_);
  fades_.push_back(ramp);
  ramp->onFinish = [this, volume, stop](rt::Tween& t) {
    Volume(volume);
    if (stop) Stop();
    std::erase_if(fades_, [&t](const std::shared_ptr<rt::Tween>& f) { return f.get() == &t; });
  };
}

void SndChannel::Stop() {
  for (std::size_t i = 0; i < Banks.size(); ++i) Banks[i]->Stop();
}

void SndChannel::Update() {
  if (!needsUpdate) return;
  for (std::size_t i = 0; i < Banks.size();) {
    SoundBank& bank = *Banks[i];
    bank.Pan(pan_);
    // Mute is tested before VolLock, so a muted channel silences even a locked bank; the lock only
    // holds off volume_.
    if (mute_ != 0) {
      bank.Volume(0);
    } else if (!bank.VolLock) {
      bank.Volume(volume_);
    }
    if (bank.MarkedForRemoval) {
      Banks.erase(Banks.begin() + static_cast<std::ptrdiff_t>(i));  // the next bank moved into place
    } else {
      ++i;
    }
  }
  needsUpdate = false;
}

void SndChannel::Volume(double v) {
  volume_ = v;
  needsUpdate = true;
  Update();
}

void SndChannel::Pan(double p) {
  pan_ = p;
  needsUpdate = true;
  Update();
}

void SndChannel::Mute(int m) {
  mute_ = m;
  needsUpdate = true;
}
