/*
 * Draws vector shapes by signed area coverage. Each path is flattened into polylines in target
 * pixels; its fill, then its stroke, becomes a list of directed edges. Every edge adds coverage
 * changes to a grid over the shape's bounding box, and a sweep along each row sums them into the
 * alpha with which the paint is blended. The point, edge and grid buffers are members reused from
 * path to path, so the sweep must leave the grid and its marks at zero for the next one.
 */
#include "Runtime/Render/PathFiller.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Runtime/Render/PixelMath.hpp"

namespace rt {

namespace {

// Bounds the work for one curve; a curve that would need more steps strays further than the
// tolerance.
constexpr int kMaxCurveSteps = 128;

// None counts as paintable because drawPath skips such a fill or stroke.
bool paintable(const Paint& p) {
  return p.kind == Paint::Kind::None || p.kind == Paint::Kind::Solid || p.kind == Paint::Kind::Linear;
}

// Without commands the paints do not matter, since drawPath returns before it looks at them.
bool paintable(const std::vector<PathCommand>& commands, const Paint& fill, const std::optional<StrokeStyle>& stroke) {
  return commands.empty() || (paintable(fill) && (!stroke || paintable(stroke->paint)));
}

/// A colour with its alpha through the colour transform, premultiplied.
std::uint32_t premultiplied(Rgb rgb, double alpha, const ColorTransform& ct) {
  // Opacity is scaled to 0..255 before the transform, so the offset counts in those units. With
  // alpha 0.5 and an identity transform a is 127.5, and a red of 255 is stored as 128, the same as
  // the alpha byte.
  const double a = std::clamp(alpha * 255 * ct.alphaMul + ct.alphaOff, 0.0, 255.0);
  auto ch = [&](int shift, double mul, double off) {
    const double c = std::clamp(double((rgb >> shift) & 255) * mul + off, 0.0, 255.0);
    return std::uint32_t(c * a / 255 + 0.5) << shift;
  };
  return std::uint32_t(a + 0.5) << 24 | ch(16, ct.redMul, ct.redOff) | ch(8, ct.greenMul, ct.greenOff) |
         ch(0, ct.blueMul, ct.blueOff);
}

/// Steps that keep a curve within `tolerance` of its chords, from the largest second difference
/// of its control points (`scale`: 1/4 for quadratics, 3/4 for cubics).
int curveSteps(double secondDifference, double scale, double tolerance) {
  // The error of a chord falls with the square of the step count, hence the root. A quadratic with
  // a second difference of 40 pixels at tolerance 0.1 gives 40 * 0.25 / 0.1 = 100, so 10 steps; a
  // straight one gives 0 and is raised to 1.
  const double n = std::ceil(std::sqrt(secondDifference * scale / tolerance));
  return std::clamp(int(n), 1, kMaxCurveSteps);
}

double length(const Point& p) { return std::hypot(p.x, p.y); }

}  // namespace

// Checks the finished paths and the pending one alike. Ask this before draw(), which does not test
// the paint kinds again.
bool PathFiller::handles(const Graphics& g) {
  for (const GraphicsPath& p : g.paths())
    if (!paintable(p.commands, p.fill, p.stroke)) return false;
  return paintable(g.pendingCommands(), g.pendingFill(), g.pendingStroke());
}

void PathFiller::draw(BitmapData& target, const Graphics& g, const Matrix& m, const ColorTransform& ct,
                      const PixelRect& clip, double tolerance) {
  const PixelRect area = clip.intersected(PixelRect::of(target));
  // A matrix without area flattens the shape to a line or point, and the gradient set-up in
  // rasterise needs an inverse.
  if (area.isEmpty() || m.determinant() == 0) return;
  // The step counts of curves divide by the tolerance, so it must stay above zero.
  tolerance = std::max(tolerance, 0.01);
  for (const GraphicsPath& p : g.paths())
    drawPath(target, p.commands, p.fill, p.stroke, p.evenOdd, m, ct, area, tolerance);
  // The path still being built lies on top of the finished ones and fills by the nonzero rule.
  drawPath(target, g.pendingCommands(), g.pendingFill(), g.pendingStroke(), false, m, ct, area, tolerance);
}

void PathFiller::drawPath(BitmapData& target, const std::vector<PathCommand>& commands, const Paint& fill,
                          const std::optional<StrokeStyle>& stroke, bool evenOdd, const Matrix& m,
                          const ColorTransform& ct, const PixelRect& clip, double tolerance) {
  if (commands.empty()) return;
  // Fill and stroke share this one flattening; only edges_ is rebuilt between them. The fill comes
  // first so that the stroke lies over it.
  flatten(commands, m, tolerance);
  if (fill.kind != Paint::Kind::None) {
    // A fill closes every run.
    edges_.clear();
    // The last point links back to the first even when the run was left open. A run of one point
    // yields an edge without height, which accumulate drops.
    for (const Run& r : runs_)
      for (std::size_t i = r.begin; i < r.end; ++i) {
        const Point a = points_[i], b = points_[i + 1 < r.end ? i + 1 : r.begin];
        edges_.push_back({a.x, a.y, b.x, b.y});
      }
    rasterise(target, clip, fill, ct, m, evenOdd);
  }
  if (stroke && stroke->paint.kind != Paint::Kind::None) {
    // A width of 0 is a hairline of one pixel; others scale with the shape.
    const double halfWidth = stroke->width > 0 ? stroke->width * std::sqrt(std::fabs(m.determinant())) / 2 : 0.5;
    edges_.clear();
    outline(*stroke, halfWidth, tolerance);
    // The stroke's pieces overlap at corners and caps, so it needs the nonzero rule; even-odd
    // would punch holes there.
    rasterise(target, clip, stroke->paint, ct, m, false);
  }
}

// Fills points_ with transformed points and runs_ with half-open index ranges into them. A Move
// only places the pen and the run starts with the first drawing command, so a Move with nothing
// after it leaves no run.
void PathFiller::flatten(const std::vector<PathCommand>& commands, const Matrix& m, double tolerance) {
  points_.clear();
  runs_.clear();
  Point pen, start;
  bool open = false;  // a run is being drawn
  auto to = [&](const Point& p) {
    if (!open) {
      runs_.push_back({points_.size(), points_.size(), false});
      points_.push_back(m.apply(pen));
      open = true;
    }
    const Point q = m.apply(p);
    const Point& last = points_.back();
    // Repeated points are dropped because a segment without length has no direction to outline. A
    // line back to its own start therefore leaves a run of one point, which outline may show as a
    // dot.
    if (q.x != last.x || q.y != last.y) points_.push_back(q);
    runs_.back().end = points_.size();
    pen = p;
  };
  for (const PathCommand& c : commands) {
    switch (c.op) {
      case PathCommand::Op::Move:
        open = false;
        pen = start = {c.x, c.y};
        break;
      case PathCommand::Op::Line: to({c.x, c.y}); break;
      case PathCommand::Op::Quad: {
        // Only the step count is measured on transformed control points, which makes the tolerance
        // count in target pixels. The curve itself is evaluated in shape space, and the helper
        // transforms each result.
        const Point p0 = m.apply(pen), p1 = m.apply({c.x1, c.y1}), p2 = m.apply({c.x, c.y});
        const int n = curveSteps(length({p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y}), 0.25, tolerance);
        // The helper moves the pen at each step, so the curve's start is copied first. The steps
        // begin at 1 because the pen already stands at t = 0.
        const Point from = pen;
        for (int i = 1; i <= n; ++i) {
          const double t = double(i) / n, u = 1 - t;
          to({u * u * from.x + 2 * u * t * c.x1 + t * t * c.x, u * u * from.y + 2 * u * t * c.y1 + t * t * c.y});
        }
        break;
      }
      case PathCommand::Op::Cubic: {
        const Point p0 = m.apply(pen), p1 = m.apply({c.x1, c.y1}), p2 = m.apply({c.x2, c.y2}), p3 = m.apply({c.x, c.y});
        // A cubic has two second differences, one at each end; the larger decides, so the more
        // strongly bent end is still fine enough.
        const double dd = std::max(length({p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y}),
                                   length({p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y}));
        const int n = curveSteps(dd, 0.75, tolerance);
        const Point from = pen;
        for (int i = 1; i <= n; ++i) {
          const double t = double(i) / n, u = 1 - t;
          const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
          to({b0 * from.x + b1 * c.x1 + b2 * c.x2 + b3 * c.x, b0 * from.y + b1 * c.y1 + b2 * c.y2 + b3 * c.y});
        }
        break;
      }
      case PathCommand::Op::Close:
        if (open) runs_.back().closed = true;
        open = false;
        // Drawing on after a Close without a Move begins a new run at the old starting point.
        pen = start;
        break;
    }
  }
}

// Adds a polygon with its edges always turned the same way, whatever order its corners come in.
// Overlapping pieces then add up under the nonzero rule; with opposite turns they would cancel and
// leave gaps in the stroke.
void PathFiller::addPiece(const Point* p, int n) {
  double area = 0;
  for (int i = 0; i < n; ++i) {
    const Point &a = p[i], &b = p[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  for (int i = 0; i < n; ++i) {
    const Point &a = p[i], &b = p[(i + 1) % n];
    if (area > 0)
      edges_.push_back({b.x, b.y, a.x, a.y});
    else
      edges_.push_back({a.x, a.y, b.x, b.y});
  }
}

void PathFiller::addDisc(Point c, double r, double tolerance) {
  // Enough sides that no side strays from the circle by more than the tolerance.
  const double step = 2 * std::acos(std::max(1 - tolerance / r, -1.0));
  // A radius of 10 with tolerance 0.1 gives a step of 2 * acos(0.99), about 0.283 radians, so 23
  // sides. The limits keep tiny dots round and large discs cheap.
  const int n = std::clamp(int(std::ceil(2 * std::numbers::pi / std::max(step, 1e-3))), 8, 64);
  for (int i = 0; i < n; ++i) {
    const double a0 = 2 * std::numbers::pi * i / n, a1 = 2 * std::numbers::pi * (i + 1) / n;
    // Counted clockwise on screen, as addPiece would turn it.
    edges_.push_back({c.x + r * std::cos(a1), c.y + r * std::sin(a1), c.x + r * std::cos(a0), c.y + r * std::sin(a0)});
  }
}

// Builds the stroke as a pile of overlapping pieces: a rectangle for each segment, then joins and
// caps. No true outline is computed; the nonzero sum in rasterise merges them.
void PathFiller::outline(const StrokeStyle& style, double hw, double tolerance) {
  for (const Run& r : runs_) {
    const std::size_t n = r.end - r.begin;
    const Point* p = points_.data() + r.begin;
    if (n == 1) {
      // A lone point shows as a dot only with round or square caps.
      if (style.cap == StrokeStyle::Cap::Round) addDisc(p[0], hw, tolerance);
      if (style.cap == StrokeStyle::Cap::Square) {
        const Point q[4] = {{p[0].x - hw, p[0].y - hw},
                            {p[0].x + hw, p[0].y - hw},
                            {p[0].x + hw, p[0].y + hw},
                            {p[0].x - hw, p[0].y + hw}};
        addPiece(q, 4);
      }
      continue;
    }
    // A closed run of two points would only retrace its single segment, so it is drawn as an open
    // line with caps.
    const bool closed = r.closed && n > 2;
    const std::size_t segments = closed ? n : n - 1;
    auto normal = [&](std::size_t i) {  // of segment i, hw long
      const Point a = p[i], b = p[(i + 1) % n];
      const double len = std::max(length({b.x - a.x, b.y - a.y}), 1e-12);
      return Point{-(b.y - a.y) / len * hw, (b.x - a.x) / len * hw};
    };
    for (std::size_t i = 0; i < segments; ++i) {
      Point a = p[i], b = p[(i + 1) % n];
      if (!closed && style.cap == StrokeStyle::Cap::Square) {
        // Square caps: the end segments reach half the width further.
        const Point nm = normal(i);
        // The normal turned back by a quarter gives the forward direction at the same length: for
        // a segment to the right with half width 2 the normal is (0, 2) and this is (2, 0).
        const Point along{nm.y, -nm.x};
        if (i == 0) a = {a.x - along.x, a.y - along.y};
        if (i + 1 == segments) b = {b.x + along.x, b.y + along.y};
      }
      const Point nm = normal(i);
      const Point q[4] = {
          {a.x + nm.x, a.y + nm.y}, {b.x + nm.x, b.y + nm.y}, {b.x - nm.x, b.y - nm.y}, {a.x - nm.x, a.y - nm.y}};
      addPiece(q, 4);
    }
    // Joins at every corner where two segments meet.
    const std::size_t first = closed ? 0 : 1, last = closed ? n : n - 1;
    for (std::size_t j = first; j < last; ++j) {
      const Point c = p[j];
      // The segment ending at this corner and the one leaving it. Adding n before subtracting 1
      // keeps the unsigned index from wrapping at corner 0 of a closed run.
      const std::size_t in = (j + n - 1) % n, out = j % n;
      const Point n0 = normal(in), n1 = normal(out);
      if (style.join == StrokeStyle::Join::Round) {
        addDisc(c, hw, tolerance);
        continue;
      }
      // Wedges on both sides fill the gap between the segments' ends (the inner one lies
      // under the segments already).
      for (const double side : {1.0, -1.0}) {
        const Point e0{c.x + side * n0.x, c.y + side * n0.y}, e1{c.x + side * n1.x, c.y + side * n1.y};
        const double dot = n0.x * n1.x + n0.y * n1.y;
        // Scales the summed normals so that they reach the crossing of the two outer sides. At a
        // right angle the dot product is 0 and k is 1: normals (0, 2) and (-2, 0) put the tip at
        // (-2, 2) from the corner, 2.83 away and within the limit of 6. Corners sharper than about
        // 39 degrees exceed it and are cut flat.
        const double k = hw * hw / std::max(hw * hw + dot, 1e-12);
        const Point tip{c.x + side * (n0.x + n1.x) * k, c.y + side * (n0.y + n1.y) * k};
        // A miter reaches at most three half widths out (the limit the canvas draws with).
        if (style.join == StrokeStyle::Join::Miter && length({tip.x - c.x, tip.y - c.y}) <= 3 * hw) {
          const Point q[4] = {c, e0, tip, e1};
          addPiece(q, 4);
        } else {
          const Point q[3] = {c, e0, e1};
          addPiece(q, 3);
        }
      }
    }
    if (!closed && style.cap == StrokeStyle::Cap::Round) {
      addDisc(p[0], hw, tolerance);
      addDisc(p[n - 1], hw, tolerance);
    }
  }
}

// Each 64-bit word serves as one flag for 64 columns. The sweep passes over unmarked words, so
// every column written in cover_ must be marked or its change would be ignored and left behind for
// a later shape.
void PathFiller::touch(int y, int from, int to) {
  std::uint64_t* bits = touched_.data() + std::size_t(y) * words_;
  for (int w = from >> 6; w <= (to >> 6); ++w) bits[w] = 1;
}

// Adds one edge to the grid as changes in coverage: summed from the left, a row's cells give the
// signed share of each pixel that lies right of the edge. Downward edges count as positive and
// upward ones as negative, so the sum returns to zero past a shape's far side. Horizontal edges
// cover no height and add nothing.
void PathFiller::accumulate(const Edge& e, int width, int height) {
  if (e.y0 == e.y1) return;
  const float dir = e.y0 < e.y1 ? 1.0f : -1.0f;
  const double x0 = e.y0 < e.y1 ? e.x0 : e.x1, y0 = std::min(e.y0, e.y1);
  const double x1 = e.y0 < e.y1 ? e.x1 : e.x0, y1 = std::max(e.y0, e.y1);
  if (y1 <= 0 || y0 >= height) return;
  const double dxdy = (x1 - x0) / (y1 - y0);
  const int rowFrom = std::max(0, int(std::floor(y0))), rowTo = std::min(height, int(std::ceil(y1)));
  const std::size_t stride = std::size_t(width) + 2;
  // For an edge that starts above the grid, x is moved along it to where it enters the first row.
  double x = x0 + (std::max(y0, double(rowFrom)) - y0) * dxdy;
  for (int y = rowFrom; y < rowTo; ++y) {
    const double top = std::max(double(y), y0), bottom = std::min(double(y + 1), y1);
    const double xNext = x + dxdy * (bottom - top);
    const float d = float(bottom - top) * dir;
    float* row = cover_.data() + std::size_t(y) * stride;
    // Left of the area counts as its left edge: what lies right of an edge is what it covers.
    const double l = std::clamp(std::min(x, xNext), 0.0, double(width)),
                 r = std::clamp(std::max(x, xNext), 0.0, double(width));
    const int li = int(l), ri = int(std::ceil(r));
    touch(y, li, ri + 1);
    if (ri <= li + 1) {
      // Within one pixel column: the part of it right of the edge's middle.
      const float mid = float(0.5 * (l + r) - li);
      row[li] += d * (1 - mid);
      row[li + 1] += d * mid;
    } else {
      // Across columns: a triangle in the first, full steps between, the rest in the last.
      const float s = float(1 / (r - l));
      const float lf = float(l - li), rf = float(r - (ri - 1));
      // An edge running from 0.5 to 2.5 within one full row has s = 0.5 and both triangles 0.0625.
      // The cells receive 0.0625, 0.4375, 0.4375 and 0.0625, which sum to 0.0625, 0.5, 0.9375 and
      // 1. In each branch the shares add up to d, so columns further right see the edge's full
      // height.
      const float a0 = 0.5f * s * (1 - lf) * (1 - lf), am = 0.5f * s * rf * rf;
      row[li] += d * a0;
      if (ri == li + 2) {
        row[li + 1] += d * (1 - a0 - am);
      } else {
        const float a1 = s * (1.5f - lf);
        row[li + 1] += d * (a1 - a0);
        for (int i = li + 2; i < ri - 1; ++i) row[i] += d * s;
        const float a2 = a1 + float(ri - li - 3) * s;
        row[ri - 1] += d * (1 - a2 - am);
      }
      row[ri] += d * am;
    }
    x = xNext;
  }
}

void PathFiller::rasterise(BitmapData& target, const PixelRect& clip, const Paint& paint, const ColorTransform& ct,
                           const Matrix& m, bool evenOdd) {
  if (edges_.empty()) return;
  double l = edges_[0].x0, t = edges_[0].y0, r = l, b = t;
  for (const Edge& e : edges_) {
    l = std::min({l, e.x0, e.x1}), r = std::max({r, e.x0, e.x1});
    t = std::min({t, e.y0, e.y1}), b = std::max({b, e.y0, e.y1});
  }
  if (!std::isfinite(l + t + r + b)) return;  // a point at infinity or not a number: nothing sane to draw
  const PixelRect box = clip.intersected(PixelRect::covering({l, t, r - l, b - t}));
  if (box.isEmpty()) return;
  const int w = box.width(), h = box.height();
  // Two spare columns: an edge clamped to the right border still writes to cells w and w + 1.
  const std::size_t stride = std::size_t(w) + 2;
  // The buffers only grow. Old cells are zero because each sweep clears what it reads, so another
  // row length can be laid over them.
  if (cover_.size() < stride * std::size_t(h)) cover_.resize(stride * std::size_t(h), 0.0f);
  words_ = (stride >> 6) + 1;
  if (touched_.size() < words_ * std::size_t(h)) touched_.resize(words_ * std::size_t(h), 0);
  for (const Edge& e : edges_) accumulate({e.x0 - box.x0, e.y0 - box.y0, e.x1 - box.x0, e.y1 - box.y0}, w, h);

  // The paint: one colour, or a ramp of 256 along the gradient's axis.
  const bool gradient = paint.kind == Paint::Kind::Linear && !paint.stops.empty();
  // This also serves a linear gradient that has no stops.
  std::uint32_t colour = premultiplied(paint.color, paint.alpha, ct);
  double tAtRow = 0, tPerX = 0, tPerY = 0;
  bool ramped = false;
  if (gradient) {
    for (int i = 0; i < 256; ++i) {
      const double at = i / 255.0;
      const auto next =
          std::find_if(paint.stops.begin(), paint.stops.end(), [&](const GradientStop& s) { return s.offset >= at; });
      // Before the first stop and after the last the nearest one holds; the search expects stops
      // in rising offset order. With stops at 0 and 0.4, entry 51 stands at 0.2 and mixes them
      // half and half.
      const GradientStop& hi = next == paint.stops.end() ? paint.stops.back() : *next;
      const GradientStop& lo = next == paint.stops.begin() || next == paint.stops.end() ? hi : *(next - 1);
      const double span = hi.offset - lo.offset, f = span > 0 ? (at - lo.offset) / span : 0;
      auto mixCh = [&](int shift) {
        const double c = double((lo.color >> shift) & 255) * (1 - f) + double((hi.color >> shift) & 255) * f;
        return Rgb(std::lround(c)) << shift;
      };
      ramp_[std::size_t(i)] =
          premultiplied(mixCh(16) | mixCh(8) | mixCh(0), (lo.alpha * (1 - f) + hi.alpha * f) * paint.alpha, ct);
    }
    // The gradient's position t at a pixel centre, from the shape-space point under it.
    const double gx = paint.x1 - paint.x0, gy = paint.y1 - paint.y0, g2 = gx * gx + gy * gy;
    if (g2 > 0) {
      const Matrix inv = m.inverted();
      const Point o = inv.apply({box.x0 + 0.5, box.y0 + 0.5});
      // The point is projected onto the axis and divided by its squared length, giving 0 at the
      // start and 1 at the end. As this is linear, fixed steps per column and row suffice: an
      // unscaled horizontal axis of 100 pixels advances 0.01 a column.
      tAtRow = ((o.x - paint.x0) * gx + (o.y - paint.y0) * gy) / g2;
      tPerX = (inv.a * gx + inv.b * gy) / g2;
      tPerY = (inv.c * gx + inv.d * gy) / g2;
      ramped = true;
    } else {
      colour = ramp_[255];  // a gradient without length shows its last colour
    }
  }

  // The sign only tells which way the shape turns, so it is dropped. Even-odd folds the sum,
  // making 2 into 0 and 1.25 into 0.75, while nonzero caps it at 1. Sums below 1/510 round to
  // alpha 0, which also hides small float leftovers.
  auto alphaOf = [evenOdd](float sum) {
    float c = std::fabs(sum);
    if (evenOdd) {
      c = std::fmod(c, 2.0f);
      if (c > 1) c = 2 - c;
    }
    return std::uint32_t(std::min(c, 1.0f) * 255 + 0.5f);
  };
  for (int y = 0; y < h; ++y) {
    float* row = cover_.data() + std::size_t(y) * stride;
    std::uint64_t* bits = touched_.data() + std::size_t(y) * words_;
    std::uint32_t* dst = target.pixels() + std::size_t(box.y0 + y) * std::size_t(target.width()) + std::size_t(box.x0);
    const double tRow = tAtRow + tPerY * y;
    const bool flat = !ramped || tPerX == 0;  // one colour along the row
    const std::uint32_t rowColour = ramped ? ramp_[std::size_t(std::clamp(tRow, 0.0, 1.0) * 255 + 0.5)] : colour;
    auto put = [&](int x, std::uint32_t a) {
      const std::uint32_t s = flat ? rowColour : ramp_[std::size_t(std::clamp(tRow + tPerX * x, 0.0, 1.0) * 255 + 0.5)];
      dst[x] = pixel::over(dst[x], a == 255 ? s : pixel::mul255(s, a));
    };
    float sum = 0;
    for (int x = 0; x < w;) {
      // Both branches stop at a multiple of 64 or at the row's end, so x stands at the start of a
      // word whenever its flag is tested.
      if (bits[x >> 6] == 0) {
        // No edge in these columns: the coverage stays, a run of one colour (or the ramp).
        const int end = std::min(w, ((x >> 6) + 1) << 6);
        const std::uint32_t a = alphaOf(sum);
        if (a != 0 && flat) {
          // Source and remaining weight are the same for the whole run, so they are worked out
          // once; an opaque colour needs no reading of the target.
          const std::uint32_t src = a == 255 ? rowColour : pixel::mul255(rowColour, a), keep = 255 - (src >> 24);
          if (keep == 0)
            std::fill(dst + x, dst + end, src);
          else
            for (int i = x; i < end; ++i) dst[i] = src + pixel::mul255(dst[i], keep);
        } else if (a != 0) {
          for (int i = x; i < end; ++i) put(i, a);
        }
        x = end;
        continue;
      }
      const int end = std::min(w, ((x >> 6) + 1) << 6);
      for (; x < end; ++x) {
        sum += row[x];
        // Cleared as soon as it is read, to leave the grid empty for the next shape.
        row[x] = 0;
        if (const std::uint32_t a = alphaOf(sum)) put(x, a);
      }
    }
    // The loop stops at w, so the two spare cells have to be cleared here.
    row[w] = row[w + 1] = 0;
    std::fill(bits, bits + words_, 0);
  }
}

}  // namespace rt
