// Small scenes drawn by the renderer and compared with reference pictures: fills, strokes,
// nested transforms, alpha and colour transforms, blend modes, glow, text, bitmaps, quality,
// captures and window scaling.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "RenderTestKit.hpp"
#include "Runtime/Display/Bitmap.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Display/TextField.hpp"

namespace {

using namespace rt;
using rendertest::matchesReference;

// Doubles, so that scenes can compute with fractions of the stage; bitmap sizes need a cast.
constexpr double kW = 200, kH = 150;

// Needs a default constructor, so objects that take constructor arguments are built by hand in the
// tests. The new object goes on top of the parent's earlier children, which makes the order of
// calls the drawing order; x and y are in the parent's coordinates.
template <class T>
std::shared_ptr<T> add(DisplayObjectContainer& parent, double x, double y) {
  auto o = std::make_shared<T>();
  o->setPosition(x, y);
  parent.addChild(o);
  return o;
}

// The stops run along the line from (x0, y0) to (x1, y1), in the coordinates of the shape that
// uses the paint: from x 10 to x 90, a stop at 0.5 lies at x 50.
Paint linear(double x0, double y0, double x1, double y1, std::vector<GradientStop> stops) {
  Paint p;
  p.kind = Paint::Kind::Linear;
  p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
  p.stops = std::move(stops);
  return p;
}

// (cx, cy) and r give the outer circle, where the last stop lies; (fx, fy) is the focus, where the
// first one starts. A focus away from the centre gives an off-centre highlight.
Paint radial(double cx, double cy, double r, double fx, double fy, std::vector<GradientStop> stops) {
  Paint p;
  p.kind = Paint::Kind::Radial;
  p.x0 = cx, p.y0 = cy, p.r1 = r, p.fx = fx, p.fy = fy;
  p.stops = std::move(stops);
  return p;
}

/// A ladybug-ish badge: red disc with a dark outline and three spots, centred on the origin.
void drawBadge(Graphics& g, double r) {
  // Positions and radii follow r, but the outline stays 3 wide. With r = 18 the focus is at (-6,
  // -6), so the highlight is at the upper left, which also shows in the references which way a
  // badge is turned.
  g.lineStyle(3, 0x3A2418);
  g.beginPaintFill(radial(0, 0, r, -r / 3, -r / 3, {{0, 0xFF8A70}, {1, 0xD0302A}}));
  g.drawCircle(0, 0, r);
  g.endFill();
  // Without this the spots would get the dark outline too.
  g.noLine();
  g.beginFill(0x2A1A12);
  g.drawCircle(-r / 3, -r / 4, r / 5);
  g.drawCircle(r / 3, -r / 5, r / 6);
  g.drawCircle(0, r / 3, r / 5);
  g.endFill();
}

// An n by n bitmap of squares `cell` pixels wide. With 16 and 4, pixel (5, 1) is in square (1, 0),
// an odd sum, and so dark; (5, 5) is in (1, 1) and light.
std::shared_ptr<BitmapData> checker(int n, int cell) {
  auto b = std::make_shared<BitmapData>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const bool dark = ((x / cell) + (y / cell)) % 2;
      // The blue top row and left column win over the pattern. They mark the origin's corner, so a
      // flipped, turned or shifted bitmap is visible in a reference.
      b->setPixel32(x, y, x == 0 || y == 0 ? 0xFF2050C0u : dark ? 0xFF303030u : 0xFFF0E0A0u);
    }
  return b;
}

// Holds the stage that each test fills and the frame it is drawn into. Background and quality are
// set before each test, so a reference depends on them; a test that wants others sets them itself
// before rendering.
class SceneRender : public rendertest::RenderFixture {
 protected:
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(kW, kH);
  BitmapData frame{int(kW), int(kH)};

  void SetUp() override {
    renderer().background(0xFFEAF4F8);
    stage->quality(Quality::High);
  }
  // Frame and matrix take the same scale, so the stage fills the frame exactly: 1.6 gives 320 by
  // 240. The returned reference is to the shared frame, which the next call overwrites, so a
  // picture must be compared before rendering again.
  BitmapData& render(double scale = 1) {
    frame.resize(int(std::lround(kW * scale)), int(std::lround(kH * scale)));
    renderer().renderStage(*stage, frame, Matrix::scaling(scale, scale));
    return frame;
  }
};

