// A level whose layout fails to build, through the real program: the run stops with status 1
// and a message naming what is wrong, and leaves nothing behind that calls into the runtime
// after it is gone (the camera, kept by a static, once took its layers off a freed root at the
// program's exit; the sanitizer build reports any such call as a runtime error).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Support/ReadJson.hpp"
#include "Support/RunProgram.hpp"
#include "Support/TestPaths.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

TEST(BrokenLayoutHeadlessTest, ALayoutThatFailsToBuildStopsTheRunCleanly) {
  const fs::path dir = testsupport::freshDir("broken-layout");
  const fs::path built = testsupport::buildDir() / "assets";
  // The game's own art beside a first level that places a help card with none of its
  // animation: the art loads, and the level fails only when it is built.
  const fs::path assets = dir / "assets";
  fs::create_directories(assets / "levels");
  for (const char* part : {"symbols", "fonts", "sounds"}) fs::create_directory_symlink(built / part, assets / part);
  for (const auto& entry : fs::directory_iterator(built / "levels"))
    fs::copy_file(entry, assets / "levels" / entry.path().filename());
  json level = testsupport::readJson(assets / "levels" / "Level2.json");
  level["symbols"]["BrokenHelp"] = {{"class", "HelpWidget"},
                                    {"shapes", json::array({{{"circle", {0, 0, 10}}, {"fill", "#ffcc00"}}})}};
  level["symbols"]["Level2"]["children"].push_back({{"symbol", "BrokenHelp"}, {"x", 300}, {"y", 100}});
  std::ofstream(assets / "levels" / "Level2.json") << level.dump();

  const auto r = testsupport::runProgram(testsupport::gameProgram(),
                                         {"--headless", "--start-level", "1", "--until", "5000", "--data-dir", "data"},
                                         dir.string(), {"LB_ASSETS_DIR=" + assets.string()});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("'tap_Start' not found in BrokenHelp"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("AddressSanitizer"), std::string::npos) << r.output;
}
