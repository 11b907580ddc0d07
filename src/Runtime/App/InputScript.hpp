#pragma once
// An input script: the pointer, keyboard and application events of a run, each at a game time
// in ms, as a text file of one event a line (`--script`, and what `--record` writes and
// `--replay` reads back). `#` starts a comment; coordinates are logical 800 × 600 units:
//
//   # seed 42
//   # ms   event     arguments
//    500   move      400 300
//   1300   click     400 300
//   3000   key       m
//   9000   deactivate
//
// Times never go back down the file, and no event is more than a day (86,400,000 ms) into the
// run; a script is at most 64 MiB, its lines at most 1024 characters. The events: move, down, up, click, dblclick X Y
// (the pointer); key K, keyup K, where K is a single printable character or one of the names Escape, Enter, Space,
// Left, Right, Up, Down, F11, Tab, Backspace; deactivate and activate (the window losing and regaining focus); quit
// (ends the run).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct InputEvent {
  enum class Kind { Move, Down, Up, Click, DoubleClick, Key, KeyUp, Deactivate, Activate, Quit };

  std::int64_t timeMs = 0;  // game time, >= 0
  Kind kind = Kind::Move;
  double x = 0;  // pointer events: logical coordinates
  double y = 0;
  std::string key;  // Key, KeyUp: "m", "Escape", ...

  bool operator==(const InputEvent&) const = default;
};

/// The word a script uses for an event kind: "move", "dblclick", "keyup", ...
[[nodiscard]] std::string_view eventName(InputEvent::Kind kind);

struct ParsedScript;

struct InputScript {
  std::vector<InputEvent> events;     // in file order, times non-decreasing
  std::optional<std::uint64_t> seed;  // from a "# seed N" comment before the first event

  static ParsedScript parseFile(const std::string& path);
  /// `name` stands for the file in messages.
  static ParsedScript parseText(std::string_view text, std::string_view name);

  /// The script as text that parses back to the same events; with a seed, the first line is
  /// "# seed N". Throws std::invalid_argument for an event no script can hold (a key that is
  /// not one character or name, a coordinate that is not finite, a time that goes back or lies
  /// more than a day into the run).
  static std::string format(const std::vector<InputEvent>& events, std::optional<std::uint64_t> seed = {});

  /// The seed of a recorded script's "# seed N" comment, looked for among the comment lines
  /// before its first event.
  static std::optional<std::uint64_t> seedOf(std::string_view text);

  /// Whether a script can name this key: one printable ASCII character other than '#', or one
  /// of the key names (as spelled above).
  static bool isKey(std::string_view key);
};

/// Either `script` or `error`, one line: "FILE:LINE: expected 2 coordinates, got '400'", or
/// "FILE: cannot read: No such file or directory".
struct ParsedScript {
  std::optional<InputScript> script;
  std::string error;
};

}  // namespace rt
