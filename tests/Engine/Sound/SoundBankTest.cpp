#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundBank.hpp"
#include "Engine/Sound/SoundFixture.hpp"
#include "Support/LogCapture.hpp"

using soundtest::SoundRig;

namespace {

// A mixer with one channel of the given volume and limit, and a bank on it.
struct BankSetup {
  explicit BankSetup(double volume = 0.5, int maxInstances = 300)
      : mixer(nullptr), channel(volume, 0, maxInstances, &mixer), bank(channel) {}
  SndMixer mixer;
  SndChannel channel;
  SoundBank bank;
};

// The longest run of silent frames on the left side of captured output, in ms.
double longestSilenceMs(const std::vector<float>& out) {
  int longest = 0;
  int run = 0;
  for (std::size_t i = 0; i < out.size(); i += 2) {
    run = std::abs(out[i]) < 1e-4f ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest * 1000.0 / soundtest::kRate;
}

}  // namespace

struct PickCase {
  const char* name;
  std::vector<int> priorities;
  std::vector<double> expected;  // share of plays per sample
};

TEST(SoundBank, PicksEachSampleInProportionToItsPriority) {
  const std::vector<PickCase> cases = {
      {"five equal", {1, 1, 1, 1, 1}, {0.2, 0.2, 0.2, 0.2, 0.2}},
      {"two equal", {1, 1}, {0.5, 0.5}},
      {"weighted", {3, 1}, {0.75, 0.25}},
      {"single", {1}, {1.0}},
  };
  SoundRig rig("pick", {{"a", 50}, {"b", 50}, {"c", 50}, {"d", 50}, {"e", 50}});
  const char* names[] = {"a", "b", "c", "d", "e"};
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    rt::random::seed(12345);
    BankSetup s;
    std::map<const Sample*, int> index;
    for (std::size_t i = 0; i < c.priorities.size(); ++i) {
      Sample& sample = Sample::Create(names[i], s.bank);
      sample.Priority = c.priorities[i];
      index[&sample] = int(i);
    }
    constexpr int kPlays = 6000;
    std::vector<int> counts(c.priorities.size());
    for (int i = 0; i < kPlays; ++i) {
      s.bank.Play();
      ++counts[std::size_t(index.at(s.bank.CurrentSample))];
      s.bank.Stop();
    }
    for (std::size_t i = 0; i < counts.size(); ++i)
      EXPECT_NEAR(counts[i] / double(kPlays), c.expected[i], 0.025) << "sample " << i;
  }
}

TEST(SoundBank, PlaysBeyondMaxInstancesAreDroppedUntilTheBankStopsOrAPlayEnds) {
  SoundRig rig("max-instances", {{"loop", 300}, {"shot", 100}});
  BankSetup s(0.5, 2);
  Sample::Create("loop", s.bank);
  s.bank.Loop(true);
  s.bank.Play();
  s.bank.Play();
  const rt::SoundChannel second = s.bank.CurrentSample->Channel;
  s.bank.Volume(0.2);  // a dropped play must leave volume, pan and Playing alone
  s.bank.Play();
  EXPECT_EQ(s.bank.ActiveInstances, 2);
  EXPECT_EQ(s.bank.CurrentSample->Channel, second);
  EXPECT_DOUBLE_EQ(s.bank.Volume(), 0.2);
  rig.frames(2);
  EXPECT_EQ(rig.mixer.activeVoices(), 2);

  s.bank.Stop();
  EXPECT_EQ(s.bank.ActiveInstances, 0);
  s.bank.Play();
  EXPECT_EQ(s.bank.ActiveInstances, 1);
  s.bank.Stop();

  // One-shots free their place when they end.
  SoundBank shots(s.channel);
  Sample::Create("shot", shots);
  for (int i = 0; i < 3; ++i) shots.Play();
  EXPECT_EQ(shots.ActiveInstances, 2);
  rig.frames(6);  // 150 ms: both have ended
  EXPECT_EQ(shots.ActiveInstances, 0);
  shots.Play();
  EXPECT_EQ(shots.ActiveInstances, 1);
}

