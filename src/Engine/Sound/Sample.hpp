#pragma once
// One sample of a bank: one sound asset, played with its own volume and pan on a playback
// channel of the runtime's mixer. Every sample belongs to exactly one bank, which owns it.
//
//   Sample& s = Sample::Create("Bug_Throw_1_snd", bank);   // appended to the bank
//   s.Priority = 2;                                         // picked twice as often
//
// A sample whose asset cannot be had (no file) keeps a Length of 0 and plays silently: the
// library has logged it once, and the game goes on without that sound.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Runtime/Audio/SoundChannel.hpp"

namespace rt {
class SoundData;
}
class SoundBank;

class Sample {
 public:
  /// Makes a sample of the asset `assetType` and appends it to `bank` (which owns it).
  static Sample& Create(std::string_view assetType, SoundBank& bank);

  /// Reads the asset and its Length; does not append itself (Create does). Public for
  /// derived samples and make_unique.
  Sample(std::string_view assetType, SoundBank& bank);
  virtual ~Sample();
  Sample(const Sample&) = delete;
  Sample& operator=(const Sample&) = delete;

  int Priority = 1;                  ///< weight in the bank's random pick
  rt::SoundChannel Channel;          ///< the playback channel of the latest play
  bool Playing = false;              ///< a play is running
  bool Loop = false;                 ///< the sample repeats itself without end (banks do not set it)
  std::function<void()> OnComplete;  ///< replaced by the bank at each play
  SoundBank* SndBank;                ///< the owning bank
  double Offset = 0;                 ///< ms added to the start position
  double Length = 0;                 ///< ms, the asset's length (0 without an asset)

  /// Starts the asset at start position + Offset with the sample's volume and pan. `repeats`
  /// more passes follow from the asset's start with no gap (rt::AudioMixer::kForever: until
  /// stopped; a Loop sample always repeats forever). False when the runtime granted no channel
  /// (no asset, no output, every voice busy): then nothing changes.
  bool Play(int repeats = 0);
  /// Stops the live channel (its completion is not reported); Playing = false.
  void Stop();
  /// A looping play ran through every repeat: starts again from 0 and listens again.
  void SoundLoopComplete();
  /// A play reached its end: start position 0, Playing = false, then OnComplete.
  void SoundComplete();

  [[nodiscard]] double Volume() const { return volume_; }
  void Volume(double v);  ///< stored, and applied to the live channel
  [[nodiscard]] double Pan() const { return pan_; }
  void Pan(double p);  ///< stored, and applied to the live channel
  [[nodiscard]] const std::string& SoundFile() const { return assetType_; }
  void SoundFile(std::string_view assetType);  ///< replaces the asset and re-reads Length
  [[nodiscard]] double Position() const;       ///< the live channel's playhead, ms
  void Position(double ms);                    ///< where the next play starts, ms

  /// The asset (null when it cannot be had).
  [[nodiscard]] const std::shared_ptr<const rt::SoundData>& Sound() const { return sound_; }

 private:
  void listen();

  std::string assetType_;
  std::shared_ptr<const rt::SoundData> sound_;
  double volume_ = 1;
  double pan_ = 0;
  double startPosition_ = 0;
  // Names the sample to the completions of its plays (see listen).
  std::uint64_t serial_;
};
