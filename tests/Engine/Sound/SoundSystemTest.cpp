/*
 * Exercises the static SoundSystem front end with a two-sound catalogue: playing and stopping by
 * key, fades, unknown keys, a second Init, running with no output, and sounds that arrive late.
 * Init builds the catalogue type it is given, and the calls by key then look up that catalogue's
 * banks. The state is static and shared by all tests, so each one starts with a SoundRig, which
 * resets it on construction and again on destruction.
 */
#include <gtest/gtest.h>

#include "Engine/Sound/AudioSettings.hpp"
#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundBank.hpp"
#include "Engine/Sound/SoundFixture.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Support/LogCapture.hpp"

using soundtest::SoundRig;

namespace {

// The smallest catalogue: a looping tune and a one-shot on one channel at 0.6.
struct TinyCatalogue {
  // The mixer is built from SoundSystem::Settings, so a test that wants its own settings must
  // assign them before Init. The channel holds a plain pointer to the mixer and the banks are
  // built on the channel, so both must outlive the banks.
  TinyCatalogue() : Mixer(std::make_shared<SndMixer>(SoundSystem::Settings)) {
    channel = std::make_shared<SndChannel>(0.6, 0, 4, Mixer.get());
    auto tune = std::make_shared<SoundBank>(*channel);
    Sample::Create("tune", *tune);
    tune->Loop(true);
    auto shot = std::make_shared<SoundBank>(*channel);
    Sample::Create("shot", *shot);
    Banks.emplace("tune", tune);
    Banks.emplace("shot", shot);
  }
  // Lets go of the banks while the channel and mixer still exist. Banks is declared last, so the
  // member order would give the same sequence; keep it that way if members are added.
  ~TinyCatalogue() { Banks.clear(); }
  std::shared_ptr<SndMixer> Mixer;
  std::shared_ptr<SndChannel> channel;
  SoundSystem::BankMap Banks;
};

// Counts occurrences of `what`, moving on by one character after each hit, so overlapping ones
// count too: "aa" is found twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at) ++n;
  return n;
}

}  // namespace

TEST(SoundSystem, InitBuildsTheCatalogueUnmutedAndPlaysByKey) {
  SoundRig rig("system", {{"tune", 400}, {"shot", 100}});
  SoundSystem::Settings = std::make_shared<AudioSettings>();
  SoundSystem::Settings->Mute = 1;  // a mute is not carried into a new run
  SoundSystem::Init<TinyCatalogue>();
  ASSERT_TRUE(SoundSystem::Mixer);
  EXPECT_EQ(SoundSystem::Mixer->Mute(), 0);
  EXPECT_EQ(SoundSystem::Settings->Mute, 0);

  SoundSystem::PlaySound("shot");
  EXPECT_TRUE(SoundSystem::IsPlaying("shot"));
  // Five frames are 125 ms, enough for the 100 ms shot to end.
  rig.frames(5);
  EXPECT_FALSE(SoundSystem::IsPlaying("shot")) << "a one-shot ends by itself";

  SoundSystem::PlaySound("tune");
  // 1000 ms is two and a half passes of the 400 ms tune, so it can still be playing only because
  // it loops.
  rig.run(1000);
  EXPECT_TRUE(SoundSystem::IsPlaying("tune"));
  SoundSystem::StopSound("tune");
  EXPECT_FALSE(SoundSystem::IsPlaying("tune"));
  rig.frame();
  EXPECT_EQ(rig.mixer.activeVoices(), 0);
}

TEST(SoundSystem, FadeInAndPlayRisesToTheChannelVolumeAndFadeAndStopEndsThePlay) {
  SoundRig rig("system-fades", {{"tune", 400}, {"shot", 100}});
  SoundSystem::Init<TinyCatalogue>();
  SoundBank& tune = *SoundSystem::Bank("tune");
  SoundSystem::FadeInAndPlay("tune", 200);
  EXPECT_DOUBLE_EQ(tune.Volume(), 0);
  rig.run(100);
  // Halfway through the 200 ms ramp to the channel's 0.6.
  EXPECT_NEAR(tune.Volume(), 0.3, 1e-9);
  rig.run(100);
  EXPECT_DOUBLE_EQ(tune.Volume(), 0.6);
  SoundSystem::FadeAndStop("tune");  // 100 ms by default
  rig.run(50);
  EXPECT_TRUE(tune.Playing);
  EXPECT_NEAR(tune.Volume(), 0.3, 1e-9);
  rig.run(50);
  EXPECT_FALSE(tune.Playing);
  // On a bank that is not playing: harmless.
  SoundSystem::FadeAndStop("tune");
  SoundSystem::StopSound("tune");
  // Long enough for a 100 ms fade to have run out, had the calls above started one.
  rig.run(150);
  EXPECT_FALSE(tune.Playing);
}

