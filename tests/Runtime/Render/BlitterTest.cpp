// The blitter against a plain reference: every target pixel's centre mapped back into the source
// in doubles, sampled, recoloured and blended in floating point.

#include "Runtime/Render/Blitter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>

#include "Support/AllocationCounter.hpp"

namespace {

using rt::BitmapData;
using rt::BlendMode;
using rt::BlitStyle;
using rt::Filter;
using rt::Matrix;
using rt::PixelRect;

struct Px {
  double a, r, g, b;  // premultiplied, 0..255
};

Px unpack(std::uint32_t p) {
  return {double(p >> 24), double((p >> 16) & 255), double((p >> 8) & 255), double(p & 255)};
}

std::uint32_t pack(const Px& p) {
  auto ch = [](double v) { return std::uint32_t(std::clamp(std::lround(v), 0l, 255l)); };
  return ch(p.a) << 24 | ch(p.r) << 16 | ch(p.g) << 8 | ch(p.b);
}

/// A 7 x 5 source with every pixel different, opaque, half and fully transparent ones among them.
BitmapData makeSource() {
  BitmapData s(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const int a = (x + y) % 4 == 3 ? 0 : (x * 5 + y) % 3 == 0 ? 128 : 255;
      const auto c = [&](int v) { return std::uint32_t(v % 256 * a / 255); };
      s.setPixel32(x, y, std::uint32_t(a) << 24 | c(40 * x + 10) << 16 | c(50 * y + 30) << 8 | c(25 * (x + y)));
    }
  return s;
}

/// A target with an opaque left half and a half-transparent right half.
BitmapData makeTarget() {
  BitmapData t(24, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) t.setPixel32(x, y, x < 12 ? 0xFF204060u : 0x80102030u);
  return t;
}

/// The source at (u, v), or nothing where no texel the filter reads lies in the source.
std::optional<Px> sample(const BitmapData& s, double u, double v, Filter f) {
  auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < s.width() && y < s.height(); };
  auto tap = [&](int x, int y) { return unpack(s.getPixel32(x, y)); };  // transparent outside
  if (f == Filter::Nearest) {
    const int x = int(std::floor(u)), y = int(std::floor(v));
    if (!in(x, y)) return std::nullopt;
    return tap(x, y);
  }
  const double fu = u - 0.5, fv = v - 0.5;
  const int x = int(std::floor(fu)), y = int(std::floor(fv));
  if (!in(x, y) && !in(x + 1, y) && !in(x, y + 1) && !in(x + 1, y + 1)) return std::nullopt;
  const double wx = fu - x, wy = fv - y;
  const Px p00 = tap(x, y), p10 = tap(x + 1, y), p01 = tap(x, y + 1), p11 = tap(x + 1, y + 1);
  auto mix = [&](double a, double b, double c, double d) {
    return (a * (1 - wx) + b * wx) * (1 - wy) + (c * (1 - wx) + d * wx) * wy;
  };
  return Px{mix(p00.a, p10.a, p01.a, p11.a), mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g),
            mix(p00.b, p10.b, p01.b, p11.b)};
}

Px recolour(const Px& s, const BlitStyle& st) {
  const rt::ColorTransform ct = rt::ColorTransform{1, 1, 1, st.alpha}.concat(st.color);
  const double na = std::clamp(s.a * ct.alphaMul + ct.alphaOff, 0.0, 255.0);
  auto ch = [&](double c, double mul, double off) {
    const double straight = s.a > 0 ? c * 255 / s.a : 0;
    return std::clamp(straight * mul + off, 0.0, 255.0) * na / 255;
  };
  return {na, ch(s.r, ct.redMul, ct.redOff), ch(s.g, ct.greenMul, ct.greenOff), ch(s.b, ct.blueMul, ct.blueOff)};
}