TEST(SoundBank, ALoopingBankRepeatsItsSampleWithoutRestartingUntilStopped) {
  SoundRig rig("loop", {{"amb", 200}});
  BankSetup s;
  Sample::Create("amb", s.bank);
  s.bank.Loop(true);
  std::vector<float> out;
  rig.audio.captureInto(&out);
  s.bank.Play();
  const rt::SoundChannel first = s.bank.CurrentSample->Channel;
  int completions = 0;
  s.bank.OnComplete = [&] { ++completions; };
  rig.run(1000);  // five passes
  EXPECT_TRUE(s.bank.Playing);
  EXPECT_EQ(s.bank.CurrentSample->Channel, first) << "the mixer repeats the one play";
  EXPECT_TRUE(first.valid());
  EXPECT_EQ(completions, 0);
  // Seamless: between passes the tone only dips through its own 2 ms fades; a restart from a
  // notice would leave a gap of up to a frame.
  EXPECT_LT(longestSilenceMs(out), 1.0);
  rig.audio.captureInto(nullptr);

  s.bank.Stop();
  EXPECT_FALSE(s.bank.Playing);
  EXPECT_TRUE(s.bank.Stopped);
  rig.frames(1);
  EXPECT_EQ(rig.mixer.activeVoices(), 0);
  EXPECT_EQ(completions, 0);
}

TEST(SoundBank, AOneShotEndsAtItsFirstCompletionAndLeavesItsChannel) {
  SoundRig rig("oneshot", {{"shot", 100}});
  BankSetup s;
  Sample::Create("shot", s.bank);
  int completions = 0;
  s.bank.OnComplete = [&] { ++completions; };
  s.bank.Play();
  rig.frames(2);  // 50 ms later a second, overlapping play
  s.bank.Play();
  rig.frames(2);  // the first ends at 100 ms
  EXPECT_FALSE(s.bank.Playing) << "false at the first completion, while the second still sounds";
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(rig.mixer.activeVoices(), 1);
  EXPECT_TRUE(s.bank.MarkedForRemoval);
  rig.frames(4);
  EXPECT_EQ(completions, 2);

  // It gets one last push at the channel's next update, then leaves the list.
  s.channel.Volume(0.5);
  EXPECT_TRUE(s.channel.Banks.empty());
  // Still playable, taking volume and mute from the channel at every play...
  s.mixer.Mute(1);
  s.bank.Play();
  EXPECT_DOUBLE_EQ(s.bank.Volume(), 0);
  s.bank.Stop();
  s.mixer.Mute(0);
  s.bank.Play();
  EXPECT_DOUBLE_EQ(s.bank.Volume(), 0.5);
  // ...but later mute toggles no longer reach it while it sounds.
  s.mixer.ToggleMute();
  rig.frames(2);
  EXPECT_DOUBLE_EQ(s.bank.Volume(), 0.5);
}

TEST(SoundBank, RepickOnLoopChoosesANewSampleAtEveryPassWithinAFrame) {
  // Each pass needs a new choice, so it starts from the completion notice: a pass begins at the
  // frame that delivers the end of the previous one (up to 25 ms later), never in the same
  // mixer block. That is the price of per-pass choices; plain loops are seamless.
  SoundRig rig("repick", {{"a", 100}, {"b", 100}});
  BankSetup s;
  Sample& a = Sample::Create("a", s.bank);
  Sample& b = Sample::Create("b", s.bank);
  s.bank.Loop(true);
  s.bank.RepickOnLoop(true);
  rt::random::seed(99);
  s.bank.Play();
  Sample* const first = s.bank.CurrentSample;
  std::map<Sample*, int> passes;
  std::vector<float> out;
  rig.audio.captureInto(&out);
  for (int f = 0; f < 80; ++f) {
    const rt::SoundChannel ca = a.Channel;
    const rt::SoundChannel cb = b.Channel;
    rig.frame();
    if (a.Channel != ca && a.Channel.valid()) ++passes[&a];
    if (b.Channel != cb && b.Channel.valid()) ++passes[&b];
    EXPECT_EQ(rig.mixer.activeVoices(), 1) << "one pass at a time, never none between frames";
  }
  rig.audio.captureInto(nullptr);
  EXPECT_TRUE(s.bank.Playing);
  EXPECT_EQ(s.bank.CurrentSample, first) << "CurrentSample is not moved on by a loop";
  EXPECT_GT(passes[&a], 3);
  EXPECT_GT(passes[&b], 3);
  EXPECT_GE(passes[&a] + passes[&b], 15) << "2 s of 100 ms passes, each up to a frame late";
  EXPECT_LE(longestSilenceMs(out), 25.0 + 2.0);

  s.bank.Stop();  // stops the chosen next sample too
  rig.frames(1);
  EXPECT_EQ(rig.mixer.activeVoices(), 0);
}

