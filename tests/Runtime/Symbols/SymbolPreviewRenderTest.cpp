// The demo art drawn through the real renderer, and the preview tool that artists use to look
// at symbols.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"
#include "Runtime/Backends/Cairo/Png.hpp"
#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Support/TestPaths.hpp"

namespace {

// Two kinds of check use this directory. The first test loads symbols in process, rasterises them
// through drawn() and judges the pixels by opacity and by difference between frames. The fixture's
// tests instead launch the built symbolpreview program through run() and examine its exit status
// and the PNG it leaves behind. One of them also loads the symbols in process, to compute the size
// the tool should have produced. In-process loading reads the source tree while the tool gets the
// assets copied to the build directory, so that comparison needs the copy to be current.
const auto kSymbols = testsupport::sourceDir() / "assets" / "symbols";

// Draws `clip` at `frame` into a bitmap the size of its bounds; returns it.
rt::BitmapData drawn(rt::MovieClip& clip, int frame) {
  // The frame is chosen before measuring, since the bounds depend on what the clip is showing.
  clip.gotoAndStop(frame);
  const rt::Rect b = clip.getBounds(&clip);
  // Truncating and adding 2 leaves a pixel free at the left and top and still fits a fractional
  // width: 10.6 gives 12 pixels, with the art spanning 1 to 11.6.
  rt::BitmapData bitmap(int(b.width) + 2, int(b.height) + 2, 0);
  bitmap.draw(clip, rt::Matrix::translation(1 - b.x, 1 - b.y));
  return bitmap;
}

// Counts only pixels more than half opaque, so faint antialiased edges add nothing. The border
// added by drawn() is part of the total, which keeps the divisor above zero.
double coveredShare(const rt::BitmapData& b) {
  long covered = 0;
  for (int i = 0; i < b.width() * b.height(); ++i) covered += (b.pixels()[i] >> 24) > 128;
  return double(covered) / double(b.width() * b.height());
}

TEST(DemoArtRender, EverySymbolPaintsItsBoundsAndTheWingsFlap) {
  const auto drawing = rt::cairo::install(testsupport::buildDir() / "assets");
  rt::SymbolLibrary lib;
  lib.loadDirectory(kSymbols);
  for (const std::string& name : lib.names()) {
    SCOPED_TRACE(name);
    // The cast yields null for a symbol that is not a movie clip, so one such name ends the test.
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(lib.instantiate(name));
    ASSERT_TRUE(clip);
    // Round art leaves corners empty, text leaves gaps; a fifth is far above a blank drawing.
    EXPECT_GT(coveredShare(drawn(*clip, 1)), name == "DemoTitle" ? 0.1 : 0.2);
  }
  auto bug = std::dynamic_pointer_cast<rt::MovieClip>(lib.instantiate("DemoLadyBug"));
  const rt::BitmapData up = drawn(*bug, bug->frameOfLabel("fly_Start"));
  const rt::BitmapData down = drawn(*bug, 5);
  long differing = 0;
  // Each frame was shifted by its own bounds, so sizes may differ; only the area both share is
  // compared.
  const int w = std::min(up.width(), down.width()), h = std::min(up.height(), down.height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differing += up.getPixel32(x, y) != down.getPixel32(x, y);
  EXPECT_GT(differing, 200);
}

// ---- the tool

int run(const std::string& arguments) {
  // The arguments reach the shell as given, so callers quote their own paths.
  const auto tool = testsupport::buildDir() / "tools" / "symbolpreview";
  const std::string command = "'" + tool.string() + "' " + arguments + " --assets '" +
                              (testsupport::buildDir() / "assets").string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // A tool killed by a signal gives -1, which matches neither the 0 nor the 2 the tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SymbolPreviewTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(testsupport::buildDir() / "tools" / "symbolpreview") ||
        !std::filesystem::exists(testsupport::buildDir() / "assets" / "symbols" / "demo.json"))
      GTEST_SKIP() << "symbolpreview or the copied assets are not built";
    out = testsupport::freshDir("symbolpreview");
  }
  std::filesystem::path out;
};

TEST_F(SymbolPreviewTool, WritesThePictureSizedToTheBoundsTimesTheScale) {
  const auto png = (out / "sun.png").string();
  ASSERT_EQ(run("DemoSun '" + png + "' --scale 2 --frame shine_End --background transparent"), 0);
  const auto picture = rt::cairo::readPng(png);
  ASSERT_TRUE(picture);
  rt::SymbolLibrary lib;
  lib.loadDirectory(kSymbols);
  auto sun = std::dynamic_pointer_cast<rt::MovieClip>(lib.instantiate("DemoSun"));
  sun->gotoAndStop("shine_End");
  const rt::Rect b = sun->getBounds(sun.get());
  // The margin is not scaled: a width of 50 gives 50 * 2 + 24 = 124. The tolerance absorbs
  // rounding to whole pixels.
  EXPECT_NEAR(picture->width(), b.width * 2 + 24, 1.5);  // plus a margin on each side
  EXPECT_NEAR(picture->height(), b.height * 2 + 24, 1.5);
  EXPECT_EQ(picture->getPixel32(0, 0) >> 24, 0u);  // transparent corner
  EXPECT_NE(picture->getPixel32(picture->width() / 2, picture->height() / 2) >> 24, 0u);

  ASSERT_EQ(run("DemoLadyBug '" + (out / "sheet.png").string() + "' --sheet"), 0);
  const auto sheet = rt::cairo::readPng((out / "sheet.png").string());
  ASSERT_TRUE(sheet);
  // Eight frames in a grid of three by three cells of one size.
  EXPECT_EQ(sheet->width() % 3, 0);
  EXPECT_EQ(sheet->height() % 3, 0);
  EXPECT_GT(sheet->width(), 3 * 100);
}

TEST_F(SymbolPreviewTool, SizeWritesASquareIconOfThatSide) {
  const auto png = (out / "icon.png").string();
  ASSERT_EQ(run("DemoLadyBug '" + png + "' --size 48"), 0);
  const auto icon = rt::cairo::readPng(png);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 48);
  EXPECT_EQ(icon->height(), 48);
  EXPECT_EQ(icon->getPixel32(0, 0) >> 24, 0u);  // transparent, whatever --background says
}

TEST_F(SymbolPreviewTool, BadArgumentsAndUnknownNamesExitWithStatus2) {
  const std::string png = "'" + (out / "x.png").string() + "'";
  struct Case {
    const char* what;
    std::string arguments;
  };
  // fly_Start is a label of DemoLadyBug, so that row shows labels are looked up in the chosen
  // symbol.
  for (const Case& c : {Case{"no output file", "DemoSun"}, Case{"unknown option", "DemoSun " + png + " --zoom 2"},
                        Case{"bad scale", "DemoSun " + png + " --scale -1"}, Case{"unknown symbol", "Nope " + png},
                        Case{"frame past the end", "DemoSun " + png + " --frame 99"},
                        Case{"unknown label", "DemoSun " + png + " --frame fly_Start"},
                        Case{"sheet with a frame", "DemoSun " + png + " --sheet --frame 2"},
                        Case{"icon of no size", "DemoSun " + png + " --size 0"},
                        Case{"icon size not a number", "DemoSun " + png + " --size big"},
                        Case{"icon with a frame", "DemoSun " + png + " --size 32 --frame 2"},
                        Case{"icon with a sheet", "DemoSun " + png + " --size 32 --sheet"}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.arguments), 2);
  }
  // All rows that name an output share this path, so a single refused call that still wrote a
  // picture would show here.
  EXPECT_FALSE(std::filesystem::exists(out / "x.png"));
}

}  // namespace
