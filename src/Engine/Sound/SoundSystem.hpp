#pragma once
// The front end of the sound layer: every part of the game plays, stops and fades a sound by
// its key, through the catalogue of banks given to Init. Static; there are no instances.
//
//   SoundSystem::Settings = audio;          // the game's audio settings record
//   SoundSystem::Init<Sounds>();            // builds mixer, channels, banks and samples; unmuted
//   SoundSystem::PlaySound(Sounds::snd_Jump);
//   SoundSystem::FadeAndStop(Sounds::music_InGame, 500);
//   SoundSystem::Mixer->ToggleMute();       // the key "m"
//
// A catalogue is any class constructed without arguments that exposes `Mixer`
// (std::shared_ptr<SndMixer>) and `Banks` (SoundSystem::BankMap).
//
// Sound goes out through the runtime: the running app's mixer and sound library, unless a mixer
// and library were given with UseOutput (tests build their own). Everything fails soft: a key
// that no bank has is dropped (logged once per key), a missing asset plays silently (logged
// once by the library), a play with no free voice is dropped.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class AudioMixer;
class SoundLibrary;
}  // namespace rt
class AudioSettings;
class SndMixer;
class SoundBank;

class SoundSystem {
 public:
  using BankMap = std::map<std::string, std::shared_ptr<SoundBank>, std::less<>>;

  SoundSystem() = delete;

  /// The catalogue's mixer (set by Init); other parts reach the mute switch through it.
  inline static std::shared_ptr<SndMixer> Mixer;
  /// The audio settings record a catalogue builds its mixer from (the game settings' Audio);
  /// a catalogue built while it is null uses a default record.
  inline static std::shared_ptr<AudioSettings> Settings;

  /// Constructs the catalogue (which builds its mixer, channels, banks and samples), sets its
  /// mixer's Mute to 0 and keeps it; a catalogue from an earlier Init is let go.
  template <class Catalogue>
  static void Init() {
    auto catalogue = std::make_shared<Catalogue>();
    adopt(catalogue, catalogue->Mixer, catalogue->Banks);
  }

  /// The bank's Playing; false for an unknown key.
  [[nodiscard]] static bool IsPlaying(std::string_view key);
  /// The bank's Play, with no object.
  static void PlaySound(std::string_view key);
  /// The bank's Stop.
  static void StopSound(std::string_view key);
  /// Fades the bank to 0 over `ms`, then stops it.
  static void FadeAndStop(std::string_view key, double ms = 100);
  /// Plays the bank from volume 0 and fades it up to its channel's volume over `ms`.
  static void FadeInAndPlay(std::string_view key, double ms = 100);
  /// The bank of that key, or null (logged once per key).
  [[nodiscard]] static SoundBank* Bank(std::string_view key);

  /// Plays through `mixer` with assets from `library` instead of the runtime's handed-in ones
  /// (both must outlive every play; null for either goes back to the runtime's).
  static void UseOutput(rt::AudioMixer* mixer, rt::SoundLibrary* library);
  /// Where plays go: the given mixer, else the runtime's, else null (nothing sounds).
  [[nodiscard]] static rt::AudioMixer* OutputMixer();
  /// Where assets come from: the given library, else the runtime's, else null.
  [[nodiscard]] static rt::SoundLibrary* Library();

  /// Sound files that were missing may be there now: the library reads again, and every bank
  /// takes what it lacked (a looping bank asked to play meanwhile starts).
  static void SoundsArrived();

  /// Lets go of the catalogue, the mixer, the settings and the output (tests start clean).
  static void Reset();

 private:
  static void adopt(std::shared_ptr<void> catalogue, std::shared_ptr<SndMixer> mixer, BankMap& banks);
};
