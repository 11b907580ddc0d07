/*
 * Turns the argument list into an Options value or a one-line error, driven by a table that gives
 * each option its name, help text and a function to check and store its value. parse walks the
 * arguments from left to right, looks each name up, settles where its value comes from and lets
 * the row's function write into the Options being built. The first problem ends the walk, so a
 * caller gets either finished options or an error text. The help text is built from the same
 * table, so a new row is both parsed and listed. Acting on the log and clock options is a separate
 * step, taken once parsing has succeeded.
 */
#include "Runtime/App/CommandLine.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "Runtime/App/WholeNumber.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Time/Clock.hpp"

namespace rt {
namespace {

constexpr std::string_view kProgram = "ladybug-bay";

// What a bad value was expected to be, as the error line says it.
constexpr std::string_view kFile = "a file name";
constexpr std::string_view kDir = "a directory";
constexpr std::string_view kSeed = "a whole number such as 42";
constexpr std::string_view kMs = "a whole number of milliseconds (0 or more)";
constexpr std::string_view kWindow = "WIDTHxHEIGHT such as 1024x768";
constexpr std::string_view kWindowRange = "a width from 320 to 7680 and a height from 240 to 4320";
constexpr std::string_view kShot = "MS:FILE such as 1500:shot.png";
constexpr std::string_view kLevel = "a level number from 1 to 30";

// Checks one option's value and stores it: returns what was expected, or "" when it is good.
// An empty value never reaches it.
using Store = std::string_view (*)(Options&, std::string_view value);

// An empty meta makes the row a switch, which refuses a value; any other meta makes a value
// required. expected is used when the value is missing, empty or looks like another option. A
// value that store itself refuses is described by what store returns, which can be more exact, as
// kWindowRange is.
struct OptionInfo {
  std::string_view name;      // without the leading dashes
  std::string_view meta;      // the value's placeholder in the help; "" for a switch
  std::string_view expected;  // what a missing value should have been
  std::string_view help;
  Store store;
};

// The field is a template argument, so each instantiation is a plain function that fits Store.
// parse passes switches an empty value, ignored here.
template <bool Options::*Field>
std::string_view setSwitch(Options& o, std::string_view) {
  o.*Field = true;
  return {};
}

// Copies the text, because v only views the argument while Options must own what it keeps. A
// repeated option overwrites the earlier value.
template <std::optional<std::string> Options::*Field>
std::string_view setPath(Options& o, std::string_view v) {
  o.*Field = std::string(v);
  return {};
}

std::string_view setSeed(Options& o, std::string_view v) {
  std::uint64_t n;
  if (!parseWhole(v, n)) return kSeed;
  o.seed = n;
  return {};
}

std::string_view setUntil(Options& o, std::string_view v) {
  std::int64_t ms;
  if (!parseWhole(v, ms)) return kMs;
  o.untilMs = ms;
  return {};
}

std::string_view setStartLevel(Options& o, std::string_view v) {
  int n;
  // n is compared only after parseWhole has accepted the text. 1 and 30 pass; 0 and 31 get the
  // same message as text that is no number.
  if (!parseWhole(v, n) || n < 1 || n > 30) return kLevel;
  o.startLevel = n;
  return {};
}

std::string_view setWindow(Options& o, std::string_view v) {
  const auto x = v.find_first_of("xX");
  WindowSize w;
  // The npos test must come first: npos + 1 wraps to 0, so without it "12" would be read as both
  // the width and the height.
  if (x == std::string_view::npos || !parseWhole(v.substr(0, x), w.width) || !parseWhole(v.substr(x + 1), w.height))
    return kWindow;
  // The limits themselves are allowed. 100x100 has the right form and so gets the range message,
  // while 12 gets the one about the form.
  if (w.width < 320 || w.width > 7680 || w.height < 240 || w.height > 4320) return kWindowRange;
  o.window = w;
  return {};
}

std::string_view addScreenshot(Options& o, std::string_view v) {
  // Only the first colon splits, so the file name may hold more: 1500:a:b.png gives the time 1500
  // and the file a:b.png.
  const auto colon = v.find(':');
  Screenshot s;
  if (colon == std::string_view::npos || !parseWhole(v.substr(0, colon), s.timeMs) || colon + 1 == v.size())
    return kShot;
  s.file = std::string(v.substr(colon + 1));
  // Appends where the other options overwrite, so each use adds a picture. The list keeps the
  // order given and is not sorted by time.
  o.screenshots.push_back(std::move(s));
  return {};
}

// Every option, in the order the help lists them.
constexpr std::array kOptionInfos = {
    OptionInfo{"help", "", "", "show this help and exit", setSwitch<&Options::help>},
    OptionInfo{"version", "", "", "show the version and exit", setSwitch<&Options::version>},
    OptionInfo{"fullscreen", "", "", "start fullscreen (desktop; not with --window)", setSwitch<&Options::fullscreen>},
    OptionInfo{"window", "WxH", kWindow, "window size in pixels (desktop; default 800x600)", setWindow},
    OptionInfo{"stretch", "", "", "fill the window, not keeping the 4:3 shape (default: bars)",
               setSwitch<&Options::stretch>},
    OptionInfo{"mute", "", "", "start muted", setSwitch<&Options::mute>},
    OptionInfo{"data-dir", "DIR", kDir, "where saves and settings live (default $XDG_DATA_HOME/ladybug-bay)",
               setPath<&Options::dataDir>},
    OptionInfo{"log", "FILE", kFile, "also write the debug log to FILE", setPath<&Options::logFile>},
    OptionInfo{"frame-log", "FILE", kFile, "write each frame's start, update, draw and present times (CSV, ms) to FILE",
               setPath<&Options::frameLog>},
    OptionInfo{"verbose", "", "", "also show the log's info lines on the terminal", setSwitch<&Options::verbose>},
    OptionInfo{"fps", "", "", "show the performance overlay", setSwitch<&Options::fps>},
    OptionInfo{"headless", "", "", "no window, no audio device, virtual clock", setSwitch<&Options::headless>},
    OptionInfo{"render", "", "", "headless: draw every frame even when no screenshot is due",
               setSwitch<&Options::render>},
    OptionInfo{"seed", "N", kSeed, "seed the random source (default: from the clock)", setSeed},
    OptionInfo{"script", "FILE", kFile, "play an input script (see below)", setPath<&Options::script>},
    OptionInfo{"until", "MS", kMs, "stop after MS milliseconds of the run (paused time too)", setUntil},
    OptionInfo{"dump-state", "FILE", kFile, "write the state as JSON when the run ends", setPath<&Options::dumpState>},
    OptionInfo{"screenshot", "MS:FILE", kShot, "write a PNG of the frame shown MS ms into the run (repeatable)",
               addScreenshot},
    OptionInfo{"start-level", "N", kLevel, "skip the menus and start level N (1 to 30)", setStartLevel},
    OptionInfo{"autoplay", "", "", "a bot plays the open levels (headless: as fast as it can)",
               setSwitch<&Options::autoplay>},
    OptionInfo{"record", "FILE", kFile, "record the input of the run with its seed into FILE",
               setPath<&Options::record>},
    OptionInfo{"replay", "FILE", kFile, "replay a recorded run exactly (not with --record)", setPath<&Options::replay>},
    OptionInfo{"unlock-all", "", "", "open every level", setSwitch<&Options::unlockAll>},
    OptionInfo{"logo", "", "", "show the logo screen before the main menu", setSwitch<&Options::logo>},
};

// Only the exact name matches, which is what rules out abbreviations. The pointer leads into the
// static table, so it stays valid. An empty name, as in "--=x", matches no row.
const OptionInfo* findOption(std::string_view name) {
  for (const OptionInfo& s : kOptionInfos)
    if (s.name == name) return &s;
  return nullptr;
}

// Leaving options empty is what marks the result as a failure.
CommandLine::Result fail(std::string message) { return {std::nullopt, fmt::format("{}: {}", kProgram, message)}; }

}  // namespace

CommandLine::Result CommandLine::parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 to leave out the program name. With no further arguments the list is empty and
  // parse returns the defaults.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse(args);
}