Px blend(const Px& d, const Px& s, BlendMode mode) {
  auto each = [&](auto f) { return Px{f(s.a, d.a, true), f(s.r, d.r, false), f(s.g, d.g, false), f(s.b, d.b, false)}; };
  switch (mode) {
    case BlendMode::Add: return each([](double sc, double dc, bool) { return std::min(sc + dc, 255.0); });
    case BlendMode::Screen: return each([](double sc, double dc, bool) { return sc + dc - sc * dc / 255; });
    case BlendMode::Multiply:
      return each([&](double sc, double dc, bool alpha) {
        return alpha ? sc + dc - sc * dc / 255 : (sc * (255 - d.a) + dc * (255 - s.a) + sc * dc) / 255;
      });
    default: return each([&](double sc, double dc, bool) { return sc + dc * (255 - s.a) / 255; });
  }
}

BitmapData referenceBlit(BitmapData target, const BitmapData& src, const Matrix& m, const BlitStyle& st,
                         const PixelRect* clip) {
  const Matrix inv = m.inverted();
  PixelRect area = PixelRect::of(target);
  if (clip) area = area.intersected(*clip);
  for (int y = area.y0; y < area.y1; ++y)
    for (int x = area.x0; x < area.x1; ++x) {
      const rt::Point p = inv.apply({x + 0.5, y + 0.5});
      const std::optional<Px> texel = sample(src, p.x, p.y, st.filter);
      if (!texel) continue;
      const Px s = recolour(*texel, st);
      if (s.a == 0 && s.r == 0 && s.g == 0 && s.b == 0) continue;
      target.setPixel32(x, y, pack(blend(unpack(target.getPixel32(x, y)), s, st.blend)));
    }
  return target;
}

/// Largest channel difference between two bitmaps, and how many pixels differ by more than `tol`.
std::pair<int, int> compare(const BitmapData& a, const BitmapData& b, int tol) {
  int worst = 0, over = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
      int d = 0;
      for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((p >> s) & 255) - int((q >> s) & 255)));
      worst = std::max(worst, d);
      over += d > tol;
    }
  return {worst, over};
}

/// Draws `src` into `got` with the blitter and checks it against the reference drawing of the same
/// onto the target as it was. Fixed-point coordinates may put a pixel centre that lies within
/// 1/65536 of a texel edge on the other side; a rotation has a handful of those at most, so with
/// a tolerance three pixels may pass it. (The matrices keep centres off exact texel edges, where
/// either side is right.)
void expectLikeReference(BitmapData& got, const BitmapData& src, const Matrix& m, const BlitStyle& st,
                         const PixelRect* clip, int tolerance) {
  const BitmapData want = referenceBlit(got, src, m, st, clip);
  rt::Blitter::draw(got, src, m, st, clip);
  const auto [worst, over] = compare(got, want, tolerance);
  EXPECT_LE(over, tolerance ? 3 : 0) << "worst channel difference " << worst;
}

Matrix rotation(double degrees, double cx, double cy) {
  return Matrix::translation(cx, cy) * Matrix::fromTransform(0, 0, 1, 1, degrees) * Matrix::translation(-3.5, -2.5);
}

struct Case {
  std::string name;
  Matrix m;
  Filter filter;
  double alpha = 1;
  PixelRect clip{-100, -100, 100, 100};
  int tolerance = 0;  // per channel; 0 = exact
};

class BlitterCases : public testing::TestWithParam<Case> {};

TEST_P(BlitterCases, MatchesTheReference) {
  const Case& c = GetParam();
  const BitmapData src = makeSource();
  BitmapData got = makeTarget();
  BlitStyle st;
  st.alpha = c.alpha;
  st.filter = c.filter;
  expectLikeReference(got, src, c.m, st, &c.clip, c.tolerance);
}

const Matrix kFlipX{-1, 0, 0, 1, 15, 4};
const Matrix kFlipY{1, 0, 0, -1, 6, 12};

