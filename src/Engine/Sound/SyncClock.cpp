/*
 * Turns stepper callbacks into beats, beats into bars, and bar ends into restarts of the
 * registered banks. The work happens in Update, which compares the time since the last beat with
 * Step. A bar end also feeds the sample tempos back through BPM, so Step can change for the beats
 * that follow.
 */
#include "Engine/Sound/SyncClock.hpp"

#include <algorithm>

#include "Engine/Sound/MusicSample.hpp"
#include "Engine/Sound/SoundBank.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Time/Clock.hpp"

SyncClock::SyncClock() {
  SetTimeSignature(4, Resolution);
  BPM(bpm_);
  stepper_.SetCallback([this] { Update(); });
  Start();
}

SyncClock::~SyncClock() {
  stepper_.Remove();
  for (SoundBank* bank : Samples) {
    bank->Clock = nullptr;
    bank->AddedToClock = false;
  }
}

void SyncClock::BPM(int bpm) {
  bpm_ = bpm;
  // 150 bpm gives 400 ms. Zero or less keeps the previous Step and avoids a division by zero.
  Step = bpm > 0 ? 60000 / bpm : Step;
}

void SyncClock::Start() {
  stepper_.Start();
  // Time spent stopped must not count toward the next beat.
  lastBeatMs_ = rt::clock::now();
}

void SyncClock::Stop() { stepper_.Stop(); }

void SyncClock::SetTimeSignature(int noteCount, int noteType) { signature_ = {noteCount, noteType}; }

void SyncClock::Update() {
  const double now = rt::clock::now();
  if (now - lastBeatMs_ < Step + SyncDelta) return;
  lastBeatMs_ = now;
  // In 4/4 the beat that would be number 5 ends the bar and becomes beat 1 of the next.
  if (++Beats <= signature_.NoteCount) return;

  // A bar ends.
  Beats = 1;
  ++Bars;
  double sum = 0;
  for (std::size_t i = 0; i < Samples.size(); ++i) {
    SoundBank& bank = *Samples[i];
    auto* sample = dynamic_cast<MusicSample*>(bank.CurrentSample);
    if (!sample) {
      rt::log::warn("sound: bank \"{}\" on the beat clock holds no music sample", bank.BankName);
      continue;
    }
    sum += sample->BPM();
    if (sample->CurrentBar == 1) {
      bank.Stop();
      bank.Play();
      auto* picked = dynamic_cast<MusicSample*>(bank.CurrentSample);
      if (!picked) continue;
      // The picked sample is in its first bar now; a one-bar sample waits for the next bar end
      // to restart again, a longer one counts on from its second bar.
      picked->CurrentBar = picked->Bars > 1 ? 2 : 1;
    } else {
      // A 4-bar sample leaves its restart at 2, then goes to 3, 4 and 1 at the next three bar
      // ends; the fourth finds 1 and restarts it.
      if (sample->Bars <= sample->CurrentBar) sample->CurrentBar = 0;
      ++sample->CurrentBar;
    }
  }
  averageTempo_ = sum;
  // Tempos 120 and 125 average 122.5, cut to 122, so Step becomes 491.
  if (SampleCount > 0) BPM(static_cast<int>(sum / SampleCount));
}

void SyncClock::AddSample(SoundBank& bank) {
  ++SampleCount;
  bank.AddedToClock = true;
  bank.Clock = this;
  if (std::find(Samples.begin(), Samples.end(), &bank) == Samples.end()) Samples.push_back(&bank);
}

void SyncClock::RemoveSample(SoundBank& bank) {
  const auto found = std::find(Samples.begin(), Samples.end(), &bank);
  if (found == Samples.end()) return;
  Samples.erase(found);
  --SampleCount;
  bank.AddedToClock = false;
  bank.Clock = nullptr;
}
