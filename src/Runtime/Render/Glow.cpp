#include "Runtime/Render/Glow.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace rt {

namespace {

/// Box radius of one of the two passes: together they spread half the blur size each way.
int boxRadius(double blur, double scale) {
  const double r = blur * scale / 4;
  return r <= 0 ? 0 : std::max(1, int(std::lround(r)));
}

/// One box blur of radius r along rows (step 1) or columns (step = width) of `plane`, values
/// beyond the edges taken as `outside`.
void boxPass(std::vector<float>& plane, std::vector<float>& line, int width, int height, int r, bool rows,
             float outside) {
  if (r <= 0) return;
  const int len = rows ? width : height, lines = rows ? height : width;
  const std::size_t step = rows ? 1 : std::size_t(width), lineStep = rows ? std::size_t(width) : 1;
  const float norm = 1.0f / float(2 * r + 1);
  line.resize(std::size_t(len));
  for (int l = 0; l < lines; ++l) {
    float* p = plane.data() + std::size_t(l) * lineStep;
    auto at = [&](int i) { return i < 0 || i >= len ? outside : p[std::size_t(i) * step]; };
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int i = 0; i < len; ++i) {
      line[std::size_t(i)] = sum * norm;
      sum += at(i + r + 1) - at(i - r);
    }
    for (int i = 0; i < len; ++i) p[std::size_t(i) * step] = line[std::size_t(i)];
  }
}

}  // namespace

int Glow::padding(double blur, double scale) { return 2 * boxRadius(blur, scale) + 1; }

void Glow::apply(BitmapData& pixels, const GlowFilter& glow, double scaleX, double scaleY) {
  const int w = pixels.width(), h = pixels.height();
  if (w <= 0 || h <= 0 || glow.alpha <= 0) return;
  std::uint32_t* px = pixels.pixels();
  const std::size_t n = std::size_t(w) * std::size_t(h);
  // Inner glow grows inwards from the edges: it blurs the inverse of the shape's alpha.
  std::vector<float> plane(n), line;
  for (std::size_t i = 0; i < n; ++i) {
    const float a = float(px[i] >> 24) / 255.0f;
    plane[i] = glow.inner ? 1 - a : a;
  }
  const float outside = glow.inner ? 1.0f : 0.0f;
  const int rx = boxRadius(glow.blurX, scaleX), ry = boxRadius(glow.blurY, scaleY);
  for (int pass = 0; pass < 2; ++pass) {
    boxPass(plane, line, w, h, rx, true, outside);
    boxPass(plane, line, w, h, ry, false, outside);
  }
  const float cr = float((glow.color >> 16) & 255), cg = float((glow.color >> 8) & 255), cb = float(glow.color & 255);
  const float strength = float(glow.strength), alpha = float(std::clamp(glow.alpha, 0.0, 1.0));
  auto pack = [](float a, float r, float g, float b) {
    auto ch = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return ch(a) << 24 | ch(r) << 16 | ch(g) << 8 | ch(b);
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t s = px[i];
    const float sa = float(s >> 24), sr = float((s >> 16) & 255), sg = float((s >> 8) & 255), sb = float(s & 255);
    const float cover = sa / 255.0f;
    const float ga = std::min(1.0f, plane[i] * strength) * alpha;
    if (glow.inner) {
      // The glow laid atop the shape: it shows only where the shape is.
      const float keep = glow.knockout ? 0.0f : 1 - ga, g = ga * cover;
      px[i] = pack(g * 255 + sa * keep, g * cr + sr * keep, g * cg + sg * keep, g * cb + sb * keep);
    } else {
      // The glow beneath the shape: it shows where the shape does not cover.
      const float g = ga * (1 - cover), keep = glow.knockout ? 0.0f : 1.0f;
      px[i] = pack(g * 255 + sa * keep, g * cr + sr * keep, g * cg + sg * keep, g * cb + sb * keep);
    }
  }
  pixels.touch();
}

}  // namespace rt
