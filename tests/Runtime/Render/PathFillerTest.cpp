/*
 * Draws small shapes with the path filler and checks the pixels against values worked out from
 * geometry: covered area, winding, stroke width, gradient position and clip. These tests record a
 * Graphics, draw it onto an opaque black bitmap and, apart from the clip test, read the red
 * channel as a measure of coverage. The last test goes through the renderer instead, comparing a
 * drawing that changed on each frame with the same final drawing shown by a new renderer.
 */
#include "Runtime/Render/PathFiller.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "RenderTestKit.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Support/AllocationCounter.hpp"

namespace {

using rt::BitmapData;
using rt::Graphics;
using rt::Matrix;
using rt::PathFiller;
using rt::PixelRect;

// Larger than any bitmap drawn with it here, so only the target's own bounds limit the drawing.
constexpr PixelRect kEverywhere{-1000, -1000, 1000, 1000};

// Opaque black makes red proportional to coverage when white is drawn: a pixel covered by a
// quarter reads about 64.
BitmapData black(int w, int h) { return BitmapData(w, h, 0xFF000000u); }
int red(const BitmapData& b, int x, int y) { return int((b.getPixel32(x, y) >> 16) & 255); }

/// How much of pixel (x, y) the rectangle [x0, x1) x [y0, y1) covers.
double overlap(int x, int y, double x0, double y0, double x1, double y1) {
  // Clamped at zero because a pixel beyond the rectangle gives a negative length, and two negative
  // lengths would multiply to a positive area. For the box from (2.25, 1.5), pixel (2, 1) is 0.75
  // wide and 0.5 high inside, so 0.375 of it is covered and red should be about 96.
  const double w = std::max(0.0, std::min(x + 1.0, x1) - std::max(double(x), x0));
  const double h = std::max(0.0, std::min(y + 1.0, y1) - std::max(double(y), y0));
  return w * h;
}

TEST(PathFiller, CoversEachPixelByTheAreaInside) {
  struct Box {
    double x, y, w, h;
    Matrix m;
  };
  const Box boxes[] = {{2, 2, 6, 4, {}},            // on whole pixels
                       {2.25, 1.5, 5.5, 3.75, {}},  // fractional edges
                       {3.1, 2.9, 0.4, 0.3, {}},    // inside one pixel
                       {1, 1, 3, 2, Matrix::scaling(1.5, 2.5)},
                       {-4, -3, 9, 7, {}}};  // past the target's corner
  for (const Box& b : boxes) {
    Graphics g;
    g.beginFill(0xFFFFFF);
    g.drawRect(b.x, b.y, b.w, b.h);
    g.endFill();
    BitmapData got = black(14, 14);
    PathFiller().draw(got, g, b.m, {}, kEverywhere, 0.1);
    // The matrices here only scale, so the mapped box is still an upright rectangle and overlap()
    // applies exactly. The fourth box becomes (1.5, 2.5) to (6, 7.5).
    const rt::Rect r = b.m.applyToRect({b.x, b.y, b.w, b.h});
    // Pixels outside the box are checked too, so paint spilling over an edge fails as well. The
    // tolerance leaves one level for rounding.
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 14; ++x)
        EXPECT_NEAR(red(got, x, y), 255 * overlap(x, y, r.x, r.y, r.right(), r.bottom()), 1.01)
            << "box at " << b.x << ", " << b.y << " pixel " << x << ", " << y;
  }
}

TEST(PathFiller, CurvesAndTurnedShapesCoverTheirArea) {
  // A circle of radius 9 (drawn with curves), and a square turned by 30 degrees.
  Graphics circle, square;
  circle.beginFill(0xFFFFFF);
  circle.drawCircle(16, 16, 9);
  circle.endFill();
  square.beginFill(0xFFFFFF);
  square.drawRect(-6, -6, 12, 12);
  square.endFill();
  const struct {
    const Graphics& g;
    Matrix m;
    double area;
  } cases[] = {{circle, {}, M_PI * 81},
               {square, Matrix::translation(16, 16) * Matrix::fromTransform(0, 0, 1, 1, 30), 144}};
  for (const auto& c : cases) {
    BitmapData got = black(32, 32);
    PathFiller().draw(got, c.g, c.m, {}, kEverywhere, 0.05);
    // Adding up the coverage of all pixels gives the shape's area without needing a reference for
    // each pixel. This holds only while the shape lies wholly inside the bitmap: the circle spans
    // 7 to 25, and the turned square reaches about 8.5 from the centre.
    double sum = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) sum += red(got, x, y) / 255.0;
    EXPECT_NEAR(sum, c.area, c.area * 0.01);  // chords cut inside curves a little
  }
}

