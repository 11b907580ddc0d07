#include "Runtime/Render/Blitter.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "Runtime/Render/PixelMath.hpp"

namespace rt {

namespace {

using u32 = std::uint32_t;
using i64 = std::int64_t;
using i32 = std::int32_t;
using pixel::kLanes;
using pixel::mul255;
constexpr int kMaxSide = 16384;  // keeps 16.16 source coordinates inside 32 bits

// ---- pixel arithmetic on two channels at once

/// p and q mixed, f / 256 of q (f in 0..256).
inline u32 lerp256(u32 p, u32 q, u32 f) {
  const u32 g = 256 - f;
  const u32 rb = (((p & kLanes) * g + (q & kLanes) * f) >> 8) & kLanes;
  const u32 ag = (((p >> 8) & kLanes) * g + ((q >> 8) & kLanes) * f) & ~kLanes;
  return rb | ag;
}

/// x / 255 rounded, for x up to 255 * 255.
inline u32 div255(u32 x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// ---- the same on four pixels at once. The 16 bytes are also seen as eight 16-bit lanes, one
// channel each, so that a channel times a factor fits its lane. GCC and Clang compile these
// vector types to SSE2 on x86-64 (and to SIMD128 on the web) without intrinsics.

using V32 = u32 __attribute__((vector_size(16)));
using V16 = std::uint16_t __attribute__((vector_size(16)));

inline V32 load4(const u32* p) {
  V32 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store4(u32* p, V32 v) { std::memcpy(p, &v, sizeof v); }
/// A per-pixel value (0..256) in both lanes of its pixel.
inline V16 spread(V32 perPixel) { return (V16)(perPixel | (perPixel << 16)); }

inline V32 mul255(V32 p, V16 a) {
  V16 rb = (V16)(p & kLanes) * a + 128;
  rb = (rb + (rb >> 8)) >> 8;
  V16 ag = (V16)((p >> 8) & kLanes) * a + 128;
  ag = (ag + (ag >> 8)) >> 8;
  return (V32)rb | ((V32)ag << 8);
}

/// p * (256 - f) + q * f is 256 p + (q - p) f: one product a lane instead of two. The lanes
/// wrap while q < p, but the sum itself (at most 255 * 256) fits a lane, so it comes out exact.
inline V32 lerp256(V32 p, V32 q, V32 f) {
  const V16 w = spread(f);
  const V16 prb = (V16)(p & kLanes), pag = (V16)((p >> 8) & kLanes);
  const V16 rb = ((prb << 8) + ((V16)(q & kLanes) - prb) * w) >> 8;
  const V16 ag = (pag << 8) + ((V16)((q >> 8) & kLanes) - pag) * w;
  return (V32)rb | ((V32)ag & ~kLanes);
}

// ---- colour stages: what becomes of a source pixel before it is combined

// Stages with kVector also work on four pixels at once.

struct Plain {
  static constexpr bool kVector = true;
  u32 operator()(u32 s) const { return s; }
  V32 operator()(V32 s) const { return s; }
};

struct Faded {
  static constexpr bool kVector = true;
  explicit Faded(u32 a) : alpha(a), alpha4{V16{} + std::uint16_t(a)} {}
  u32 alpha;  // 0..255
  V16 alpha4;
  u32 operator()(u32 s) const { return mul255(s, alpha); }
  V32 operator()(V32 s) const { return mul255(s, alpha4); }
};

/// A full colour transform: works on straight colours, as the transform is defined on them.
struct Recoloured {
  static constexpr bool kVector = false;
  float mul[4];  // red, green, blue, alpha
  float off[4];  // in 0..255 units
  u32 operator()(u32 s) const {
    const float a = float(s >> 24);
    const float na = std::clamp(a * mul[3] + off[3], 0.0f, 255.0f);
    if (na < 0.5f) return 0;
    const float toStraight = a > 0 ? 255.0f / a : 0.0f;
    u32 out = u32(na + 0.5f) << 24;
    for (int i = 0; i < 3; ++i) {
      const int shift = 16 - 8 * i;
      const float c = std::clamp(float((s >> shift) & 255) * toStraight * mul[i] + off[i], 0.0f, 255.0f);
      out |= u32(c * na / 255.0f + 0.5f) << shift;
    }
    return out;
  }
};

// ---- blend stages: how a prepared source pixel combines with the target (premultiplied)

struct Over {
  static constexpr bool kVector = true;
  void operator()(u32& d, u32 s) const { d = pixel::over(d, s); }
  V32 operator()(V32 d, V32 s) const { return s + mul255(d, spread(255 - (s >> 24))); }
};

struct Add {
  static constexpr bool kVector = false;
  void operator()(u32& d, u32 s) const {
    u32 rb = (d & kLanes) + (s & kLanes);
    u32 ag = ((d >> 8) & kLanes) + ((s >> 8) & kLanes);
    rb |= 0x01000100u - ((rb >> 8) & 0x00010001u);  // saturate lanes that carried
    ag |= 0x01000100u - ((ag >> 8) & 0x00010001u);
    d = (rb & kLanes) | ((ag & kLanes) << 8);
  }
};

struct Multiply {
  static constexpr bool kVector = false;
  void operator()(u32& d, u32 s) const {
    const u32 sa = s >> 24, da = d >> 24;
    u32 out = (sa + da - div255(sa * da)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
      const u32 sc = (s >> shift) & 255, dc = (d >> shift) & 255;
      out |= std::min(div255(sc * (255 - da) + dc * (255 - sa) + sc * dc), 255u) << shift;
    }
    d = out;
  }
};

struct Screen {
  static constexpr bool kVector = false;
  void operator()(u32& d, u32 s) const {
    u32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const u32 sc = (s >> shift) & 255, dc = (d >> shift) & 255;
      out |= (sc + dc - div255(sc * dc)) << shift;
    }
    d = out;
  }
};

constexpr std::uint64_t kAlphas = 0xFF000000FF000000ull;
using V64 = std::uint64_t __attribute__((vector_size(16)));

/// Four source pixels onto d[0..3]. Sprites are mostly clear corners and solid middles: both
/// are cheaper than blending.
template <class Color, class Blend>
inline void put4(u32* d, V32 s, const Color& color, const Blend& blend) {
  const V64 halves = (V64)s;
  if ((halves[0] | halves[1]) == 0) return;
  if (std::is_same_v<Color, Plain> && std::is_same_v<Blend, Over> && (halves[0] & halves[1] & kAlphas) == kAlphas)
    return store4(d, s);
  store4(d, blend(load4(d), color(s)));
}

/// Sixteen source pixels onto d[0..15], tested as one block: a block wholly clear is skipped
/// and one wholly solid (unfaded, drawn over) copied, with a handful of vector instructions
/// instead of four tests; other blocks go by fours.
template <class Color, class Blend>
inline void put16(u32* d, const u32* s, const Color& color, const Blend& blend) {
  const V32 a = load4(s), b = load4(s + 4), c = load4(s + 8), e = load4(s + 12);
  const V64 any = (V64)((a | b) | (c | e));
  if ((any[0] | any[1]) == 0) return;
  if constexpr (std::is_same_v<Color, Plain> && std::is_same_v<Blend, Over>) {
    const V64 all = (V64)((a & b) & (c & e));
    if ((all[0] & all[1] & kAlphas) == kAlphas) {
      store4(d, a), store4(d + 4, b), store4(d + 8, c), store4(d + 12, e);
      return;
    }
  }
  put4(d, a, color, blend), put4(d + 4, b, color, blend), put4(d + 8, c, color, blend), put4(d + 12, e, color, blend);
}

/// Four source pixels fetched one by one (nearest sampling).
struct Quad {
  u32 p0, p1, p2, p3;
};

inline V32 vector(const Quad& q) { return V32{q.p0, q.p1, q.p2, q.p3}; }
inline V32 vector(V32 v) { return v; }

/// Four sampled pixels onto d[0..3], blended without a test: the rows of a turned or scaled
/// sprite cross clear, soft and solid texels in a different order every row, so tests there
/// mispredict more than they save. Over leaves the target as it was under clear pixels and
/// puts solid ones as they are, exactly, as the tests would.
template <class Color, class Blend, class Four>
inline void blend4(u32* d, const Four& s, const Color& color, const Blend& blend) {
  store4(d, blend(load4(d), color(vector(s))));
}

template <class Color, class Blend>
inline void put1(u32& d, u32 s, const Color& color, const Blend& blend) {
  const u32 p = color(s);
  if (p) blend(d, p);
}

/// Whether n source pixels are all solid (1), all clear (-1) or neither (0), in one pass of
/// vector ands and ors without a branch.
inline int rowKind(const u32* s, int n) {
  V32 all = ~V32{}, any{};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const V32 p = load4(s + i);
    all &= p;
    any |= p;
  }
  u32 all1 = all[0] & all[1] & all[2] & all[3], any1 = any[0] | any[1] | any[2] | any[3];
  for (; i < n; ++i) all1 &= s[i], any1 |= s[i];
  return all1 >= 0xFF000000u ? 1 : any1 == 0 ? -1 : 0;
}

/// n source pixels onto a row, every pixel through the colour and blend stages.
template <class Color, class Blend>
inline void mix(u32* d, const u32* s, int n, const Color& color, const Blend& blend) {
  int i = 0;
  if constexpr (Color::kVector && Blend::kVector) {
    for (; i + 16 <= n; i += 16) put16(d + i, s + i, color, blend);
    for (; i + 4 <= n; i += 4) put4(d + i, load4(s + i), color, blend);
  }
  for (; i < n; ++i) put1(d[i], s[i], color, blend);
}

/// Combines n source pixels with a target row: the inner loop of translated blits.
template <class Color, class Blend>
inline void compose(u32* d, const u32* s, int n, const Color& color, const Blend& blend) {
  // A long row (a backdrop's) is usually solid through and through: one pass tells, and a
  // solid row drawn over is a plain copy at memory speed.
  constexpr int kLongRow = 64;
  if constexpr (std::is_same_v<Color, Plain> && std::is_same_v<Blend, Over>) {
    if (n >= kLongRow) {
      const int kind = rowKind(s, n);
      if (kind == 1) return void(std::memcpy(d, s, std::size_t(n) * 4));
      if (kind == -1) return;
    }
  }
  mix(d, s, n, color, blend);
}

struct Pixels {
  u32* dst;
  std::size_t dstStride;
  const u32* src;
  std::size_t srcStride;
  int srcW, srcH;
  const RowSpans* spans;  // the source's measured rows, or null
};

/// A translated blit of a source whose rows were measured: only the rows' drawn runs are
/// visited, and their opaque middles drawn over are copied.
template <class Color, class Blend>
void translatedSpans(const Pixels& px, int dx, int dy, const PixelRect& r, const RowSpans& spans, const Color& color,
                     const Blend& blend) {
  constexpr bool kCopySolid = std::is_same_v<Color, Plain> && std::is_same_v<Blend, Over>;
  const int lo = r.x0 - dx, hi = r.x1 - dx;  // the source columns in the clip
  for (int y = r.y0; y < r.y1; ++y) {
    const RowSpan& row = spans.row(y - dy);
    const int a = std::max(lo, int(row.begin)), b = std::min(hi, int(row.end));
    if (a >= b) continue;
    u32* d = px.dst + std::size_t(y) * px.dstStride + std::size_t(a + dx);
    const u32* s = px.src + std::size_t(y - dy) * px.srcStride + std::size_t(a);
    if constexpr (kCopySolid) {
      const int sa = std::clamp(int(row.solidBegin), a, b), sb = std::clamp(int(row.solidEnd), sa, b);
      mix(d, s, sa - a, color, blend);
      std::memcpy(d + (sa - a), s + (sa - a), std::size_t(sb - sa) * 4);
      mix(d + (sb - a), s + (sb - a), b - sb, color, blend);
    } else {
      mix(d, s, b - a, color, blend);
    }
  }
}

template <class Color, class Blend>
void translated(const Pixels& px, int dx, int dy, const PixelRect& area, const Color& color, const Blend& blend) {
  const PixelRect r = area.intersected({dx, dy, dx + px.srcW, dy + px.srcH});
  if (r.isEmpty()) return;
  // Measured rows skip clear pixels unseen: right unless the colour stage makes clear visible.
  if (px.spans && color(u32(0)) == 0) return translatedSpans(px, dx, dy, r, *px.spans, color, blend);
  for (int y = r.y0; y < r.y1; ++y)
    compose(px.dst + std::size_t(y) * px.dstStride + std::size_t(r.x0),
            px.src + std::size_t(y - dy) * px.srcStride + std::size_t(r.x0 - dx), r.width(), color, blend);
}

// Rounding without libm calls (baseline x86-64 has no rounding instruction).
inline int ceilInt(double v) {
  const int i = int(v);
  return i + (v > i);
}

inline i64 toFixed(double v) { return i64(v * 65536.0 + (v >= 0 ? 0.5 : -0.5)); }

/// A range of target pixels [begin, end) along a row.
struct Span {
  int begin = 0, end = 0;
};

/// A box of 16.16 source coordinates, [uLo, uHi) x [vLo, vHi).
struct Box {
  i64 uLo, uHi, vLo, vHi;
};

/// 16.16 source coordinates of a run of target pixels.
struct Walk {
  i32 u, v, du, dv;
};

/// One target row's walk through the source: where its first pixel samples (16.16) and the
/// step per pixel.
struct Row {
  u32* dst;
  i64 u0, v0, dU, dV;
  int n;
  int index;  // rows from the first one walked

