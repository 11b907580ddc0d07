/*
 * Plays one of a bank's samples and follows that play to its end. Play sets the volume, rolls for
 * silence, picks a sample and starts it; when the sample reports its end, completed either starts
 * the next pass of a loop or closes the play and calls OnComplete. ActiveInstances goes up in Play
 * and down in completed, and Stop sets it to 0. Volume and Pan write through to every sample, and
 * the fades drive Volume by tweens held in fades_.
 */
#include "Engine/Sound/SoundBank.hpp"

#include <algorithm>
#include <cmath>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Sound/Listener2D.hpp"
#include "Engine/Sound/MusicSlot.hpp"
#include "Engine/Sound/Sample.hpp"
#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SyncClock.hpp"
#include "Engine/Tools/HelpersUtils.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Runtime/Audio/AudioMixer.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Time/Tween.hpp"

SoundBank::SoundBank(SndChannel& channel) : channel_(&channel) { channel.AddSoundBank(*this); }

SoundBank::~SoundBank() {
  // forget drops the pointer at once; RemoveSoundBank would only mark the bank and leave the
  // channel a dangling pointer until its next Update.
  channel_->forget(*this);
  if (Clock) Clock->RemoveSample(*this);
  if (auto listener = listener_.lock()) listener->RemoveItem(*this);
}

// ---- playing

void SoundBank::Play(const std::shared_ptr<GameObject>& object, bool positionLock) {
  if (ReplaceOnPlay) Stop();
  if (object) {
    AttachedTo(object);
    if (positionLock) PositionalLock = true;
  }
  Stopped = false;
  // Set before the checks below, so SoundsArrived can still start a loop whose play was turned
  // away or found no asset.
  asked_ = true;
  if (ActiveInstances >= channel_->MaxInstances || Samples.empty()) return;
  // Stop leaves the sample it halted at volume 0, so each play writes the volume again;
  // silenceCheck may then lower it.
  Volume(channelVolume());
  if (!object) Pan(channel_->Pan());
  Playing = true;
  silenceCheck();
  CurrentSample = &pick();
  if (!playSample(*CurrentSample)) {
    Playing = ActiveInstances > 0;  // an earlier play may still sound
    return;
  }
  ++ActiveInstances;
}

bool SoundBank::playSample(Sample& sample) {
  sample.OnComplete = [this] { completed(); };
  return sample.Play(mixerLoops() ? rt::AudioMixer::kForever : 0);
}

void SoundBank::completed() {
  Sample* next = CurrentSample;
  if (repickOnLoop_) next = &pick();
  nextSample_ = next;
  if (loop_) {
    silenceCheck();
    // The new pass continues the same play, so Playing and ActiveInstances stay as they are.
    if (playSample(*next)) return;
    // No voice for the next pass: the loop ends here, as a one-shot would.
  }
  Playing = false;
  // Never below 0: a play that overlapped a Stop still reports its end.
  ActiveInstances = std::max(ActiveInstances - 1, 0);
  channel_->RemoveSoundBank(*this);
  if (OnComplete) {
    // A copy is called because the callback may assign a new OnComplete, which would destroy the
    // function while it runs.
    const std::function<void()> fn = OnComplete;
    fn();
  }
}

void SoundBank::silenceCheck() {
  const bool muted = channel_->Mute() != 0;
  if (SilenceFrequency == 0) {
    if (muted) Volume(0);
    return;
  }
  const int r = static_cast<int>(rt::random::next() * 100);
  MusicSlot* slot = ParentMusicSlot;
  if (r <= SilenceFrequency) {
    // Without AllowFullSilence one track of the slot must stay audible: with TrackCount 4, a roll
    // may silence this bank only while MutedCount is below 3.
    const bool allowed = !slot || slot->AllowFullSilence || slot->MutedCount < slot->TrackCount - 1;
    if (!allowed) {
      // The play has just given the bank its channel's volume: one already silenced stays so.
      if (Silenced) Volume(0);
      return;
    }
    Volume(0);
    // Only a change of Silenced moves MutedCount, so a track silenced for several passes in a row
    // counts once.
    if (!Silenced && slot) ++slot->MutedCount;
    Silenced = true;
  } else {
    if (Silenced && slot) --slot->MutedCount;
    Volume(channelVolume());
    Silenced = false;
  }
}