CommandLine::Result CommandLine::parse(const std::vector<std::string>& args) {
  Options o;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // The game takes no file names of its own: everything is an option.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') return fail(fmt::format("unexpected argument '{}'", arg));
    // The size check above makes arg[1] valid. Single-dash forms such as -v end here.
    if (arg[1] != '-') return fail(fmt::format("unknown option '{}'", arg));

    // eq counts from the start of arg, dashes included, hence eq - 2 for the length: in
    // --until=500 it is 7, which leaves the 5 letters of "until". Later '=' signs belong to the
    // value.
    const auto eq = arg.find('=');
    const std::string_view name = arg.substr(2, eq == std::string_view::npos ? std::string_view::npos : eq - 2);
    const OptionInfo* option = findOption(name);
    if (!option) return fail(fmt::format("unknown option '--{}'", name));

    std::string_view value;
    // Tests for the '=' and not for text after it, so "--mute=" is refused as well.
    if (option->meta.empty()) {
      if (eq != std::string_view::npos)
        return fail(fmt::format("--{}: expected no value, got '{}'", name, arg.substr(eq + 1)));
    } else if (eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
    } else {
      // A following option is not taken as the value ("--log --mute" forgot the file name);
      // a value that really starts with "--" can still be given as --log=--odd-name.
      if (i + 1 == args.size()) return fail(fmt::format("--{}: expected {}, got nothing", name, option->expected));
      // Moves i past the value, so that the loop does not read it again as an option.
      value = args[++i];
    }
    // The "--" test covers only a value taken from the next argument. A single dash passes, so
    // "--log -x" names the file -x, while "--log=" is refused as empty.
    if (!option->meta.empty() && (value.empty() || (eq == std::string_view::npos && value.starts_with("--"))))
      return fail(fmt::format("--{}: expected {}, got '{}'", name, option->expected, value));
    if (const std::string_view expected = option->store(o, value); !expected.empty())
      return fail(fmt::format("--{}: expected {}, got '{}'", name, expected, value));
    // Returns before later arguments are read and before the pair checks below: "--help --bogus"
    // succeeds, but "--bogus --help" fails.
    if (o.help || o.version) return {o, {}};
  }
  // Pairs can be judged only when all arguments are in; this way their order does not matter.
  if (o.fullscreen && o.window) return fail("--fullscreen and --window cannot be used together");
  if (o.record && o.replay) return fail("--record and --replay cannot be used together");
  return {o, {}};
}

