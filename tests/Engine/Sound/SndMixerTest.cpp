/*
 * Checks how mute, volume and pan travel from the mixer through its channels to the banks and
 * their live voices. Muting the mixer marks its channels at once, but the banks change only when
 * Update runs, from the mixer's own tick or by a direct call. Setting a channel's volume or pan
 * skips that wait and pushes straight away. The runtime mixer's master volume is a separate
 * control that leaves the banks' own values alone.
 */
#include <gtest/gtest.h>

#include "Engine/Sound/AudioSettings.hpp"
#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundBank.hpp"
#include "Engine/Sound/SoundFixture.hpp"
#include "Support/AllocationCounter.hpp"

using soundtest::SoundRig;

namespace {

// The game's arrangement in small: effects at 0.5 and music at 0.45 on one mixer.
struct TwoChannels {
  TwoChannels()
      : settings(std::make_shared<AudioSettings>()),
        mixer(settings),
        sfx(0.5, 0, 300, &mixer),
        music(0.45, 0, 2, &mixer),
        effect(sfx),
        song(music) {
    Sample::Create("fx", effect);
    Sample::Create("song", song);
    song.Loop(true);
  }
  // The order of these members matters: the mixer is built from the settings, the channels
  // register with the mixer and the banks with their channels, and destruction runs the other way.
  std::shared_ptr<AudioSettings> settings;
  SndMixer mixer;
  SndChannel sfx;
  SndChannel music;
  SoundBank effect;
  SoundBank song;
};

}  // namespace

TEST(SndMixer, MuteSilencesEveryPlayingBankWithinOneTickAndUnmuteRestoresTheVolumes) {
  SoundRig rig("mute", {{"fx", 2000}, {"song", 500}, {"late", 500}});
  TwoChannels t;
  t.effect.Play();
  t.song.Play();
  rig.frame(10);
  t.mixer.ToggleMute();
  EXPECT_EQ(t.mixer.Mute(), 1);
  EXPECT_EQ(t.settings->Mute, 1);
  EXPECT_EQ(t.sfx.Mute(), 1);
  EXPECT_DOUBLE_EQ(t.effect.Volume(), 0.5) << "the mute waits for the mixer's tick";
  rig.fine(35);
  for (const SoundBank* b : {&t.effect, &t.song}) {
    EXPECT_DOUBLE_EQ(b->Volume(), 0);
    EXPECT_FLOAT_EQ(b->CurrentSample->Channel.volume(), 0.0f);
    EXPECT_TRUE(b->Playing) << "muted banks keep playing";
  }
  // Every later play on a muted channel starts at volume 0.
  SoundBank late(t.sfx);
  Sample::Create("late", late);
  late.Play();
  EXPECT_DOUBLE_EQ(late.Volume(), 0);

  // Unmuting takes each bank's volume from its channel, so the late bank, which has only ever
  // played at 0, comes up at 0.5 as well.
  t.mixer.ToggleMute();
  rig.fine(35);
  EXPECT_DOUBLE_EQ(t.effect.Volume(), 0.5);
  EXPECT_DOUBLE_EQ(t.song.Volume(), 0.45);
  EXPECT_DOUBLE_EQ(late.Volume(), 0.5);
  EXPECT_FLOAT_EQ(t.song.CurrentSample->Channel.volume(), 0.45f);
  EXPECT_EQ(t.settings->Mute, 0);
}

TEST(SndMixer, ToggleTurnsOneIntoZeroAndAnythingElseIntoOne) {
  SoundRig rig("toggle", {{"fx", 50}, {"song", 50}});
  TwoChannels t;
  // The 2 and -1 rows also show that Mute stores the number as given: a 2 reduced to 1 would
  // toggle to 0.
  for (auto [from, to] : {std::pair{0, 1}, {1, 0}, {2, 1}, {-1, 1}}) {
    t.mixer.Mute(from);
    t.mixer.ToggleMute();
    EXPECT_EQ(t.mixer.Mute(), to) << "from " << from;
  }
}

