#pragma once
// Turns a rendered sound into a game asset: a loop is folded so that its end flows into its
// start; a one-shot loses its silent tail and gets short fades, so it starts and stops without
// a click; both lose any DC offset, are levelled to the loudness of their kind and kept under
// their peak ceiling.
//
// Loudness here is the level of the signal through a simple ear weighting (no rumble, a little
// presence lift), in 300 ms windows: the loudest window for effects and voices, the mean of the
// windows within 15 dB of the loudest for loops and music.

#include "Render.hpp"

namespace soundgen {

struct Figures {
  double seconds = 0;
  double peakDb = 0;      // highest sample, dBFS
  double loudnessDb = 0;  // as defined above, dBFS
  double dc = 0;          // mean sample value, the worse channel
  double gainDb = 0;      // applied to reach the target
  double limitedDb = 0;   // peaks taken off by the soft limiter
};

/// The loudness every asset of a kind is levelled to, dBFS.
[[nodiscard]] double targetLoudness(Kind kind);
/// The highest sample allowed before encoding, dBFS (lower for lossy music, whose coding
/// overshoots a little).
[[nodiscard]] double peakCeiling(Kind kind);

/// Loudness of `b` as defined above, for a sound of `kind` (a loop is measured circularly).
[[nodiscard]] double loudness(const Buffer& b, Kind kind);

Figures finish(const Sound& sound, Buffer& b);

}  // namespace soundgen