std::string CommandLine::helpText() {
  std::size_t column = 0;
  // The 3 stands for the two dashes and the space before the placeholder. The longest row,
  // "--screenshot MS:FILE", takes 20, and the 3 added below makes the column 23, so even that row
  // keeps a gap before its help.
  for (const OptionInfo& s : kOptionInfos) column = std::max(column, s.name.size() + s.meta.size() + 3);
  column += 3;
  std::string out = fmt::format("Usage: {} [options]\n", kProgram);
  for (const OptionInfo& s : kOptionInfos) {
    const std::string usage = s.meta.empty() ? fmt::format("--{}", s.name) : fmt::format("--{} {}", s.name, s.meta);
    // The inner braces take column as the field width, padding usage on the right so that the help
    // texts line up.
    out += fmt::format("  {:<{}}{}\n", usage, column, s.help);
  }
  out +=
      "\n"
      "An input script (--script, --record, --replay) has one event a line: the game time in ms,\n"
      "the event and its arguments in logical 800 x 600 coordinates; '#' starts a comment.\n"
      "   500 move 400 300      also down, up, click, dblclick X Y\n"
      "  3000 key m             also keyup K; K is a character or Escape, Enter, Space, Left,\n"
      "                         Right, Up, Down, F11, Tab, Backspace\n"
      "  9000 deactivate        also activate, quit (ends the run)\n"
      "\n"
      "Exit status: 0 when the run ends normally, 2 after a bad option or script.\n";
  return out;
}

std::string CommandLine::versionText(std::string_view version) { return fmt::format("{} {}\n", kProgram, version); }

std::string CommandLine::hint() { return fmt::format("Try '{} --help'.", kProgram); }

// Verbosity is only ever switched on here, so without the option the log keeps its own setting;
// the clock is chosen either way.
void CommandLine::applyLogAndClock(const Options& options) {
  if (options.verbose) log::setVerbose(true);
  if (options.logFile) log::openFile(*options.logFile);
  if (options.headless)
    clock::useVirtual(0);
  else
    clock::useReal();
}

}  // namespace rt