  [[nodiscard]] Walk walkFrom(int i) const { return {i32(u0 + i * dU), i32(v0 + i * dV), i32(dU), i32(dV)}; }
};

/// Finds, row by row, the pixels whose coordinates fall in a box. The walk is exact integer
/// arithmetic, so they form one interval; its ends move linearly from row to row, so doubles
/// track them cheaply. Where an end lies clear of whole pixels by more than the tracking can
/// be off, it is taken as it is; otherwise integers settle it.
class SpanFinder {
 public:
  SpanFinder(const Row& first, i64 dUy, i64 dVy, const Box& box) : box_(box) {
    axis(u_, first.u0, first.dU, dUy, box.uLo, box.uHi);
    axis(v_, first.v0, first.dV, dVy, box.vLo, box.vHi);
    for (const i64 step : {first.dU, first.dV})
      if (step) pixelsPerUnit_ = std::max(pixelsPerUnit_, 1.0 / double(step < 0 ? -step : step));
  }
  [[nodiscard]] Span operator()(const Row& row) const {
    double lo = -kFar, hi = kFar;
    if (!u_.limit(row.index, lo, hi) || !v_.limit(row.index, lo, hi)) return {};
    // The tracked start of row k is off its own by at most 1 + k / 2 units (three roundings to
    // whole units, one of them gathered k times), and each end by that over the step.
    const double off = (2 + 0.5 * row.index) * pixelsPerUnit_ + 1e-6;
    Span s;
    if (!clearOfPixels(lo, off, row.n, s.begin) || !clearOfPixels(hi, off, row.n, s.end)) return settled(row);
    // A coordinate fixed along the row was tracked too: the row's own decides.
    if ((u_.fixed && (row.u0 < box_.uLo || row.u0 >= box_.uHi)) ||
        (v_.fixed && (row.v0 < box_.vLo || row.v0 >= box_.vHi)))
      return {};
    return s.begin < s.end ? s : Span{};
  }

