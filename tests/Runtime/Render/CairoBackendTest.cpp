// The cairo side of drawing: the canvas's groups, images, clips and colour transforms, PNG
// files and the font's measurements.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "RenderTestKit.hpp"
#include "Runtime/Backends/Cairo/Png.hpp"
#include "Runtime/Display/TextField.hpp"

namespace {

using namespace rt;

// Each test gets a fresh 40 x 20 bitmap with a canvas drawing into it. Members are built in the
// order they are declared, so target has to stay above canvas, which is created from it and goes
// away first.
class CanvasTest : public rendertest::RenderFixture {
 protected:
  BitmapData target{40, 20};
  std::unique_ptr<Canvas> canvas = drawing->canvases().create(target);

  void rect(double x, double y, double w, double h, const Paint& p) {
    canvas->beginPath();
    canvas->moveTo(x, y);
    canvas->lineTo(x + w, y);
    canvas->lineTo(x + w, y + h);
    canvas->lineTo(x, y + h);
    canvas->closePath();
    canvas->fill(p);
  }
  // Syncs before reading, so that the pixel is taken only once the canvas has finished its drawing
  // into the bitmap. Tests that read target directly must call sync() themselves.
  std::uint32_t at(int x, int y) {
    canvas->sync();
    return target.getPixel32(x, y);
  }
};

TEST_F(CanvasTest, AGroupAtHalfAlphaHidesItsOwnOverlaps) {
  canvas->pushGroup();
  rect(0, 0, 30, 20, Paint::solid(0x0000FF));
  rect(10, 0, 30, 20, Paint::solid(0x0000FF));
  // Column 5 lies under one rectangle and column 20 under both. Were the alpha applied to each
  // rectangle, the overlap would reach 0.75, about 191, instead of 128.
  canvas->popGroup(0.5, BlendMode::Normal);
  EXPECT_EQ(at(5, 10), at(20, 10));
  EXPECT_NEAR(double(at(20, 10) >> 24), 128, 1);
}

TEST_F(CanvasTest, ColourTransformAndGlobalAlphaApplyToPaint) {
  canvas->setColorTransform(ColorTransform::tint(0xFF0000));
  canvas->setGlobalAlpha(0.5);
  rect(0, 0, 40, 20, Paint::solid(0x00FF00));
  const std::uint32_t p = at(20, 10);
  EXPECT_NEAR(double(p >> 24), 128, 1);
  // The tint replaces the green paint with full red, and pixels are premultiplied, so at half
  // alpha red reads 128 like the alpha, not 255.
  EXPECT_NEAR(double((p >> 16) & 255), 128, 1);
  EXPECT_EQ(p & 0xFFFF, 0u);
}

TEST_F(CanvasTest, ClipsAreUndoneByRestore) {
  canvas->save();
  canvas->clipRect({0, 0, 10, 20});
  rect(0, 0, 40, 20, Paint::solid(0xFF0000));
  canvas->restore();
  EXPECT_EQ(at(5, 5), 0xFFFF0000u);
  EXPECT_EQ(at(15, 5), 0u);
  rect(0, 0, 40, 20, Paint::solid(0x00FF00));
  EXPECT_EQ(at(15, 5), 0xFF00FF00u);
}

TEST_F(CanvasTest, ImagesAreDrawnThroughTheirMatrixAtTheirAlpha) {
  BitmapData image(2, 2, 0xFFFFFFFF);
  // The matrix enlarges the 2 x 2 image five times and moves it to (10, 5), so it covers columns
  // 10 to 19. Columns 9 and 20 are the first ones outside.
  canvas->drawImage(image, Matrix{5, 0, 0, 5, 10, 5}, 0.5, false);
  EXPECT_EQ(at(9, 7), 0u);
  EXPECT_NEAR(double(at(12, 7) >> 24), 128, 1);
  EXPECT_EQ(at(20, 7), 0u);
}

TEST_F(CanvasTest, TextIsDrawnInTheTextColour) {
  TextFormat f;
  f.size = 18;
  f.color = 0x00FF00;
  f.bold = true;
  canvas->drawText("HH", f, 1, 17);
  canvas->sync();
  int green = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const std::uint32_t p = target.getPixel32(x, y);
      // Counts only fully covered pixels; soft glyph edges have a lower alpha and are left out.
      green += p == 0xFF00FF00u;
      EXPECT_EQ(p & 0xFF00FF, 0u) << "only green, at " << x << "," << y;
    }
  EXPECT_GT(green, 20);
}

