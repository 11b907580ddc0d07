#pragma once
// The key-name table of the key bindings: a key given by name ("m", "Enter", "Left Arrow") to
// the key code the runtime delivers in its keyboard events. Letters are their upper-case
// character code in either case ("m" and "M" are both 77).
//
//   KeyCodes::Match("Spacebar");   // 32
//   KeyCodes::Match("F10");        // -2: matches no key
//   KeyCodes::Match("Hyper");      // -1: not a key name

#include <string_view>

class KeyCodes {
 public:
  /// The code of a key name; -1 for a name that is not in the table.
  [[nodiscard]] static int Match(std::string_view name);
};
