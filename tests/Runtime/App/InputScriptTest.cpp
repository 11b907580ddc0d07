/*
 * Covers the text format for timed input events in both directions, reading with `parseText` or
 * `parseFile` and writing with `format`. Reading yields either a script or one message that names
 * the source and, for a bad line, its number. Writing has to produce text that reads back to equal
 * events, and it throws for events that the reader would refuse or change. The seed travels in a
 * comment ahead of the events, so it is tested apart from them. Small builders make the expected
 * events, which are compared as whole values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "Runtime/App/InputScript.hpp"
#include "Support/TestPaths.hpp"

using rt::InputEvent;
using rt::InputScript;
using Kind = rt::InputEvent::Kind;

namespace {

// Fields an event kind does not use stay at zero or empty in these three builders. Events are
// compared whole, so the parser has to leave the same values in them.
InputEvent pointer(std::int64_t ms, Kind k, double x, double y) { return {ms, k, x, y, ""}; }
InputEvent key(std::int64_t ms, Kind k, std::string name) { return {ms, k, 0, 0, std::move(name)}; }
InputEvent plain(std::int64_t ms, Kind k) { return {ms, k, 0, 0, ""}; }

}  // namespace

TEST(InputScriptTest, ReadsEveryEventWithCommentsBlankLinesAndOddSpacing) {
  const std::string text =
      "# ms   event     arguments (logical 800 x 600 coordinates)\n"
      " 500   move      400 300\n"
      "\n"
      "1200\tdown\t400.5 -12.25   # a comment after the fields\r\n"
      "1250   up        4e2 3e2\n"
      "1250   click     400 300\n"  // the same time as the line before is fine
      "2000   dblclick  120 500\n"
      "   # an indented comment\n"
      "3000   key       m\n"
      "3100   key       escape\n"  // names in any case, stored as spelled in the list
      "3200   keyup     F11\n"
      "3300   key       M\n"
      "9000   deactivate\n"
      "9500   activate\n"
      "9600   quit";  // no newline at the end
  // The second argument is just the name that messages carry; no file is opened.
  const auto r = InputScript::parseText(text, "demo.txt");
  ASSERT_TRUE(r.script) << r.error;
  // Named keys take the spelling of the list, so `escape` becomes `Escape`, but a single character
  // keeps its case: `m` and `M` are different keys. Coordinates may be fractional, negative or in
  // exponent form, as 4e2 gives 400.
  EXPECT_EQ(r.script->events, (std::vector<InputEvent>{
                                  pointer(500, Kind::Move, 400, 300),
                                  pointer(1200, Kind::Down, 400.5, -12.25),
                                  pointer(1250, Kind::Up, 400, 300),
                                  pointer(1250, Kind::Click, 400, 300),
                                  pointer(2000, Kind::DoubleClick, 120, 500),
                                  key(3000, Kind::Key, "m"),
                                  key(3100, Kind::Key, "Escape"),
                                  key(3200, Kind::KeyUp, "F11"),
                                  key(3300, Kind::Key, "M"),
                                  plain(9000, Kind::Deactivate),
                                  plain(9500, Kind::Activate),
                                  plain(9600, Kind::Quit),
                              }));
  // The text does begin with a comment, but one without a seed, and that is no error.
  EXPECT_FALSE(r.script->seed);
}

TEST(InputScriptTest, BadLinesNameTheFileTheLineAndWhatWasExpected) {
  // The two lists are part of the messages, so a new event or key name has to be added here as
  // well. Event names are matched by exact case, which is why `Move` is refused although key names
  // are not so strict.
  const std::string events = "an event name (move, down, up, click, dblclick, key, keyup, deactivate, activate, quit)";
  const std::string keys =
      "a key name (one character, or Escape, Enter, Space, Left, Right, Up, Down, F11, Tab, Backspace)";
  // Times fail in two steps: 99999999999999999999 does not fit a signed 64-bit number and is no
  // time at all, while 9000000000000000000 fits and then exceeds the limit of 24 · 60 · 60 · 1000
  // = 86400000 ms. Comments are cut off before the fields are counted, so `400 # 300` has one
  // coordinate. The padded line has 12 + 1100 = 1112 characters and is refused for its length,
  // though its fields are good.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc move 1 2", "expected a time in ms, got 'abc'"},
      {"-5 move 1 2", "expected a time in ms, got '-5'"},
      {"1.5 move 1 2", "expected a time in ms, got '1.5'"},
      {"99999999999999999999 quit", "expected a time in ms, got '99999999999999999999'"},
      {"9000000000000000000 quit", "expected a time of at most 86400000 ms (a day of play), got '9000000000000000000'"},
      {"86400001 quit", "expected a time of at most 86400000 ms (a day of play), got '86400001'"},
      {"500 move 1 2" + std::string(1100, ' '), "a line of more than 1024 characters; no script has one"},
      {"500", "expected " + events + ", got nothing"},
      {"500 jump 1 2", "expected " + events + ", got 'jump'"},
      {"500 Move 1 2", "expected " + events + ", got 'Move'"},
      {"500 move", "expected 2 coordinates, got nothing"},
      {"500 move 400", "expected 2 coordinates, got '400'"},
      {"500 move 400 # 300", "expected 2 coordinates, got '400'"},
      {"500 down 400 abc", "expected 2 coordinates, got '400 abc'"},
      {"500 up x 300", "expected 2 coordinates, got 'x 300'"},
      {"500 click nan 300", "expected 2 coordinates, got 'nan 300'"},
      {"500 click 400 inf", "expected 2 coordinates, got '400 inf'"},
      {"500 click 1e999 0", "expected 2 coordinates, got '1e999 0'"},
      {"500 dblclick 4,0 3", "expected 2 coordinates, got '4,0 3'"},
      {"500 move 1 2 3", "expected nothing more, got '3'"},
      {"500 quit now please", "expected nothing more, got 'now please'"},
      {"500 key", "expected " + keys + ", got nothing"},
      {"500 key ctrl", "expected " + keys + ", got 'ctrl'"},
      {"500 keyup F12", "expected " + keys + ", got 'F12'"},
      {"500 key m n", "expected nothing more, got 'n'"},
      {"500 deactivate 1", "expected nothing more, got '1'"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    // Two good lines first, so that the line number has to be counted.
    const auto r = InputScript::parseText("# header\n100 move 1 2\n" + line + "\n900 quit\n", "bad.txt");
    EXPECT_FALSE(r.script);
    EXPECT_EQ(r.error, "bad.txt:3: " + message);
  }
}

TEST(InputScriptTest, TimeGoingBackIsRejected) {
  const auto r = InputScript::parseText("1200 down 1 2\n1200 up 1 2\n\n1100 click 1 2\n", "back.txt");
  EXPECT_FALSE(r.script);
  EXPECT_EQ(r.error, "back.txt:4: expected a time of 1200 ms or later (times never go back), got '1100'");
}

TEST(InputScriptTest, FormatReadsBackToTheSameEventsAndSeed) {
  const std::vector<InputEvent> events = {
      pointer(0, Kind::Move, 0.1, 1.0 / 3),  // reals that need every digit to read back the same
      pointer(40, Kind::Down, -5, 599.9999999999999),
      pointer(65, Kind::Up, 800, 600),
      pointer(65, Kind::Click, 800, 600),
      pointer(1000, Kind::DoubleClick, 12, 34),
      key(2000, Kind::Key, "Space"),
      key(2001, Kind::KeyUp, "Space"),
      key(2100, Kind::Key, "~"),
      plain(3000, Kind::Deactivate),
      plain(3500, Kind::Activate),
      plain(86400000, Kind::Quit),  // the latest time a script holds
  };
  const std::string text = InputScript::format(events, 18446744073709551615u);
  EXPECT_EQ(text.substr(0, text.find('\n')), "# seed 18446744073709551615");
  // Times are right-aligned to at least seven columns, so 65 gets five spaces and 3000 gets three.
  // Names are padded to ten characters, the length of `deactivate`, plus a space; an event without
  // arguments gets no trailing spaces.
  EXPECT_NE(text.find("     65 click      800 600\n"), std::string::npos) << text;
  EXPECT_NE(text.find("   3000 deactivate\n"), std::string::npos) << text;
  const auto r = InputScript::parseText(text, "round.txt");
  ASSERT_TRUE(r.script) << r.error << "\n" << text;
  // Exact equality of doubles is meant here: a coordinate written with too few digits, such as a
  // rounded 1/3, would fail.
  EXPECT_EQ(r.script->events, events);
  EXPECT_EQ(r.script->seed, 18446744073709551615u);

  const auto unseeded = InputScript::parseText(InputScript::format(events), "plain.txt");
  ASSERT_TRUE(unseeded.script) << unseeded.error;
  EXPECT_FALSE(unseeded.script->seed);
}

TEST(InputScriptTest, FormatRefusesWhatNoScriptCanHold) {
  // One millisecond past the latest time that the round trip above accepts.
  EXPECT_THROW(InputScript::format({plain(86400001, Kind::Quit)}), std::invalid_argument);
  // A `#` starts a comment, so a key of that name would be lost on reading and the line would lack
  // its key.
  EXPECT_THROW(InputScript::format({key(0, Kind::Key, "#")}), std::invalid_argument);
  EXPECT_THROW(InputScript::format({key(0, Kind::Key, "escape")}), std::invalid_argument);  // not as the list spells it
  EXPECT_THROW(InputScript::format({key(0, Kind::Key, "")}), std::invalid_argument);
  EXPECT_THROW(InputScript::format({pointer(0, Kind::Move, std::numeric_limits<double>::quiet_NaN(), 0)}),
               std::invalid_argument);
  EXPECT_THROW(InputScript::format({plain(10, Kind::Quit), plain(5, Kind::Quit)}), std::invalid_argument);
  EXPECT_THROW(InputScript::format({plain(-1, Kind::Quit)}), std::invalid_argument);
}

TEST(InputScriptTest, SeedComesOnlyFromACommentBeforeTheFirstEvent) {
  // A seed line needs exactly the word `seed` and one unsigned number; spaces around them do not
  // matter, nor does an earlier comment. Anything else is an ordinary comment and gives no seed
  // instead of an error.
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
      {"# seed 42\n100 quit\n", 42u},
      {"\n  #seed   7  \n# ms event\n100 quit\n", 7u},
      {"# recorded run\n# seed 9\n100 quit\n", 9u},
      {"100 quit\n# seed 42\n", std::nullopt},  // after an event it is just a comment
      {"# seed\n", std::nullopt},
      {"# seed -3\n", std::nullopt},
      {"# seed 42 extra\n", std::nullopt},
      {"# seeds 42\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, seed] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(InputScript::seedOf(text), seed);
  }
}

TEST(InputScriptTest, ReadsFilesAndSaysWhyOneCannotBeRead) {
  const auto dir = testsupport::freshDir("input-script");
  const std::string good = (dir / "run.txt").string();
  // The stream is a temporary that is destroyed at the end of this statement, which flushes and
  // closes the file before `parseFile` opens it.
  std::ofstream(good) << "# seed 5\n250 click 10 20\n";
  const auto r = InputScript::parseFile(good);
  ASSERT_TRUE(r.script) << r.error;
  EXPECT_EQ(r.script->events, (std::vector<InputEvent>{pointer(250, Kind::Click, 10, 20)}));
  EXPECT_EQ(r.script->seed, 5u);

  const std::string bad = (dir / "bad.txt").string();
  std::ofstream(bad) << "250 click 10\n";
  // Messages start with the path as it was passed in, followed by the line number when a line is
  // at fault.
  EXPECT_EQ(InputScript::parseFile(bad).error, bad + ":1: expected 2 coordinates, got '10'");

  const std::string missing = (dir / "missing.txt").string();
  EXPECT_EQ(InputScript::parseFile(missing).error, missing + ": cannot read: No such file or directory");
  // On Linux a directory can be opened for reading and fails at the first read, so the reader has
  // to check for errors after opening as well.
  EXPECT_EQ(InputScript::parseFile(dir.string()).error, dir.string() + ": cannot read: Is a directory");

  // A file without end is read only up to the size no script reaches.
  EXPECT_EQ(InputScript::parseFile("/dev/zero").error, "/dev/zero: more than 64 MiB; no script is that large");
  // The longest run a script may ask for still reads.
  EXPECT_TRUE(InputScript::parseText("86400000 quit\n", "day.txt").script);
}
