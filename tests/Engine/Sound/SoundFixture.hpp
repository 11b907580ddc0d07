#pragma once
// A small sound rig for the sound layer's tests: the runtime's mixer pulled along the virtual
// clock, a sound library over a scratch directory of WAV files written on the spot, and the
// sound front end pointed at both. Every frame (and every timer wake) mixes up to the clock and
// delivers completions, the way the app's frame loop does.
//
//   SoundRig rig("bank-loop", {{"tick", 100}, {"long", 2000}});
//   SndMixer mixer(nullptr);
//   SndChannel sfx(0.5, 0, 10, &mixer);
//   SoundBank bank(sfx);
//   Sample::Create("tick", bank);
//   bank.Play();
//   rig.frames(4);   // 100 ms later the play has ended

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Sound/Sample.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Runtime/Audio/AudioMixer.hpp"
#include "Runtime/Audio/HeadlessAudio.hpp"
#include "Runtime/Audio/SoundLibrary.hpp"
#include "Runtime/Audio/WavFixture.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Runtime/Time/Tween.hpp"
#include "Support/LogCapture.hpp"
#include "Support/TestPaths.hpp"
#include "Support/VirtualTime.hpp"

namespace soundtest {

constexpr int kRate = 44100;

struct Tone {
  std::string name;  ///< asset type name
  double ms;         ///< length
  double hz = 441;
};

/// Writes each tone as `dir`/NAME.wav: a quiet mono sine with 2 ms fades at both ends.
inline void writeTones(const std::filesystem::path& dir, const std::vector<Tone>& tones) {
  for (const Tone& t : tones) {
    std::vector<float> s = audiotest::sine(t.hz, kRate, t.ms / 1000.0, 0.25f);
    const std::size_t fade = std::min<std::size_t>(88, s.size() / 2);
    for (std::size_t i = 0; i < fade; ++i) {
      const float g = float(i) / float(fade);
      s[i] *= g;
      s[s.size() - 1 - i] *= g;
    }
    audiotest::writeWav(dir / (t.name + ".wav"), s, kRate, 1);
  }
}

class SoundRig {
 public:
  /// Writes `tones` into a fresh directory (or reads the assets of `assets`); the runtime's
  /// mixer has `voices` voices.
  SoundRig(const std::string& name, const std::vector<Tone>& tones, std::filesystem::path assets = {},
           int voices = rt::AudioMixer::kVoices)
      : dir_(assets.empty() ? testsupport::freshDir("sound-" + name) : std::move(assets)),
        mixer(kRate, voices),
        library(dir_, kRate),
        audio(mixer, 0) {
    rt::random::seed(7);
    writeTones(dir_, tones);
    SoundSystem::Reset();
    SoundSystem::UseOutput(&mixer, &library);
    vt.loop.addNoticePump([this] {
      audio.update(rt::clock::now());
      mixer.pumpNotices();
    });
  }
  ~SoundRig() {
    rt::Tween::stopAll();
    SoundSystem::Reset();
  }
  SoundRig(const SoundRig&) = delete;
  SoundRig& operator=(const SoundRig&) = delete;

  void frame(double ms = 25) { vt.frame(ms); }
  void frames(int n, double ms = 25) { vt.frames(n, ms); }
  /// Runs frames until `ms` of clock time have passed.
  void run(double ms) { vt.frames(int(ms / 25)); }
  /// Steps the clock 1 ms at a time (timers wake, no frame) for `ms` ms.
  void fine(int ms) {
    for (int i = 0; i < ms; ++i) vt.wait(1);
  }
  [[nodiscard]] double now() const { return rt::clock::now(); }

  testsupport::VirtualTime vt;  // first: the clock is virtual before anything reads it
  // The sound faults tests provoke stay off the terminal.
  testsupport::LogCapture quiet{testsupport::LogCapture::QuietOnly{}};
  std::filesystem::path dir_;
  rt::AudioMixer mixer;
  rt::SoundLibrary library;
  rt::HeadlessAudio audio;
};

}  // namespace soundtest