TEST_F(SceneRender, GradientsAndFillRules) {
  auto s = add<Shape>(*stage, 0, 0);
  Graphics& g = s->graphics();
  g.beginPaintFill(linear(10, 0, 90, 0, {{0, 0x2E86C1}, {0.5, 0xF4D03F, 0.5}, {1, 0xC0392B}}));
  g.drawRect(10, 10, 80, 50);
  // Here the focus is the centre, giving even rings. The next disc has its focus at (35, 95),
  // about 21 from its centre and so inside the radius of 30.
  g.beginPaintFill(radial(145, 40, 35, 145, 40, {{0, 0xFFFFFF}, {1, 0x1ABC9C}}));
  g.drawCircle(145, 40, 35);
  g.beginPaintFill(radial(50, 110, 30, 35, 95, {{0, 0xFDEBD0}, {0.7, 0xE67E22}, {1, 0x784212}}));
  g.drawCircle(50, 110, 30);
  GraphicsPath ring;
  ring.fill = Paint::solid(0x8E44AD);
  // Under the even-odd rule a point inside both circles is enclosed twice and stays empty, so a
  // ring between radius 15 and 30 is left.
  ring.evenOdd = true;
  // A scratch Graphics, never drawn, that turns the circles into path commands. Both must end up
  // in one path for the fill rule to see them together, hence the joining below.
  Graphics tmp;
  tmp.beginFill(0);
  tmp.drawCircle(145, 110, 30);
  tmp.drawCircle(145, 110, 15);
  tmp.endFill();
  for (const GraphicsPath& p : tmp.paths())
    ring.commands.insert(ring.commands.end(), p.commands.begin(), p.commands.end());
  g.addPath(ring);
  // Overlaps the ring at its upper left, so the 0.7 alpha has something to show through.
  g.beginFill(0x27AE60, 0.7);
  g.drawRoundRect(80, 70, 50, 25, 10);
  g.endFill();
  EXPECT_TRUE(matchesReference(render(), "gradients"));
}

TEST_F(SceneRender, StrokesCapsJoinsAndCurves) {
  auto s = add<Shape>(*stage, 0, 0);
  Graphics& g = s->graphics();
  const StrokeStyle::Cap caps[] = {StrokeStyle::Cap::Round, StrokeStyle::Cap::Butt, StrokeStyle::Cap::Square};
  const StrokeStyle::Join joins[] = {StrokeStyle::Join::Round, StrokeStyle::Join::Miter, StrokeStyle::Join::Bevel};
  // Caps and joins are paired by index, not combined: round with round, butt with miter, square
  // with bevel. The wide line and the sharp peak at x + 20 make the differences easy to see.
  for (int i = 0; i < 3; ++i) {
    StrokeStyle st;
    st.width = 9;
    st.paint = Paint::solid(0x34495E);
    st.cap = caps[i];
    st.join = joins[i];
    g.lineStyle(st);
    const double x = 20 + 60 * i;
    g.moveTo(x, 60);
    g.lineTo(x + 20, 20);
    g.lineTo(x + 40, 60);
  }
  g.lineStyle(0, 0xC0392B);  // hairline
  g.moveTo(10, 80);
  g.lineTo(190, 85);
  g.lineStyle(4, 0x16A085, 0.8);
  g.moveTo(10, 140);
  // Both curves start at the current point, so the cubic one continues from (100, 130), where the
  // quadratic one ended.
  g.curveTo(60, 80, 100, 130);
  g.cubicCurveTo(130, 160, 160, 90, 190, 120);
  StrokeStyle grad;
  grad.width = 6;
  // The gradient is laid out in the shape's coordinates, not along the stroke or over its bounds.
  // The ellipse spans x 60 to 140 of a gradient from 20 to 180, so roughly its middle half shows,
  // from 0.25 to 0.75.
  grad.paint = linear(20, 0, 180, 0, {{0, 0xF39C12}, {1, 0x8E44AD}});
  g.lineStyle(grad);
  // Half transparent, so the green curve drawn earlier stays visible inside the ellipse.
  g.beginFill(0xFFFFFF, 0.5);
  g.drawEllipse(60, 95, 80, 25);
  g.endFill();
  EXPECT_TRUE(matchesReference(render(), "strokes"));
}