 private:
  static constexpr double kFar = 1e300;
  /// The pixel where an end tracked at `x` falls on a row of n (clamped), unless the end may
  /// lie on the other side of a pixel's edge, `off` being how far the tracking can be out.
  static bool clearOfPixels(double x, double off, int n, int& at) {
    if (x <= -off || x >= n + off) {
      at = x < 0 ? 0 : n;
      return true;
    }
    const int i = ceilInt(x);
    at = std::clamp(i, 0, n);
    return i - x > off && x - (i - 1) > off;
  }
  /// The row's pixels found from the tracked ends by stepping its coordinates, one pixel at a
  /// time (rarely more than one).
  [[nodiscard]] Span settled(const Row& row) const {
    double lo = 0, hi = row.n;
    if (!u_.limit(row.index, lo, hi) || !v_.limit(row.index, lo, hi) || hi < lo - 2) return {};
    Span s{std::clamp(ceilInt(std::max(lo, -1.0)), 0, row.n), std::clamp(ceilInt(std::min(hi, row.n + 1.0)), 0, row.n)};
    if (s.end < s.begin) s.end = s.begin;
    auto in = [&](i64 u, i64 v) { return u >= box_.uLo && u < box_.uHi && v >= box_.vLo && v < box_.vHi; };
    i64 u = row.u0 + i64(s.begin) * row.dU, v = row.v0 + i64(s.begin) * row.dV;
    while (s.begin < s.end && !in(u, v)) ++s.begin, u += row.dU, v += row.dV;
    while (s.begin > 0 && in(u - row.dU, v - row.dV)) --s.begin, u -= row.dU, v -= row.dV;
    u = row.u0 + i64(s.end) * row.dU;
    v = row.v0 + i64(s.end) * row.dV;
    while (s.end > s.begin && !in(u - row.dU, v - row.dV)) --s.end, u -= row.dU, v -= row.dV;
    while (s.end < row.n && in(u, v)) ++s.end, u += row.dU, v += row.dV;
    return s;
  }

