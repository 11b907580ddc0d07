// The program as a newcomer or CI starts it: options, scripts, screenshots and the state dump
// through the real binary on the headless backend.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/Backends/Cairo/Png.hpp"
#include "Support/ReadJson.hpp"
#include "Support/RunProgram.hpp"
#include "Support/TestPaths.hpp"

namespace fs = std::filesystem;
using testsupport::gameProgram;
using testsupport::runProgram;

using testsupport::readJson;

namespace {
// The temporary stream is closed at the end of the statement, so the text is in the file before a
// program is started on it.
void writeText(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
}  // namespace

TEST(CommandLineHeadlessTest, BadInputExitsWithStatusTwoAndWritesNothing) {
  const auto dir = testsupport::freshDir("badinput");
  writeText(dir / "bad.txt", "100 move 10 10\n200 jump 5 5\n");
  writeText(dir / "backwards.txt", "500 move 1 1\n100 move 2 2\n");
  // The time still fits a signed 64-bit integer, so this case tests the upper limit of one day and
  // not a failure to read the number.
  writeText(dir / "endless.txt", "500 move 1 1\n9000000000000000000 quit\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Relative names are looked up in the working directory given to runProgram. /dev/zero never
  // ends, so that case passes only if reading stops at a size limit.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--window", "12"}, "--window"},
      {{"--headless", "--script", "missing.txt"}, "missing.txt: cannot read"},
      {{"--headless", "--script", "bad.txt"}, "bad.txt:2: expected an event name"},
      {{"--headless", "--script", "backwards.txt"}, "backwards.txt:2:"},
      {{"--headless", "--script", "endless.txt"}, "endless.txt:2: expected a time of at most 86400000 ms"},
      {{"--headless", "--script", "/dev/zero"}, "/dev/zero: more than 64 MiB"},
      {{"--headless", "--frame-log", "no-such-dir/f.csv"}, "--frame-log: cannot write no-such-dir/f.csv: No such file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Asks for a state dump, a screenshot at time 0 and a data directory in each case. Their
    // absence afterwards shows that the program gave up before it wrote any of them.
    args.insert(args.end(), {"--dump-state", "s.json", "--screenshot", "0:shot.png", "--data-dir", "data"});
    const auto r = runProgram(gameProgram(), args, dir.string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "s.json")) << c.args[0];
    EXPECT_FALSE(fs::exists(dir / "shot.png")) << c.args[0];
    EXPECT_FALSE(fs::exists(dir / "data")) << c.args[0];
  }
}

TEST(CommandLineHeadlessTest, HelpAndVersion) {
  const auto help = runProgram(gameProgram(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--dump-state FILE"), std::string::npos);
  const auto version = runProgram(gameProgram(), {"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(version.output.rfind("ladybug-bay ", 0), 0u) << version.output;
}

TEST(CommandLineHeadlessTest, ScreenshotsAndStateDumpOfAHeadlessRun) {
  const auto dir = testsupport::freshDir("headlessrun");
  writeText(dir / "s.txt",
            "# a short visit\n100 move 400 300\n200 click 400 300\n300 key m\n400 deactivate\n500 activate\n");
  const auto r = runProgram(
      gameProgram(),
      {"--headless", "--seed", "7", "--script", "s.txt", "--until", "2000", "--screenshot", "1000:a.png",
       "--screenshot", "1500:b.png", "--dump-state", "s.json", "--data-dir", "d", "--frame-log", "frames.csv"},
      dir.string());
  ASSERT_EQ(r.status, 0) << r.output;
  // No --window is given here, so the pictures have the default size of 800 by 600.
  for (const char* shot : {"a.png", "b.png"}) {
    const auto png = rt::cairo::readPng((dir / shot).string());
    ASSERT_NE(png, nullptr) << shot;
    EXPECT_EQ(png->width(), 800);
    EXPECT_EQ(png->height(), 600);
  }
  const auto s = readJson(dir / "s.json");
  EXPECT_EQ(s["time_ms"], 1900) << "game time: the 100 ms in the background do not count";
  // From 0 to 2000 ms there are 2000 / 25 + 1 = 81 ticks, both ends included. Four fall in the
  // background, which leaves 77.
  EXPECT_EQ(s["frames"], 77) << "one frame every 25 ms from 0 to 2000, none from 400 to 475 while away";
  EXPECT_EQ(s["paused"], false);
  for (const char* field : {"screen", "gameState", "level", "score", "multiplier", "finalScore", "progress",
                            "maxScores", "achievements", "flowersLeft", "ladybug", "boat", "camera", "muted"})
    EXPECT_TRUE(s.contains(field)) << field;

  // The frame log has a row for every tick of the run; the ticks in the background did not
  // update, and a headless frame is never presented.
  std::ifstream log(dir / "frames.csv");
  std::string line;
  // Takes the header off first, so that `rows` counts ticks only and ends at 81.
  std::getline(log, line);
  EXPECT_EQ(line, "frame,start_ms,update_ms,draw_ms,present_ms");
  int rows = 0, updated = 0;
  double lastStart = -1;
  while (std::getline(log, line)) {
    ++rows;
    std::istringstream fields(line);
    // Declared inside the loop so that they start empty for each row: a getline that finds nothing
    // left then gives an empty field and not the value of the row before.
    std::string frame, start, update, draw, present;
    std::getline(fields, frame, ',');
    std::getline(fields, start, ',');
    std::getline(fields, update, ',');
    std::getline(fields, draw, ',');
    // Without a separator this takes the rest of the line, so an unexpected sixth column would
    // show up in `present` and fail the check below.
    std::getline(fields, present);
    EXPECT_EQ(frame, std::to_string(rows));
    EXPECT_GE(std::stod(start), lastStart) << line;
    lastStart = std::stod(start);
    // An empty update time marks a tick in the background. The count must agree with the frames in
    // the state dump, which ties the two outputs together.
    if (!update.empty()) ++updated;
    EXPECT_EQ(present, "") << line;
  }
  EXPECT_EQ(updated, s["frames"]);
  EXPECT_EQ(rows - updated, 4) << "the ticks at 400, 425, 450 and 475 ms, in the background";
}

TEST(CommandLineHeadlessTest, WindowSizeSetsTheScreenshotSizeAndSeededRunsRepeat) {
  const auto dir = testsupport::freshDir("windowsize");
  // Both runs share the seed, the options and the data directory, and differ only in the name of
  // the dump. The second run therefore also has to cope with whatever the first one left in `d`,
  // and it writes small.png again.
  for (const char* out : {"one.json", "two.json"}) {
    const auto r = runProgram(gameProgram(),
                              {"--headless", "--seed", "42", "--window", "400x300", "--until", "1000", "--screenshot",
                               "500:small.png", "--dump-state", out, "--data-dir", "d"},
                              dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
  }
  const auto png = rt::cairo::readPng((dir / "small.png").string());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), 400);
  EXPECT_EQ(png->height(), 300);
  // Compares the parsed documents as a whole, so one differing value anywhere in the state fails
  // the test.
  EXPECT_EQ(readJson(dir / "one.json"), readJson(dir / "two.json"));
}

TEST(CommandLineHeadlessTest, RecordingReplaysWithItsSeed) {
  const auto dir = testsupport::freshDir("record");
  writeText(dir / "in.txt", "100 move 10 20\n250 click 30 40\n400 key Escape\n");
  auto r = runProgram(gameProgram(),
                      {"--headless", "--seed", "99", "--script", "in.txt", "--record", "rec.txt", "--until", "600"},
                      dir.string());
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(dir / "rec.txt");
  // The extra parentheses keep this from being read as a function declaration. The empty braces
  // stand for the end-of-stream iterator.
  const std::string rec((std::istreambuf_iterator<char>(in)), {});
  // The seed has to be in the file itself, because the replay below is started without --seed.
  EXPECT_EQ(rec.rfind("# seed 99", 0), 0u) << rec;
  EXPECT_NE(rec.find("click"), std::string::npos) << rec;
  EXPECT_NE(rec.find("Escape"), std::string::npos) << rec;
  r = runProgram(gameProgram(), {"--headless", "--replay", "rec.txt", "--until", "600", "--dump-state", "s.json"},
                 dir.string());
  EXPECT_EQ(r.status, 0) << r.output;

  // A recording that cannot be written fails the run, and says the recording is lost.
  r = runProgram(gameProgram(),
                 {"--headless", "--script", "in.txt", "--record", "/dev/full", "--until", "600", "--data-dir", "d"},
                 dir.string());
  // /dev/full can be opened but refuses the data written to it, so the error comes up only after
  // the run has begun. That gives status 1, where unusable input gives 2.
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("cannot write the recording /dev/full: the recording of this run is lost"), std::string::npos)
      << r.output;
}

TEST(CommandLineHeadlessTest, ANormalRunKeepsTheTerminalQuietAndVerboseShowsTheInfoLines) {
  const auto dir = testsupport::freshDir("quiet-terminal");
  struct Case {
    std::vector<std::string> extra;
    bool infoOnTerminal;
  };
  // The --log case expects a silent terminal as well: the info lines go to the file and are not
  // shown twice.
  const Case cases[] = {{{}, false}, {{"--verbose"}, true}, {{"--log", "run.log"}, false}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--seed", "1", "--until", "500", "--data-dir", "d"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto r = runProgram(gameProgram(), args, dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    if (c.infoOnTerminal)
      EXPECT_NE(r.output.find("ladybug-bay: info: symbol library"), std::string::npos) << r.output;
    else
      EXPECT_EQ(r.output, "") << "nothing on the terminal";
  }
  // Only the last case names run.log, so the file can be read once the loop is over.
  std::ifstream log(dir / "run.log");
  const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("info: symbol library"), std::string::npos) << "the log file keeps every info line";
}
