#pragma once
// The options of `ladybug-bay`, read GNU style: `--opt value` or `--opt=value`, `--` ends the
// options, no abbreviations. A bad command line stops the program before anything starts:
//
//   auto parsed = rt::CommandLine::parse(argc, argv);
//   if (!parsed.options) {
//     std::fprintf(stderr, "%s\n%s\n", parsed.error.c_str(), rt::CommandLine::hint().c_str());
//     return rt::CommandLine::kUsageError;
//   }

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

/// A window size in pixels, 320..7680 × 240..4320.
struct WindowSize {
  int width = 800;
  int height = 600;
  bool operator==(const WindowSize&) const = default;
};

/// A PNG to write of the frame shown `timeMs` into the run.
struct Screenshot {
  std::int64_t timeMs = 0;
  std::string file;
  bool operator==(const Screenshot&) const = default;
};

/// What the command line asked for. An unset field means "the default".
struct Options {
  bool help = false;                     // --help: print the usage and exit
  bool version = false;                  // --version: print the version and exit
  bool fullscreen = false;               // --fullscreen (never together with `window`)
  std::optional<WindowSize> window;      // --window WxH (desktop; default 800 × 600)
  bool stretch = false;                  // --stretch: fill the window, not keeping the 4:3 shape
  bool mute = false;                     // --mute: start muted
  std::optional<std::string> dataDir;    // --data-dir DIR (default $XDG_DATA_HOME/ladybug-bay)
  std::optional<std::string> logFile;    // --log FILE: the debug log also goes there
  std::optional<std::string> frameLog;   // --frame-log FILE: each frame's times as CSV
  bool verbose = false;                  // --verbose: info lines on the terminal too
  bool fps = false;                      // --fps: the performance overlay
  bool headless = false;                 // --headless: no window, no audio device, virtual clock
  bool render = false;                   // --render: headless, draw every frame
  std::optional<std::uint64_t> seed;     // --seed N (default: from the clock)
  std::optional<std::string> script;     // --script FILE: an input script to play
  std::optional<std::int64_t> untilMs;   // --until MS: stop after MS ms of the run (>= 0)
  std::optional<std::string> dumpState;  // --dump-state FILE: the state as JSON at the end
  std::vector<Screenshot> screenshots;   // --screenshot MS:FILE, in the order given
  std::optional<int> startLevel;         // --start-level N, 1..30: skip the menus
  bool autoplay = false;                 // --autoplay: a bot plays the open levels
  std::optional<std::string> record;     // --record FILE (never together with `replay`)
  std::optional<std::string> replay;     // --replay FILE
  bool unlockAll = false;                // --unlock-all: every level open
  bool logo = false;                     // --logo: show the logo screen before the menu
};

class CommandLine {
 public:
  /// Exit status after a bad command line, an unreadable script or a malformed script line.
  static constexpr int kUsageError = 2;

  /// Either `options` (all checked) or `error`, one line such as
  /// "ladybug-bay: --window: expected WIDTHxHEIGHT such as 1024x768, got '12'".
  struct Result {
    std::optional<Options> options;
    std::string error;
  };

  /// Reads argv[1..argc). `--help` and `--version` end the reading where they stand, as GNU
  /// programs do, so `--help` after a good prefix always shows the help.
  static Result parse(int argc, const char* const* argv);
  /// The same, from the arguments after the program name.
  static Result parse(const std::vector<std::string>& args);

  /// The usage block, one aligned line per option, ending in a newline.
  static std::string helpText();
  /// "ladybug-bay 0.1.0\n".
  static std::string versionText(std::string_view version);
  /// The line printed after an error: "Try 'ladybug-bay --help'."
  static std::string hint();
  /// Sets up the log (--verbose, --log) and the clock (virtual with --headless) as `options`
  /// ask, before the app is made: every program on the runtime starts this way.
  static void applyLogAndClock(const Options& options);
};

}  // namespace rt