  /// One coordinate's limits lo <= start + i * step < hi, as pixel positions [begin, end) that
  /// move by `drift` a row. A coordinate that does not change along the row is fixed: a row is
  /// then wholly in or out.
  struct Axis {
    bool fixed = false;
    i64 start = 0, rowStep = 0, lo = 0, hi = 0;
    double begin = 0, end = 0, drift = 0;
    /// Narrows [from, to) to this axis's limits on row `index`; false when none of it is left.
    bool limit(int index, double& from, double& to) const {
      if (fixed) {
        const i64 at = start + i64(index) * rowStep;
        return at >= lo && at < hi;
      }
      const double shift = index * drift;
      from = std::max(from, begin + shift);
      to = std::min(to, end + shift);
      return true;
    }
  };
  static void axis(Axis& a, i64 start, i64 step, i64 rowStep, i64 lo, i64 hi) {
    a = {step == 0, start, rowStep, lo, hi};
    if (a.fixed) return;
    const double inv = 1.0 / double(step);
    const double x = (double(lo) - double(start)) * inv, y = (double(hi) - double(start)) * inv;
    a.begin = std::min(x, y);
    a.end = std::max(x, y);
    a.drift = -double(rowStep) * inv;
  }
  Axis u_, v_;
  Box box_;
  double pixelsPerUnit_ = 0;  // of the faster-changing coordinate along a row
};

/// The target rows a source covers under a matrix: the first row's walk, and how to find every
/// other row's. Each row starts from the matrix itself, never from the row before: a row then
/// samples the same texels whichever band or clip it is drawn in.
struct Rows {
  const Pixels* px = nullptr;
  Row first{};
  double uAtRow0 = 0, vAtRow0 = 0, uPerRow = 0, vPerRow = 0;  // source coordinates at x0 + 0.5 of row 0
  int x0 = 0, y0 = 0, y1 = 0;

