#pragma once
// The game's sound catalogue: the mixer, the effects and music channels, and one bank for every
// sound the game plays, filled with its samples (asset type names of assets/sounds). Every other
// part of the game names a sound only through the key constants below:
//
//   SoundSystem::Init<Sounds>();                  // once, by the game settings
//   SoundSystem::PlaySound(Sounds::snd_Jump);
//
// All music plays through plain banks on the music channel: no beat clock, no music slot. The
// two in-game pieces alternate between plays only: each play of "InGame" picks one of them and
// loops it until stopped. The overview music is a one-shot.

#include <memory>
#include <string_view>
#include <vector>

#include "Engine/Sound/SoundSystem.hpp"

class SndChannel;
class SndMixer;

class Sounds {
 public:
  // ---- keys (the bank keys of SoundSystem)
  static constexpr std::string_view snd_TestBell = "TestBell_snd";
  static constexpr std::string_view snd_BugThrow = "BugThrow";
  static constexpr std::string_view snd_WaterDropSmall = "waterDropSmall";
  static constexpr std::string_view snd_WaterAmb = "waterAmb";
  static constexpr std::string_view snd_WaterSplash = "waterSplash";
  static constexpr std::string_view snd_BugIdle = "bugIdle";
  static constexpr std::string_view snd_Pemmy_Present = "PemmyPresent";
  static constexpr std::string_view snd_Pemmy_LevelComplete = "PemmyLevelComplete";
  static constexpr std::string_view snd_Pemmy_GreatShot = "PemmyGreatShot";
  static constexpr std::string_view snd_Pemmy_GoodWork = "PemmyGoodWork";
  static constexpr std::string_view snd_Hit_1 = "hit1";
  static constexpr std::string_view snd_Hit_2 = "hit2";
  static constexpr std::string_view snd_Jump = "jump";
  static constexpr std::string_view snd_Fireworks = "fireworks";
  static constexpr std::string_view snd_Flowers = "flowers";
  static constexpr std::string_view snd_Reel = "reel";
  static constexpr std::string_view snd_Blooper = "Bloopers";
  static constexpr std::string_view snd_Teleport = "Teleport";
  static constexpr std::string_view snd_Pemmy_WellDone = "PemmyWellDone";
  static constexpr std::string_view snd_Net = "Net";
  static constexpr std::string_view snd_Rim = "Rim";
  static constexpr std::string_view snd_Seagull = "Seagull";
  static constexpr std::string_view music_InGame = "InGame";
  static constexpr std::string_view music_IntroLevels = "IntroLevels";
  static constexpr std::string_view music_Overview = "OverviewMusic";

  // ---- channels
  static constexpr int SFXMaxInstances = 300;  ///< plays of one effect bank at once
  static constexpr int MusicMaxInstances = 2;  ///< plays of one music bank at once

  /// The effects channel: volume 1 (then the settings' Sfx volume), pan 0, registered with the mixer.
  inline static std::shared_ptr<SndChannel> SFXChannel;
  /// The music channel: volume 1 (then the settings' Music volume), pan 0, registered with the mixer.
  inline static std::shared_ptr<SndChannel> MusicChannel;

  /// One bank of the catalogue, in the order of creation (also its order in its channel).
  struct Entry {
    std::string_view Key;
    bool Music;                             ///< on the music channel, else on the effects channel
    std::vector<std::string_view> Samples;  ///< asset type names, in order
    bool Loop;
    std::string_view BankName;  ///< "Default" unless given
  };
  /// The 25 banks and their 49 samples.
  [[nodiscard]] static const std::vector<Entry>& Table();

  /// Creates the mixer from SoundSystem::Settings (the game settings' Audio), the two channels,
  /// every bank with its samples, then gives the channels the settings' Sfx and Music volumes.
  Sounds();
  ~Sounds();
  Sounds(const Sounds&) = delete;
  Sounds& operator=(const Sounds&) = delete;

  std::shared_ptr<SndMixer> Mixer;
  SoundSystem::BankMap Banks;

 private:
  // This catalogue's own hold on its channels, so that they outlive its banks even after a
  // newer catalogue has replaced the static ones.
  std::shared_ptr<SndChannel> sfx_;
  std::shared_ptr<SndChannel> music_;
};
