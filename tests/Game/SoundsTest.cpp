/*
 * Holds the game's sound catalogue to a hand-written table and then plays it through a headless
 * mixer. The table drives the checks twice over: its rows say what the banks must look like, and
 * its sample names become short tones that take the place of real assets. A test builds its
 * SoundRig first, so that the sample files are there, then initialises SoundSystem with Sounds,
 * and after that works through the static SoundSystem and Sounds members. Time passes through the
 * rig's run and frames calls, so lengths such as 150 ms or 2 s can be checked exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "Engine/Sound/AudioSettings.hpp"
#include "Engine/Sound/Sample.hpp"
#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundBank.hpp"
#include "Engine/Sound/SoundFixture.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Game/Sounds.hpp"

using soundtest::SoundRig;

namespace {

// The views do not own their text, so a row must point at storage that outlives the tests, as
// string literals do.
struct Row {
  std::string_view constant;  // the value of the Sounds constant
  std::string_view key;       // the key the catalogue must use
  bool music;
  // Compared with the bank's list element by element, so the order counts as well as the names.
  std::vector<std::string_view> samples;
  bool loop;
  std::string_view bankName;
};

// The catalogue as the game is designed: every sound, its key, channel, samples in order, loop
// flag and bank name, in the order the banks are made.
const std::vector<Row> kCatalogue = {
    {Sounds::snd_TestBell, "TestBell_snd", false, {"TestBell_snd"}, false, "Default"},
    {Sounds::snd_BugThrow,
     "BugThrow",
     false,
     {"Bug_Throw_1_snd", "Bug_Throw_2_snd", "Bug_Throw_3_snd", "Bug_Throw_4_snd", "Bug_Throw_5_snd"},
     false,
     "Default"},
    {Sounds::snd_WaterDropSmall,
     "waterDropSmall",
     false,
     {"water_drop_small_1_snd", "water_drop_small_2_snd", "water_drop_small_3_snd"},
     false,
     "Default"},
    {Sounds::snd_WaterAmb, "waterAmb", false, {"waterAmb_snd"}, true, "Default"},
    {Sounds::snd_WaterSplash, "waterSplash", false, {"water_Splash_snd"}, false, "Default"},
    {Sounds::snd_BugIdle,
     "bugIdle",
     false,
     {"BugIdle_1_snd", "BugIdle_2_snd", "BugIdle_3_snd", "BugIdle_4_snd", "BugIdle_5_snd"},
     false,
     "Default"},
    {Sounds::snd_Pemmy_Present, "PemmyPresent", false, {"Present_snd"}, false, "Default"},
    {Sounds::snd_Pemmy_LevelComplete, "PemmyLevelComplete", false, {"LevelComplete_snd"}, false, "Default"},
    {Sounds::snd_Pemmy_GreatShot, "PemmyGreatShot", false, {"GreatShot_snd"}, false, "Default"},
    {Sounds::snd_Pemmy_GoodWork, "PemmyGoodWork", false, {"GoodWork_snd"}, false, "Default"},
    {Sounds::snd_Hit_1, "hit1", false, {"hit_1_snd"}, false, "Default"},
    {Sounds::snd_Hit_2, "hit2", false, {"hit_2_snd"}, false, "Default"},
    {Sounds::snd_Jump, "jump", false, {"jump_snd"}, false, "Default"},
    {Sounds::snd_Fireworks, "fireworks", false, {"fw1_snd", "fw2_snd", "fw3_snd"}, false, "Default"},
    {Sounds::snd_Flowers,
     "flowers",
     false,
     {"flower_1_snd", "flower_2_snd", "flower_3_snd", "flower_4_snd"},
     false,
     "Default"},
    {Sounds::snd_Reel, "reel", false, {"reel_snd"}, true, "Default"},
    {Sounds::snd_Blooper, "Bloopers", false, {"BLine_1_snd", "BLine_2_snd", "BLine_3_snd"}, false, "Default"},
    {Sounds::snd_Teleport, "Teleport", false, {"teleport_snd"}, false, "Default"},
    {Sounds::snd_Pemmy_WellDone, "PemmyWellDone", false, {"WellDone_snd"}, false, "Default"},
    {Sounds::snd_Net, "Net", false, {"Net_1_snd", "Net_2_snd"}, false, "Default"},
    {Sounds::snd_Rim, "Rim", false, {"Rim_1_snd", "Rim_2_snd"}, false, "Default"},
    {Sounds::snd_Seagull,
     "Seagull",
     false,
     {"Seagull_1_snd", "Seagull_2_snd", "Seagull_3_snd", "Seagull_4_snd", "Seagull_5_snd"},
     false,
     "Default"},
    {Sounds::music_InGame, "InGame", true, {"InGame_music", "InGame_2_music"}, true, "InGame"},
    {Sounds::music_IntroLevels, "IntroLevels", true, {"IntroLevels_music"}, true, "IntroLevels"},
    {Sounds::music_Overview, "OverviewMusic", true, {"LevelOverview_music"}, false, "Overview"},
};

// Short stand-ins for every asset: effects of 150 ms, music of 2 s.
std::vector<soundtest::Tone> standIns() {
  std::vector<soundtest::Tone> tones;
  // One tone per sample, not per row: the table's 25 rows give 49 tones, 45 short ones for effects
  // and 4 long ones for music.
  for (const Row& r : kCatalogue)
    for (std::string_view s : r.samples) tones.push_back({std::string(s), r.music ? 2000.0 : 150.0});
  return tones;
}

// A directory of every asset: the sound the build made where there is one (linked), else a
// stand-in. Counts the real ones in `built`.
std::filesystem::path builtOrStandIns(int& built) {
  const std::filesystem::path made = testsupport::buildDir() / "assets" / "sounds";
  const std::filesystem::path dir = testsupport::freshDir("sound-every-key");
  std::vector<soundtest::Tone> missing;
  // Reset here, so the caller's starting value does not matter.
  built = 0;
  for (const Row& r : kCatalogue)
    for (std::string_view s : r.samples) {
      const std::string name(s);
      bool found = false;
      // The search stops at the first match, so a .wav wins over an .ogg of the same name and a
      // sample is never linked twice.
      for (const char* ext : {".wav", ".ogg"})
        if (!found && std::filesystem::exists(made / (name + ext))) {
          // This overload throws when the link cannot be made, for instance if the name is already
          // taken, hence the fresh directory.
          std::filesystem::create_symlink(made / (name + ext), dir / (name + ext));
          found = true;
        }
      if (found) {
        ++built;
      } else {
        missing.push_back({name, r.music ? 2000.0 : 150.0});
      }
    }
  // Tones are written just for the names that found no built file, so they cannot collide with the
  // links.
  soundtest::writeTones(dir, missing);
  return dir;
}

// The game's start-up in small: the audio settings as the game sets them, then the catalogue.
void startSound() {
  // The settings go in before Init, and the mixer must end up holding this very object; the
  // volumes set here are those the channels are expected to start with.
  SoundSystem::Settings = std::make_shared<AudioSettings>();
  SoundSystem::Settings->Music->Volume(0.45);
  SoundSystem::Settings->Sfx->Volume(0.5);
  SoundSystem::Settings->DistanceFactor = 0.5;
  SoundSystem::Init<Sounds>();
}

}  // namespace

TEST(Sounds, TheCatalogueHoldsEveryBankWithItsKeyChannelSamplesAndLoop) {
  SoundRig rig("catalogue", standIns());
  startSound();
  // A failed assertion stops the test here, before the null pointers would be dereferenced below.
  ASSERT_TRUE(Sounds::SFXChannel && Sounds::MusicChannel);
  const SndChannel& sfx = *Sounds::SFXChannel;
  const SndChannel& music = *Sounds::MusicChannel;
  EXPECT_EQ(sfx.MaxInstances, 300);
  EXPECT_EQ(music.MaxInstances, 2);
  EXPECT_DOUBLE_EQ(sfx.Volume(), 0.5);
  EXPECT_DOUBLE_EQ(music.Volume(), 0.45);
  EXPECT_DOUBLE_EQ(sfx.Pan(), 0);
  EXPECT_DOUBLE_EQ(music.Pan(), 0);
  ASSERT_EQ(SoundSystem::Mixer->Channels,
            (std::vector<SndChannel*>{Sounds::SFXChannel.get(), Sounds::MusicChannel.get()}));
  // Compares pointers: the mixer shares the settings object, it does not work on a copy.
  EXPECT_EQ(SoundSystem::Mixer->CurrentAudioSettings, SoundSystem::Settings);

  // Banks are gathered per channel in table order, to be compared with the channels' own lists
  // after the loop.
  std::vector<const SoundBank*> sfxOrder, musicOrder;
  std::size_t samples = 0;
  for (const Row& r : kCatalogue) {
    SCOPED_TRACE(std::string(r.key));
    EXPECT_EQ(r.constant, r.key);
    const SoundBank* bank = SoundSystem::Bank(r.key);
    ASSERT_NE(bank, nullptr);
    // Compares addresses, so the bank must belong to that channel object and not merely to one
    // with equal values.
    EXPECT_EQ(&bank->Channel(), r.music ? &music : &sfx);
    (r.music ? musicOrder : sfxOrder).push_back(bank);
    std::vector<std::string_view> names;
    for (const auto& s : bank->Samples) {
      names.push_back(s->SoundFile());
      EXPECT_EQ(s->Priority, 1);
      EXPECT_GT(s->Length, 0) << s->SoundFile();
    }
    EXPECT_EQ(names, r.samples);
    samples += names.size();
    EXPECT_EQ(bank->Loop(), r.loop);
    EXPECT_EQ(bank->BankName, r.bankName);
    EXPECT_FALSE(bank->RepickOnLoop());
    EXPECT_FALSE(bank->ReplaceOnPlay);
    EXPECT_EQ(bank->SilenceFrequency, 0);
    EXPECT_DOUBLE_EQ(bank->Volume(), r.music ? 0.45 : 0.5) << "right after start-up";
    // Nothing has been played yet, and still the current sample is the first one rather than null.
    EXPECT_EQ(bank->CurrentSample, bank->Samples.front().get());
  }
  // The fixed totals guard the table itself: a row dropped from both the table and the game would
  // pass the loop above but fail here.
  EXPECT_EQ(sfxOrder.size() + musicOrder.size(), 25u);
  EXPECT_EQ(samples, 49u);
  EXPECT_EQ(std::vector<const SoundBank*>(sfx.Banks.begin(), sfx.Banks.end()), sfxOrder) << "made in table order";
  EXPECT_EQ(std::vector<const SoundBank*>(music.Banks.begin(), music.Banks.end()), musicOrder);
  // The loop walks this table, so an extra entry on the game's side shows up in the size and not
  // in the loop.
  EXPECT_EQ(Sounds::Table().size(), kCatalogue.size());
  EXPECT_FALSE(SoundSystem::IsPlaying("snd_Jump")) << "a constant's name is not a key";
}

// Init is called directly, without startSound, so no volumes of the game's choosing are in place
// and both channels are expected at 1.
TEST(Sounds, WithoutGameSettingsTheChannelsStayAtFullVolume) {
  SoundRig rig("catalogue-defaults", standIns());
  SoundSystem::Init<Sounds>();
  EXPECT_DOUBLE_EQ(Sounds::SFXChannel->Volume(), 1);
  EXPECT_DOUBLE_EQ(Sounds::MusicChannel->Volume(), 1);
}

TEST(Sounds, EveryKeyPlaysInAHeadlessRun) {
  int built = 0;
  const std::filesystem::path assets = builtOrStandIns(built);
  // No tones are asked of the rig; its samples come from the prepared directory instead.
  SoundRig rig("every-key", {}, assets);
  RecordProperty("built_assets", built);  // of 49; the rest are stand-ins
  startSound();
  for (const Row& r : kCatalogue) {
    SCOPED_TRACE(std::string(r.key));
    SoundSystem::PlaySound(r.key);
    EXPECT_TRUE(SoundSystem::IsPlaying(r.key));
    const SoundBank& bank = *SoundSystem::Bank(r.key);
    // Asserted because the voice's volume is read on the next line.
    ASSERT_TRUE(bank.CurrentSample->Channel.valid()) << "the runtime granted a voice";
    EXPECT_FLOAT_EQ(bank.CurrentSample->Channel.volume(), r.music ? 0.45f : 0.5f);
    std::vector<float> out;
    // The mixer writes into a vector local to this pass, so the capture is ended with nullptr
    // before the vector goes out of scope.
    rig.audio.captureInto(&out);
    rig.run(150);
    rig.audio.captureInto(nullptr);
    // The peak is taken over absolute values, since a wave swings below zero as well as above.
    float loudest = 0;
    for (float x : out) loudest = std::max(loudest, std::abs(x));
    EXPECT_GT(loudest, 0.01f) << "something was heard";
    // Looping rows and the 2 s music would otherwise still sound after 150 ms and spoil the voice
    // count of the next row.
    SoundSystem::StopSound(r.key);
    rig.frames(2);
    EXPECT_EQ(rig.mixer.activeVoices(), 0);
  }
}

TEST(Sounds, InGamePicksEachPieceAboutHalfTheTimeAndLoopsTheOneItPicked) {
  SoundRig rig("ingame", standIns());
  startSound();
  SoundBank& bank = *SoundSystem::Bank(Sounds::music_InGame);
  std::map<std::string, int> picks;
  // A fixed seed makes the 400 picks the same in each run, so the tolerance below cannot fail by
  // chance from one run to the next.
  rt::random::seed(2024);
  for (int i = 0; i < 400; ++i) {
    SoundSystem::PlaySound(Sounds::music_InGame);
    ++picks[bank.CurrentSample->SoundFile()];
    // Stopped before the next play, so the music channel's limit of two plays is not reached.
    SoundSystem::StopSound(Sounds::music_InGame);
  }
  // A tolerance of 0.07 over 400 plays accepts 172 to 228 picks of a piece.
  EXPECT_NEAR(picks["InGame_music"] / 400.0, 0.5, 0.07);
  EXPECT_NEAR(picks["InGame_2_music"] / 400.0, 0.5, 0.07);
  rig.frames(2);

  SoundSystem::PlaySound(Sounds::music_InGame);
  Sample* piece = bank.CurrentSample;
  // A copy of the handle, not a reference: if the sample were restarted on another voice, the
  // comparison below would see the difference.
  const rt::SoundChannel play = piece->Channel;
  rig.run(5000);  // two and a half passes of the 2 s stand-in
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::music_InGame));
  EXPECT_EQ(bank.CurrentSample, piece);
  EXPECT_EQ(piece->Channel, play) << "the one piece loops on, without a restart";
  EXPECT_EQ(rig.mixer.activeVoices(), 1);
}

TEST(Sounds, TheOverviewMusicEndsByItself) {
  SoundRig rig("overview", standIns());
  startSound();
  SoundSystem::PlaySound(Sounds::music_Overview);
  rig.run(1900);
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::music_Overview));
  rig.run(200);
  EXPECT_FALSE(SoundSystem::IsPlaying(Sounds::music_Overview));
  EXPECT_EQ(SoundSystem::Bank(Sounds::music_Overview)->ActiveInstances, 0);
}

TEST(Sounds, MusicBanksRunTwoPlaysAtMostAndEffectBanksThreeHundred) {
  SoundRig rig("limits", standIns(), {}, 400);  // more voices than the channel allows
  startSound();
  for (int i = 0; i < 3; ++i) SoundSystem::PlaySound(Sounds::music_IntroLevels);
  EXPECT_EQ(SoundSystem::Bank(Sounds::music_IntroLevels)->ActiveInstances, 2);
  // One play over the limit, with no time passing between plays, so none can end and make room.
  // With the two music plays at most 302 voices are wanted, below the rig's 400, so the limit met
  // is the channel's.
  for (int i = 0; i < 301; ++i) SoundSystem::PlaySound(Sounds::snd_Flowers);
  EXPECT_EQ(SoundSystem::Bank(Sounds::snd_Flowers)->ActiveInstances, 300);
}

TEST(Sounds, TheMuteSwitchSilencesMusicAndEffectsAndBringsThemBack) {
  SoundRig rig("catalogue-mute", standIns());
  startSound();
  // One looping bank from each channel, so neither ends while the switch is tried.
  SoundSystem::PlaySound(Sounds::music_IntroLevels);
  SoundSystem::PlaySound(Sounds::snd_WaterAmb);
  SoundSystem::Mixer->ToggleMute();  // what the key "m" does
  rig.frames(2);
  EXPECT_DOUBLE_EQ(SoundSystem::Bank(Sounds::music_IntroLevels)->Volume(), 0);
  EXPECT_DOUBLE_EQ(SoundSystem::Bank(Sounds::snd_WaterAmb)->Volume(), 0);
  EXPECT_EQ(SoundSystem::Settings->Mute, 1);
  SoundSystem::Mixer->ToggleMute();
  rig.frames(2);
  // The volumes return to the values from the settings, 0.45 and 0.5, and not to full volume.
  EXPECT_DOUBLE_EQ(SoundSystem::Bank(Sounds::music_IntroLevels)->Volume(), 0.45);
  EXPECT_DOUBLE_EQ(SoundSystem::Bank(Sounds::snd_WaterAmb)->Volume(), 0.5);
}
