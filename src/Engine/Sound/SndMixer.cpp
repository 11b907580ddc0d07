/*
 * Holds the mute state and forwards it to the registered channels, where it waits until the
 * updater's next tick calls Update on each. The two sides know each other by plain pointers, so
 * mixer and channel each clear the link when they are destroyed.
 */
#include "Engine/Sound/SndMixer.hpp"

#include <algorithm>

#include "Engine/Sound/AudioSettings.hpp"
#include "Engine/Sound/Listener2D.hpp"
#include "Engine/Sound/SndChannel.hpp"

SndMixer::SndMixer(std::shared_ptr<AudioSettings> settings)
    : CurrentAudioSettings(settings ? std::move(settings) : std::make_shared<AudioSettings>()),
      mute_(CurrentAudioSettings->Mute) {
  updater_.SetCallback([this] { Update(); });
  Start();
}

SndMixer::~SndMixer() {
  updater_.Remove();
  // Cleared so that a channel outliving the mixer does not call RemoveChannel on it from its
  // destructor.
  for (SndChannel* c : Channels) c->OwnerMixer = nullptr;
}

void SndMixer::Start() { updater_.Start(); }

void SndMixer::Stop() {
  updater_.Stop();
  if (Listener) Listener->Stop();
}

void SndMixer::ToggleMute() { Mute(mute_ == 1 ? 0 : 1); }

void SndMixer::Mute(int m) {
  mute_ = m;
  CurrentAudioSettings->Mute = m;
  for (SndChannel* c : Channels) c->Mute(m);
}

void SndMixer::AddChannel(SndChannel& channel) {
  if (std::find(Channels.begin(), Channels.end(), &channel) == Channels.end()) Channels.push_back(&channel);
  channel.OwnerMixer = this;
}

void SndMixer::RemoveChannel(SndChannel& channel) {
  std::erase(Channels, &channel);
  if (channel.OwnerMixer == this) channel.OwnerMixer = nullptr;
}

void SndMixer::Update() {
  for (SndChannel* c : Channels) c->Update();
}

void SndMixer::Remove() { updater_.Remove(); }
