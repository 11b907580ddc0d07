#pragma once
// Shared by the renderer's tests: the cairo drawing stack installed for one test, and the
// comparison of a rendered bitmap with a reference PNG in tests/Runtime/Render/references/.
//
// References are made once by running the render tests with LB_UPDATE_REFERENCES=1, looked at,
// and committed. A failing comparison leaves <name>-actual.png and <name>-diff.png in
// <build>/test-tmp/render/ to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"
#include "Runtime/Backends/Cairo/Png.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Support/TestPaths.hpp"

namespace rendertest {

class RenderFixture : public testing::Test {
 protected:
  std::unique_ptr<rt::cairo::CairoRenderSystem> drawing = rt::cairo::install(testsupport::buildDir() / "assets");
  rt::Renderer& renderer() { return drawing->renderer(); }
};

inline std::filesystem::path referencePath(const std::string& name) {
  return testsupport::sourceDir() / "tests" / "Runtime" / "Render" / "references" / (name + ".png");
}

/// Largest channel difference of two pixels.
inline int pixelDifference(std::uint32_t p, std::uint32_t q) {
  int d = 0;
  for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((p >> s) & 255) - int((q >> s) & 255)));
  return d;
}

/// Passes when at most `maxBadFraction` of the pixels differ from the reference by more than
/// `tolerance` in some channel (antialiasing and font rasterising may move a little).
inline testing::AssertionResult matchesReference(const rt::BitmapData& actual, const std::string& name,
                                                 int tolerance = 24, double maxBadFraction = 0.002) {
  const std::filesystem::path ref = referencePath(name);
  if (const char* update = std::getenv("LB_UPDATE_REFERENCES"); update && std::string(update) == "1") {
    std::filesystem::create_directories(ref.parent_path());
    std::string error;
    if (!rt::cairo::writePng(actual, ref.string(), &error)) return testing::AssertionFailure() << error;
    return testing::AssertionSuccess() << "reference rewritten";
  }
  std::string error;
  const auto want = rt::cairo::readPng(ref.string(), &error);
  if (!want) return testing::AssertionFailure() << error << " (make it with LB_UPDATE_REFERENCES=1)";
  const auto out = testsupport::buildDir() / "test-tmp" / "render";
  auto keep = [&](const rt::BitmapData& diff) {
    std::filesystem::create_directories(out);
    rt::cairo::writePng(actual, (out / (name + "-actual.png")).string());
    rt::cairo::writePng(diff, (out / (name + "-diff.png")).string());
  };
  if (want->width() != actual.width() || want->height() != actual.height()) {
    keep(actual);
    return testing::AssertionFailure() << name << ": size " << actual.width() << "x" << actual.height()
                                       << ", reference " << want->width() << "x" << want->height();
  }
  rt::BitmapData diff(actual.width(), actual.height(), 0xFF000000);
  long bad = 0;
  int worst = 0;
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x) {
      const int d = pixelDifference(actual.getPixel32(x, y), want->getPixel32(x, y));
      worst = std::max(worst, d);
      if (d > tolerance) {
        ++bad;
        diff.setPixel32(x, y, 0xFFFF0000u | std::uint32_t(std::min(255, d)) << 8);
      }
    }
  const double fraction = double(bad) / (double(actual.width()) * actual.height());
  if (fraction <= maxBadFraction) return testing::AssertionSuccess();
  keep(diff);
  return testing::AssertionFailure() << name << ": " << bad << " pixels (" << fraction * 100
                                     << " %) differ by more than " << tolerance << ", worst " << worst << "; see "
                                     << (out / (name + "-actual.png")).string();
}

}  // namespace rendertest