TEST(SoundBank, VolumeAndPanAreKeptWithinTheirRanges) {
  struct Case {
    double in, volume, pan;
  };
  const Case cases[] = {
      {1.7, 1, 1}, {-0.2, 0, -0.2}, {0.3, 0.3, 0.3},
      {3, 1, 1},   {-3, 0, -1},     {std::numeric_limits<double>::quiet_NaN(), 0, 0},
  };
  SoundRig rig("ranges", {{"a", 50}, {"b", 50}});
  BankSetup s;
  Sample::Create("a", s.bank);
  Sample::Create("b", s.bank);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    s.bank.Volume(c.in);
    s.bank.Pan(c.in);
    EXPECT_DOUBLE_EQ(s.bank.Volume(), c.volume);
    EXPECT_DOUBLE_EQ(s.bank.Pan(), c.pan);
    for (const auto& sample : s.bank.Samples) {
      EXPECT_DOUBLE_EQ(sample->Volume(), c.volume);
      EXPECT_DOUBLE_EQ(sample->Pan(), c.pan);
    }
  }
  // A playing sample's live channel follows.
  s.bank.Play();
  s.bank.Volume(0.25);
  s.bank.Pan(-0.5);
  EXPECT_FLOAT_EQ(s.bank.CurrentSample->Channel.volume(), 0.25f);
  EXPECT_FLOAT_EQ(s.bank.CurrentSample->Channel.pan(), -0.5f);
}

TEST(SoundBank, StopFadeAndVolumeOnABankThatIsNotPlayingDoNoHarm) {
  SoundRig rig("idle", {{"a", 100}});
  BankSetup s;
  Sample::Create("a", s.bank);
  s.bank.ActiveInstances = 3;  // counters left over from plays that overlapped a stop
  bool stopped = false;
  s.bank.Stop([&] { stopped = true; });
  EXPECT_TRUE(stopped);
  EXPECT_EQ(s.bank.ActiveInstances, 0);
  EXPECT_FALSE(s.bank.Playing);
  s.bank.Volume(0.8);
  s.bank.Fade(0, 100, true);  // ramps the stored volume down, then stops
  rig.run(150);
  EXPECT_DOUBLE_EQ(s.bank.Volume(), 0);
  EXPECT_TRUE(s.bank.Stopped);
  EXPECT_EQ(rig.mixer.activeVoices(), 0);
  // An empty bank too.
  SoundBank empty(s.channel);
  empty.Stop();
  empty.Fade(0, 100, true);
  empty.Play();
  rig.run(150);
  EXPECT_FALSE(empty.Playing);
}

TEST(SoundBank, ReplaceOnPlayStopsThePreviousPlayFirst) {
  SoundRig rig("replace", {{"a", 500}});
  BankSetup s;
  Sample::Create("a", s.bank);
  s.bank.ReplaceOnPlay = true;
  for (int i = 0; i < 3; ++i) {
    s.bank.Play();
    rig.frame();
  }
  EXPECT_EQ(rig.mixer.activeVoices(), 1);
  EXPECT_EQ(s.bank.ActiveInstances, 1);
}

TEST(SoundBank, AMissingAssetPlaysSilentlyAndIsReportedOnce) {
  SoundRig rig("missing", {{"here", 100}});
  testsupport::LogCapture logs;
  BankSetup s;
  Sample& gone = Sample::Create("not_there_snd", s.bank);
  Sample::Create("not_there_snd", s.bank);
  EXPECT_DOUBLE_EQ(gone.Length, 0);
  s.bank.Play();
  EXPECT_FALSE(s.bank.Playing) << "a play that cannot sound does not count";
  EXPECT_EQ(s.bank.ActiveInstances, 0);
  rig.frames(2);
  EXPECT_FALSE(gone.Channel.valid());
  EXPECT_EQ(rig.mixer.activeVoices(), 0);
  const std::string log = logs.text();
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = log.find("'not_there_snd'", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 1u) << log;
}

