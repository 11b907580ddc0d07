#pragma once
// A music slot: named tracks (banks of music samples) that play together on one beat clock, are
// started, stopped and faded as a whole, and may each be silenced at random on a pass (the
// bank's SilenceFrequency), never all at once unless AllowFullSilence.
//
//   MusicSlot slot(clock);
//   slot.Add("bass", bass);
//   slot.Add("melody", melody);     // melody->SilenceFrequency = 30: sits out about a third
//   slot.Play();                    // tracks join at the next bar end
//   slot.Fade(0, 2000, true);

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class GameObject;
class SoundBank;
class SyncClock;

class MusicSlot {
 public:
  explicit MusicSlot(SyncClock& clock);
  /// Its tracks forget the slot.
  ~MusicSlot();
  MusicSlot(const MusicSlot&) = delete;
  MusicSlot& operator=(const MusicSlot&) = delete;

  std::map<std::string, std::shared_ptr<SoundBank>, std::less<>> Tracks;  ///< by track name
  bool AllowFullSilence = false;  ///< the silence check may silence every track at once
  int TrackCount = 0;             ///< tracks added less tracks removed
  int MutedCount = 0;             ///< tracks silenced on the current pass
  SyncClock* Clock;               ///< the clock given at construction

  /// Stores the bank under `name`, as a track of this slot.
  void Add(const std::string& name, std::shared_ptr<SoundBank> bank);
  /// Forgets the track of that name, if there is one.
  void Remove(std::string_view name);
  /// Starts the clock; each track is attached to `object` (if given) and registered with the
  /// clock, or, if already registered, unstopped. Nothing sounds before the next bar end.
  void Play(const std::shared_ptr<GameObject>& object = nullptr);
  /// Stops the clock (for every slot that shares it), then every track.
  void Stop();
  /// Fade of every track with these arguments (onFinish runs once per track).
  void Fade(double volume, double ms, bool stop = false, const std::function<void()>& onFinish = nullptr);
};