INSTANTIATE_TEST_SUITE_P(
    Matrices, BlitterCases,
    testing::Values(
        Case{"identity", {}, Filter::Nearest}, Case{"identityBilinear", {}, Filter::Bilinear},
        Case{"integerOffset", Matrix::translation(5, 3), Filter::Bilinear},
        Case{"clippedTopLeft", Matrix::translation(-3, -2), Filter::Nearest},
        Case{"clippedBottomRight", Matrix::translation(20, 17), Filter::Nearest},
        Case{"fractionalNearest", Matrix::translation(2.37, 4.61), Filter::Nearest},
        Case{"fractionalBilinear", Matrix::translation(2.37, 4.61), Filter::Bilinear, 1, {-100, -100, 100, 100}, 2},
        Case{"scaleUpNearest", Matrix{2.5, 0, 0, 1.5, 1.1, 2.2}, Filter::Nearest},
        Case{"scaleUpBilinear", Matrix{2.5, 0, 0, 1.5, 1, 2}, Filter::Bilinear, 1, {-100, -100, 100, 100}, 2},
        Case{"scaleDown", Matrix{0.5, 0, 0, 0.5, 3, 3}, Filter::Bilinear, 1, {-100, -100, 100, 100}, 2},
        Case{"rotate30Nearest", rotation(30, 12, 10), Filter::Nearest, 1, {-100, -100, 100, 100}, 1},
        Case{"rotate30Bilinear", rotation(30, 12, 10), Filter::Bilinear, 1, {-100, -100, 100, 100}, 2},
        Case{"rotate90", rotation(90, 12.3, 10.2), Filter::Nearest},
        Case{"rotate180", rotation(180, 12, 10), Filter::Bilinear, 1, {-100, -100, 100, 100}, 1},
        Case{"flipX", kFlipX, Filter::Nearest}, Case{"flipY", kFlipY, Filter::Bilinear},
        Case{"halfAlpha", Matrix::translation(4, 4), Filter::Nearest, 0.5, {-100, -100, 100, 100}, 1},
        Case{"halfAlphaRotated", rotation(-40, 9, 11), Filter::Bilinear, 0.5, {-100, -100, 100, 100}, 2},
        Case{"clipRect", rotation(30, 12, 10), Filter::Bilinear, 1, {8, 7, 15, 12}, 2},
        Case{"rotatedOffTheLeftEdge", rotation(30, 0.5, 10), Filter::Bilinear, 1, {-100, -100, 100, 100}, 2},
        Case{"rotatedOffTheBottomEdge", rotation(75, 20, 19.5), Filter::Nearest, 1, {-100, -100, 100, 100}, 1},
        Case{"rotatedOffTheTopEdge", rotation(-50, 6.3, 0.4), Filter::Bilinear, 1, {-100, -100, 100, 100}, 2},
        Case{"rotatedOffTheRightEdge", rotation(140, 23.6, 8.2), Filter::Nearest, 1, {-100, -100, 100, 100}, 1},
        Case{"scaledPastEveryEdge", Matrix{6, 0, 0, 7, -9.3, -8.6}, Filter::Bilinear, 1, {-100, -100, 100, 100}, 2},
        Case{"nothingOnTarget", Matrix::translation(40, 40), Filter::Bilinear}),
    [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

struct StyleCase {
  std::string name;
  BlendMode blend;
  rt::ColorTransform color;
};

class BlitterStyles : public testing::TestWithParam<StyleCase> {};

TEST_P(BlitterStyles, BlendsAndRecoloursLikeTheReference) {
  const StyleCase& c = GetParam();
  const BitmapData src = makeSource();
  BitmapData got = makeTarget();
  BlitStyle st;
  st.blend = c.blend;
  st.color = c.color;
  for (const Matrix& m : {Matrix::translation(9, 6), rotation(20, 12, 10)})
    expectLikeReference(got, src, m, st, nullptr, 2);
}

INSTANTIATE_TEST_SUITE_P(Styles, BlitterStyles,
                         testing::Values(StyleCase{"add", BlendMode::Add, {}},
                                         StyleCase{"multiply", BlendMode::Multiply, {}},
                                         StyleCase{"screen", BlendMode::Screen, {}},
                                         StyleCase{"tint", BlendMode::Normal, rt::ColorTransform::tint(0xFF8000, 0.6)},
                                         StyleCase{"brighten", BlendMode::Normal, {1.5, 1.2, 0.5, 0.8, 20, -10, 0, 0}},
                                         StyleCase{"alphaOffset", BlendMode::Normal, {1, 1, 1, 0.5, 0, 0, 0, 40}},
                                         StyleCase{"tintedAdd", BlendMode::Add, rt::ColorTransform::tint(0x00FFFF, 1)}),
                         [](const testing::TestParamInfo<StyleCase>& i) { return i.param.name; });

/// Rows long enough to be told solid or clear as a whole, each with its odd pixel (if any) in
/// the last few, which a pass of four at a time reaches last: solid, clear, solid but for a soft
/// last pixel, clear but for a solid last pixel, and mixed.
BitmapData makeWideSource() {
  constexpr int w = 70;
  BitmapData s(w, 5);
  for (int x = 0; x < w; ++x) {
    const std::uint32_t solid = 0xFF000000u | std::uint32_t(x * 3) << 16 | 0x4080u;
    s.setPixel32(x, 0, solid);
    s.setPixel32(x, 2, x == w - 1 ? 0x80402010u : solid);
    s.setPixel32(x, 3, x == w - 1 ? solid : 0);
    s.setPixel32(x, 4, x % 5 == 0 ? 0 : x % 5 == 1 ? 0x60302010u : solid);
  }
  return s;
}

TEST(Blitter, WideRowsMatchTheReference) {
  const BitmapData src = makeWideSource();
  for (const Matrix& m : {Matrix::translation(3, 2), Matrix::translation(-5, 1), Matrix::translation(12.4, 3.7)})
    for (double alpha : {1.0, 0.5}) {
      BitmapData got(90, 10);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 90; ++x) got.setPixel32(x, y, x < 45 ? 0xFF204060u : 0x80102030u);
      BlitStyle st;
      st.alpha = alpha;
      SCOPED_TRACE(testing::Message() << "offset " << m.tx << ", " << m.ty << " alpha " << alpha);
      expectLikeReference(got, src, m, st, nullptr, alpha == 1 ? 0 : 1);
    }
}

/// The stages a blit with measured rows goes through: those that may skip clear pixels, and
/// one that must not (a positive alpha offset makes clear pixels visible).
struct StyleOf {
  const char* name;
  double alpha;
  BlendMode blend;
  rt::ColorTransform color;
  int tolerance;  // against the reference
  [[nodiscard]] BlitStyle with(Filter f) const {
    BlitStyle st;
    st.alpha = alpha;
    st.blend = blend;
    st.color = color;
    st.filter = f;
    return st;
  }
};
const StyleOf kMeasuredStyles[] = {{"plain", 1, BlendMode::Normal, {}, 0},
                                   {"faded", 0.5, BlendMode::Normal, {}, 1},
                                   {"add", 1, BlendMode::Add, {}, 0},
                                   {"tint", 1, BlendMode::Normal, rt::ColorTransform::tint(0xFF8000, 0.6), 2},
                                   {"alphaOffset", 1, BlendMode::Normal, {1, 1, 1, 0.5, 0, 0, 0, 40}, 2}};

/// Blits at whole-pixel offsets that use the source's measured rows: clipped on every side,
/// through every stage.
TEST(Blitter, MeasuredRowsDrawLikeTheReference) {
  const Matrix offsets[] = {Matrix::translation(3, 2), Matrix::translation(-5, -1), Matrix::translation(30, 6),
                            Matrix::translation(12.4, 3.7)};
  const PixelRect clips[] = {{-100, -100, 200, 200}, {10, 3, 40, 8}};
  for (const BitmapData& src : {makeSource(), makeWideSource()}) {
    rt::RowSpans spans;
    spans.measure(src);
    for (const StyleOf& style : kMeasuredStyles)
      for (const Matrix& m : offsets)
        for (const PixelRect& clip : clips) {
          BitmapData got(90, 12);
          for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 90; ++x) got.setPixel32(x, y, x < 45 ? 0xFF204060u : 0x80102030u);
          const BlitStyle st = style.with(Filter::Nearest);
          const BitmapData want = referenceBlit(got, src, m, st, &clip);
          rt::Blitter::draw(got, src, m, st, &clip, &spans);
          const auto [worst, over] = compare(got, want, style.tolerance);
          EXPECT_EQ(over, 0) << style.name << " at " << m.tx << ", " << m.ty << " clip x " << clip.x0
                             << ": worst channel difference " << worst;
        }
  }
}