Sample& SoundBank::pick() const {
  return *Samples[static_cast<std::size_t>(HelpersUtils::getInstance().PickFromSet(Samples))];
}

double SoundBank::channelVolume() const { return channel_->Mute() != 0 ? 0 : channel_->Volume(); }

void SoundBank::SoundsArrived() {
  bool gained = false;
  for (auto& sample : Samples) {
    if (sample->Sound()) continue;
    // Copied because SoundFile returns a reference to the very string that the setter replaces.
    const std::string asset = sample->SoundFile();
    sample->SoundFile(asset);
    gained = gained || sample->Sound() != nullptr;
  }
  if (gained && loop_ && asked_ && !Playing) Play(attached_.lock());
}

void SoundBank::Stop(const std::function<void()>& onStopped) {
  Stopped = true;
  asked_ = false;
  ActiveInstances = 0;
  if (CurrentSample) {
    CurrentSample->Volume(0);
    CurrentSample->Stop();
  }
  // A repicked pass runs on nextSample_ while CurrentSample still names the one Play chose, so
  // both are stopped.
  if (nextSample_) {
    nextSample_->Volume(0);
    nextSample_->Stop();
    nextSample_ = nullptr;
  }
  Playing = false;
  if (onStopped) onStopped();
}

// ---- fades

void SoundBank::Fade(double volume, double ms, bool stop, std::function<void()> onFinish) {
  if (volume_ == volume) {
    if (stop) Stop();
    Volume(channel_->Mute() != 0 ? 0 : volume);
    if (onFinish) onFinish();
    return;
  }
  // The mute is read at every step, so unmuting midway resumes at the ramp's present value, not at
  // its start.
  auto ramp = rt::Tween::create([this](double v) { Volume(channel_->Mute() != 0 ? 0 : v); }, volume_, volume,
                                ms / 1000.0, true, rt::Easing::linear, alive_);
  fades_.push_back(ramp);
  ramp->onFinish = [this, volume, stop, onFinish = std::move(onFinish)](rt::Tween& t) {
    if (onFinish) onFinish();
    Volume(channel_->Mute() != 0 ? 0 : volume);
    if (stop) Stop();
    std::erase_if(fades_, [&t](const std::shared_ptr<rt::Tween>& f) { return f.get() == &t; });
  };
}

void SoundBank::FadeIn(double ms) {
  VolLock = true;
  Play();
  Volume(0);
  Fade(1, ms);
  // The lock only has to outlast the channel push that the play itself may trigger.
  volUnlock_ = Thread::Sleep(20, [this] { VolLock = false; });
}

// ---- samples and properties

Sample& SoundBank::AddSample(std::unique_ptr<Sample> sample) {
  sample->Volume(channel_->Volume());
  sample->Pan(channel_->Pan());
  sample->SndBank = this;
  Samples.push_back(std::move(sample));
  CurrentSample = Samples.front().get();
  return *Samples.back();
}

void SoundBank::Volume(double v) {
  volume_ = v > 0 ? std::min(v, 1.0) : 0;  // a value that is not a number lands on 0
  for (auto& s : Samples) s->Volume(volume_);
}

void SoundBank::Pan(double p) {
  pan_ = std::isnan(p) ? 0 : std::clamp(p, -1.0, 1.0);
  for (auto& s : Samples) s->Pan(pan_);
}

void SoundBank::Channel(SndChannel& channel) {
  if (channel_ != &channel) channel_->forget(*this);
  channel_ = &channel;
  channel.AddSoundBank(*this);
}

void SoundBank::AttachedTo(const std::shared_ptr<GameObject>& object) {
  attached_ = object;
  SndMixer* mixer = channel_->OwnerMixer;
  if (!mixer || !mixer->Listener) {
    rt::log::warn("sound: bank \"{}\" attached to an object, but the mixer has no listener; it plays unplaced",
                  BankName);
    return;
  }
  // Remembered so the destructor leaves this listener even if the mixer has been given another
  // since.
  listener_ = mixer->Listener;
  mixer->Listener->AddItem(*this);
}

double SoundBank::LeftPeak() {
  if (CurrentSample) leftPeak_ = CurrentSample->Channel.leftPeak();
  return leftPeak_;
}

double SoundBank::RightPeak() {
  if (CurrentSample) rightPeak_ = CurrentSample->Channel.rightPeak();
  return rightPeak_;
}
