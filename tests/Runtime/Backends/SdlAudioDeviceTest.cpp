/*
 * Follows a short sound to its end through an SDL output device, once when SDL opens one and once
 * when it cannot. With a device, real time passes and the test polls; without one, the test hands
 * the elapsed milliseconds to update() itself. Either way pumpNotices() runs before the completion
 * count is read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Runtime/Audio/AudioMixer.hpp"
#include "Runtime/Backends/Desktop/SdlAudioDevice.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Support/LogCapture.hpp"

using namespace rt;

namespace {

// A 50 ms tone held in memory: enough to hear a play through to its end.
std::shared_ptr<const SoundData> blip() {
  // One channel at 44100 samples a second: 2205 / 44100 = 0.05 s.
  std::vector<float> s(2205, 0.1f);
  return std::make_shared<const SoundData>("blip", 44100, 1, std::move(s));
}

struct SdlAudioTest : ::testing::Test {
  testsupport::LogCapture logs;
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

}  // namespace

TEST_F(SdlAudioTest, OnADeviceTheCallbackPlaysSoundsToTheirEnd) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // SDL's own silent driver, paced like a real one
  AudioMixer mixer(44100);
  SdlAudioDevice device(mixer);
  ASSERT_TRUE(device.audible()) << logs.text();
  EXPECT_GT(device.bufferFrames(), 0);
  EXPECT_LE(device.bufferFrames() * 1000 / 44100, 25);
  EXPECT_TRUE(mixer.streamer().threaded());

  int completions = 0;
  mixer.play(blip()).setOnComplete([&] { ++completions; });
  // Gives up after 400 waits of 5 ms, about two seconds, so a sound that never ends fails the test
  // instead of hanging it.
  for (int i = 0; i < 400 && completions == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    mixer.pumpNotices();
  }
  EXPECT_EQ(completions, 1);
}

TEST_F(SdlAudioTest, WithoutADeviceTheGameRunsSilentSaysSoOnceAndPlaysStillEnd) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  clock::useVirtual(0);
  AudioMixer mixer(44100);
  SdlAudioDevice device(mixer);
  EXPECT_FALSE(device.audible());
  EXPECT_FALSE(mixer.streamer().threaded());
  const std::string logged = logs.text();
  const auto line = logged.find("runs silent");
  EXPECT_NE(line, std::string::npos) << logged;
  EXPECT_EQ(logged.find("runs silent", line + 1), std::string::npos);

  int completions = 0;
  mixer.play(blip()).setOnComplete([&] { ++completions; });
  // Half of the 50 ms tone, so no completion yet; the next 75 ms carry it past its end.
  device.update(25);
  mixer.pumpNotices();
  EXPECT_EQ(completions, 0);
  device.update(75);
  mixer.pumpNotices();
  EXPECT_EQ(completions, 1);
  clock::useReal();
}