TEST_F(SceneRender, NestedTransformsAndRotation) {
  auto outer = add<Sprite>(*stage, 70, 75);
  // The unequal scales matter: the inner sprite is turned by -45 degrees within them, so its badge
  // comes out skewed, which a renderer that kept only one angle and one scale would miss. The leaf
  // adds a third level.
  outer->rotation(20);
  outer->scaleX(1.3);
  outer->scaleY(0.9);
  outer->graphics().beginFill(0xAED6F1);
  outer->graphics().drawRect(-50, -40, 100, 80);
  auto inner = add<Sprite>(*outer, 20, 0);
  inner->rotation(-45);
  drawBadge(inner->graphics(), 18);
  auto leaf = add<Shape>(*inner, 25, 0);
  leaf->rotation(30);
  leaf->graphics().beginFill(0x1E8449);
  leaf->graphics().drawRect(-4, -12, 8, 24);
  auto flipped = add<Sprite>(*stage, 160, 75);
  // A negative scale mirrors the triangle: its tip, at (25, 0) in its own coordinates, ends up on
  // the left.
  flipped->scaleX(-1);
  flipped->rotation(10);
  flipped->graphics().beginFill(0xF5B041);
  flipped->graphics().moveTo(-25, -30);
  flipped->graphics().lineTo(25, 0);
  flipped->graphics().lineTo(-25, 30);
  flipped->graphics().closePath();
  EXPECT_TRUE(matchesReference(render(), "transforms"));
  // The window may be any size: the same scene drawn at 1.6 times, not stretched afterwards.
  EXPECT_TRUE(matchesReference(render(1.6), "transforms-1.6x"));
}

TEST_F(SceneRender, AlphaAndColourTransforms) {
  // The discs are 25 apart with a radius of 22, so they overlap, and the reference fixes how a
  // parent's alpha treats that overlap. Compare the layer in the blend mode scene.
  auto pair = add<Sprite>(*stage, 0, 0);
  pair->alpha(0.5);
  for (double x : {30.0, 55.0}) {
    auto c = add<Shape>(*pair, x, 40);
    c->graphics().beginFill(0x2874A6);
    c->graphics().drawCircle(0, 0, 22);
  }
  auto tinted = add<Shape>(*stage, 120, 40);
  drawBadge(tinted->graphics(), 22);
  tinted->colorTransform(ColorTransform::tint(0x00C0FF, 0.7));
  // Left unchanged, as the badge to judge the coloured ones against.
  auto plain = add<Shape>(*stage, 170, 40);
  drawBadge(plain->graphics(), 22);
  auto darker = add<Shape>(*stage, 30, 110);
  drawBadge(darker->graphics(), 22);
  // The first four values multiply and the last four add, so 1 and 0 leave a channel alone. This
  // one scales a channel down; the brighter badge below adds 80 to two of them.
  darker->colorTransform({0.3, 1, 1, 1, 0, 0, 0, 0});
  auto brighter = add<Shape>(*stage, 85, 110);
  drawBadge(brighter->graphics(), 22);
  brighter->colorTransform({1, 1, 1, 1, 80, 80, 0, 0});
  // Alpha multiplies down the tree: 0.5 in 0.5 leaves the badge at 0.25.
  auto outer = add<Sprite>(*stage, 0, 0);
  outer->alpha(0.5);
  auto nested = add<Sprite>(*outer, 150, 110);
  nested->alpha(0.5);
  drawBadge(nested->graphics(), 22);
  EXPECT_TRUE(matchesReference(render(), "alpha-colour"));
}