TEST(SoundSystem, AKeyWithNoBankIsDroppedWithOneLogLinePerKey) {
  SoundRig rig("system-unknown", {{"tune", 400}, {"shot", 100}});
  testsupport::LogCapture logs;
  // This call accounts for the single "tune" line counted at the end; once Init has run, the key
  // has a bank.
  SoundSystem::PlaySound("tune");  // before Init: no catalogue yet
  SoundSystem::Init<TinyCatalogue>();
  // Three rounds of six calls with the same key must still leave one log line.
  for (int i = 0; i < 3; ++i) {
    SoundSystem::PlaySound("nope");
    SoundSystem::StopSound("nope");
    SoundSystem::FadeAndStop("nope");
    SoundSystem::FadeInAndPlay("nope");
    EXPECT_FALSE(SoundSystem::IsPlaying("nope"));
    EXPECT_EQ(SoundSystem::Bank("nope"), nullptr);
  }
  SoundSystem::PlaySound("other");
  rig.frames(2);
  const std::string log = logs.text();
  // The search text includes the quotation marks, so a key is matched whole and not as part of
  // another word.
  EXPECT_EQ(count(log, "\"nope\""), 1u) << log;
  EXPECT_EQ(count(log, "\"other\""), 1u) << log;
  EXPECT_EQ(count(log, "\"tune\""), 1u) << log;
  EXPECT_EQ(rig.mixer.activeVoices(), 0);
}

TEST(SoundSystem, ANewInitLetsGoOfTheEarlierCatalogue) {
  SoundRig rig("system-reinit", {{"tune", 400}, {"shot", 100}});
  SoundSystem::Init<TinyCatalogue>();
  SoundSystem::PlaySound("tune");
  // Holding the first mixer keeps it alive, so the second cannot be given the same address and the
  // comparison below means something.
  const std::shared_ptr<SndMixer> first = SoundSystem::Mixer;
  SoundSystem::Init<TinyCatalogue>();
  EXPECT_NE(SoundSystem::Mixer, first);
  EXPECT_FALSE(SoundSystem::IsPlaying("tune"));
  rig.run(500);  // the first catalogue's loop still sounds in the runtime, harmlessly
  SoundSystem::PlaySound("tune");
  EXPECT_TRUE(SoundSystem::IsPlaying("tune"));
}

TEST(SoundSystem, WithoutAnOutputNothingSoundsAndNothingBreaks) {
  SoundRig rig("system-silent", {{"tune", 400}, {"shot", 100}});
  // Done after the rig has installed its output and before Init, so the catalogue is built and
  // played with neither mixer nor library. The sample's length then reads 0.
  SoundSystem::UseOutput(nullptr, nullptr);  // and no app is running
  EXPECT_EQ(SoundSystem::OutputMixer(), nullptr);
  EXPECT_EQ(SoundSystem::Library(), nullptr);
  SoundSystem::Init<TinyCatalogue>();
  SoundSystem::PlaySound("shot");
  SoundSystem::FadeInAndPlay("tune");
  rig.run(200);
  EXPECT_EQ(rig.mixer.activeVoices(), 0);
  EXPECT_DOUBLE_EQ(SoundSystem::Bank("tune")->CurrentSample->Length, 0);
}

TEST(SoundSystem, SoundsArrivedReadsTheLibraryAgainAndStartsTheLoopsAskedForMeanwhile) {
  // Only the shot is written, so the tune's file is missing when the catalogue is built and first
  // played.
  SoundRig rig("system-arrived", {{"shot", 100}});
  SoundSystem::SoundsArrived();  // before Init: no catalogue, nothing to do
  SoundSystem::Init<TinyCatalogue>();
  SoundSystem::PlaySound("tune");  // the menu asks for its music before it has been fetched
  EXPECT_FALSE(SoundSystem::IsPlaying("tune"));

  // Goes into the directory the rig's library was opened on, as a finished download would.
  soundtest::writeTones(rig.dir_, {{"tune", 400}});
  SoundSystem::PlaySound("tune");
  EXPECT_FALSE(SoundSystem::IsPlaying("tune")) << "the file alone is not enough: the library knows it was missing";

  SoundSystem::SoundsArrived();
  EXPECT_TRUE(SoundSystem::IsPlaying("tune"));
  EXPECT_FALSE(SoundSystem::IsPlaying("shot")) << "a one-shot that was there all along is not played";
  rig.run(1000);
  EXPECT_TRUE(SoundSystem::IsPlaying("tune"));
  // The tune was asked for twice while it was missing, yet it sounds on a single voice.
  EXPECT_EQ(rig.mixer.activeVoices(), 1);
  EXPECT_DOUBLE_EQ(SoundSystem::Bank("tune")->Volume(), 0.6) << "at its channel's volume";
}
