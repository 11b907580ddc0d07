#pragma once
// A sound bank: one sound of the game (a throw, a splash, a piece of music) made of one or more
// interchangeable samples, one of which is picked at random, by Priority, at every play, so that
// a repeated effect varies. A bank belongs to a channel, which sets its volume, pan and mute and
// limits its simultaneous plays.
//
//   auto throwSnd = std::make_shared<SoundBank>(sfx);
//   for (auto name : {"Bug_Throw_1_snd", "Bug_Throw_2_snd"}) Sample::Create(name, *throwSnd);
//   throwSnd->Play();
//
// Loops: a looping bank without per-pass choices (no RepickOnLoop, no SilenceFrequency) has its
// sample repeated by the runtime's mixer itself, so the loop joins without a gap. A bank that
// must choose again at every pass (a new sample, or the silence roll of a music track) restarts
// from the completion notice, which the frame loop delivers: such a pass begins up to one frame
// (25 ms) late. Music tracks that need exact timing are restarted by their beat clock instead.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Tools/SleepHandle.hpp"

namespace rt {
class Tween;
}
class GameObject;
class Listener2D;
class MusicSlot;
class Sample;
class SndChannel;
class SyncClock;

class SoundBank {
 public:
  /// Registers with `channel` (AddSoundBank); the channel must outlive the bank.
  explicit SoundBank(SndChannel& channel);
  /// Leaves its channel and its listener; its plays are stopped.
  virtual ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  std::vector<std::unique_ptr<Sample>> Samples;  ///< in the order added; owned
  bool Playing = false;                          ///< a play is running
  Sample* CurrentSample = nullptr;               ///< the sample of the latest play (the first one added at first)
  int ActiveInstances = 0;                       ///< plays counted against the channel's MaxInstances
  int SilenceFrequency = 0;                      ///< percent chance of a silenced pass; 0 never silences
  bool Silenced = false;                         ///< this pass is silenced
  MusicSlot* ParentMusicSlot = nullptr;          ///< the slot whose track this bank is, or none
  bool Stopped = false;                          ///< set by Stop, cleared by Play
  bool AddedToClock = false;                     ///< registered with a beat clock
  SyncClock* Clock = nullptr;                    ///< that clock, or none
  bool PositionalLock = false;                   ///< the listener places the bank once, at the start of a play
  std::string BankName = "Default";
  bool VolLock = false;                      ///< while set, channel updates leave the volume alone
  bool ReplaceOnPlay = false;                ///< every play stops the bank first
  bool MarkedForRemoval = false;             ///< the channel drops the bank at its next update; never cleared
  std::function<void()> OnComplete = [] {};  ///< when a non-looping play ends

  /// Plays a sample picked at random (weighted by Priority), at the channel's volume (0 when
  /// muted) and, without an object, its pan. Dropped beyond the channel's MaxInstances. A play
  /// that the runtime cannot sound (no asset, every voice busy) is not counted: it would never
  /// end, and a bank that is "already playing" would never be played again.
  /// With an object, the bank is attached to it (needs the mixer's listener); with
  /// `positionLock`, the listener places it only once.
  void Play(const std::shared_ptr<GameObject>& object = nullptr, bool positionLock = false);
  /// Stops the current (and a chosen next) sample, resets ActiveInstances, Playing = false;
  /// then `onStopped`. Harmless on a bank that is not playing.
  void Stop(const std::function<void()>& onStopped = nullptr);
  /// Ramps Volume linearly to `volume` over `ms` (0 while the channel is muted); at the end
  /// `onFinish`, then with `stop` the bank stops. Nothing cancels a running fade.
  void Fade(double volume, double ms, bool stop = false, std::function<void()> onFinish = nullptr);
  /// Plays from volume 0 up to full volume 1 (not the channel's) over `ms`.
  void FadeIn(double ms = 3000);
  /// Sound files may have arrived since start-up: samples without a sound read theirs again,
  /// and a looping bank that was asked to play while it had nothing to sound starts now.
  void SoundsArrived();
  /// SilenceFrequency = 0.
  void DisableSilence() { SilenceFrequency = 0; }
  /// Appends an owned sample with the channel's volume and pan; CurrentSample = the first.
  Sample& AddSample(std::unique_ptr<Sample> sample);

  [[nodiscard]] double Volume() const { return volume_; }
  /// Stores the value within 0 … 1 (not a number: 0) and gives it to every sample.
  void Volume(double v);
  [[nodiscard]] double Pan() const { return pan_; }
  /// Stores the value within −1 … 1 and gives it to every sample.
  void Pan(double p);
  [[nodiscard]] bool Loop() const { return loop_; }
  void Loop(bool loop) { loop_ = loop; }
  [[nodiscard]] bool RepickOnLoop() const { return repickOnLoop_; }
  void RepickOnLoop(bool repick) { repickOnLoop_ = repick; }
  [[nodiscard]] SndChannel& Channel() const { return *channel_; }
  /// Stores the channel and registers with it (leaving the old channel's list).
  void Channel(SndChannel& channel);
  [[nodiscard]] std::shared_ptr<GameObject> AttachedTo() const { return attached_.lock(); }
  /// Stores the object (held weakly) and registers with the mixer's listener.
  void AttachedTo(const std::shared_ptr<GameObject>& object);
  /// Peak amplitude, 0 … 1, of each side of the current sample's live channel.
  [[nodiscard]] double LeftPeak();
  [[nodiscard]] double RightPeak();

 private:
  friend class Listener2D;
  bool playSample(Sample& sample);
  void completed();
  void silenceCheck();
  [[nodiscard]] Sample& pick() const;
  [[nodiscard]] bool mixerLoops() const { return loop_ && !repickOnLoop_ && SilenceFrequency == 0; }
  [[nodiscard]] double channelVolume() const;

  SndChannel* channel_;
  double volume_ = 1;
  double pan_ = 0;
  bool loop_ = false;
  bool repickOnLoop_ = false;
  Sample* nextSample_ = nullptr;  // the sample chosen to continue a loop
  std::weak_ptr<GameObject> attached_;
  std::weak_ptr<Listener2D> listener_;  // the listener it registered with
  bool asked_ = false;                  // Play was called and no Stop since
  double leftPeak_ = 0;
  double rightPeak_ = 0;
  std::vector<std::shared_ptr<rt::Tween>> fades_;  // each fade is held until it ends
  // The fade ramps' owner: they stop silently once the bank is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  SleepHandle volUnlock_;  // FadeIn's release of VolLock
};
