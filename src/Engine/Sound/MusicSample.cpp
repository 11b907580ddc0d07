/*
 * Creates bar-counted samples inside a bank and derives their tempo from length.
 */
#include "Engine/Sound/MusicSample.hpp"

#include "Engine/Sound/SoundBank.hpp"
#include "Engine/Sound/SyncClock.hpp"

MusicSample& MusicSample::Create(std::string_view assetType, SoundBank& bank, int bars) {
  return static_cast<MusicSample&>(bank.AddSample(std::make_unique<MusicSample>(assetType, bank, bars)));
}

MusicSample::MusicSample(std::string_view assetType, SoundBank& bank, int bars) : Sample(assetType, bank), Bars(bars) {}

double MusicSample::BPM() const {
  const int beatsPerBar = SndBank->Clock ? SndBank->Clock->GetTimeSignature().NoteCount : 4;
  // For 8000 ms, 4 bars and 4 beats: 2000 ms a bar, 500 ms a beat, so 120.
  return 60000.0 / (Length / Bars / beatsPerBar);
}
