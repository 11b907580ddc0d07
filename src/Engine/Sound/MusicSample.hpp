#pragma once
// A sample of layered music that knows how many bars it lasts and which of them the beat clock
// counts as playing. Its tempo follows from its length: a 4-bar loop of 6.4 s in 4/4 is at 150
// beats per minute.
//
//   MusicSample::Create("Drums_4bars_music", drums, 4);

#include <string_view>

#include "Engine/Sound/Sample.hpp"

class MusicSample : public Sample {
 public:
  /// Makes a music sample of `bars` bars and appends it to `bank` (which owns it).
  static MusicSample& Create(std::string_view assetType, SoundBank& bank, int bars);

  MusicSample(std::string_view assetType, SoundBank& bank, int bars);

  int Bars;            ///< length in bars
  int CurrentBar = 1;  ///< the bar the clock counts as playing; 1: restarted at the next bar end

  /// 60000 ÷ (Length ÷ Bars ÷ beats per bar of the bank's clock; 4 without a clock).
  [[nodiscard]] double BPM() const;
};
