// The desktop build in a real window on a virtual X display: it opens, paces its frames,
// takes its screenshots and quits cleanly at --until.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Runtime/Backends/Cairo/Png.hpp"
#include "Support/RunProgram.hpp"
#include "Support/TestPaths.hpp"

namespace fs = std::filesystem;

TEST(DesktopWindowHeadlessTest, RunsInAWindowUnderXvfbAndQuitsAtUntil) {
  if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  const auto dir = testsupport::freshDir("desktop");
  const auto r =
      testsupport::runProgram("/usr/bin/xvfb-run",
                              // Each Xvfb test looks for a free display from its own number: two "-a" searches started
                              // at once can pick the same one.
                              {"-a", "-n", "170", "-s", "-screen 0 1024x768x24", testsupport::gameProgram(), "--window",
                               "640x480", "--until", "1500", "--screenshot", "1000:window.png", "--dump-state",
                               "s.json", "--data-dir", "d", "--frame-log", "frames.csv", "--verbose"},
                              dir.string(), {"SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(r.status, 0) << r.output;
  const auto png = rt::cairo::readPng((dir / "window.png").string());
  ASSERT_NE(png, nullptr) << r.output;
  EXPECT_EQ(png->width(), 640);
  EXPECT_EQ(png->height(), 480);
  std::ifstream in(dir / "s.json");
  const auto s = nlohmann::json::parse(in);
  EXPECT_GE(s["time_ms"].get<double>(), 1500);
  // Paced at 40 frames a second: about 60 frames in 1.5 s (a loaded machine may drop some).
  EXPECT_GE(s["frames"].get<int>(), 30);
  EXPECT_LE(s["frames"].get<int>(), 64);

  // A virtual X server draws GL in software: the frames go to the window's own surface.
  EXPECT_NE(r.output.find("frames written to the window's surface"), std::string::npos) << r.output;
  // Every frame updated (the window never left the foreground) and the first reached the screen.
  std::ifstream log(dir / "frames.csv");
  std::string line;
  std::getline(log, line);
  EXPECT_EQ(line, "frame,start_ms,update_ms,draw_ms,present_ms");
  int rows = 0;
  bool firstPresented = false;
  while (std::getline(log, line)) {
    if (++rows == 1) firstPresented = line.back() != ',';
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 4) << line;
  }
  EXPECT_EQ(rows, s["frames"].get<int>());
  EXPECT_TRUE(firstPresented);
}
