#pragma once
// The sound mixer of the engine: the one owner of the mute switch, with the channels registered
// to it. Every 35 ms its updater pushes what changed on each channel (a mute, above all) down to
// the channel's banks, in one batch, rather than on every call.
//
//   SndMixer mixer(settings);          // updater running, mute taken from settings->Mute
//   SndChannel sfx(1, 0, 300, &mixer); // registers itself
//   mixer.ToggleMute();                // within one tick every bank of sfx plays at volume 0
//
// Mute works by volume: muted banks keep playing at volume 0 and come back at the channel's
// volume at the first tick after unmuting. It is separate from the runtime's master volume
// (rt::AudioMixer::setMasterVolume), which the application root lowers in the background.

#include <memory>
#include <vector>

#include "Engine/Tools/Thread.hpp"

class AudioSettings;
class Listener2D;
class SndChannel;

class SndMixer {
 public:
  static constexpr unsigned UpdateInterval = 35;  ///< ms between two pushes to the banks

  /// Stores the settings (a default record when null), starts with no channels, takes the mute
  /// state from the settings' Mute and starts the updater.
  explicit SndMixer(std::shared_ptr<AudioSettings> settings);
  ~SndMixer();
  SndMixer(const SndMixer&) = delete;
  SndMixer& operator=(const SndMixer&) = delete;

  std::vector<SndChannel*> Channels;                    ///< registered channels, in order; not owned
  std::shared_ptr<AudioSettings> CurrentAudioSettings;  ///< its Mute mirrors the mixer's
  std::shared_ptr<Listener2D> Listener;                 ///< the positional listener; none by default

  /// Starts the updater.
  void Start();
  /// Stops the updater and the listener.
  void Stop();
  /// 1 becomes 0, anything else 1 (the key "m").
  void ToggleMute();
  /// The mute state, 0 or 1.
  [[nodiscard]] int Mute() const { return mute_; }
  /// Stores m, writes it to the settings' Mute and to every channel's Mute; the next tick pushes it.
  void Mute(int m);
  /// Appends a channel (SndChannel's constructor does it when given the mixer).
  void AddChannel(SndChannel& channel);
  /// Forgets a channel (a channel does it as it goes).
  void RemoveChannel(SndChannel& channel);
  /// One tick: Update of every channel in list order.
  void Update();
  /// Lets go of the updater's handler: the mixer updates no channel afterwards.
  void Remove();

 private:
  Thread updater_{UpdateInterval};
  int mute_ = 0;
};