TEST(Png, RoundTripsPremultipliedPixels) {
  const auto dir = testsupport::freshDir("png");
  BitmapData b(3, 2);
  b.setPixel32(0, 0, 0xFFFF0000u);
  b.setPixel32(1, 0, 0x80400000u);  // half-transparent red, premultiplied
  b.setPixel32(2, 1, 0x00000000u);
  b.setPixel32(0, 1, 0xFF123456u);
  ASSERT_TRUE(cairo::writePng(b, (dir / "b.png").string()));
  std::string error;
  const auto back = cairo::readPng((dir / "b.png").string(), &error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->width(), 3);
  ASSERT_EQ(back->height(), 2);
  // PNG stores colour that is not premultiplied, so a round trip divides by alpha and multiplies
  // again. Red 64 at alpha 128 becomes 127.5 and must be rounded, hence the tolerance of one.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_LE(rendertest::pixelDifference(b.getPixel32(x, y), back->getPixel32(x, y)), 1);
}

TEST(Png, ReportsWhatWentWrong) {
  const auto dir = testsupport::freshDir("png-bad");
  std::string error;
  EXPECT_FALSE(cairo::writePng(BitmapData(2, 2), (dir / "no" / "such" / "dir.png").string(), &error));
  EXPECT_NE(error.find("dir.png"), std::string::npos);
  EXPECT_EQ(cairo::readPng((dir / "missing.png").string(), &error), nullptr);
  EXPECT_NE(error.find("missing.png"), std::string::npos);
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // readPng opens the file.
  std::ofstream(dir / "junk.png") << "not a picture";
  EXPECT_EQ(cairo::readPng((dir / "junk.png").string(), &error), nullptr);
}

class FontMetrics : public rendertest::RenderFixture {};

TEST_F(FontMetrics, TheBundledFontMeasuresText) {
  ASSERT_TRUE(drawing->fontsLoaded());
  const TextMeasurer& m = TextMeasurer::current();
  EXPECT_EQ(&m, &drawing->measurer());
  TextFormat f;
  f.size = 20;
  EXPECT_GT(m.advance("WWW", f), m.advance("iii", f));
  const double regular = m.advance("Ladybug Bay", f);
  f.bold = true;
  EXPECT_GT(m.advance("Ladybug Bay", f), regular);
  // Bold goes off again so that only the size differs from the measurement kept in regular.
  f.bold = false;
  f.size = 40;
  // Unhinted metrics: twice the size is exactly twice the advance, so layout holds at any zoom.
  EXPECT_NEAR(m.advance("Ladybug Bay", f), 2 * regular, 1e-6);
  EXPECT_GT(m.lineHeight(f), m.ascent(f));
  EXPECT_GT(m.ascent(f), 20);
  // Text fields lay out with it.
  TextField t;
  t.autoSize(true);
  t.format(f);
  t.text("Ladybug Bay");
  EXPECT_NEAR(t.textWidth(), 2 * regular, 1e-6);
}

TEST_F(FontMetrics, UninstallingFallsBackToTheEstimate) {
  // Kept only as an address to compare; it must not be dereferenced once drawing has been reset.
  const TextMeasurer* real = &drawing->measurer();
  drawing.reset();
  EXPECT_NE(&TextMeasurer::current(), real);
}

}  // namespace
