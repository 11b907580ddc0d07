#pragma once
// The sound mixer: a fixed pool of voices, each playing one sound with its own volume and pan,
// summed in float under a master volume and a soft limiter into stereo output.
//
// Two threads meet here. The main thread (the game) starts plays, changes them and reads their
// state; the mixing thread (the audio device's callback, or the harness for a pulled device)
// runs `render`. Commands travel to the mixing thread through a lock-free queue, playheads and
// levels come back through atomics, and the end of a play comes back through a second queue
// that `pumpNotices` empties on the main thread, where completion callbacks run. Neither side
// allocates or locks once the mixer is built.
//
// Levels: volume 0 … 1; pan −1 (left) … 1 (right). The pan law keeps the near side at full
// level and lowers the far side along a cosine, gain cos(|pan| · π/2): pan 0 plays both sides
// at the full volume, pan 0.5 plays the far side at 0.707, pan 1 silences it. Volume, pan and
// master changes, stops and starts within a sound all ramp over 5 ms, so none of them clicks.
// The limiter passes everything below −3 dBFS untouched and bends louder sums smoothly
// (tanh) towards −1 dBFS, so a crowd of effects never wraps or clips, and the output keeps a
// decibel of room for the speaker's own converter.
//
//   rt::AudioMixer mixer(44100);
//   rt::SoundChannel ch = mixer.play(library.get("reel_snd"), 0, rt::AudioMixer::kForever, 0.5f);
//   ch.setOnComplete([] { /* main thread, from pumpNotices */ });
//   ...
//   ch.stop();

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "Runtime/Audio/SoundChannel.hpp"
#include "Runtime/Audio/SoundData.hpp"
#include "Runtime/Audio/SoundStreamer.hpp"

namespace rt {

class AudioMixer {
 public:
  static constexpr int kVoices = 64;  // plays that can sound at once
  static constexpr int kMaxVoices = 1024;
  static constexpr int kForever = std::numeric_limits<int>::max();  // a repeat count that never runs out
  static constexpr double kRampMs = 5;                              // length of every volume, pan, stop and master ramp
  static constexpr float kLimiterKnee = 0.7079f;                    // −3 dBFS
  static constexpr float kLimiterCeiling = 0.8913f;                 // −1 dBFS, never reached

  explicit AudioMixer(int sampleRate = 44100, int voices = kVoices);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  [[nodiscard]] int sampleRate() const { return sampleRate_; }
  [[nodiscard]] int voiceCount() const { return voiceCount_; }

  // --- main thread ---

  /// Starts `sound` `startMs` into it, then plays it `loops` more times from its start (0: once;
  /// kForever: until stopped), with no gap between passes. Returns the play's channel, or an
  /// empty one (not valid) when the sound is null, made for another sample rate, or every voice
  /// (or, for music, every stream) is busy: the play is dropped, as the game expects.
  SoundChannel play(std::shared_ptr<const SoundData> sound, double startMs = 0, int loops = 0, float volume = 1,
                    float pan = 0);
  /// Stops every play (a level teardown): each fades out, none reports completion.
  void stopAll();
  /// The global output volume, 0 … 1 (1 by default); 0 silences everything, with a short ramp.
  void setMasterVolume(float volume);
  [[nodiscard]] float masterVolume() const { return masterVolume_.load(std::memory_order_relaxed); }
  /// Delivers what the mixing thread finished since the last call: frees the voices and runs
  /// the completion callbacks of plays that reached their end. The frame loop calls it every
  /// frame and after the timers; it is the only place completions are delivered.
  void pumpNotices();
  /// Voices that are playing or whose end has not been pumped yet.
  [[nodiscard]] int activeVoices() const;

  // --- mixing thread ---

  /// Mixing thread only (the audio device's callback, or the harness's pull): processes the
  /// queued commands, then writes `frames` stereo frames to `out` (interleaved float, in
  /// −1 … 1; replaced, not added to). Never allocates, locks or waits.
  void render(float* out, int frames);
  /// Frames that a stream could not deliver in time (0 in a healthy run).
  [[nodiscard]] std::uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

  /// The music decoder: the device starts its thread, or a pulled device services it.
  [[nodiscard]] SoundStreamer& streamer() { return streamer_; }

 private:
  friend class SoundChannel;
  struct Voice;
  struct Slot;
  struct Status;
  struct Command;
  struct Notice;
  struct Queues;

  // What SoundChannel reaches, by voice and generation (main thread).
  [[nodiscard]] bool isPlaying(std::uint16_t voice, std::uint32_t generation) const;
  [[nodiscard]] float volumeOf(std::uint16_t voice) const;
  [[nodiscard]] float panOf(std::uint16_t voice) const;
  void setTransform(std::uint16_t voice, std::uint32_t generation, float volume, float pan);
  void stop(std::uint16_t voice, std::uint32_t generation);
  void setOnComplete(std::uint16_t voice, std::uint32_t generation, std::function<void()> fn);
  [[nodiscard]] double positionMs(std::uint16_t voice, std::uint32_t generation) const;
  [[nodiscard]] float peak(std::uint16_t voice, std::uint32_t generation, int side) const;

  // The mixing thread's work.
  void applyCommands();
  void mixVoice(int index, float* out, int frames);
  void finish(int index, bool completed);
  void finishBus(float* out, int frames);

  int sampleRate_;
  int voiceCount_;
  int rampFrames_;
  std::vector<Slot> slots_;           // main thread
  std::vector<Voice> voices_;         // mixing thread
  std::unique_ptr<Status[]> status_;  // written by the mixing thread, read by the main thread
  std::unique_ptr<Queues> queues_;
  SoundStreamer streamer_;
  std::atomic<float> masterVolume_{1.0f};
  std::atomic<std::uint64_t> underruns_{0};
  // The master ramp, mixing thread.
  float masterGain_ = 1, masterTarget_ = 1, masterStep_ = 0;
  int masterRampLeft_ = 0;
};

}  // namespace rt