TEST(PathFiller, WindingRules) {
  // Two squares, one in the other, drawn the same way round: nonzero fills the inner one,
  // even-odd leaves it a hole.
  for (const bool evenOdd : {false, true}) {
    Graphics g;
    rt::GraphicsPath p;
    p.fill = rt::Paint::solid(0xFFFFFF);
    p.evenOdd = evenOdd;
    // Both squares go into one path, since the winding rule counts across its outlines. They span
    // 2 to 14 and 6 to 10, so pixel (3, 3) is wound once and pixel (8, 8) twice.
    for (const double s : {2.0, 6.0}) {
      const double e = 16 - s;
      p.commands.push_back({rt::PathCommand::Op::Move, 0, 0, 0, 0, s, s});
      p.commands.push_back({rt::PathCommand::Op::Line, 0, 0, 0, 0, e, s});
      p.commands.push_back({rt::PathCommand::Op::Line, 0, 0, 0, 0, e, e});
      p.commands.push_back({rt::PathCommand::Op::Line, 0, 0, 0, 0, s, e});
      p.commands.push_back({rt::PathCommand::Op::Close});
    }
    g.addPath(p);
    BitmapData got = black(16, 16);
    PathFiller().draw(got, g, {}, {}, kEverywhere, 0.1);
    EXPECT_EQ(red(got, 3, 3), 255);
    EXPECT_EQ(red(got, 8, 8), evenOdd ? 0 : 255) << (evenOdd ? "even-odd" : "nonzero");
  }
}

TEST(PathFiller, OverlappingPiecesOfAStrokeDrawOnce) {
  // A see-through zigzag with sharp turns: segments, joins and caps overlap at every corner,
  // and each pixel must still be covered once, at most half white over black.
  for (const auto join : {rt::StrokeStyle::Join::Round, rt::StrokeStyle::Join::Miter, rt::StrokeStyle::Join::Bevel}) {
    Graphics g;
    rt::StrokeStyle style;
    style.width = 6;
    // Half alpha exposes double drawing: one layer of white over black gives 128, two would give
    // about 191. Opaque paint would hide the difference.
    style.paint = rt::Paint::solid(0xFFFFFF, 0.5);
    style.join = join;
    style.cap = rt::StrokeStyle::Cap::Round;
    g.lineStyle(style);
    // The corners (30, 20) and (8, 26), the capped start (5, 5) and the middle of the first
    // segment, pixel (17, 12), are the places probed at the end.
    g.moveTo(5, 5);
    g.lineTo(30, 20);
    g.lineTo(8, 26);
    g.lineTo(34, 34);
    BitmapData got = black(40, 40);
    PathFiller().draw(got, g, {}, {}, kEverywhere, 0.1);
    int brightest = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) brightest = std::max(brightest, red(got, x, y));
    EXPECT_EQ(brightest, 128) << "join " << int(join);
    // ... and covered there at all: pieces turning different ways would cancel at the corners.
    for (const auto& [x, y] : {std::pair{30, 20}, std::pair{8, 26}, std::pair{17, 12}, std::pair{5, 5}})
      EXPECT_EQ(red(got, x, y), 128) << "join " << int(join) << " at " << x << ", " << y;
  }
}

TEST(PathFiller, StrokesReachHalfTheirWidthEachSide) {
  struct Case {
    rt::StrokeStyle::Cap cap;
    double width;
    int firstLit, lastLit;  // columns fully lit on the line's rows
  };
  // The line runs from x = 4 to x = 16, so a butt cap lights columns 4 to 15. A square cap adds
  // half the width, one pixel, at each end: 3 to 16.
  for (const Case c : {Case{rt::StrokeStyle::Cap::Butt, 2, 4, 15}, Case{rt::StrokeStyle::Cap::Square, 2, 3, 16},
                       Case{rt::StrokeStyle::Cap::Butt, 0, 4, 15}}) {
    Graphics g;
    rt::StrokeStyle style;
    style.width = c.width;
    style.paint = rt::Paint::solid(0xFFFFFF);
    style.cap = c.cap;
    g.lineStyle(style);
    // A hairline is centred on 6.5 so that it fills row 6 exactly; at 6 it would be split between
    // rows 5 and 6. The line of width 2 is centred on 6 and fills both of those rows.
    g.moveTo(4, c.width == 0 ? 6.5 : 6);
    g.lineTo(16, c.width == 0 ? 6.5 : 6);
    BitmapData got = black(20, 12);
    PathFiller().draw(got, g, {}, {}, kEverywhere, 0.1);
    const int rows = c.width == 0 ? 1 : 2;  // a hairline is one pixel
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) {
        // Integer division gives the right rows for both widths: two rows run from 5 up to but not
        // including 7, one row from 6 up to 7.
        const bool lit = y >= 6 - rows / 2 && y < 6 + (rows + 1) / 2 && x >= c.firstLit && x <= c.lastLit;
        EXPECT_EQ(red(got, x, y), lit ? 255 : 0)
            << "cap " << int(c.cap) << " width " << c.width << " at " << x << ", " << y;
      }
  }
}

