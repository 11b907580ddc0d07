/*
 * Checks streamed playback from several sides: against a decoded copy of the same sound, on the
 * SoundStreamer alone, with the file gone, and with real threads. Frames go from the file into a
 * SoundStream's ring, from there into the mixer's output, and in `playOut` into a captured vector.
 * A stream has nothing to read until the streamer has serviced it, either by a direct `service`
 * call or on its own thread. Completions are counted by callbacks, with `pumpNotices` called after
 * the mixing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Runtime/Audio/AudioMixer.hpp"
#include "Runtime/Audio/HeadlessAudio.hpp"
#include "Runtime/Audio/SoundLibrary.hpp"
#include "Runtime/Audio/SoundStreamer.hpp"
#include "Runtime/Audio/WavFixture.hpp"
#include "Runtime/Core/Log.hpp"
#include "Support/LogCapture.hpp"
#include "Support/TestPaths.hpp"

using namespace rt;
using namespace audiotest;

namespace {

constexpr int kRate = 44100;

struct StreamTest : ::testing::Test {
  std::filesystem::path dir = testsupport::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());

  // What the mixer puts out for one play of `name`, taken from `library`.
  static std::vector<float> playOut(SoundLibrary& library, const std::string& name, double startMs, int loops,
                                    std::uint64_t* underruns = nullptr) {
    AudioMixer mixer(kRate);
    HeadlessAudio audio(mixer);
    std::vector<float> out;
    audio.captureInto(&out);
    int completions = 0;
    SoundChannel ch = mixer.play(library.get(name), startMs, loops);
    ch.setOnComplete([&] { ++completions; });
    // The start offset shortens the first pass only: 1300 ms with two repeats from 300 ms lasts 3
    // * 1300 - 300 = 3600 ms. The 100 ms added in the loop leave time for the end to be noticed,
    // and equal lengths give equal output sizes.
    const double total = (loops + 1) * library.get(name)->lengthMs() - startMs;
    for (double t = 0; t < total + 100; t += 25) {
      audio.advance(25);
      mixer.pumpNotices();
    }
    // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns a vector.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(mixer.activeVoices(), 0);
    if (underruns) *underruns = mixer.underruns();
    return out;
  }
};

}  // namespace

TEST_F(StreamTest, StreamedMusicSoundsExactlyLikeTheSameSoundDecoded) {
  // Start part-way, repeat twice, resample: the stream must give the very samples that the
  // decoded copy gives, with no underrun, though each headless step is longer than a block.
  writeWav(dir / "wav_stereo.wav", sine(441, kRate, 1.3, 0.4f, 2), kRate, 2);
  writeWav(dir / "wav_low_mono.wav", sine(330, 22050, 1.1, 0.4f), 22050, 1);
  std::vector<std::string> names = {"wav_stereo", "wav_low_mono"};
  const auto ogg = dir / "ogg_music.ogg";
  if (std::system(
          fmt::format("sox -q -n -r 32000 -c 2 '{}' synth 1.2 sine 500 vol 0.5 2>/dev/null", ogg.string()).c_str()) ==
      0)
    names.push_back("ogg_music");
  // A limit of 0 streams these sounds, while the default limit of 10 s decodes the same files.
  SoundLibrary streaming(dir, kRate, 0), decoded(dir, kRate);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(streaming.get(name)->isStreamed());
    ASSERT_FALSE(decoded.get(name)->isStreamed());
    // Starts at 1 so that the check for 0 fails if playOut never writes the count.
    std::uint64_t underruns = 1;
    const std::vector<float> fromStream = playOut(streaming, name, 300, 2, &underruns);
    const std::vector<float> fromMemory = playOut(decoded, name, 300, 2);
    EXPECT_EQ(underruns, 0u);
    ASSERT_EQ(fromStream.size(), fromMemory.size());
    float worst = 0;
    for (std::size_t i = 0; i < fromStream.size(); ++i)
      worst = std::max(worst, std::abs(fromStream[i] - fromMemory[i]));
    EXPECT_LT(worst, 1e-6f);
    // Two silent outputs would also match, so the peak proves that the tone was there.
    EXPECT_GT(*std::max_element(fromStream.begin(), fromStream.end()), 0.35f);
  }
}

TEST_F(StreamTest, AStreamDecodesAheadAndIsFreedForTheNextPlay) {
  writeWav(dir / "music.wav", sine(441, kRate, 3, 0.4f, 2), kRate, 2);
  SoundLibrary library(dir, kRate, 1000);
  auto music = library.get("music");
  SoundStreamer streamer(2);
  SoundStream* a = streamer.start(music, 0, 0);
  SoundStream* b = streamer.start(music, 0, 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(streamer.start(music, 0, 0), nullptr);  // both streams busy
  EXPECT_FALSE(a->primed());
  streamer.service();
  EXPECT_TRUE(a->primed());
  EXPECT_EQ(a->buffered(), SoundStream::kRingFrames);  // a full ring: ~370 ms ahead
  // Holds the ring to a least time ahead, should its size be changed.
  EXPECT_GE(a->buffered() * 1000 / kRate, 300);

  const float* frames = nullptr;
  const int n = a->readable(frames);
  EXPECT_EQ(n, SoundStream::kRingFrames);
  // One period is 44100 / 441 = 100 frames, so the crest is at frame 25, and its left sample is at
  // index 50 of the interleaved pairs.
  EXPECT_NEAR(frames[2 * 25], 0.4f, 1e-4);  // the first crest of the sine, left side
  a->consume(1000);
  streamer.service();
  EXPECT_EQ(a->buffered(), SoundStream::kRingFrames);  // topped up again
  EXPECT_FALSE(a->finished());

  a->release();
  streamer.service();
  EXPECT_TRUE(a->isFree());
  // `b` is still in use, so `a` is the only stream that can be handed out.
  EXPECT_EQ(streamer.start(music, 0, 0), a);
}

TEST_F(StreamTest, MusicWhoseFileVanishedEndsQuietlyWithALogLine) {
  writeWav(dir / "gone.wav", sine(441, kRate, 2, 0.4f, 2), kRate, 2);
  SoundLibrary library(dir, kRate, 1000);
  // The library must read the file before it is removed: the failure under test is the one at play
  // time, not a missing name.
  auto gone = library.get("gone");
  std::filesystem::remove(dir / "gone.wav");
  testsupport::LogCapture logs;
  AudioMixer mixer(kRate);
  HeadlessAudio audio(mixer);
  int completions = 0;
  mixer.play(gone).setOnComplete([&] { ++completions; });
  audio.advance(25);
  mixer.pumpNotices();
  EXPECT_EQ(completions, 1);
  EXPECT_NE(logs.text().find("gone.wav"), std::string::npos);
}

TEST_F(StreamTest, TheStreamingThreadKeepsUpWithAnAudioCallback) {
  // The desktop arrangement: the streamer's own thread decodes, another thread pulls blocks
  // of 512 frames at twice real time, the main thread pumps.
  writeWav(dir / "music.wav", sine(441, 22050, 1.5, 0.4f, 2), 22050, 2);
  SoundLibrary library(dir, kRate, 1000);
  AudioMixer mixer(kRate);
  mixer.streamer().startThread();
  int completions = 0;
  SoundChannel ch = mixer.play(library.get("music"), 0, 1);
  // `completions` is a plain int that this thread reads, so the callback has to run on this thread
  // and not in the audio thread.
  ch.setOnComplete([&] { ++completions; });
  std::atomic<bool> done{false};
  std::thread audioThread([&] {
    std::vector<float> out(512 * 2);
    for (int i = 0; i < 1000 && !done; ++i) {
      mixer.render(out.data(), 512);
      std::this_thread::sleep_for(std::chrono::microseconds(5800));
    }
  });
  // Both loops are bounded so that a lost completion ends in a failed check and not in a hang. The
  // two passes are 3 s of sound, about 1.5 s at this pace.
  for (int i = 0; i < 1000 && completions == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (ch.valid()) ch.setVolume(0.5f + 0.001f * float(i % 10));
    mixer.pumpNotices();
  }
  done = true;
  // Joined before the streamer stops, so no block is rendered with nobody decoding. Returning from
  // the test before this join would end the whole program, as a std::thread must not be destroyed
  // while joinable.
  audioThread.join();
  mixer.streamer().stopThread();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(mixer.underruns(), 0u);
}
