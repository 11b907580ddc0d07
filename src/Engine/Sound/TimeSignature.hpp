#pragma once
// A time signature: how many beats make a bar of layered music.

struct TimeSignature {
  int NoteCount = 4;  ///< beats per bar
  int NoteType = 4;   ///< the note value of one beat; for information, no timing depends on it
};