  [[nodiscard]] SpanFinder spans(const Box& b) const {
    return SpanFinder(first, toFixed(uPerRow), toFixed(vPerRow), b);
  }
  template <class Fn>
  void each(const Fn& fn) const {
    Row row = first;
    for (int y = y0; y < y1; ++y, ++row.index) {
      row.u0 = toFixed(uAtRow0 + uPerRow * (y + 0.5));
      row.v0 = toFixed(vAtRow0 + vPerRow * (y + 0.5));
      row.dst = px->dst + std::size_t(y) * px->dstStride + std::size_t(x0);
      fn(row);
    }
  }
};

/// The rows of `area` the source covers under `m` (source -> target). `half` shifts the source
/// coordinates by half a texel (bilinear samples between texel centres).
Rows mappedRows(const Pixels& px, const Matrix& m, const PixelRect& area, bool half) {
  const Matrix inv = m.inverted();
  const double grow = half ? 0.5 : 0;
  const Rect covered = m.applyToRect({-grow, -grow, px.srcW + 2 * grow, px.srcH + 2 * grow});
  const PixelRect r = area.intersected(PixelRect::covering(covered));
  Rows rows;
  rows.px = &px;
  if (r.isEmpty()) return rows;
  const double cx = r.x0 + 0.5;
  rows.uAtRow0 = inv.a * cx + inv.tx - grow;
  rows.vAtRow0 = inv.b * cx + inv.ty - grow;
  rows.uPerRow = inv.c;
  rows.vPerRow = inv.d;
  rows.first = {nullptr,
                toFixed(rows.uAtRow0 + inv.c * (r.y0 + 0.5)),
                toFixed(rows.vAtRow0 + inv.d * (r.y0 + 0.5)),
                toFixed(inv.a),
                toFixed(inv.b),
                r.width(),
                0};
  rows.y0 = r.y0;
  rows.y1 = r.y1;
  rows.x0 = r.x0;
  return rows;
}

/// Draws target pixels [from, to) of a row, `sample(i32 u, i32 v)` giving each one's source
/// pixel and `sample4(Walk&)` four at once (advancing the walk). The walk and the stages live
/// in locals, and the samplers hold what they read by value: the compiler must assume that a
/// store through a u32 pointer may change an i32 (or a u32 vector) in memory, and would read
/// every one of them again after each store.
template <class Sample, class Sample4, class Color, class Blend>
inline void run(u32* d, int from, int to, Walk w, const Sample& sample, Sample4 sample4, Color color, Blend blend) {
  int i = from;
  if constexpr (Color::kVector && Blend::kVector)
    for (; i + 4 <= to; i += 4) blend4(d + i, sample4(w), color, blend);
  for (; i < to; ++i, w.u += w.du, w.v += w.dv) put1(d[i], sample(w.u, w.v), color, blend);
}

template <class Color, class Blend>
void nearest(const Pixels& px, const Matrix& m, const PixelRect& area, const Color& color, const Blend& blend) {
  const Rows rows = mappedRows(px, m, area, false);
  if (rows.y1 <= rows.y0) return;
  const SpanFinder spans = rows.spans({0, i64(px.srcW) << 16, 0, i64(px.srcH) << 16});
  const u32* src = px.src;
  const int stride = int(px.srcStride);
  auto at = [src, stride](i32 u, i32 v) { return src[(v >> 16) * stride + (u >> 16)]; };
  auto four = [at](Walk& w) {
    const i32 u1 = w.u + w.du, u2 = u1 + w.du, u3 = u2 + w.du;
    const i32 v1 = w.v + w.dv, v2 = v1 + w.dv, v3 = v2 + w.dv;
    const Quad q{at(w.u, w.v), at(u1, v1), at(u2, v2), at(u3, v3)};
    w.u = u3 + w.du;
    w.v = v3 + w.dv;
    return q;
  };
  rows.each([&](const Row& row) {
    const Span s = spans(row);
    if (s.begin < s.end) run(row.dst, s.begin, s.end, row.walkFrom(s.begin), at, four, color, blend);
  });
}

/// Bilinear sample where some of the four taps may lie outside the source (transparent there).
inline u32 bilinearAtEdge(const Pixels& px, i32 u, i32 v) {
  const int x = u >> 16, y = v >> 16;
  auto tap = [&](int tx, int ty) -> u32 {
    return unsigned(tx) < unsigned(px.srcW) && unsigned(ty) < unsigned(px.srcH)
               ? px.src[std::size_t(ty) * px.srcStride + std::size_t(tx)]
               : 0;
  };
  const u32 fx = u32(u >> 8) & 255, fy = u32(v >> 8) & 255;
  return lerp256(lerp256(tap(x, y), tap(x + 1, y), fx), lerp256(tap(x, y + 1), tap(x + 1, y + 1), fx), fy);
}

/// True when the outermost rows and columns are transparent, as rasters are: samples that reach
/// outside the source then see only clear pixels and can be skipped.
bool clearBorder(const Pixels& px) {
  const u32* last = px.src + std::size_t(px.srcH - 1) * px.srcStride;
  for (int x = 0; x < px.srcW; ++x)
    if (px.src[x] | last[x]) return false;
  for (int y = 1; y + 1 < px.srcH; ++y)
    if (px.src[std::size_t(y) * px.srcStride] | px.src[std::size_t(y) * px.srcStride + std::size_t(px.srcW - 1)])
      return false;
  return true;
}

inline std::uint64_t load2(const u32* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class Color, class Blend>
void bilinear(const Pixels& px, const Matrix& m, const PixelRect& area, const Color& color, const Blend& blend) {
  const i64 w = i64(px.srcW) << 16, h = i64(px.srcH) << 16;
  const int stride = int(px.srcStride);
  auto edge = [&](i32 u, i32 v) { return bilinearAtEdge(px, u, v); };
  auto inside = [&](i32 u, i32 v) {
    const u32* t = px.src + ((v >> 16) * stride + (u >> 16));
    const u32 fx = u32(u >> 8) & 255;
    return lerp256(lerp256(t[0], t[1], fx), lerp256(t[stride], t[stride + 1], fx), u32(v >> 8) & 255);
  };
  // Four edge pixels, for runs too short to have an inside.
  auto edge4 = [&](Walk& wk) {
    V32 s;
    for (int j = 0; j < 4; ++j, wk.u += wk.du, wk.v += wk.dv) s[j] = bilinearAtEdge(px, wk.u, wk.v);
    return s;
  };
  const Rows rows = mappedRows(px, m, area, true);
  if (rows.y1 <= rows.y0) return;
  // All four taps inside: four pixels at once, each pixel's two horizontal neighbours read as
  // one pair, then sorted into left and right taps. The four pixels' fractions come from the
  // first one's and the steps to the other three (the same on every row).
  const V32 uSteps = V32{0, 1, 2, 3} * u32(rows.first.dU), vSteps = V32{0, 1, 2, 3} * u32(rows.first.dV);
  auto inside4 = [src = px.src, stride, uSteps, vSteps](Walk& wk) {
    const i32 u1 = wk.u + wk.du, u2 = u1 + wk.du, u3 = u2 + wk.du;
    const i32 v1 = wk.v + wk.dv, v2 = v1 + wk.dv, v3 = v2 + wk.dv;
    auto at = [&](i32 u, i32 v) { return src + ((v >> 16) * stride + (u >> 16)); };
    const u32 *t0 = at(wk.u, wk.v), *t1 = at(u1, v1), *t2 = at(u2, v2), *t3 = at(u3, v3);
    const V32 top01 = (V32)V64{load2(t0), load2(t1)}, top23 = (V32)V64{load2(t2), load2(t3)};
    const V32 bot01 = (V32)V64{load2(t0 + stride), load2(t1 + stride)};
    const V32 bot23 = (V32)V64{load2(t2 + stride), load2(t3 + stride)};
    const V32 fx = (((V32{} + u32(wk.u)) + uSteps) >> 8) & 255;
    const V32 fy = (((V32{} + u32(wk.v)) + vSteps) >> 8) & 255;
    const V32 top = lerp256(__builtin_shufflevector(top01, top23, 0, 2, 4, 6),
                            __builtin_shufflevector(top01, top23, 1, 3, 5, 7), fx);
    const V32 bottom = lerp256(__builtin_shufflevector(bot01, bot23, 0, 2, 4, 6),
                               __builtin_shufflevector(bot01, bot23, 1, 3, 5, 7), fx);
    wk.u = u3 + wk.du;
    wk.v = v3 + wk.dv;
    return lerp256(top, bottom, fy);
  };
  // Outer: at least one of the four taps lies in the source. Inner: all four do.
  const SpanFinder outerSpans = rows.spans({-65536, w, -65536, h}),
                   innerSpans = rows.spans({0, w - 65536, 0, h - 65536});
  const bool skipEdges = px.spans ? px.spans->clearBorder() : clearBorder(px);
  rows.each([&](const Row& row) {
    Span inner = innerSpans(row);
    if (skipEdges) {
      if (inner.begin < inner.end)
        run(row.dst, inner.begin, inner.end, row.walkFrom(inner.begin), inside, inside4, color, blend);
      return;
    }
    const Span outer = outerSpans(row);
    if (inner.begin >= inner.end) inner = {outer.end, outer.end};
    run(row.dst, outer.begin, inner.begin, row.walkFrom(outer.begin), edge, edge4, color, blend);
    run(row.dst, inner.begin, inner.end, row.walkFrom(inner.begin), inside, inside4, color, blend);
    run(row.dst, inner.end, outer.end, row.walkFrom(inner.end), edge, edge4, color, blend);
  });
}

bool nearInteger(double v) { return std::fabs(v - std::round(v)) < 1e-6; }

template <class Color, class Blend>
void place(const Pixels& px, const Matrix& m, const PixelRect& area, Filter filter, Color color, Blend blend) {
  if (m.isTranslationOnly()) {
    // Nearest at pixel centres shifts by ceil(t - 0.5); whole offsets need no filter at all.
    if (nearInteger(m.tx) && nearInteger(m.ty))
      return translated(px, int(std::round(m.tx)), int(std::round(m.ty)), area, color, blend);
    if (filter == Filter::Nearest)
      return translated(px, int(std::ceil(m.tx - 0.5)), int(std::ceil(m.ty - 0.5)), area, color, blend);
  }
  if (filter == Filter::Bilinear) return bilinear(px, m, area, color, blend);
  nearest(px, m, area, color, blend);
}

template <class Color>
void withBlend(const Pixels& px, const Matrix& m, const PixelRect& area, const BlitStyle& style, Color color) {
  switch (style.blend) {
    case BlendMode::Add: return place(px, m, area, style.filter, color, Add{});
    case BlendMode::Multiply: return place(px, m, area, style.filter, color, Multiply{});
    case BlendMode::Screen: return place(px, m, area, style.filter, color, Screen{});
    case BlendMode::Normal:
    case BlendMode::Layer: return place(px, m, area, style.filter, color, Over{});
  }
}

}  // namespace

PixelRect PixelRect::covering(const Rect& r) {
  constexpr double lim = double(1 << 24);
  auto lo = [&](double v) { return int(std::floor(std::clamp(v, -lim, lim))); };
  auto hi = [&](double v) { return int(std::ceil(std::clamp(v, -lim, lim))); };
  return {lo(r.x), lo(r.y), hi(r.right()), hi(r.bottom())};
}

void Blitter::draw(BitmapData& target, const BitmapData& source, const Matrix& m, const BlitStyle& style,
                   const PixelRect* clip, const RowSpans* spans) {
  if (source.width() <= 0 || source.height() <= 0 || source.width() > kMaxSide || source.height() > kMaxSide) return;
  if (m.determinant() == 0 || !std::isfinite(m.determinant())) return;
  PixelRect area = PixelRect::of(target);
  if (clip) area = area.intersected(*clip);
  if (area.isEmpty()) return;
  const Pixels px{target.pixels(),
                  std::size_t(target.width()),
                  source.pixels(),
                  std::size_t(source.width()),
                  source.width(),
                  source.height(),
                  spans && spans->fits(source) ? spans : nullptr};

  const ColorTransform ct = ColorTransform{1, 1, 1, std::clamp(style.alpha, 0.0, 1.0)}.concat(style.color);
  if (!ct.isAlphaOnly()) {
    const Recoloured rc{{float(ct.redMul), float(ct.greenMul), float(ct.blueMul), float(ct.alphaMul)},
                        {float(ct.redOff), float(ct.greenOff), float(ct.blueOff), float(ct.alphaOff)}};
    return withBlend(px, m, area, style, rc);
  }
  const u32 alpha = u32(std::lround(std::clamp(ct.alphaMul, 0.0, 1.0) * 255));
  if (alpha == 0) return;
  if (alpha == 255) return withBlend(px, m, area, style, Plain{});
  withBlend(px, m, area, style, Faded{alpha});
}

void Blitter::fill(BitmapData& target, const PixelRect& area, std::uint32_t premultipliedArgb) {
  const PixelRect r = area.intersected(PixelRect::of(target));
  if (r.isEmpty()) return;
  const std::size_t stride = std::size_t(target.width()), n = std::size_t(r.width());
  u32* first = target.pixels() + std::size_t(r.y0) * stride + std::size_t(r.x0);
  std::fill_n(first, n, premultipliedArgb);
  // The first row, copied: a copy runs at memory speed, a fill of words need not.
  for (int y = r.y0 + 1; y < r.y1; ++y) std::memcpy(first + std::size_t(y - r.y0) * stride, first, n * 4);
}

}  // namespace rt