TEST_F(SceneRender, BlendModes) {
  auto back = add<Shape>(*stage, 0, 0);
  // Four stripes of 37.5 fill the height of 150. The discs in the upper row span y 12 to 68 and so
  // cross a light and a dark stripe, which shows each blend mode over both.
  for (int i = 0; i < 4; ++i) {
    back->graphics().beginFill(i % 2 ? 0x5D6D7E : 0xF7DC6F);
    back->graphics().drawRect(0, i * 37.5, kW, 37.5);
  }
  const BlendMode modes[] = {BlendMode::Add, BlendMode::Multiply, BlendMode::Screen};
  for (int i = 0; i < 3; ++i) {
    auto s = add<Shape>(*stage, 35 + 65 * i, 40);
    s->graphics().beginFill(0xC0392B);
    s->graphics().drawCircle(0, 0, 28);
    s->blendMode(modes[i]);
  }
  // A group: its two overlapping discs are combined with each other normally, then multiplied
  // with the stripes as one.
  auto group = add<Sprite>(*stage, 60, 110);
  group->blendMode(BlendMode::Multiply);
  for (double x : {-15.0, 15.0}) {
    auto c = add<Shape>(*group, x, 0);
    c->graphics().beginFill(x < 0 ? 0x3498DB : 0x2ECC71);
    c->graphics().drawCircle(0, 0, 25);
  }
  // A layer at half alpha: the overlap does not show through.
  auto layer = add<Sprite>(*stage, 150, 110);
  layer->blendMode(BlendMode::Layer);
  // Same arrangement as the group beside it, but here the discs share a colour, so an overlap that
  // showed through would appear as a darker lens.
  layer->alpha(0.5);
  for (double x : {-15.0, 15.0}) {
    auto c = add<Shape>(*layer, x, 0);
    c->graphics().beginFill(0x8E44AD);
    c->graphics().drawCircle(0, 0, 25);
  }
  EXPECT_TRUE(matchesReference(render(), "blend-modes"));
}

TEST_F(SceneRender, Glow) {
  auto star = add<Shape>(*stage, 45, 45);
  Graphics& g = star->graphics();
  g.beginFill(0xF4D03F);
  // Ten points, 36 degrees apart, alternate between radius 28 and 12. Starting at -90 degrees puts
  // the first tip straight up, at (0, -28).
  for (int i = 0; i < 10; ++i) {
    const double a = i * std::numbers::pi / 5 - std::numbers::pi / 2, r = i % 2 ? 12 : 28;
    // The first point has to open the outline with moveTo; the others extend it.
    i ? g.lineTo(r * std::cos(a), r * std::sin(a)) : g.moveTo(r * std::cos(a), r * std::sin(a));
  }
  g.closePath();
  g.endFill();
  star->glow(GlowFilter{0xFF6F00, 1, 12, 12, 2, false, false});
  auto inner = add<Shape>(*stage, 120, 45);
  inner->graphics().beginFill(0x5DADE2);
  inner->graphics().drawCircle(0, 0, 28);
  // The last two flags choose the kind of glow: inside the shape here, knocked out for the next
  // disc, and plain outer for the star.
  inner->glow(GlowFilter{0x1B2631, 0.9, 14, 14, 1.5, true, false});
  auto knock = add<Shape>(*stage, 170, 45);
  knock->graphics().beginFill(0x000000);
  knock->graphics().drawCircle(0, 0, 18);
  knock->glow(GlowFilter{0x27AE60, 1, 10, 10, 2, false, true});
  auto group = add<Sprite>(*stage, 60, 110);
  // The glow belongs to the sprite, which draws nothing itself, so it has to be built from the
  // children's combined picture. The badges' outlines reach 19.5 from centres 40 apart, leaving a
  // gap of 1 pixel for it to bridge.
  group->glow(GlowFilter{0xFFFFFF, 1, 8, 8, 3, false, false});
  for (double x : {-20.0, 20.0}) {
    auto c = add<Shape>(*group, x, 0);
    drawBadge(c->graphics(), 18);
  }
  auto label = add<TextField>(*stage, 110, 95);
  label->setBox(90, 40);
  label->format({"Comic Neue", 22, 0xFFFFFF, true, TextAlign::Center});
  label->text("Glow!");
  label->glow(GlowFilter{0xC0392B, 1, 6, 6, 3, false, false});
  EXPECT_TRUE(matchesReference(render(), "glow"));
}

