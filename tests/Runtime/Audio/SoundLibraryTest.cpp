/*
 * Writes small sound files into a directory of the running test, asks a SoundLibrary for them by
 * name, and checks the result: decoded samples at the library's rate, a streamed sound without
 * samples, or null plus a log line. Good files come from the WAV helpers or from sox, broken ones
 * are put together from raw bytes. A file has to be there before its name is first asked for,
 * because a miss is remembered until `forgetMissing`. Comparing returned pointers shows whether a
 * sound was kept or read again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/Audio/SoundLibrary.hpp"
#include "Runtime/Audio/WavFixture.hpp"
#include "Runtime/Core/Log.hpp"
#include "Support/LogCapture.hpp"
#include "Support/TestPaths.hpp"

using namespace rt;
using namespace audiotest;

namespace {

struct LibraryTest : ::testing::Test {
  // GoogleTest builds a new fixture for each test, with that test already current, so the
  // directory is asked for under the test's own name. The suite's name is not part of it.
  std::filesystem::path dir = testsupport::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  testsupport::LogCapture logs;
  // Ogg files are made with sox, which the setup script installs.
  bool makeOgg(const std::string& name, int rate, int channels, double seconds, double hz) {
    const auto cmd = fmt::format("sox -q -n -r {} -c {} '{}' synth {} sine {} vol 0.5 2>/dev/null", rate, channels,
                                 (dir / (name + ".ogg")).string(), seconds, hz);
    // The shell also returns non-zero when it cannot find sox, so a missing tool and a sox without
    // Ogg support both give false.
    return std::system(cmd.c_str()) == 0;
  }
};

}  // namespace

TEST_F(LibraryTest, ReadsSixteenBitAndFloatWavInMonoAndStereo) {
  struct Case {
    int tag, channels;
    // Tag 1 rounds each sample to a 16-bit step of 1/32767, so 1/16384 allows about two steps. Tag
    // 3 stores the float bits themselves, and at an unchanged rate they must come back exactly.
    float tolerance;
  } cases[] = {{1, 1, 1.0f / 16384}, {1, 2, 1.0f / 16384}, {3, 1, 0}, {3, 2, 0}};
  SoundLibrary library(dir, 44100);
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("tag {}, {} channels", c.tag, c.channels));
    const std::string name = fmt::format("tone_{}_{}", c.tag, c.channels);
    std::vector<float> samples = sine(441, 44100, 0.25, 0.8f, c.channels);
    if (c.channels == 2)
      for (std::size_t i = 1; i < samples.size(); i += 2) samples[i] = -samples[i];  // sides told apart
    writeWav(dir / (name + ".wav"), samples, 44100, c.channels, c.tag);
    auto s = library.get(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), name);
    EXPECT_EQ(s->channels(), c.channels);
    // A frame holds one sample per channel: 0.25 s at 44100 Hz is 11025 frames in mono and in
    // stereo, while the stereo sample count is 22050.
    EXPECT_EQ(s->frames(), 11025);
    EXPECT_DOUBLE_EQ(s->lengthMs(), 250);
    EXPECT_FALSE(s->isStreamed());
    ASSERT_EQ(s->samples().size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(s->samples()[i], samples[i], c.tolerance) << i;
    EXPECT_EQ(library.get(name), s);  // decoded once, then shared
  }
}

TEST_F(LibraryTest, OtherSampleRatesAreResampledKeepingPitchAndLength) {
  // 441 Hz for one second crosses zero 882 times at any rate.
  for (int rate : {11025, 22050, 32000, 48000}) {
    SCOPED_TRACE(rate);
    const std::string name = fmt::format("tone_{}", rate);
    writeWav(dir / (name + ".wav"), sine(441, rate, 1, 0.5f), rate, 1, 3);
    // The library is a temporary that is gone after this statement, so the sound it returned must
    // stay usable without it.
    auto s = SoundLibrary(dir, 44100).get(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sampleRate(), 44100);
    EXPECT_NEAR(s->frames(), 44100, 1);
    const std::vector<float> v(s->samples().begin(), s->samples().end());
    EXPECT_NEAR(zeroCrossings(v, 1), 882, 2);
    EXPECT_NEAR(*std::max_element(v.begin(), v.end()), 0.5f, 0.01f);
    // Away from the two ends (where no neighbours exist) the curve is the true sine at 44.1 kHz:
    // a straight line between source frames would be off by 0.004 at 11025 Hz.
    const std::vector<float> ideal = sine(441, 44100, 1, 0.5f);
    float worst = 0;
    // Written as i + 16 < size because size - 16 would wrap round for a very short result. The
    // margin also keeps i inside `ideal` when `v` is one frame longer.
    for (std::size_t i = 8; i + 16 < v.size(); ++i) worst = std::max(worst, std::abs(v[i] - ideal[i]));
    EXPECT_LT(worst, 5e-4f);
  }
}

TEST_F(LibraryTest, ReadsOggVorbis) {
  // GTEST_SKIP returns from the test, so both files exist below this point.
  if (!makeOgg("ogg_tone", 44100, 2, 1, 441) || !makeOgg("ogg_low", 22050, 1, 0.5, 441))
    GTEST_SKIP() << "sox cannot write Ogg Vorbis here";
  SoundLibrary library(dir, 44100);
  auto s = library.get("ogg_tone");
  ASSERT_NE(s, nullptr) << logs.text();
  EXPECT_EQ(s->channels(), 2);
  EXPECT_NEAR(s->lengthMs(), 1000, 1);
  const std::vector<float> v(s->samples().begin(), s->samples().end());
  EXPECT_NEAR(zeroCrossings(v, 2, 1), 882, 4);
  EXPECT_NEAR(*std::max_element(v.begin(), v.end()), 0.5f, 0.05f);

  auto low = library.get("ogg_low");
  ASSERT_NE(low, nullptr);
  EXPECT_NEAR(low->lengthMs(), 500, 1);
  // Half a second of 441 Hz is 220.5 periods, hence 441 sign changes. The margin of 4 leaves room
  // for lossy coding and for the ends.
  EXPECT_NEAR(zeroCrossings({low->samples().begin(), low->samples().end()}, 1), 441, 4);
}

TEST_F(LibraryTest, BrokenFilesGiveNullAndALogLineWithFileAndReason) {
  const std::string good = wavBytes(sine(441, 44100, 0.01, 0.5f), 44100, 1);
  // Overwrites bytes in a copy of the good file without changing its length, so the other header
  // fields stay where wavBytes put them: format size at 16, tag at 20, channels at 22, rate at 24,
  // block align at 32, bits at 34, "data" at 36.
  auto patched = [&](std::size_t at, std::string bytes) {
    std::string b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  // The length is given because a plain literal would end at its zero byte. Bits and block align
  // change together, so the sample size is the only thing left to object to.
  std::string eightBit = patched(34, std::string("\x08\x00", 2));
  eightBit.replace(32, 2, std::string("\x01\x00", 2));  // block align of one 8-bit sample
  // `reason` is a part of the expected log line, so each case must fail at its own check and not
  // merely fail. For example, `no_data` keeps 36 bytes and ends just before the "data" tag, and
  // `truncated` still claims 882 data bytes but holds 782.
  struct Case {
    const char* name;
    std::string bytes;
    const char* ext;
    const char* reason;
  } cases[] = {
      {"empty", "", ".wav", "too short"},
      {"text", "hello, this is not a sound", ".wav", "neither a WAV nor an Ogg file"},
      {"riff_avi", patched(8, "AVI "), ".wav", "not a RIFF/WAVE file"},
      {"no_fmt", patched(12, "junk"), ".wav", "no 'fmt ' chunk"},
      {"no_data", good.substr(0, 36), ".wav", "no 'data' chunk"},
      {"short_fmt", patched(16, std::string("\x0c\x00\x00\x00", 4)), ".wav", "too short"},
      {"eight_bit", eightBit, ".wav", "unsupported samples (format tag 1, 8 bits)"},
      {"adpcm", patched(20, std::string("\x02\x00", 2)), ".wav", "format tag 2"},
      {"three_channels", patched(22, std::string("\x03\x00", 2)), ".wav", "3 channels"},
      {"zero_rate", patched(24, std::string(4, '\0')), ".wav", "sample rate 0 Hz"},
      {"bad_align", patched(32, std::string("\x04\x00", 2)), ".wav", "block align 4"},
      {"truncated", good.substr(0, good.size() - 100), ".wav", "'data' chunk claims"},
      {"bad_ogg", "OggS" + std::string(200, '\x01'), ".ogg", "corrupt"},
  };
  SoundLibrary library(dir, 44100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir / (std::string(c.name) + c.ext);
    writeFile(file, c.bytes);
    // Hides the fixture's capture with one per case, so that a reason logged for an earlier file
    // cannot satisfy this one.
    testsupport::LogCapture logs;
    EXPECT_EQ(library.get(c.name), nullptr);
    const std::string logged = logs.text();
    EXPECT_NE(logged.find(file.string()), std::string::npos) << logged;
    EXPECT_NE(logged.find(c.reason), std::string::npos) << logged;
  }
}

TEST_F(LibraryTest, MissingSoundsAreReportedOnceAndNamesNeverLeaveTheDirectory) {
  SoundLibrary library(dir, 44100);
  EXPECT_EQ(library.get("Bug_Throw_1_snd"), nullptr);
  EXPECT_EQ(library.get("Bug_Throw_1_snd"), nullptr);
  const std::string logged = logs.text();
  const std::string line = "no file Bug_Throw_1_snd.wav or Bug_Throw_1_snd.ogg in " + dir.string();
  const auto first = logged.find(line);
  EXPECT_NE(first, std::string::npos) << logged;
  // Searches on from just past the first hit. If there was no hit, npos + 1 wraps to 0 and this
  // search finds nothing either, so only the check above fails.
  EXPECT_EQ(logged.find(line, first + 1), std::string::npos) << "logged twice: " << logged;

  // The file really exists one level up, so the null below comes from refusing the name and not
  // from a missing file.
  writeWav(dir.parent_path() / "outside.wav", sine(441, 44100, 0.01, 0.5f), 44100, 1);
  EXPECT_EQ(library.get("../outside"), nullptr);
  EXPECT_NE(logs.text().find("not a sound type name"), std::string::npos);
}

TEST_F(LibraryTest, LongSoundsAreStreamedInsteadOfDecoded) {
  writeWav(dir / "music.wav", sine(441, 22050, 2, 0.5f, 2), 22050, 2);
  writeWav(dir / "effect.wav", sine(441, 22050, 0.4, 0.5f, 2), 22050, 2);
  // The third argument is the length in milliseconds above which a sound is streamed: the 2000 ms
  // music is over 500, the 400 ms effect is not.
  SoundLibrary library(dir, 44100, 500);
  auto music = library.get("music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isStreamed());
  EXPECT_TRUE(music->samples().empty());
  EXPECT_EQ(music->frames(), 88200);  // its length as heard at the mixer's rate
  EXPECT_EQ(music->file(), dir / "music.wav");
  EXPECT_FALSE(library.get("effect")->isStreamed());
  EXPECT_TRUE(SoundLibrary(dir, 44100).get("music")->samples().size() == 88200 * 2);  // default: only above 10 s
}

// The web page fetches some sounds after start-up: a name asked for before its file came is
// read again once forgetMissing is called, while the sounds already read stay as they are.
TEST_F(LibraryTest, ForgetMissingReadsAgainTheNamesThatHadNoFileAndKeepsTheOthers) {
  writeWav(dir / "here.wav", sine(441, 44100, 0.1, 0.5f), 44100, 1);
  SoundLibrary library(dir, 44100);
  const auto here = library.get("here");
  ASSERT_NE(here, nullptr);
  EXPECT_EQ(library.get("late_music"), nullptr);

  // The file is there now, but the miss remembered above still answers the next request.
  writeWav(dir / "late_music.wav", sine(441, 44100, 0.25, 0.5f), 44100, 1);
  EXPECT_EQ(library.get("late_music"), nullptr) << "a missing name is not looked for at every request";
  library.forgetMissing();
  const auto late = library.get("late_music");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->frames(), 11025);
  EXPECT_EQ(library.get("late_music"), late) << "once read, it is kept";
  EXPECT_EQ(library.get("here"), here) << "a sound that was there is not read again";
}
