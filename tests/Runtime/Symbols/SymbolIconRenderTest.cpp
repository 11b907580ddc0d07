// The program's icon: the ladybug drawn square at every size of the desktop's icon theme, fitted
// and centred with a clear margin, from its own timeline rather than its game class.

#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"
#include "Runtime/Symbols/SymbolIcon.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Support/TestPaths.hpp"

namespace {

struct Painted {
  int left, top, right, bottom;  // inclusive box of the pixels with any alpha
};

Painted paintedBox(const rt::BitmapData& b) {
  Painted p{b.width(), b.height(), -1, -1};
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.getPixel32(x, y) >> 24) {
        p.left = std::min(p.left, x);
        p.top = std::min(p.top, y);
        p.right = std::max(p.right, x);
        p.bottom = std::max(p.bottom, y);
      }
  return p;
}

TEST(SymbolIcon, TheLadybugFillsTheSquareInsideItsMarginAtEverySize) {
  const auto drawing = rt::cairo::install(testsupport::buildDir() / "assets");
  rt::SymbolLibrary lib;
  lib.loadDirectory(testsupport::sourceDir() / "assets" / "symbols");
  // LadyBug links to a game class that is not registered here: the icon does not need it.
  for (int size : {16, 32, 64, 512}) {
    SCOPED_TRACE(size);
    const rt::BitmapData icon = rt::drawSymbolIcon(lib, "LadyBug", size);
    ASSERT_EQ(icon.width(), size);
    ASSERT_EQ(icon.height(), size);
    const Painted p = paintedBox(icon);
    const int margin = size / 16;
    // Nothing on the border band (one pixel of antialiasing allowed) ...
    EXPECT_GE(p.left, margin - 1);
    EXPECT_GE(p.top, margin - 1);
    EXPECT_LE(p.right, size - margin);
    EXPECT_LE(p.bottom, size - margin);
    // ... and the longer side of the art spans the room inside it, centred.
    const int spanW = p.right - p.left + 1, spanH = p.bottom - p.top + 1;
    EXPECT_GE(std::max(spanW, spanH), size - 2 * margin - 2);
    EXPECT_NEAR(p.left + p.right, size - 1, 2 + size / 64);
    EXPECT_NEAR(p.top + p.bottom, size - 1, 2 + size / 64);
    // The shell at the centre is opaque.
    EXPECT_EQ(icon.getPixel32(size / 2, size / 2) >> 24, 255u);
  }
}

TEST(SymbolIcon, AnUnknownSymbolThrows) {
  rt::SymbolLibrary lib;
  lib.loadDirectory(testsupport::sourceDir() / "assets" / "symbols");
  EXPECT_THROW((void)rt::drawSymbolIcon(lib, "NoSuchBug", 32), std::runtime_error);
}

}  // namespace