TEST(SndMixer, TakesItsMuteFromTheSettingsAndUpdatesChannelsInOrderUntilRemoved) {
  SoundRig rig("settings", {{"fx", 2000}, {"song", 50}});
  auto settings = std::make_shared<AudioSettings>();
  // Set before the mixer is built, because the mixer takes its mute from the settings at
  // construction.
  settings->Mute = 1;
  SndMixer mixer(settings);
  EXPECT_EQ(mixer.Mute(), 1);
  SndChannel sfx(0.5, 0, 10, &mixer);
  SndChannel other(0.5, 0, 10);
  // The first channel registered itself through its constructor; this one was made without a mixer
  // and gets its owner here, in second place.
  mixer.AddChannel(other);
  ASSERT_EQ(mixer.Channels.size(), 2u);
  EXPECT_EQ(mixer.Channels[0], &sfx);
  EXPECT_EQ(other.OwnerMixer, &mixer);
  SoundBank bank(sfx);
  Sample::Create("fx", bank);
  bank.Play();
  // Leaves the channel with a change to push. Removing the mixer before its next tick keeps that
  // change pending until Update is called by hand.
  mixer.Mute(0);
  mixer.Remove();
  rig.fine(100);
  EXPECT_TRUE(sfx.needsUpdate) << "a removed mixer updates no channel";
  mixer.Update();
  EXPECT_FALSE(sfx.needsUpdate);
}

TEST(SndMixer, TheRuntimeMasterVolumeIsSeparateFromTheMute) {
  SoundRig rig("master", {{"fx", 2000}, {"song", 2000}});
  TwoChannels t;
  t.effect.Play();
  rig.mixer.setMasterVolume(0);  // the game goes to the background
  rig.fine(40);
  EXPECT_EQ(t.mixer.Mute(), 0);
  EXPECT_DOUBLE_EQ(t.effect.Volume(), 0.5);
  std::vector<float> out;
  rig.audio.captureInto(&out);
  rig.frame();
  // The capture must end before the vector it writes to goes out of scope, which happens before
  // the rig is destroyed.
  rig.audio.captureInto(nullptr);
  EXPECT_LT(audiotest::largestStep(out), 1e-6f) << "silent while in the background";

  // Muted while the master volume is still 0, so that raising the master again shows the two do
  // not undo each other.
  t.mixer.ToggleMute();
  rig.mixer.setMasterVolume(1);  // back: still muted by the player
  rig.fine(40);
  EXPECT_FLOAT_EQ(rig.mixer.masterVolume(), 1.0f);
  EXPECT_DOUBLE_EQ(t.effect.Volume(), 0);
}

TEST(SndChannel, VolumeAndPanReachEveryBankAtOnceExceptLockedVolumes) {
  SoundRig rig("channel", {{"fx", 50}, {"song", 50}});
  TwoChannels t;
  SoundBank locked(t.sfx);
  Sample::Create("fx", locked);
  // The volume is set before the lock. The lock then holds off the channel's volume only, so the
  // pan of -0.4 still arrives.
  locked.Volume(0.9);
  locked.VolLock = true;
  t.sfx.Volume(0.3);
  t.sfx.Pan(-0.4);
  EXPECT_FALSE(t.sfx.needsUpdate);
  EXPECT_DOUBLE_EQ(t.effect.Volume(), 0.3);
  EXPECT_DOUBLE_EQ(t.effect.Pan(), -0.4);
  EXPECT_DOUBLE_EQ(locked.Volume(), 0.9);
  EXPECT_DOUBLE_EQ(locked.Pan(), -0.4);
  // A bank starts at volume 1 and takes its channel's 0.45 only at a play or a push, and this one
  // has had neither.
  EXPECT_DOUBLE_EQ(t.song.Volume(), 1) << "the other channel's banks are untouched";
  // A mute pushes 0 even to a locked bank.
  t.sfx.Mute(1);
  // Muting a channel only marks it, so the push is made by hand here instead of waiting for a
  // tick.
  t.sfx.Update();
  EXPECT_DOUBLE_EQ(locked.Volume(), 0);
}

TEST(SndChannel, StopStopsEveryBankOfTheChannel) {
  SoundRig rig("channel-stop", {{"fx", 1000}, {"song", 1000}});
  TwoChannels t;
  t.effect.Play();
  t.song.Play();
  t.sfx.Stop();
  EXPECT_FALSE(t.effect.Playing);
  EXPECT_TRUE(t.song.Playing);
  rig.frame();
  EXPECT_EQ(rig.mixer.activeVoices(), 1);
}

TEST(SndMixer, ATickThatPushesAMuteAllocatesNothing) {
  SoundRig rig("mute-alloc", {{"fx", 5000}, {"song", 5000}});
  TwoChannels t;
  t.effect.Play();
  t.song.Play();
  rig.frame();
  // Counting starts after both plays and a frame, which leaves out what starting the sounds may
  // allocate. Each of the 20 rounds flips the mute and pushes it at once, so ten mutes and ten
  // unmutes are measured.
  testsupport::AllocationCounter count;
  for (int i = 0; i < 20; ++i) {
    t.mixer.ToggleMute();
    t.mixer.Update();
  }
  EXPECT_EQ(count.allocations(), 0u);
}
