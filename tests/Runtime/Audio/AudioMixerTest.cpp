#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "Runtime/Audio/AudioMixer.hpp"
#include "Runtime/Audio/HeadlessAudio.hpp"
#include "Runtime/Audio/SoundLibrary.hpp"
#include "Runtime/Audio/WavFixture.hpp"
#include "Runtime/Core/Log.hpp"
#include "Support/LogCapture.hpp"
#include "Support/TestPaths.hpp"

using namespace rt;
using namespace audiotest;

namespace {

constexpr int kRate = 44100;

// Sounds are written as WAV files and read back through the library, as the game reads them.
struct MixerTest : ::testing::Test {
  std::filesystem::path dir = testsupport::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  SoundLibrary library{dir, kRate};
  AudioMixer mixer{kRate};

  std::shared_ptr<const SoundData> sound(const std::string& name, const std::vector<float>& samples, int channels = 1) {
    writeWav(dir / (name + ".wav"), samples, kRate, channels, 3);
    return library.get(name);
  }
  std::vector<float> render(int frames) {
    std::vector<float> out(std::size_t(frames) * 2);
    mixer.render(out.data(), frames);
    return out;
  }
  static float peakOf(const std::vector<float>& s, int channel) {
    float m = 0;
    for (std::size_t i = channel; i < s.size(); i += 2) m = std::max(m, std::abs(s[i]));
    return m;
  }
};

}  // namespace