/// A sprite as the renderer rasterises one: a soft-edged disc with a hole, clear corners and a
/// clear border.
BitmapData makeDisc() {
  BitmapData s(21, 19);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const double d = std::hypot(x + 0.5 - 10.5, y + 0.5 - 9.5);
      const double cover = std::clamp(8.5 - d, 0.0, 1.0) * (std::fabs(d - 3) < 1 ? 0.0 : 1.0);
      const auto a = std::uint32_t(std::lround(cover * 255));
      s.setPixel32(x, y, a << 24 | (a * (x * 11 % 256) / 255) << 16 | (a * (y * 13 % 256) / 255) << 8 | a / 3);
    }
  return s;
}

/// Turned and scaled blits take what they know of the source (its clear border) from the
/// measured rows; that may change no pixel, for any filter, stage or clip, whether the
/// source's border is clear or not.
TEST(Blitter, MeasuredRowsChangeNoPixelOfTurnedBlits) {
  const Matrix turns[] = {rotation(30, 20.2, 18.9),
                          rotation(45, 19.5, 20.5),
                          rotation(90, 21, 20),
                          rotation(-160, 20.7, 19.3),
                          Matrix::translation(8.3, 4.1) * Matrix::fromTransform(0, 0, 1.7, 1.3, 10),
                          Matrix::translation(14.6, 12.2) * Matrix::scaling(0.6, 0.8)};
  const PixelRect clips[] = {{-100, -100, 200, 200}, {15, 9, 30, 26}};
  for (const BitmapData& src : {makeDisc(), makeSource()}) {
    rt::RowSpans spans;
    spans.measure(src);
    for (Filter f : {Filter::Nearest, Filter::Bilinear})
      for (const StyleOf& style : kMeasuredStyles)
        for (const Matrix& m : turns)
          for (const PixelRect& clip : clips) {
            const BlitStyle st = style.with(f);
            BitmapData got(44, 40), want(44, 40);
            for (BitmapData* t : {&got, &want})
              for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 44; ++x) t->setPixel32(x, y, x < 22 ? 0xFF204060u : 0x80102030u);
            rt::Blitter::draw(want, src, m, st, &clip);
            rt::Blitter::draw(got, src, m, st, &clip, &spans);
            EXPECT_EQ(compare(got, want, 0).first, 0)
                << style.name << (f == Filter::Nearest ? " nearest" : " bilinear") << " source " << src.width()
                << " matrix " << m.a << " " << m.b << " " << m.tx << " clip x " << clip.x0;
          }
  }
}

