/*
 * Pins down how a list of arguments becomes either filled options or a one-line error. Two tables
 * drive the accepted and refused cases: an accepted list runs a predicate over the options it
 * yields, a refused one is compared with the whole message. Both tables hold arguments without the
 * program name, while a separate test goes through the argc and argv form. The help text is then
 * read back line by line and the options it lists are handed to the parser, so the two cannot
 * drift apart. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/App/CommandLine.hpp"

using rt::CommandLine;
using rt::Options;

namespace {

using Args = std::vector<std::string>;

// The check is a predicate, not a complete expected `Options`, so a new option does not force a
// change to the existing rows. A row vouches just for the fields its predicate reads.
struct Good {
  Args args;
  std::function<bool(const Options&)> check;
  const char* what;
};

// Used for failure traces alone. A space follows each argument, so {"--seed", "1"} gives "--seed 1
// " and an empty list gives an empty string.
std::string joined(const Args& args) {
  std::string s;
  for (const auto& a : args) s += a + " ";
  return s;
}

}  // namespace

TEST(CommandLineTest, GoodArgumentListsFillTheirFields) {
  // Limits are accepted at both ends: 320x240 and 7680x4320, levels 1 and 30, and
  // 18446744073709551615, the largest unsigned 64-bit number, as a seed. The refused table holds
  // neighbours just outside, such as 319x240, level 31 and a seed larger by one, so moving a limit
  // means editing both tables.
  const std::vector<Good> cases = {
      {{},
       [](const Options& o) { return !o.help && !o.headless && !o.window && !o.seed && o.screenshots.empty(); },
       "defaults"},
      {{"--window", "1024x768"},
       [](const Options& o) {
         return o.window == rt::WindowSize{1024, 768};
       },
       "window"},
      {{"--window=320X240"},
       [](const Options& o) {
         // An upper-case X separates the two numbers as well as a lower-case one.
         return o.window == rt::WindowSize{320, 240};
       },
       "smallest window"},
      {{"--window", "7680x4320"},
       [](const Options& o) {
         return o.window == rt::WindowSize{7680, 4320};
       },
       "largest window"},
      {{"--fullscreen", "--mute", "--fps"},
       [](const Options& o) { return o.fullscreen && o.mute && o.fps; },
       "switches"},
      {{},
       [](const Options& o) { return !o.stretch && !o.verbose; },
       "the picture keeps its shape, the terminal stays quiet"},
      {{"--window", "1280x720", "--stretch", "--verbose"},
       [](const Options& o) {
         return o.stretch && o.verbose && o.window == rt::WindowSize{1280, 720};
       },
       "stretch, verbose"},
      {{"--headless", "--render", "--autoplay", "--unlock-all", "--logo"},
       [](const Options& o) { return o.headless && o.render && o.autoplay && o.unlockAll && o.logo; },
       "more switches"},
      {{"--seed", "18446744073709551615"},
       [](const Options& o) { return o.seed == 18446744073709551615u; },
       "largest seed"},
      {{"--seed=0"}, [](const Options& o) { return o.seed == 0u; }, "seed 0"},
      {{"--until", "0"}, [](const Options& o) { return o.untilMs == 0; }, "until 0"},
      {{"--until=120000"}, [](const Options& o) { return o.untilMs == 120000; }, "until"},
      {{"--start-level", "1"}, [](const Options& o) { return o.startLevel == 1; }, "first level"},
      {{"--start-level=30"}, [](const Options& o) { return o.startLevel == 30; }, "last level"},
      {{"--data-dir", "/tmp/saves", "--log=run.log", "--dump-state", "state.json", "--script=in.txt", "--frame-log",
        "f.csv"},
       [](const Options& o) {
         return o.dataDir == "/tmp/saves" && o.logFile == "run.log" && o.dumpState == "state.json" &&
                o.script == "in.txt" && o.frameLog == "f.csv";
       },
       "paths in both forms"},
      {{"--screenshot", "0:a.png", "--screenshot=1500:shots/b:c.png"},
       [](const Options& o) {
         // The split is at the first colon, so `1500:shots/b:c.png` gives 1500 and
         // `shots/b:c.png`. Repeats are appended in order, whereas a repeated `--seed` keeps the
         // last value.
         return o.screenshots == std::vector<rt::Screenshot>{{0, "a.png"}, {1500, "shots/b:c.png"}};
       },
       "repeated screenshots, a colon inside the file name"},
      {{"--record", "run.txt"}, [](const Options& o) { return o.record == "run.txt" && !o.replay; }, "record"},
      {{"--replay=run.txt", "--headless"},
       [](const Options& o) { return o.replay == "run.txt" && o.headless; },
       "replay"},
      {{"--seed", "1", "--seed", "2"},
       [](const Options& o) { return o.seed == 2u; },
       "the last of a repeated option wins"},
      {{"--log=--odd-name"},
       [](const Options& o) { return o.logFile == "--odd-name"; },
       "a value may start with -- after ="},
      {{"--mute", "--"}, [](const Options& o) { return o.mute; }, "-- ends the options"},
      {{"--script", "-", "--headless"},
       [](const Options& o) { return o.script == "-" && o.headless; },
       "a lone dash is a value"},
  };
  for (const Good& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + joined(c.args));
    const auto r = CommandLine::parse(c.args);
    // `options` is dereferenced on the next line, so an empty result has to end the test here; an
    // EXPECT would carry on into the dereference.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(c.check(*r.options));
    EXPECT_EQ(r.error, "");
  }
}

TEST(CommandLineTest, BadArgumentListsGiveOneClearLine) {
  // Shape and range give different messages: `12` is no size at all, while `319x240` reads as one
  // and then fails the limits. Level numbers have a single message, so 99999999999 is answered
  // just like 31. A separate value that starts with two dashes counts as forgotten, as in `--log
  // --mute`, yet a single dash is taken as the value, so `--until -5` complains about '-5'.
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=3"}, "unknown option '--bogus'"},
      {{"--wind", "800x600"}, "unknown option '--wind'"},  // no abbreviations
      {{"-h"}, "unknown option '-h'"},
      {{"level3"}, "unexpected argument 'level3'"},
      {{"--", "--mute"}, "unexpected argument '--mute'"},
      {{"--window", "12"}, "--window: expected WIDTHxHEIGHT such as 1024x768, got '12'"},
      {{"--window=1024x"}, "--window: expected WIDTHxHEIGHT such as 1024x768, got '1024x'"},
      {{"--window", "-800x600"}, "--window: expected WIDTHxHEIGHT such as 1024x768, got '-800x600'"},
      {{"--window", "1024.5x768"}, "--window: expected WIDTHxHEIGHT such as 1024x768, got '1024.5x768'"},
      {{"--window", "319x240"},
       "--window: expected a width from 320 to 7680 and a height from 240 to 4320, got '319x240'"},
      {{"--window", "800x4321"},
       "--window: expected a width from 320 to 7680 and a height from 240 to 4320, got '800x4321'"},
      {{"--window"}, "--window: expected WIDTHxHEIGHT such as 1024x768, got nothing"},
      {{"--seed", "-1"}, "--seed: expected a whole number such as 42, got '-1'"},
      {{"--seed", "18446744073709551616"}, "--seed: expected a whole number such as 42, got '18446744073709551616'"},
      {{"--seed", "+5"}, "--seed: expected a whole number such as 42, got '+5'"},
      {{"--seed", "5 "}, "--seed: expected a whole number such as 42, got '5 '"},
      {{"--until", "-5"}, "--until: expected a whole number of milliseconds (0 or more), got '-5'"},
      {{"--until=1.5"}, "--until: expected a whole number of milliseconds (0 or more), got '1.5'"},
      {{"--start-level", "0"}, "--start-level: expected a level number from 1 to 30, got '0'"},
      {{"--start-level", "31"}, "--start-level: expected a level number from 1 to 30, got '31'"},
      {{"--start-level", "99999999999"}, "--start-level: expected a level number from 1 to 30, got '99999999999'"},
      {{"--screenshot", "1500"}, "--screenshot: expected MS:FILE such as 1500:shot.png, got '1500'"},
      {{"--screenshot", "1500:"}, "--screenshot: expected MS:FILE such as 1500:shot.png, got '1500:'"},
      {{"--screenshot", "-1:a.png"}, "--screenshot: expected MS:FILE such as 1500:shot.png, got '-1:a.png'"},
      {{"--screenshot", ":a.png"}, "--screenshot: expected MS:FILE such as 1500:shot.png, got ':a.png'"},
      {{"--log", "--mute"}, "--log: expected a file name, got '--mute'"},  // the file name was forgotten
      {{"--log="}, "--log: expected a file name, got ''"},
      {{"--data-dir"}, "--data-dir: expected a directory, got nothing"},
      {{"--mute=yes"}, "--mute: expected no value, got 'yes'"},
      {{"--stretch=1"}, "--stretch: expected no value, got '1'"},
      {{"--fullscreen", "--window", "1024x768"}, "--fullscreen and --window cannot be used together"},
      {{"--record", "a.txt", "--replay", "b.txt"}, "--record and --replay cannot be used together"},
      {{"--bogus", "--help"}, "unknown option '--bogus'"},  // read in order, as GNU programs do
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(joined(args));
    const auto r = CommandLine::parse(args);
    EXPECT_FALSE(r.options);
    // The program name is put in front here, so the table holds just the part that differs. The
    // comparison is exact: rewording a message in the parser means rewording its row.
    EXPECT_EQ(r.error, "ladybug-bay: " + message);
  }
}

TEST(CommandLineTest, HelpAndVersionEndTheReading) {
  // What follows `--help` is not judged: neither the unknown `--bogus` nor the malformed `--window
  // 1` turns the result into an error.
  for (const Args& args : {Args{"--help"}, Args{"--mute", "--help", "--bogus"}, Args{"--help", "--window", "1"}}) {
    SCOPED_TRACE(joined(args));
    const auto r = CommandLine::parse(args);
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->help);
  }
  // These arguments would fail twice over, since 1x1 is below the smallest window and
  // `--fullscreen` excludes `--window`. Success shows that `--version` also skips the check for
  // options that exclude each other.
  const auto v = CommandLine::parse(Args{"--version", "--fullscreen", "--window=1x1"});
  ASSERT_TRUE(v.options) << v.error;
  EXPECT_TRUE(v.options->version);
  // The version text brings its own newline and the hint does not, so whoever prints the hint has
  // to end the line.
  EXPECT_EQ(CommandLine::versionText("0.1.0"), "ladybug-bay 0.1.0\n");
  EXPECT_EQ(CommandLine::hint(), "Try 'ladybug-bay --help'.");
}

TEST(CommandLineTest, ParsesArgvAfterTheProgramName) {
  const char* argv[] = {"/usr/games/ladybug-bay", "--headless", "--seed=7", "--until", "5000"};
  // The count of 5 includes the program path. It has to be skipped, because a bare word such as
  // `level3` is refused as an unexpected argument.
  const auto r = CommandLine::parse(5, argv);
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->headless);
  EXPECT_EQ(r.options->seed, 7u);
  EXPECT_EQ(r.options->untilMs, 5000);
}

TEST(CommandLineTest, HelpListsEveryOptionInOneAlignedColumn) {
  const std::string help = CommandLine::helpText();
  EXPECT_EQ(help.rfind("Usage: ladybug-bay [options]\n", 0), 0u);
  std::istringstream lines(help);
  std::string line;
  std::vector<std::string> options;
  std::size_t column = 0;
  while (std::getline(lines, line)) {
    // A search from the back limited to position 0 is a starts-with test. Lines that do not open
    // an option entry are passed over.
    if (line.rfind("  --", 0) != 0) continue;
    // Starting at 4 steps over the indent and the two dashes; from 0 the search would find the
    // indent itself. Two spaces in a row mark the end of the option and its value name, which are
    // one space apart.
    const auto gap = line.find("  ", 4);
    ASSERT_NE(gap, std::string::npos) << line;
    const auto text = line.find_first_not_of(' ', gap);
    // Zero stands for "not set yet", which no real column can be, as the description begins beyond
    // the gap. The first entry sets the column for the rest.
    if (column == 0) column = text;
    EXPECT_EQ(text, column) << line;
    // For `  --mute` the name starts at 2 and the next space is at 8, so 6 characters are taken:
    // `--mute`.
    options.push_back(line.substr(2, line.find(' ', 2) - 2));
    // Every listed option is one the parser knows.
    Args args{options.back()};
    // A single space before the gap means a value name follows, so the option needs a value to
    // parse. For a plain switch both searches stop at the same place and nothing is added. "1"
    // serves as a number, a level and a file name alike; the window and screenshot options need
    // their own form.
    if (line.find(' ', 2) < gap)
      args.push_back(options.back() == "--window" ? "800x600" : options.back() == "--screenshot" ? "1:a.png" : "1");
    EXPECT_TRUE(CommandLine::parse(args).options) << line;
  }
  // Names and order both count, so an option added to, removed from or moved within the help has
  // to change here too.
  EXPECT_EQ(options, (std::vector<std::string>{
                         "--help",        "--version",  "--fullscreen", "--window",  "--stretch",    "--mute",
                         "--data-dir",    "--log",      "--frame-log",  "--verbose", "--fps",        "--headless",
                         "--render",      "--seed",     "--script",     "--until",   "--dump-state", "--screenshot",
                         "--start-level", "--autoplay", "--record",     "--replay",  "--unlock-all", "--logo"}));
}
