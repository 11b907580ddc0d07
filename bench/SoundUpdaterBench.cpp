// The sound mixer's updater: the game's whole catalogue registered (25 banks, 49 samples on the
// effects and music channels), 16 of its banks playing, and the cost of one 35 ms update as a
// share of those 35 ms (aim: at most 0.5 %). Three cases:
//   idle  — nothing pending: the common tick;
//   push  — a mute toggled before every tick: every bank of both channels gets its volume and
//           pan, and every live play its new level in the runtime's mixer (the worst tick);
//   timer — the push, reached through the 35 ms timer on the virtual clock, as the game runs it.
// Between ticks the runtime's mixer renders the 35 ms of audio (not timed), so its command
// queue drains as it would on the device; that mixing bounds the run to 20000 ticks a case.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "Engine/Sound/AudioSettings.hpp"
#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundBank.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Game/Sounds.hpp"
#include "Runtime/Audio/AudioMixer.hpp"
#include "Runtime/Audio/SoundLibrary.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Runtime/Time/Timer.hpp"

namespace {

constexpr int kRate = 44100;
constexpr double kIntervalMs = SndMixer::UpdateInterval;
constexpr int kPlaying = 16;

void put(std::string& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
}

// A 16-bit mono WAV of a quiet tone, `ms` long.
void writeTone(const std::filesystem::path& file, double ms) {
  const auto frames = std::uint32_t(kRate * ms / 1000);
  std::string data;
  for (std::uint32_t i = 0; i < frames; ++i)
    put(data, std::uint16_t(std::int16_t(6000 * std::sin(2 * std::numbers::pi * 441 * i / kRate))), 2);
  std::string b = "RIFF";
  put(b, 36 + std::uint32_t(data.size()), 4);
  b += "WAVEfmt ";
  put(b, 16, 4);
  put(b, 1, 2);
  put(b, 1, 2);
  put(b, kRate, 4);
  put(b, kRate * 2, 4);
  put(b, 2, 2);
  put(b, 16, 2);
  b += "data";
  put(b, std::uint32_t(data.size()), 4);
  std::ofstream(file, std::ios::binary) << b << data;
}

// The catalogue on a runtime mixer, with stand-in assets of 5 s so that plays last.
struct Catalogue {
  Catalogue() : dir(std::filesystem::path(LB_BUILD_DIR) / "bench-tmp" / "sound-updater"), library(prepare(dir), kRate) {
    rt::log::setQuiet(true);
    rt::clock::useVirtual(0);
    SoundSystem::Reset();
    SoundSystem::UseOutput(&mixer, &library);
    SoundSystem::Settings = std::make_shared<AudioSettings>();
    SoundSystem::Settings->Music->Volume(0.45);
    SoundSystem::Settings->Sfx->Volume(0.5);
    SoundSystem::Init<Sounds>();
    // The three pieces of music and the first 13 effects, all looping here so that they stay
    // playing (and in their channels' lists) for the whole run.
    std::vector<std::string_view> keys;
    for (const Sounds::Entry& e : Sounds::Table())
      if (e.Music) keys.push_back(e.Key);
    for (const Sounds::Entry& e : Sounds::Table())
      if (!e.Music && keys.size() < kPlaying) keys.push_back(e.Key);
    for (std::string_view key : keys) {
      SoundSystem::Bank(key)->Loop(true);
      SoundSystem::PlaySound(key);
    }
    drain();
  }
  ~Catalogue() {
    SoundSystem::Reset();
    rt::clock::useReal();
  }
  static const std::filesystem::path& prepare(const std::filesystem::path& d) {
    std::filesystem::create_directories(d);
    for (const Sounds::Entry& e : Sounds::Table())
      for (std::string_view s : e.Samples) writeTone(d / (std::string(s) + ".wav"), 5000);
    return d;
  }
  // What the device does between two ticks: mixes 35 ms and hands back what ended.
  void drain() {
    out.resize(std::size_t(kRate * kIntervalMs / 1000) * 2);
    mixer.render(out.data(), int(out.size() / 2));
    mixer.pumpNotices();
  }

  std::filesystem::path dir;
  rt::AudioMixer mixer{kRate};
  rt::SoundLibrary library;
  std::vector<float> out;
};

enum class Case { Idle, Push, Timer };

void BM_Updater(benchmark::State& state) {
  const auto which = Case(state.range(0));
  Catalogue c;
  SndMixer& mixer = *SoundSystem::Mixer;
  double seconds = 0;
  for (auto _ : state) {
    if (which != Case::Idle) mixer.ToggleMute();
    const auto t0 = std::chrono::steady_clock::now();
    if (which == Case::Timer) {
      rt::clock::advance(kIntervalMs);
      rt::Timer::fireDue();
    } else {
      mixer.Update();
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    seconds += s;
    c.drain();
  }
  int playing = 0;
  for (const Sounds::Entry& e : Sounds::Table()) playing += SoundSystem::IsPlaying(e.Key) ? 1 : 0;
  const double perUpdate = seconds / double(state.iterations());
  state.counters["us/update"] = perUpdate * 1e6;
  state.counters["share of 35 ms %"] = perUpdate / (kIntervalMs / 1000) * 100;
  state.counters["banks"] = double(Sounds::SFXChannel->Banks.size() + Sounds::MusicChannel->Banks.size());
  state.counters["playing"] = playing;
}

}  // namespace

BENCHMARK(BM_Updater)
    ->ArgName("idle0_push1_timer2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
