// The levelcheck program as CI and the level makers run it: its exit status says whether the
// layouts pass (0), have faults (1) or were asked for wrongly (2), and a fault names its file.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Support/RunProgram.hpp"
#include "Support/TestPaths.hpp"

namespace {

std::string levelcheck() { return (testsupport::buildDir() / "tools" / "levelcheck").string(); }

TEST(LevelcheckProgram, ExitStatusSaysPassFaultOrBadUsage) {
  const auto dir = testsupport::freshDir("levelcheck-program");
  const auto good = (dir / "Level7.json").string();
  const auto bad = (dir / "Level8.json").string();
  std::ofstream(good) << R"({"symbols": {"Level7": {"children": [{"symbol": "WhiteFlower", "x": 400, "y": 200}]}}})";
  std::ofstream(bad) << R"({"symbols": {"Level8": {"children": [{"symbol": "WhiteFlower", "x": 400, "y": 700}]}}})";

  const auto huge = (dir / "Level9.json").string();
  std::ofstream(huge) << R"({"symbols": {"Level9": {"children": [{"symbol": "WhiteFlower", "x": 1e400, "y": 200}]}}})";
  // Hundreds of faults in one file (each flower too low, and over every other): the first 20
  // are listed, then how many more.
  const auto many = (dir / "Level10.json").string();
  {
    std::string children;
    for (int i = 0; i < 30; ++i)
      children += std::string(i ? ", " : "") + R"({"symbol": "WhiteFlower", "x": 400, "y": 700})";
    std::ofstream(many) << R"({"symbols": {"Level10": {"children": [)" + children + "]}}}";
  }

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{}, 0, "30 layouts pass"},
      {{good}, 0, "1 layout pass"},
      {{good, bad}, 1, bad + ": child 1 (WhiteFlower): sits too low"},
      {{good, bad}, 1, "levelcheck: 1 fault in 2 layouts"},
      {{huge}, 1, huge + ": not well-formed JSON: \"symbols.Level9.children.x\": a number too large"},
      {{many},
       1,
       many +
           ": child 20 (WhiteFlower): sits too low (down to y 728): below y 430 the boat and the hero ride the "
           "water\n" +
           many + ": ... and "},
      {{"--strict"}, 2, "unknown option '--strict'"},
      {{(dir / "Level11.json").string()}, 2, "no such layout file"},
  };
  for (const Case& c : cases) {
    const auto r = testsupport::runProgram(levelcheck(), c.args);
    SCOPED_TRACE(r.output);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.output.find(c.says), std::string::npos);
  }

  // The summary counts every fault of the capped file, and not the line standing for the rest.
  const auto r = testsupport::runProgram(levelcheck(), {many, bad});
  SCOPED_TRACE(r.output);
  const std::string more = ": ... and ";
  const std::size_t at = r.output.find(more);
  ASSERT_NE(at, std::string::npos);
  const std::size_t hidden = std::stoul(r.output.substr(at + more.size()));
  EXPECT_NE(r.output.find("levelcheck: " + std::to_string(20 + hidden + 1) + " faults in 2 layouts"),
            std::string::npos);
}

}  // namespace
