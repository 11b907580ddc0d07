/*
 * Checks the per-frame timing log as CSV text, both in a file and in memory. One helper plays the
 * same three frames into whichever log it is given, and one constant holds the rows expected from
 * them. A log that was never opened must accept the same calls, and a path that cannot be created
 * must throw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "Runtime/App/FrameLog.hpp"
#include "Support/TestPaths.hpp"

using rt::FrameLog;

namespace {

std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Three frames: a whole one, one paused in the background (no update, nothing drawn) and one
// drawn but not presented (it equalled the picture on screen).
void logThreeFrames(FrameLog& log) {
  log.start(10);
  log.updated(11.5);
  log.drawn(14.25);
  log.presented(15.0006);
  log.start(35);
  log.start(60);
  log.updated(61);
  log.drawn(63);
}

constexpr const char* kThreeFrames =
    "frame,start_ms,update_ms,draw_ms,present_ms\n"
    "1,10.000,11.500,14.250,15.001\n"
    "2,35.000,,,\n"
    "3,60.000,61.000,63.000,\n";

}  // namespace

TEST(FrameLogTest, RowsKeepTheTimesEachFrameHadAndLeaveTheOthersEmpty) {
  const auto dir = testsupport::freshDir("framelog");
  {
    FrameLog log((dir / "f.csv").string());
    logThreeFrames(log);
    EXPECT_EQ(log.firstPresentMs(), 15.0006);
    EXPECT_TRUE(log.finish());
  }
  EXPECT_EQ(readText(dir / "f.csv"), kThreeFrames) << "the last row is written when the log finishes";

  FrameLog page = FrameLog::inMemory();
  logThreeFrames(page);
  page.finish();
  EXPECT_EQ(page.text(), kThreeFrames);
}

TEST(FrameLogTest, AClosedLogTakesEveryCallAndAPathThatCannotBeMadeNamesItself) {
  FrameLog none;
  EXPECT_FALSE(none.open());
  logThreeFrames(none);
  EXPECT_TRUE(none.finish());
  EXPECT_EQ(none.text(), "");
  EXPECT_EQ(none.firstPresentMs(), 15.0006) << "the first present is known even without a file";

  try {
    // Construction itself throws, so the caller learns of a bad path before any frame is logged.
    FrameLog bad("/no-such-dir/f.csv");
    FAIL() << "a log in a missing folder was made";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "--frame-log: cannot write /no-such-dir/f.csv: No such file or directory");
  }
}
