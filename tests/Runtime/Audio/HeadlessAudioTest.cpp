/*
 * Drives an AudioMixer by a clock that the test moves itself, with no sound device, and checks the
 * frames mixed and the moment a completion comes. `advance` moves that clock by a step, `update`
 * moves it to an absolute time.
 */
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioMixer.hpp"
#include "Runtime/Audio/HeadlessAudio.hpp"
#include "Runtime/Audio/SoundLibrary.hpp"
#include "Runtime/Audio/WavFixture.hpp"
#include "Support/TestPaths.hpp"

using namespace rt;
using namespace audiotest;

TEST(HeadlessAudio, StepsOfAnyLengthAddUpToExactFrames) {
  AudioMixer mixer(44100);
  // The clock starts at 1000 ms: forty steps reach 2000, and update(3000) then adds 44100 more
  // frames.
  HeadlessAudio audio(mixer, 1000);
  for (int i = 0; i < 40; ++i) audio.advance(25);  // 1102.5 frames each
  EXPECT_EQ(audio.framesMixed(), 44100);
  audio.update(3000);
  EXPECT_EQ(audio.framesMixed(), 88200);
  audio.update(2500);  // the clock never runs back
  EXPECT_EQ(audio.framesMixed(), 88200);
  EXPECT_DOUBLE_EQ(audio.mixedUntilMs(), 3000);
  EXPECT_FALSE(audio.audible());
}

TEST(HeadlessAudio, ACompletionArrivesWithTheFrameThatEndsThePlay) {
  // At 40 frames a second, a 100 ms sound started at frame 0 is over at the 4th frame, every run.
  const auto dir = testsupport::freshDir("headless-completion");
  writeWav(dir / "blip.wav", sine(441, 44100, 0.1, 0.3f), 44100, 1);
  SoundLibrary library(dir, 44100);
  for (int run = 0; run < 3; ++run) {
    AudioMixer mixer(44100);
    HeadlessAudio audio(mixer);
    int completedAtFrame = 0;
    mixer.play(library.get("blip")).setOnComplete([&] { completedAtFrame = int(audio.mixedUntilMs() / 25); });
    // If no completion came, the loop would stop after 8 frames and the 0 left would fail the
    // check.
    for (int frame = 1; frame <= 8 && completedAtFrame == 0; ++frame) {
      audio.update(frame * 25.0);
      mixer.pumpNotices();
    }
    EXPECT_EQ(completedAtFrame, 4);
  }
}