/// A nearest blit covers exactly the target pixels whose centres land on the source: none is
/// lost or added at either end of a row, whether the row's ends fall mid-pixel, near a pixel's
/// edge, or the sprite barely turns (one coordinate changes by a hair along a row). Only a
/// centre within fixed-point rounding of the source's edge may go either way.
TEST(Blitter, NearestCoversThePixelsWhoseCentresLandOnTheSource) {
  BitmapData src(37, 23);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) src.setPixel32(x, y, 0xFF000000u | std::uint32_t(x * 7 + y));
  const Matrix turns[] = {Matrix::translation(30, 40) * Matrix::fromTransform(0, 0, 1, 1, 0.01),
                          Matrix::translation(60, 12) * Matrix::fromTransform(0, 0, 1, 1, 89.99),
                          Matrix::translation(41.5, 20.5) * Matrix::fromTransform(0, 0, 1, 1, 90),
                          Matrix::translation(35, 60) * Matrix::fromTransform(0, 0, 1.5, 2, 180),
                          Matrix::translation(20.25, 9.75) * Matrix::fromTransform(0, 0, 2.5, 0.5, 37),
                          Matrix::translation(70, 5) * Matrix::fromTransform(0, 0, 0.7, 1.9, 123.4),
                          Matrix::translation(10, 70) * Matrix::fromTransform(0, 0, 1, 1, -45)};
  for (const Matrix& m : turns) {
    BitmapData got(100, 100);
    rt::Blitter::draw(got, src, m);
    const Matrix inv = m.inverted();
    int wrong = 0;
    for (int y = 0; y < got.height(); ++y)
      for (int x = 0; x < got.width(); ++x) {
        const rt::Point p = inv.apply({x + 0.5, y + 0.5});
        const double edge =
            std::min({std::fabs(p.x), std::fabs(p.y), std::fabs(p.x - src.width()), std::fabs(p.y - src.height())});
        if (edge < 1e-3) continue;
        const bool on = p.x > 0 && p.y > 0 && p.x < src.width() && p.y < src.height();
        wrong += on != (got.getPixel32(x, y) != 0);
      }
    EXPECT_EQ(wrong, 0) << "matrix " << m.a << " " << m.b << " " << m.c << " " << m.d << " " << m.tx << " " << m.ty;
  }
}

