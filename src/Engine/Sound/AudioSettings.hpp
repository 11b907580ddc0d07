#pragma once
// The audio settings record: the volumes the game wants for its channels, the mute state and
// the distance factors of positional sound. The game settings make it first and set its values;
// the catalogue copies the volumes onto its live channels and its mixer writes `Mute` back.
//
//   auto audio = std::make_shared<AudioSettings>();
//   audio->Music->Volume(0.45);
//   audio->Sfx->Volume(0.5);
//   audio->DistanceFactor = 0.5;
//   SoundSystem::Settings = audio;   // before SoundSystem::Init<Sounds>()

#include <memory>

class SndChannel;

class AudioSettings {
 public:
  AudioSettings();
  ~AudioSettings();
  AudioSettings(const AudioSettings&) = delete;
  AudioSettings& operator=(const AudioSettings&) = delete;

  // Holders of a volume only: registered with no mixer, they hold no banks; only their Volume
  // is read. Volume 1, pan 0, MaxInstances 1.
  std::shared_ptr<SndChannel> Music;   ///< the music volume
  std::shared_ptr<SndChannel> Sfx;     ///< the effects volume
  std::shared_ptr<SndChannel> Speech;  ///< a speech volume (the game's catalogue has no speech channel)

  int Mute = 0;                 ///< 0 or 1; mirrors the mixer's mute (the mixer writes it)
  double DistanceFactor = 1;    ///< stereo spread factor for a listener
  double DistanceFactorZ = 20;  ///< depth up to which a positional sound plays at full volume
};