TEST(PathFiller, LinearGradientsRunAlongTheirAxisAndPad) {
  Graphics g;
  rt::Paint p;
  p.kind = rt::Paint::Kind::Linear;
  p.x0 = 4, p.x1 = 14;
  p.stops = {{0, 0x000000}, {1, 0xFFFFFF}};
  g.beginPaintFill(p);
  // The rectangle covers the whole bitmap, so every pixel is fully covered and red shows the
  // gradient alone.
  g.drawRect(0, 0, 20, 4);
  g.endFill();
  BitmapData got = black(20, 4);
  PathFiller().draw(got, g, {}, {}, kEverywhere, 0.1);
  for (int x = 0; x < 20; ++x) {
    // The gradient is taken at the pixel's centre: column 9 gives (9.5 - 4) / 10 = 0.55, about
    // 140. Columns before 4 clamp to black and those from 14 on to white.
    const double t = std::clamp((x + 0.5 - 4) / 10, 0.0, 1.0);
    EXPECT_NEAR(red(got, x, 2), 255 * t, 1.5) << "column " << x;
  }
}

TEST(PathFiller, DrawsOnlyInsideTheClipAndWithoutAllocatingOnceGrown) {
  Graphics g;
  g.lineStyle(5, 0xFFFFFF, 0.5);
  g.beginFill(0x3366CC);
  g.moveTo(0, 20);
  for (int i = 0; i <= 40; ++i) g.lineTo(i * 5, 20 + 6 * std::sin(i * 0.7));
  g.lineTo(200, 60);
  g.lineTo(0, 60);
  g.endFill();
  PathFiller filler;
  BitmapData got = black(200, 64);
  // The drawing runs past the left, right and bottom of this clip, so there is paint to cut off.
  // Its upper bounds are exclusive, as the check below assumes.
  const PixelRect clip{30, 10, 150, 50};
  filler.draw(got, g, {}, {}, clip, 0.1);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 200; ++x) {
      if (x < clip.x0 || x >= clip.x1 || y < clip.y0 || y >= clip.y1) {
        ASSERT_EQ(got.getPixel32(x, y), 0xFF000000u) << x << ", " << y;
      }
    }
  // Counting starts after the first draw, which may grow the filler's storage. The loop must reuse
  // that same filler, as a new one would have to grow again.
  testsupport::AllocationCounter count;
  for (int i = 0; i < 5; ++i) filler.draw(got, g, Matrix::translation(i, 0), {}, clip, 0.1);
  EXPECT_EQ(count.allocations(), 0u);
}

/// A drawing that changes every frame is drawn straight by our filler; once it stops changing
/// the canvas rasterises it. Both must look the same.
class ChangingDrawing : public rendertest::RenderFixture {};

TEST_F(ChangingDrawing, LooksAsItsRasterDoes) {
  rt::Stage stage;
  auto water = std::make_shared<rt::Shape>();
  stage.addChild(water);
  rt::GraphicsPath surface;
  rt::StrokeStyle rim;
  rim.width = 5;
  rim.paint = rt::Paint::solid(0xFFFFFF, 0.5);
  rim.cap = rt::StrokeStyle::Cap::Butt;
  surface.stroke = rim;
  surface.fill.kind = rt::Paint::Kind::Linear;
  // The gradient ends at y = 80 while the shape goes down to 110, so the padding beyond the last
  // stop is compared too.
  surface.fill.y1 = 80;
  surface.fill.stops = {{0, 0x3A7BD5}, {1, 0x0B2E59}};
  auto wave = [&](int frame) {
    surface.commands.clear();
    surface.commands.push_back({rt::PathCommand::Op::Move, 0, 0, 0, 0, 0, 30});
    for (int i = 0; i <= 20; ++i)
      surface.commands.push_back(
          {rt::PathCommand::Op::Line, 0, 0, 0, 0, i * 10.0, 30 + 8 * std::sin(i * 0.6 + frame * 0.3)});
    surface.commands.push_back({rt::PathCommand::Op::Line, 0, 0, 0, 0, 200, 110});
    surface.commands.push_back({rt::PathCommand::Op::Line, 0, 0, 0, 0, 0, 110});
    surface.commands.push_back({rt::PathCommand::Op::Close});
    // Replaces the path within the same shape, so the renderer sees one drawing that changes, not
    // a new object each frame.
    water->graphics().setSinglePath(surface);
  };
  BitmapData straight(200, 120), raster(200, 120);
  for (int frame = 0; frame < 6; ++frame) {
    wave(frame);
    renderer().renderStage(stage, straight, {});
  }
  // A new renderer has not seen the earlier frames, so it has no record of the drawing changing.
  // The shape still holds the path of frame 5, so both bitmaps should show the same wave.
  rt::Renderer fresh(drawing->canvases());
  fresh.renderStage(stage, raster, {});
  int bad = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x)
      bad += rendertest::pixelDifference(straight.getPixel32(x, y), raster.getPixel32(x, y)) > 24;
  // Two rasterisers may shade edge pixels differently, so up to one percent, 240 pixels, may
  // differ by more than 24.
  EXPECT_LE(bad, 200 * 120 / 100) << "pixels that differ visibly";
}

}  // namespace
