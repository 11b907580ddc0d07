/*
 * Checks volume fades on banks and channels by moving a virtual clock in 25 ms frames and reading
 * the volumes between steps. Each test makes its SoundRig first, because the rig's constructor
 * resets the sound system and installs the output and the tone files that the samples are to use.
 * A fade then advances as the rig runs frames, so a test can stop halfway, at the end or beyond
 * it.
 */
#include <gtest/gtest.h>

#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundBank.hpp"
#include "Engine/Sound/SoundFixture.hpp"
#include "Engine/Sound/SoundSystem.hpp"

using soundtest::SoundRig;

namespace {

// Members are built in dependency order: the channel takes the mixer's address and the bank takes
// the channel. Reordering them would hand out objects that do not exist yet.
struct FadeSetup {
  explicit FadeSetup(double volume = 0.5) : mixer(nullptr), channel(volume, 0, 300, &mixer), bank(channel) {
    Sample::Create("tone", bank);
    bank.Loop(true);
  }
  SndMixer mixer;
  SndChannel channel;
  SoundBank bank;
};

}  // namespace

TEST(SoundFade, ABankFadeRampsLinearlyOnTheClockAndStopsAtItsEnd) {
  SoundRig rig("fade", {{"tone", 3000}});
  FadeSetup s;
  s.bank.Play();
  bool finished = false;
  // From 0.5 to 0 over 200 ms the volume loses 0.125 every 50 ms, which gives the three steps
  // below.
  s.bank.Fade(0, 200, true, [&] { finished = true; });
  struct Step {
    double atMs, volume;
  };
  for (const Step& step : {Step{50, 0.375}, {100, 0.25}, {150, 0.125}}) {
    rig.run(50);
    EXPECT_NEAR(s.bank.Volume(), step.volume, 1e-9) << step.atMs << " ms";
    EXPECT_FLOAT_EQ(s.bank.CurrentSample->Channel.volume(), float(step.volume));
    EXPECT_TRUE(s.bank.Playing);
    EXPECT_FALSE(finished);
  }
  rig.run(50);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(s.bank.Playing);
  EXPECT_TRUE(s.bank.Stopped);
  // One more frame mixes up to the clock, so the voice count is read after the stop has reached
  // the runtime's mixer.
  rig.frame();
  EXPECT_EQ(rig.mixer.activeVoices(), 0);
}

TEST(SoundFade, AFadeWithStopIsNotCancelledByAPlayStartedMeanwhile) {
  SoundRig rig("fade-replay", {{"tone", 3000}});
  FadeSetup s;
  s.bank.Play();
  s.bank.Fade(0, 100, true);
  rig.run(50);
  s.bank.Stop();
  s.bank.Play();  // back at the channel's volume, but the running fade still ends it
  EXPECT_DOUBLE_EQ(s.bank.Volume(), 0.5);
  // 50 + 75 = 125 ms since the fade began, past its 100 ms end.
  rig.run(75);
  EXPECT_FALSE(s.bank.Playing);
}

TEST(SoundFade, FadeAndStopOnABankAlreadyAtZeroStopsAtOnce) {
  SoundRig rig("fade-zero", {{"tone", 3000}});
  FadeSetup s;
  s.bank.Play();
  s.bank.Volume(0);
  s.bank.Fade(0, 100, true);
  EXPECT_FALSE(s.bank.Playing);
}

TEST(SoundFade, FadeInAndPlayOnAMutedChannelStaysSilentThroughout) {
  SoundRig rig("fade-muted", {{"tone", 3000}});
  FadeSetup s;
  s.mixer.Mute(1);
  s.bank.Play();
  s.bank.Volume(0);
  s.bank.Fade(s.channel.Volume(), 100);
  // Six frames are 150 ms, so the check also covers the time after the 100 ms ramp.
  for (int f = 0; f < 6; ++f) {
    rig.frame();
    EXPECT_DOUBLE_EQ(s.bank.Volume(), 0) << "frame " << f;
  }
  EXPECT_TRUE(s.bank.Playing);
}

TEST(SoundFade, FadeInRampsToFullVolumeEvenOnAQuieterChannel) {
  SoundRig rig("fade-in", {{"tone", 5000}});
  FadeSetup s;
  s.bank.FadeIn(200);
  EXPECT_TRUE(s.bank.VolLock);
  EXPECT_DOUBLE_EQ(s.bank.Volume(), 0);
  // Halfway to 1 is 0.5, which is also the channel's volume; the last check, for 1, is what tells
  // the two targets apart.
  rig.run(100);
  EXPECT_NEAR(s.bank.Volume(), 0.5, 1e-9);
  EXPECT_FALSE(s.bank.VolLock) << "the lock lasts 20 ms";
  rig.run(125);
  EXPECT_DOUBLE_EQ(s.bank.Volume(), 1);
}

TEST(SoundFade, AChannelFadePushesEveryStepAndStopsItsBanksAtTheEnd) {
  SoundRig rig("channel-fade", {{"tone", 3000}});
  FadeSetup s;
  s.bank.Play();
  s.channel.Fade(0.5, 100, true);  // already there: nothing happens, not even the stop
  rig.run(150);
  EXPECT_TRUE(s.bank.Playing);

  s.channel.Fade(0.1, 100, true);
  rig.run(50);
  // Halfway from 0.5 to 0.1 is 0.3, and the bank follows the channel at each step.
  EXPECT_NEAR(s.channel.Volume(), 0.3, 1e-9);
  EXPECT_NEAR(s.bank.Volume(), 0.3, 1e-9);
  rig.run(50);
  EXPECT_DOUBLE_EQ(s.channel.Volume(), 0.1);
  EXPECT_FALSE(s.bank.Playing);
}

TEST(SoundFade, AFadeOutlivedByItsBankEndsQuietly) {
  SoundRig rig("fade-gone", {{"tone", 3000}});
  SndMixer mixer(nullptr);
  SndChannel channel(0.5, 0, 10, &mixer);
  {
    // The inner scope destroys the bank with both of its ramps and a pending unlock, while the
    // channel and its own fade live on.
    SoundBank bank(channel);
    Sample::Create("tone", bank);
    bank.Play();
    bank.Fade(0, 100, true);
    bank.FadeIn(100);
    channel.Fade(0, 100);
  }
  rig.run(200);  // neither ramp nor the delayed unlock touches the gone bank
  EXPECT_TRUE(channel.Banks.empty());
  EXPECT_DOUBLE_EQ(channel.Volume(), 0);
}
