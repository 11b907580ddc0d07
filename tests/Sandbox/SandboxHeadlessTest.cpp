// Every engine sandbox runs headless and draws what it is about: a picture of each, checked for
// the colours of its subject (the water's teal, the chain's coral beads, the ladybug's red, the
// camera's balloon, the crates' cream, the particle bay's water).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Backends/Cairo/Png.hpp"
#include "Support/RunProgram.hpp"
#include "Support/TestPaths.hpp"

namespace {

// Pixels within a small distance of the colour.
int pixelsNear(const rt::BitmapData& b, std::uint32_t rgb) {
  int n = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      const std::uint32_t p = b.getPixel32(x, y);
      const int dr = int((p >> 16) & 255) - int((rgb >> 16) & 255);
      const int dg = int((p >> 8) & 255) - int((rgb >> 8) & 255);
      const int db = int(p & 255) - int(rgb & 255);
      if (dr * dr + dg * dg + db * db < 40 * 40) ++n;
    }
  return n;
}

std::string sandboxProgram() { return (testsupport::buildDir() / "tools" / "sandbox").string(); }

}  // namespace

TEST(SandboxHeadlessTest, EverySandboxDrawsItsSubject) {
  struct Case {
    const char* name;
    std::uint32_t color;
    int atLeast;
  };
  const Case cases[] = {
      {"water", 0x2DCAF3, 20000}, {"verlet", 0xF26B5B, 1500},     {"actor", 0xE84A3C, 800},
      {"camera", 0xF26B5B, 1500}, {"collisions", 0xF3DDB0, 8000}, {"particles", 0x2DCAF3, 10000},
  };
  const auto dir = testsupport::freshDir("sandboxes");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shot = std::string(c.name) + ".png";
    const auto r = testsupport::runProgram(
        sandboxProgram(), {c.name, "--headless", "--until", "2500", "--screenshot", "2000:" + shot, "--data-dir", "d"},
        dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto png = rt::cairo::readPng((dir / shot).string());
    ASSERT_NE(png, nullptr);
    EXPECT_GE(pixelsNear(*png, c.color), c.atLeast);
  }
}

TEST(SandboxHeadlessTest, ABadSceneOrOptionStopsWithTheUsage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{}, "usage: sandbox NAME"},
      {{"lava", "--headless"},
       "sandbox: expected a scene, one of water, verlet, actor, camera, collisions, particles, got 'lava'"},
      {{"water", "--until", "soon"}, "--until: expected a whole number of milliseconds"},
  };
  for (const Case& c : cases) {
    const auto r = testsupport::runProgram(sandboxProgram(), c.args);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}
