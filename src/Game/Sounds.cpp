/*
 * Turns one static table into playable audio and takes it down again in a fixed order. The
 * constructor makes the mixer, then two channels tied to it, then one bank with its samples for
 * each table row. The channels are also published through static pointers, which a later instance
 * overwrites, so each instance works through its own sfx_ and music_.
 */
#include "Game/Sounds.hpp"

#include "Engine/Sound/AudioSettings.hpp"
#include "Engine/Sound/Sample.hpp"
#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundBank.hpp"

const std::vector<Sounds::Entry>& Sounds::Table() {
  // Built on the first call and shared afterwards. In each row the first flag picks the music
  // channel and the second makes the bank loop, so {music_Overview, true, ..., false, ...} is
  // music that plays once.
  static const std::vector<Entry> table = {
      {snd_TestBell, false, {"TestBell_snd"}, false, "Default"},
      {snd_BugThrow,
       false,
       {"Bug_Throw_1_snd", "Bug_Throw_2_snd", "Bug_Throw_3_snd", "Bug_Throw_4_snd", "Bug_Throw_5_snd"},
       false,
       "Default"},
      {snd_WaterDropSmall,
       false,
       {"water_drop_small_1_snd", "water_drop_small_2_snd", "water_drop_small_3_snd"},
       false,
       "Default"},
      {snd_WaterAmb, false, {"waterAmb_snd"}, true, "Default"},
      {snd_WaterSplash, false, {"water_Splash_snd"}, false, "Default"},
      {snd_BugIdle,
       false,
       {"BugIdle_1_snd", "BugIdle_2_snd", "BugIdle_3_snd", "BugIdle_4_snd", "BugIdle_5_snd"},
       false,
       "Default"},
      {snd_Pemmy_Present, false, {"Present_snd"}, false, "Default"},
      {snd_Pemmy_LevelComplete, false, {"LevelComplete_snd"}, false, "Default"},
      {snd_Pemmy_GreatShot, false, {"GreatShot_snd"}, false, "Default"},
      {snd_Pemmy_GoodWork, false, {"GoodWork_snd"}, false, "Default"},
      {snd_Hit_1, false, {"hit_1_snd"}, false, "Default"},
      {snd_Hit_2, false, {"hit_2_snd"}, false, "Default"},
      {snd_Jump, false, {"jump_snd"}, false, "Default"},
      {snd_Fireworks, false, {"fw1_snd", "fw2_snd", "fw3_snd"}, false, "Default"},
      {snd_Flowers, false, {"flower_1_snd", "flower_2_snd", "flower_3_snd", "flower_4_snd"}, false, "Default"},
      {snd_Reel, false, {"reel_snd"}, true, "Default"},
      {snd_Blooper, false, {"BLine_1_snd", "BLine_2_snd", "BLine_3_snd"}, false, "Default"},
      {snd_Teleport, false, {"teleport_snd"}, false, "Default"},
      {snd_Pemmy_WellDone, false, {"WellDone_snd"}, false, "Default"},
      {snd_Net, false, {"Net_1_snd", "Net_2_snd"}, false, "Default"},
      {snd_Rim, false, {"Rim_1_snd", "Rim_2_snd"}, false, "Default"},
      {snd_Seagull,
       false,
       {"Seagull_1_snd", "Seagull_2_snd", "Seagull_3_snd", "Seagull_4_snd", "Seagull_5_snd"},
       false,
       "Default"},
      {music_InGame, true, {"InGame_music", "InGame_2_music"}, true, "InGame"},
      {music_IntroLevels, true, {"IntroLevels_music"}, true, "IntroLevels"},
      {music_Overview, true, {"LevelOverview_music"}, false, "Overview"},
  };
  return table;
}

Sounds::Sounds() {
  // Without game settings a default AudioSettings stands in, so the mixer and the volume lines
  // below have an object to read.
  const std::shared_ptr<AudioSettings> settings =
      SoundSystem::Settings ? SoundSystem::Settings : std::make_shared<AudioSettings>();
  Mixer = std::make_shared<SndMixer>(settings);
  // The channels get a plain pointer to the mixer, which is why it is created before them and must
  // outlive them.
  sfx_ = std::make_shared<SndChannel>(1, 0, SFXMaxInstances, Mixer.get());
  music_ = std::make_shared<SndChannel>(1, 0, MusicMaxInstances, Mixer.get());
  sfx_->ChannelName = "SFX";
  music_->ChannelName = "Music";
  SFXChannel = sfx_;
  MusicChannel = music_;

  for (const Entry& e : Table()) {
    // A bank is built on its channel by reference, so both channels must exist before this loop.
    auto bank = std::make_shared<SoundBank>(e.Music ? *music_ : *sfx_);
    for (std::string_view asset : e.Samples) Sample::Create(asset, *bank);
    bank->BankName = e.BankName;
    bank->Loop(e.Loop);
    Banks.emplace(e.Key, std::move(bank));
  }

  sfx_->Volume(settings->Sfx->Volume());
  music_->Volume(settings->Music->Volume());
}

Sounds::~Sounds() {
  // Banks before the channels they are registered with, channels before the mixer.
  Banks.clear();
  // The static pointer is cleared only while it still refers to this object's channel; one
  // published by a newer catalogue stays in place.
  if (SFXChannel == sfx_) SFXChannel.reset();
  if (MusicChannel == music_) MusicChannel.reset();
  sfx_.reset();
  music_.reset();
}
