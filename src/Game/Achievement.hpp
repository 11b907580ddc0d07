#pragma once
// One achievement record: the form in which the table of ScoreSystem holds it and in which an
// unlocked one is saved with the progress.

#include <string>

struct Achievement {
  std::string id;     ///< the record's own name, "AC_FirstBug"
  int available = 1;  ///< 1: still to be won; 0: unlocked
  std::string text;   ///< the notice shown when it is unlocked

  bool operator==(const Achievement&) const = default;
};
