#pragma once
// Note patterns, the way the game's music is written down: one token per step of a grid,
//
//   "E5 - G5 . | A5 G5 E5 D5 | C5+E5+G5 - - - |"
//
// A token is a note (C4, F#5, Bb3), a chord (C4+E4+G4), "x" (the layer's own pitch, for
// drums), "-" (hold the previous note one step longer) or "." (rest). A trailing "!" accents
// the note, "~" plays it softly. "|" marks a bar line and must fall where a bar ends, so a
// miscounted bar is caught when the recipe is read. "@NAME" inserts a named phrase; "@NAME~" or
// "@NAME!" accents its last note (a phrase of one chord takes accents like a note).

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

struct PatternNote {
  double beat = 0;            // start, in beats from the pattern's start
  double beats = 0;           // length in beats
  std::vector<double> freqs;  // Hz, lowest first; 0 = the layer's own pitch
  double velocity = 0.8;
};

struct Pattern {
  std::vector<PatternNote> notes;
  double lengthBeats = 0;
};

/// Reads a pattern on a grid of `step` beats with `beatsPerBar` beats to a bar. Throws
/// std::invalid_argument naming the token or bar that is wrong.
Pattern parsePattern(std::string_view text, double step, int beatsPerBar,
                     const std::map<std::string, std::string>& phrases);

/// "A4" → 440 Hz; "C4" is middle C. Throws std::invalid_argument for anything else.
double noteFrequency(std::string_view name);

}  // namespace soundgen