TEST(Blitter, RowsMeasuredOnAnotherBitmapAreIgnored) {
  const BitmapData src = makeWideSource();
  rt::RowSpans spans;
  spans.measure(BitmapData(70, 2));  // clear, and too short: trusting it would draw nothing
  BitmapData got(90, 10), want(90, 10);
  rt::Blitter::draw(got, src, Matrix::translation(4, 2), {}, nullptr, &spans);
  rt::Blitter::draw(want, src, Matrix::translation(4, 2));
  EXPECT_EQ(compare(got, want, 0).second, 0);
}

TEST(Blitter, MakesNoAllocation) {
  const BitmapData src = makeSource();
  BitmapData dst(64, 64);
  BlitStyle st;
  testsupport::AllocationCounter count;
  for (Filter f : {Filter::Nearest, Filter::Bilinear})
    for (double deg : {0.0, 33.0, 90.0}) {
      st.filter = f;
      st.color = deg == 90 ? rt::ColorTransform::tint(0x123456, 0.5) : rt::ColorTransform{};
      rt::Blitter::draw(dst, src, rotation(deg, 20.3, 20.7), st);
    }
  EXPECT_EQ(count.allocations(), 0u);
}

TEST(Blitter, FillSetsOnlyTheClippedArea) {
  BitmapData t(6, 4, 0xFF000000);
  rt::Blitter::fill(t, {4, -2, 9, 2}, 0x80402010u);
  EXPECT_EQ(t.getPixel32(3, 0), 0xFF000000u);
  EXPECT_EQ(t.getPixel32(4, 0), 0x80402010u);
  EXPECT_EQ(t.getPixel32(5, 1), 0x80402010u);
  EXPECT_EQ(t.getPixel32(5, 2), 0xFF000000u);
}

TEST(Blitter, SingularMatricesAndEmptySourcesDrawNothing) {
  const BitmapData src = makeSource();
  BitmapData t = makeTarget();
  const BitmapData before = t;
  rt::Blitter::draw(t, src, Matrix{0, 0, 0, 1, 3, 3});
  rt::Blitter::draw(t, BitmapData(), Matrix::translation(2, 2));
  EXPECT_EQ(compare(t, before, 0).first, 0);
}

}  // namespace