TEST_F(MixerTest, PeaksFollowVolumeAndThePanLaw) {
  // A sine of 441 Hz has a sample exactly on each crest; the far side falls along cos(|pan|·π/2).
  auto mono = sound("mono", sine(441, kRate, 1, 0.5f));
  std::vector<float> st = sine(441, kRate, 1, 0.5f, 2);
  for (std::size_t i = 1; i < st.size(); i += 2) st[i] *= 0.5f;  // right at half the left
  auto stereo = sound("stereo", st, 2);
  struct Case {
    const char* what;
    bool stereo;
    float volume, pan, left, right;
  } cases[] = {
      {"centre", false, 1, 0, 0.5f, 0.5f},
      {"half volume", false, 0.5f, 0, 0.25f, 0.25f},
      {"hard right", false, 1, 1, 0, 0.5f},
      {"hard left", false, 1, -1, 0.5f, 0},
      {"half right", false, 1, 0.5f, 0.5f * 0.70711f, 0.5f},
      {"quiet half left", false, 0.4f, -0.5f, 0.2f, 0.2f * 0.70711f},
      {"out of range is clamped", false, 1.7f, 3, 0, 0.5f},
      {"negative volume is silence", false, -0.2f, 0, 0, 0},
      {"stereo keeps its sides", true, 1, 0, 0.5f, 0.25f},
      {"stereo panned right drops the left", true, 1, 1, 0, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioMixer m(kRate);
    SoundChannel ch = m.play(c.stereo ? stereo : mono, 0, 0, c.volume, c.pan);
    std::vector<float> out(2048 * 2);
    m.render(out.data(), 2048);
    EXPECT_NEAR(ch.leftPeak(), c.left, 1e-4);
    EXPECT_NEAR(ch.rightPeak(), c.right, 1e-4);
    EXPECT_NEAR(peakOf(out, 0), c.left, 1e-4);  // below the limiter's knee the sum passes unchanged
    EXPECT_NEAR(peakOf(out, 1), c.right, 1e-4);
  }
}

TEST_F(MixerTest, PlayheadCountsFromTheStartAndWrapsOnEachRepeat) {
  auto s = sound("second", sine(441, kRate, 1, 0.1f));
  HeadlessAudio audio(mixer);
  SoundChannel ch = mixer.play(s, 200, 2);
  EXPECT_DOUBLE_EQ(ch.position(), 200);  // before the mixer has seen it
  audio.advance(300);
  EXPECT_NEAR(ch.position(), 500, 0.05);
  audio.advance(1000);  // 1500 ms into a 1000 ms sound: the second pass
  EXPECT_NEAR(ch.position(), 500, 0.05);
  audio.advance(1600);  // 2900 ms of a 2800 ms play (three passes less the first 200 ms): done
  mixer.pumpNotices();
  EXPECT_FALSE(ch.valid());
  EXPECT_EQ(ch.position(), 0);
}

TEST_F(MixerTest, CompletionIsDeliveredOnceOnTheMainThreadFromPumpNotices) {
  auto s = sound("blip", sine(441, kRate, 0.05, 0.1f));
  SoundChannel ch = mixer.play(s);
  SoundChannel stopped = mixer.play(s);
  int completions = 0, stoppedCompletions = 0;
  std::thread::id calledOn;
  ch.setOnComplete([&] {
    ++completions;
    calledOn = std::this_thread::get_id();
  });
  stopped.setOnComplete([&] { ++stoppedCompletions; });
  stopped.stop();
  EXPECT_FALSE(stopped.valid());  // at once, though it is still fading out

  std::thread audioThread([&] {
    std::vector<float> out(512 * 2);
    for (int i = 0; i < 10; ++i) mixer.render(out.data(), 512);  // 116 ms: both are over
  });
  audioThread.join();
  EXPECT_EQ(completions, 0);  // nothing is told from the audio thread
  EXPECT_TRUE(ch.valid());

  mixer.pumpNotices();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_FALSE(ch.valid());
  mixer.pumpNotices();
  render(512);
  mixer.pumpNotices();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(stoppedCompletions, 0);  // a stopped play does not complete
  EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(MixerTest, ACompletionMayStartTheSoundAgain) {
  auto s = sound("again", sine(441, kRate, 0.01, 0.1f));
  HeadlessAudio audio(mixer);
  int plays = 1;
  std::function<void()> replay = [&] {
    if (++plays <= 3) mixer.play(s).setOnComplete(replay);
  };
  mixer.play(s).setOnComplete(replay);
  for (int i = 0; i < 10; ++i) {
    audio.advance(25);
    mixer.pumpNotices();
  }
  EXPECT_EQ(plays, 4);
  EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(MixerTest, RepeatsFollowEachOtherWithoutAGapAndEndAfterTheLast) {
  // 490 Hz has a period of exactly 90 frames, so a 100 ms sound holds 49 whole periods and
  // five passes of it must sound as one unbroken 500 ms sine.
  auto s = sound("loop", sine(490, kRate, 0.1, 0.5f));
  SoundChannel ch = mixer.play(s, 0, 4);
  int completions = 0;
  ch.setOnComplete([&] { ++completions; });
  HeadlessAudio audio(mixer);
  std::vector<float> out;
  audio.captureInto(&out);
  audio.renderFrames(22050 + 1000);

  const std::vector<float> whole = sine(490, kRate, 0.5, 0.5f, 2);
  float worst = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) worst = std::max(worst, std::abs(out[i] - whole[i]));
  EXPECT_LT(worst, 1e-5);
  for (std::size_t i = whole.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "after the last repeat";
  mixer.pumpNotices();
  EXPECT_EQ(completions, 1);

  SoundChannel endless = mixer.play(s, 0, AudioMixer::kForever);
  audio.advance(5000);
  mixer.pumpNotices();
  EXPECT_TRUE(endless.valid());
  EXPECT_NEAR(endless.rightPeak(), 0.5f, 1e-3);
}

TEST_F(MixerTest, ChangesRampInsteadOfClicking) {
  // Each change lands on a crest of a 441 Hz sine at 0.5, where an instant change would jump by
  // up to 0.5. The sine's own steepest step is 0.5 · 2π · 441 / 44100 ≈ 0.031.
  auto s = sound("tone", sine(441, kRate, 1, 0.5f));
  struct Case {
    const char* what;
    std::function<void(AudioMixer&, SoundChannel&)> change;
    float left, right;  // levels once the ramp is over
  } cases[] = {
      {"stop", [](AudioMixer&, SoundChannel& c) { c.stop(); }, 0, 0},
      {"volume down", [](AudioMixer&, SoundChannel& c) { c.setVolume(0.1f); }, 0.05f, 0.05f},
      {"pan hard left", [](AudioMixer&, SoundChannel& c) { c.setPan(-1); }, 0.5f, 0},
      {"master volume 0", [](AudioMixer& m, SoundChannel&) { m.setMasterVolume(0); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioMixer m(kRate);
    SoundChannel ch = m.play(s);
    std::vector<float> out(4096 * 2);
    m.render(out.data(), 1025);  // the next block starts on a crest
    c.change(m, ch);
    m.render(out.data() + 1025 * 2, 4096 - 1025);
    EXPECT_LT(largestStep(out, 2, 0), 0.035f);
    EXPECT_LT(largestStep(out, 2, 1), 0.035f);
    const std::vector<float> tail(out.begin() + (1025 + 300) * 2, out.end());  // 300 frames: past the 5 ms ramp
    EXPECT_NEAR(peakOf(tail, 0), c.left, 1e-3);
    EXPECT_NEAR(peakOf(tail, 1), c.right, 1e-3);
  }
}

TEST_F(MixerTest, MasterVolumeSilencesEveryPlayAndComesBack) {
  auto a = sound("a", sine(441, kRate, 1, 0.2f));
  auto b = sound("b", sine(300, kRate, 1, 0.2f));
  SoundChannel ca = mixer.play(a), cb = mixer.play(b, 0, 0, 1, 0.7f);
  mixer.setMasterVolume(0);
  EXPECT_EQ(mixer.masterVolume(), 0);
  render(512);  // the ramp down
  const std::vector<float> silent = render(2048);
  EXPECT_EQ(peakOf(silent, 0), 0);
  EXPECT_EQ(peakOf(silent, 1), 0);
  EXPECT_GT(ca.leftPeak(), 0.19f);  // a channel's own levels are before the master volume
  EXPECT_TRUE(cb.valid());
  mixer.setMasterVolume(1);
  render(512);
  EXPECT_GT(peakOf(render(2048), 1), 0.3f);
}

TEST_F(MixerTest, SixtyFourVoicesSoundAtOnceAndTheNextPlayIsDropped) {
  auto s = sound("quiet", sine(441, kRate, 0.5, 0.01f));
  std::vector<SoundChannel> chans;
  for (int i = 0; i < AudioMixer::kVoices; ++i) chans.push_back(mixer.play(s));
  for (const auto& c : chans) ASSERT_TRUE(c.valid());
  EXPECT_FALSE(mixer.play(s).valid());
  const std::vector<float> out = render(1024);
  EXPECT_NEAR(peakOf(out, 0), 0.64f, 1e-3);  // 64 crests in phase, still under the knee
  for (const auto& c : chans) EXPECT_NEAR(c.leftPeak(), 0.01f, 1e-4);

  int completions = 0;
  for (auto& c : chans) c.setOnComplete([&] { ++completions; });
  mixer.stopAll();  // a level teardown
  for (const auto& c : chans) EXPECT_FALSE(c.valid());
  EXPECT_EQ(mixer.activeVoices(), AudioMixer::kVoices);  // fading out: the voices are not free yet
  EXPECT_FALSE(mixer.play(s).valid());
  render(512);
  mixer.pumpNotices();
  EXPECT_EQ(mixer.activeVoices(), 0);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(mixer.play(s).valid());
}

TEST_F(MixerTest, TheLimiterBendsLoudSumsBelowMinusOneDecibel) {
  auto s = sound("loud", sine(441, kRate, 1, 0.9f));
  for (int i = 0; i < 8; ++i) mixer.play(s);  // a sum of 7.2 at the crest
  const std::vector<float> out = render(2048);
  EXPECT_LE(peakOf(out, 0), 0.8913f) << "-1 dBFS";
  EXPECT_GT(peakOf(out, 0), 0.88f);
  // Still a wave, not a square: it keeps its shape below the knee.
  EXPECT_NEAR(out[2 * 1], 8 * 0.9f * std::sin(2 * std::numbers::pi_v<float> * 441 / kRate), 1e-4);
}

TEST_F(MixerTest, HandlesOfEndedPlaysGoInvalidAndLeaveTheNextPlayOfTheirVoiceAlone) {
  auto s = sound("short", sine(441, kRate, 0.01, 0.3f));
  SoundChannel old = mixer.play(s);
  render(1024);
  EXPECT_TRUE(old.valid());  // over in the mixer, not yet told
  mixer.pumpNotices();
  EXPECT_FALSE(old.valid());

  auto longer = sound("long", sine(441, kRate, 1, 0.3f));
  SoundChannel next = mixer.play(longer);  // takes the same voice
  old.stop();
  old.setVolume(0);
  old.setOnComplete([] { FAIL() << "a stale handle reached a new play"; });
  render(1024);
  EXPECT_TRUE(next.valid());
  EXPECT_NEAR(next.leftPeak(), 0.3f, 1e-3);
  EXPECT_EQ(old.leftPeak(), 0);
  EXPECT_FALSE(old == next);

  EXPECT_FALSE(SoundChannel().valid());
  EXPECT_FALSE(mixer.play(nullptr).valid());
  testsupport::LogCapture logs;
  auto other = std::make_shared<const SoundData>("other_rate", 22050, 1, std::vector<float>(100));
  EXPECT_FALSE(mixer.play(other).valid());
  EXPECT_NE(logs.text().find("other_rate"), std::string::npos);
}
