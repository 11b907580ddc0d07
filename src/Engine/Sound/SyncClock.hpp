#pragma once
// The beat clock of layered music: counts beats and bars in real time at a tempo taken from the
// music it plays, and restarts each registered bank on a bar boundary, so that loops of
// different lengths stay in step. At every bar end the tempo becomes the average of the
// registered samples' tempos.
//
//   SyncClock clock;                 // 150 bpm, 4/4, running
//   MusicSlot slot(clock);
//   slot.Add("drums", drums);        // a bank of MusicSamples
//   slot.Play();                     // each track starts sounding at the next bar end
//
// Beats are decided from measured time on a 1 ms stepper: a late tick delays the beat by its
// lateness and the next beat counts from then. Choices of ours where the rule leaves one open:
// with no bank registered the tempo stays as it was; a one-bar sample restarts at every bar
// end (not every second one); RemoveSample clears the bank's AddedToClock, so a later Play of
// its slot registers it again.

#include <vector>

#include "Engine/Sound/TimeSignature.hpp"
#include "Engine/Tools/Thread.hpp"

class SoundBank;

class SyncClock {
 public:
  /// 150 bpm in 4/4, the step computed, the stepper created and started.
  SyncClock();
  ~SyncClock();
  SyncClock(const SyncClock&) = delete;
  SyncClock& operator=(const SyncClock&) = delete;

  std::vector<SoundBank*> Samples;  ///< registered banks, in order of registration, each once; not owned
  int SampleCount = 0;              ///< registrations
  int Beats = 0;                    ///< beat within the bar, 1 … NoteCount once running
  int Bars = 1;                     ///< bar number
  int Resolution = 4;               ///< the note value given to the time signature
  int Step = 400;                   ///< ms, beat length: the integer part of 60000 ÷ BPM
  int SyncDelta = -4;               ///< ms added to Step when testing for the next beat

  [[nodiscard]] int BPM() const { return bpm_; }
  void BPM(int bpm);  ///< stores and recomputes Step
  [[nodiscard]] Thread& Stepper() { return stepper_; }
  [[nodiscard]] const TimeSignature& GetTimeSignature() const { return signature_; }
  /// The sum of the registered samples' tempos at the last bar end.
  [[nodiscard]] double AverageTempo() const { return averageTempo_; }

  /// Starts the stepper (if it is not running) and counts the next beat from now. Beats and
  /// Bars are kept.
  void Start();
  /// Stops the stepper.
  void Stop();
  void SetTimeSignature(int noteCount, int noteType);
  /// One stepper tick: a beat when Step + SyncDelta ms have passed since the last; at a bar end
  /// every registered bank whose sample reaches its first bar is restarted.
  void Update();
  /// Registers a bank: AddedToClock, Clock, one more in SampleCount.
  void AddSample(SoundBank& bank);
  /// Takes the bank off the clock (it forgets the clock too).
  void RemoveSample(SoundBank& bank);

 private:
  int bpm_ = 150;
  TimeSignature signature_;
  double lastBeatMs_ = 0;
  double averageTempo_ = 0;
  Thread stepper_{1};
};
