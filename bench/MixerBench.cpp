// Mixer cost: N voices of 44.1 kHz stereo mixed for 10 s of audio, in device-sized blocks of
// 512 frames. Reported as a ratio of wall time to audio time (the baseline is the audio itself:
// 0.01 means the mixer takes 1% of one core), and per voice, with the cost of an empty mix
// (master volume and limiter only, measured in the same run) taken off.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>

#include "Runtime/Audio/AudioMixer.hpp"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;
constexpr int kSeconds = 10;

std::shared_ptr<const rt::SoundData> stereoTone() {
  std::vector<float> s(std::size_t(kRate) * 2);  // one second, looped
  for (int i = 0; i < kRate; ++i) {
    s[2 * i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 441.0f * float(i) / kRate);
    s[2 * i + 1] = 0.5f * std::cos(2 * std::numbers::pi_v<float> * 330.0f * float(i) / kRate);
  }
  return std::make_shared<const rt::SoundData>("tone", kRate, 2, std::move(s));
}

// Wall seconds to mix kSeconds of audio with `voices` looping voices.
double mixSeconds(int voices, const std::shared_ptr<const rt::SoundData>& tone) {
  rt::AudioMixer mixer(kRate);
  for (int v = 0; v < voices; ++v)
    mixer.play(tone, v * 13.0, rt::AudioMixer::kForever, 1.0f / 32, 0.1f * float(v % 10) - 0.5f);
  std::vector<float> out(kBlock * 2);
  const auto t0 = std::chrono::steady_clock::now();
  for (int done = 0; done < kRate * kSeconds; done += kBlock) mixer.render(out.data(), kBlock);
  benchmark::DoNotOptimize(out.data());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_MixTenSeconds(benchmark::State& state) {
  const int voices = int(state.range(0));
  const auto tone = stereoTone();
  const double empty = mixSeconds(0, tone);
  double wall = 0;
  for (auto _ : state) {
    const double s = mixSeconds(voices, tone);
    state.SetIterationTime(s);
    wall += s;
  }
  const double perRun = wall / double(state.iterations());
  state.counters["wall/audio"] = perRun / kSeconds;
  state.counters["empty wall/audio"] = empty / kSeconds;
  state.counters["per voice wall/audio"] = (perRun - empty) / kSeconds / std::max(voices, 1);
  state.counters["ns/voice-frame"] = (perRun - empty) * 1e9 / (double(kRate) * kSeconds * std::max(voices, 1));
}

}  // namespace

BENCHMARK(BM_MixTenSeconds)->Arg(1)->Arg(8)->Arg(32)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