TEST_F(SceneRender, TextAlignmentBoldAndWrap) {
  const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
  const char* words[] = {"Left", "Centre", "Right"};
  for (int i = 0; i < 3; ++i) {
    // An outline with the same position and size as the text box, so the reference shows the
    // alignment against its edges. It is added first and lies beneath the text.
    auto frameBox = add<Shape>(*stage, 5, 5 + 22 * i);
    frameBox->graphics().lineStyle(1, 0xAAB7B8);
    frameBox->graphics().drawRect(0, 0, 110, 20);
    auto t = add<TextField>(*stage, 5, 5 + 22 * i);
    t->setBox(110, 20);
    // The middle row alone is bold, so bold and regular text can be compared at one size.
    t->format({"Comic Neue", 14, 0x1B2631, i == 1, aligns[i]});
    t->text(words[i]);
  }
  auto wrap = add<TextField>(*stage, 120, 5);
  // The text is far wider than 78, so it has to break into several lines; the fields below size
  // themselves to one line instead.
  wrap->setBox(78, 140);
  wrap->wordWrap(true);
  wrap->format({"Comic Neue", 12, 0x6C3483, false, TextAlign::Left});
  wrap->text("The ladybug flies over the bay to the flowers and home again.");
  auto big = add<TextField>(*stage, 5, 72);
  big->autoSize(true);
  big->format({"Comic Neue", 26, 0xC0392B, true, TextAlign::Left});
  big->text("Score 1250");
  auto turned = add<TextField>(*stage, 20, 115);
  turned->autoSize(true);
  turned->rotation(-8);
  turned->scaleX(1.2);
  turned->scaleY(1.2);
  turned->format({"Comic Neue", 12, 0x117864, false, TextAlign::Left});
  turned->text("Level 7 — 3 flowers left");
  EXPECT_TRUE(matchesReference(render(), "text"));
  // The text is laid out and drawn for a frame of 400 by 300, with a reference of its own, since
  // enlarging the first picture would give blurred letters.
  EXPECT_TRUE(matchesReference(render(2), "text-2x"));
}

TEST_F(SceneRender, BitmapsScaledRotatedAndTinted) {
  // One bitmap shared by all the objects below, so the differences between them come from their
  // own settings.
  const auto bmp = checker(16, 4);
  auto plain = add<Bitmap>(*stage, 5, 5);
  plain->bitmapData(bmp);
  auto blocky = add<Bitmap>(*stage, 30, 5);
  blocky->bitmapData(bmp);
  blocky->scaleX(3);
  blocky->scaleY(3);
  // Built by hand because add() cannot pass the smoothing flag. Same size as the blocky one beside
  // it, 48 pixels, so hard and smoothed enlargement can be compared.
  auto smooth = std::make_shared<Bitmap>(bmp, true);
  smooth->setPosition(85, 5);
  smooth->scaleX(3);
  smooth->scaleY(3);
  stage->addChild(smooth);
  auto turned = std::make_shared<Bitmap>(bmp, true);
  turned->setPosition(165, 10);
  turned->rotation(30);
  turned->scaleX(1.5);
  turned->scaleY(1.5);
  stage->addChild(turned);
  auto faded = add<Bitmap>(*stage, 10, 70);
  faded->bitmapData(bmp);
  faded->scaleX(2);
  faded->scaleY(2);
  faded->alpha(0.5);
  auto tinted = add<Bitmap>(*stage, 50, 70);
  tinted->bitmapData(bmp);
  tinted->scaleX(2);
  tinted->scaleY(2);
  tinted->colorTransform(ColorTransform::tint(0xE74C3C, 0.5));
  auto filled = add<Shape>(*stage, 130, 105);
  // The shift by half the bitmap's 16 pixels centres one tile on the shape's origin. The disc is
  // 70 wide, so the bitmap has to repeat to fill it.
  filled->graphics().beginBitmapFill(bmp, Matrix::translation(-8, -8), true, false);
  filled->graphics().drawCircle(0, 0, 35);
  filled->graphics().endFill();
  EXPECT_TRUE(matchesReference(render(), "bitmaps"));
}