TEST(SoundBank, ChangingTheChannelMovesTheBankToTheNewChannelsList) {
  SoundRig rig("rechannel", {{"a", 100}});
  BankSetup s;
  SndChannel music(0.3, 0.5, 2, &s.mixer);
  SoundBank bank(s.channel);  // made after both channels, so it goes first
  Sample::Create("a", bank);
  bank.Channel(music);
  EXPECT_EQ(s.channel.Banks, (std::vector<SoundBank*>{&s.bank}));
  ASSERT_EQ(music.Banks, (std::vector<SoundBank*>{&bank}));
  bank.Play();
  EXPECT_DOUBLE_EQ(bank.Volume(), 0.3);
  EXPECT_DOUBLE_EQ(bank.Pan(), 0.5);
}

TEST(SoundBank, APlayWithNoFreeVoiceIsNotCountedSoTheBankPlaysAgainLater) {
  SoundRig rig("voices", {{"hum", 3000}, {"rim", 100}});
  BankSetup s;
  SoundBank crowd(s.channel);
  Sample::Create("hum", crowd);
  crowd.Loop(true);
  for (int i = 0; i < rt::AudioMixer::kVoices; ++i) crowd.Play();
  EXPECT_EQ(crowd.ActiveInstances, rt::AudioMixer::kVoices);
  crowd.Play();  // the runtime has no voice left
  EXPECT_EQ(crowd.ActiveInstances, rt::AudioMixer::kVoices);
  EXPECT_TRUE(crowd.Playing) << "the plays that got a voice still sound";

  SoundBank rim(s.channel);
  Sample::Create("rim", rim);
  rim.Play();
  EXPECT_FALSE(rim.Playing) << "else an 'unless already playing' check would block it for good";
  EXPECT_EQ(rim.ActiveInstances, 0);

  crowd.Stop();
  for (const auto& sample : crowd.Samples) sample->Channel.stop();
  rig.frames(1);
  ASSERT_EQ(rig.mixer.activeVoices(), rt::AudioMixer::kVoices - 1) << "Stop reaches the latest play only";
  rig.mixer.stopAll();
  rig.frames(1);
  rim.Play();
  EXPECT_TRUE(rim.Playing);
  rig.frames(6);
  EXPECT_FALSE(rim.Playing);
}

// Music the web page fetches after start-up: when its file arrives, only a looping bank that
// was asked to play (and not stopped since) starts, and one already sounding is left alone.
TEST(SoundBank, WhenItsFileArrivesOnlyALoopAskedToPlayWhileItWasMissingStarts) {
  enum class Before { Nothing, Play, PlayThenStop };
  struct Case {
    const char* what;
    bool loop;
    Before before;
    bool alsoHasASoundingSample;  // a first sample that was there all along, picked every time
    bool playingAfter;
  };
  const Case cases[] = {
      {"a loop asked to play", true, Before::Play, false, true},
      {"a loop stopped before the file came", true, Before::PlayThenStop, false, false},
      {"a loop never asked to play", true, Before::Nothing, false, false},
      {"a one-shot asked to play", false, Before::Play, false, false},
      {"a loop already playing another sample", true, Before::Play, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundRig rig("arrives", {{"hum", 300}});
    BankSetup s;
    if (c.alsoHasASoundingSample) Sample::Create("hum", s.bank);
    Sample& late = Sample::Create("late_music", s.bank);
    late.Priority = 0;  // never picked beside hum
    s.bank.Loop(c.loop);
    if (c.before != Before::Nothing) s.bank.Play();
    if (c.before == Before::PlayThenStop) s.bank.Stop();
    ASSERT_EQ(s.bank.Playing, c.alsoHasASoundingSample);
    const rt::SoundChannel before = s.bank.CurrentSample->Channel;
    rig.frame();

    soundtest::writeTones(rig.dir_, {{"late_music", 200}});
    rig.library.forgetMissing();
    s.bank.SoundsArrived();

    EXPECT_DOUBLE_EQ(late.Length, 200) << "the sample took its sound either way";
    EXPECT_EQ(s.bank.Playing, c.playingAfter);
    EXPECT_EQ(s.bank.ActiveInstances, c.playingAfter ? 1 : 0);
    if (c.alsoHasASoundingSample) {
      EXPECT_EQ(s.bank.CurrentSample->Channel, before) << "not restarted";
    }
    rig.run(1000);  // five passes of the late loop
    EXPECT_EQ(s.bank.Playing, c.playingAfter);
    EXPECT_EQ(rig.mixer.activeVoices(), c.playingAfter ? 1 : 0);
  }
}
