#pragma once
// A sound channel: the common volume, pan and mute of a group of banks (the effects, the
// music), and the limit on how many plays of any one of its banks may run at once. A volume or
// pan change reaches every bank at once; a mute change waits for the mixer's next tick.
//
//   SndChannel music(1, 0, 2, &mixer);   // two plays of a music bank at most
//   music.Volume(0.45);                  // pushed to every bank now
//   music.Fade(0, 500, true);            // ramp down over 500 ms, then stop every bank

#include <memory>
#include <string>
#include <vector>

namespace rt {
class Tween;
}
class SndMixer;
class SoundBank;

class SndChannel {
 public:
  /// Stores the values (mute 0) and registers with `mixer` if one is given.
  SndChannel(double volume, double pan, int maxInstances, SndMixer* mixer = nullptr);
  /// Leaves its mixer; its banks keep playing, at their last volume.
  ~SndChannel();
  SndChannel(const SndChannel&) = delete;
  SndChannel& operator=(const SndChannel&) = delete;

  std::string ChannelName;         ///< a free name
  std::vector<SoundBank*> Banks;   ///< banks of this channel, in order; not owned
  bool needsUpdate = false;        ///< a change waits to be pushed to the banks
  int MaxInstances;                ///< the most simultaneous plays of any one bank
  SndMixer* OwnerMixer = nullptr;  ///< the mixer it registered with, or none

  /// Appends a bank (SoundBank's constructor does it).
  void AddSoundBank(SoundBank& bank);
  /// Marks the bank for removal, if it is in the list: it gets one last push at the next
  /// Update and then leaves the list (it still plays, but channel changes no longer reach it).
  void RemoveSoundBank(SoundBank& bank);
  /// Ramps the channel's volume linearly to `volume` over `ms`, pushing every step to the banks;
  /// with `stop`, every bank is stopped at the end. Nothing at all when already at `volume`.
  void Fade(double volume, double ms, bool stop = false);
  /// Stops every bank in the list.
  void Stop();
  /// While needsUpdate: each bank gets the channel's pan and, unless it holds VolLock, its
  /// volume (0 when muted); banks marked for removal leave the list. Then clears needsUpdate.
  void Update();

  [[nodiscard]] double Volume() const { return volume_; }
  void Volume(double v);  ///< stores and pushes to the banks at once
  [[nodiscard]] double Pan() const { return pan_; }
  void Pan(double p);  ///< stores and pushes to the banks at once
  [[nodiscard]] int Mute() const { return mute_; }
  void Mute(int m);  ///< stores; the mixer's next tick pushes it

 private:
  friend class SoundBank;
  void forget(SoundBank& bank);  // a bank that goes away

  double volume_;
  double pan_;
  int mute_ = 0;
  std::vector<std::shared_ptr<rt::Tween>> fades_;          // each fade is held until it ends
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // expires with the channel
};