TEST_F(SceneRender, QualityLowAndBest) {
  for (int i = 0; i < 3; ++i) {
    auto s = add<Sprite>(*stage, 40 + 60 * i, 65);
    // Turned by 15, 45 and 75 degrees, so the edges to be smoothed run at several slopes.
    s->rotation(15 + 30 * i);
    drawBadge(s->graphics(), 26);
    auto t = add<TextField>(*stage, 22 + 60 * i, 98);
    t->autoSize(true);
    t->format({"Comic Neue", 13, 0x1B2631, i == 2, TextAlign::Left});
    t->text("x" + std::to_string(i + 2) + " bonus");
  }
  auto wave = add<Shape>(*stage, 0, 0);
  wave->graphics().lineStyle(2, 0x2874A6);
  wave->graphics().moveTo(5, 135);
  for (int x = 15; x <= 195; x += 10) wave->graphics().curveTo(x - 5, x % 20 ? 125 : 145, x, 135);
  // The quality is the one thing changed between the two renders, so whatever differs between the
  // references comes from it. A raster kept from the Low frame must not turn up in the Best one.
  stage->quality(Quality::Low);
  EXPECT_TRUE(matchesReference(render(), "quality-low"));
  stage->quality(Quality::Best);
  EXPECT_TRUE(matchesReference(render(), "quality-best"));
}

TEST_F(SceneRender, CaptureIntoABitmapThroughTheDrawHandler) {
  // Never added to the stage: the capture has to work on an object without a parent.
  auto sprite = std::make_shared<Sprite>();
  drawBadge(sprite->graphics(), 20);
  auto label = add<TextField>(*sprite, -20, 18);
  label->autoSize(true);
  label->format({"Comic Neue", 10, 0x1B2631, true, TextAlign::Left});
  label->text("bug");
  // The sprite's own position, rotation and alpha do not apply to a capture.
  sprite->setPosition(500, 500);
  sprite->rotation(45);
  sprite->alpha(0.2);
  auto shot = std::make_shared<BitmapData>(50, 60);
  // Moves the sprite's origin to (25, 25). The badge, outline included, then spans 3.5 to 46.5 of
  // the 50 pixels, and the label starts at (5, 43), within the height of 60.
  shot->draw(*sprite, Matrix::translation(25, 25));
  auto shown = std::make_shared<Bitmap>(shot, true);
  shown->setPosition(60, 30);
  stage->addChild(shown);
  auto turned = std::make_shared<Bitmap>(shot, true);
  turned->setPosition(120, 60);
  turned->rotation(-30);
  turned->scaleX(1.3);
  turned->scaleY(1.3);
  stage->addChild(turned);
  EXPECT_TRUE(matchesReference(render(), "capture"));
}

TEST_F(SceneRender, LetterboxClipsToTheStage) {
  auto s = add<Shape>(*stage, 0, 0);
  s->graphics().beginFill(0x2E86C1);
  s->graphics().drawRect(-50, -50, kW + 100, kH + 100);  // reaches past the stage on every side
  s->graphics().beginFill(0xF4D03F);
  s->graphics().drawCircle(kW / 2, kH / 2, 40);
  // Set up without render(), which would give the frame the stage's proportions. The stage is 200
  // wide and shifted by 50, so it covers columns 50 to 249 and leaves a bar of 50 on either side.
  frame.resize(300, 150);
  renderer().background(0xFF000000);
  renderer().renderStage(*stage, frame, Matrix{1, 0, 0, 1, 50, 0});
  // Columns 49 and 250 are the ones just outside the stage. The blue rectangle would reach across
  // both bars if it were not clipped.
  EXPECT_EQ(frame.getPixel32(49, 75), 0xFF000000u);
  EXPECT_EQ(frame.getPixel32(250, 75), 0xFF000000u);
  EXPECT_TRUE(matchesReference(frame, "letterbox"));
}

}  // namespace
