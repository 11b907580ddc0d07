/*
 * Records drawing calls as a list of styled paths and works out their bounds. Path calls append
 * commands to one pending path at a pen position, and a change of fill or line style first flushes
 * that path into the finished list with the style it was drawn under. Every change bumps a version
 * number, which tells bounds() when its cached rectangle is stale. SVG path data is parsed into a
 * scratch surface through the same path calls, with arcs turned into cubics, and its commands join
 * the pending path only when the whole string has parsed.
 */
#include "Runtime/Display/Graphics.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace rt {

void Graphics::touch() { ++version_; }

void Graphics::clear() {
  // The first path's storage is kept for the next setSinglePath: a line shown, hidden and
  // shown again allocates only the first time.
  if (!paths_.empty()) spare_ = std::move(paths_.front());
  paths_.clear();
  current_ = {};
  fill_ = {};
  stroke_.reset();
  penX_ = penY_ = 0;
  // The version goes on counting rather than restarting, so bounds cached before the clear cannot
  // match the emptied drawing.
  touch();
}

// Finishes the pending path by stamping it with the fill and stroke in force. Commands drawn with
// neither are dropped. The pen stays where it is, so a following lineTo carries on from the last
// point in a new path. Callers bump the version themselves.
void Graphics::flushCurrent() {
  if (!current_.commands.empty() && (fill_.kind != Paint::Kind::None || stroke_)) {
    current_.fill = fill_;
    current_.stroke = stroke_;
    paths_.push_back(std::move(current_));
  }
  current_ = {};
}

void Graphics::beginFill(Rgb color, double alpha) { beginPaintFill(Paint::solid(color, alpha)); }

void Graphics::beginPaintFill(Paint paint) {
  // The flush has to come before the new paint is stored, because it stamps the pending commands
  // with whatever fill_ holds at that moment.
  flushCurrent();
  fill_ = std::move(paint);
  touch();
}

void Graphics::beginBitmapFill(std::shared_ptr<const BitmapData> bitmap, const Matrix& m, bool repeat, bool smooth) {
  Paint p;
  p.kind = Paint::Kind::Bitmap;
  p.bitmap = std::move(bitmap);
  p.bitmapMatrix = m;
  p.repeat = repeat;
  p.smooth = smooth;
  beginPaintFill(std::move(p));
}

void Graphics::lineStyle(double width, Rgb color, double alpha) {
  StrokeStyle s;
  s.width = width;
  s.paint = Paint::solid(color, alpha);
  lineStyle(std::move(s));
}

void Graphics::lineStyle(StrokeStyle style) {
  // The fill survives a change of line style, so changing the style halfway round a filled shape
  // yields two paths, each filled separately.
  flushCurrent();
  stroke_ = std::move(style);
  touch();
}

void Graphics::noLine() {
  flushCurrent();
  stroke_.reset();
  touch();
}

void Graphics::endFill() {
  // Only the fill ends here: the line style stays set, and later lines are still stroked.
  flushCurrent();
  fill_ = {};
  touch();
}

void Graphics::moveTo(double x, double y) {
  // A move does not start a new path. Two drawRect calls under one fill become a single path with
  // two subpaths, filled together.
  current_.commands.push_back({PathCommand::Op::Move, 0, 0, 0, 0, x, y});
  penX_ = x;
  penY_ = y;
  touch();
}

void Graphics::lineTo(double x, double y) {
  // After a flush or clear the pending path is empty, so it is given a starting Move at the pen.
  // The curve methods do the same.
  if (current_.commands.empty()) moveTo(penX_, penY_);
  current_.commands.push_back({PathCommand::Op::Line, 0, 0, 0, 0, x, y});
  penX_ = x;
  penY_ = y;
  touch();
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
  if (current_.commands.empty()) moveTo(penX_, penY_);
  current_.commands.push_back({PathCommand::Op::Quad, cx, cy, 0, 0, x, y});
  penX_ = x;
  penY_ = y;
  touch();
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  if (current_.commands.empty()) moveTo(penX_, penY_);
  current_.commands.push_back({PathCommand::Op::Cubic, c1x, c1y, c2x, c2y, x, y});
  penX_ = x;
  penY_ = y;
  touch();
}

void Graphics::closePath() {
  if (current_.commands.empty()) return;
  current_.commands.push_back({PathCommand::Op::Close});
  touch();
}

void Graphics::drawRect(double x, double y, double w, double h) {
  moveTo(x, y);
  lineTo(x + w, y);
  lineTo(x + w, y + h);
  lineTo(x, y + h);
  closePath();
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double radius) {
  // The radius is held to half the shorter side so that opposite corners cannot overlap: w = 10, h
  // = 4 and radius 5 give r = 2. A zero or negative result falls back to the plain rectangle.
  const double r = std::min({radius, w / 2, h / 2});
  if (r <= 0) return drawRect(x, y, w, h);
  const double k = r * 0.5522847498;  // cubic handle length for a quarter circle
  moveTo(x + r, y);
  lineTo(x + w - r, y);
  cubicCurveTo(x + w - r + k, y, x + w, y + r - k, x + w, y + r);
  lineTo(x + w, y + h - r);
  cubicCurveTo(x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h);
  lineTo(x + r, y + h);
  cubicCurveTo(x + r - k, y + h, x, y + h - r + k, x, y + h - r);
  lineTo(x, y + r);
  cubicCurveTo(x, y + r - k, x + r - k, y, x + r, y);
  closePath();
}

// Four cubics, one for each quarter, starting at the rightmost point and passing through the
// bottom, left and top (y pointing down). Each axis has its own handle length, so unequal radii
// need no extra transform.
void Graphics::drawEllipse(double x, double y, double w, double h) {
  const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
  const double kx = rx * 0.5522847498, ky = ry * 0.5522847498;
  moveTo(cx + rx, cy);
  cubicCurveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  cubicCurveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  cubicCurveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  cubicCurveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  closePath();
}

void Graphics::drawCircle(double x, double y, double r) { drawEllipse(x - r, y - r, 2 * r, 2 * r); }

void Graphics::setSinglePath(const GraphicsPath& path) {
  // Pending commands are discarded, not flushed, since the given path is to be the whole drawing.
  // The current fill, line style and pen are left alone.
  current_.commands.clear();
  if (paths_.empty()) {
    // With no finished path to overwrite, the storage saved by clear() is moved back in, so the
    // copy below can reuse its capacity.
    paths_.push_back(std::move(spare_));
    spare_ = {};
  }
  paths_.resize(1);
  paths_[0] = path;  // copy-assignment keeps the vectors' capacity
  touch();
}

void Graphics::addPath(GraphicsPath path) {
  flushCurrent();
  paths_.push_back(std::move(path));
  touch();
}

Rect Graphics::pathBounds(const GraphicsPath& p, const std::optional<StrokeStyle>& stroke) {
  // The box starts inside out, so the first point taken sets all four sides. If no point is taken,
  // l stays greater than rr and an empty rect is returned.
  double l = 1e300, t = 1e300, rr = -1e300, b = -1e300;
  double px = 0, py = 0;
  auto take = [&](double x, double y) {
    l = std::min(l, x);
    t = std::min(t, y);
    rr = std::max(rr, x);
    b = std::max(b, y);
  };
  for (const PathCommand& c : p.commands) {
    switch (c.op) {
      case PathCommand::Op::Move:
      case PathCommand::Op::Line: take(c.x, c.y); break;
      case PathCommand::Op::Quad:
        // Exact extrema of the quadratic on each axis.
        for (int axis = 0; axis < 2; ++axis) {
          const double p0 = axis ? py : px, p1 = axis ? c.y1 : c.x1, p2 = axis ? c.y : c.x;
          const double den = p0 - 2 * p1 + p2;
          if (den != 0) {
            // The curve turns where its derivative is zero, which counts only strictly between the
            // end points. For p0 = 0, p1 = 10, p2 = 0: den = -20, tt = 0.5 and v = 5, so the box
            // reaches 5 and not the control point's 10. A zero den means the axis changes evenly
            // and has no turning point.
            const double tt = (p0 - p1) / den;
            if (tt > 0 && tt < 1) {
              const double v = (1 - tt) * (1 - tt) * p0 + 2 * (1 - tt) * tt * p1 + tt * tt * p2;
              axis ? take(px, v) : take(v, py);
            }
          }
        }
        take(c.x, c.y);
        break;
      case PathCommand::Op::Cubic: {
        // Sampled: exact enough for culling and hit tests, cheap, and cached.
        for (int i = 1; i <= 8; ++i) {
          // The last sample has u = 1, which is the end point itself, so only a bulge between
          // samples can be slightly underestimated.
          const double u = i / 8.0, v = 1 - u;
          take(v * v * v * px + 3 * v * v * u * c.x1 + 3 * v * u * u * c.x2 + u * u * u * c.x,
               v * v * v * py + 3 * v * v * u * c.y1 + 3 * v * u * u * c.y2 + u * u * u * c.y);
        }
        break;
      }
      case PathCommand::Op::Close: break;
    }
    if (c.op != PathCommand::Op::Close) {
      px = c.x;
      py = c.y;
    }
  }
  if (l > rr) return {};
  // The stroke is centred on the path, so half its width is added on every side: a line from (0,
  // 0) to (10, 0) with width 4 gives x = -2, y = -2, width 14, height 4.
  const double half = stroke ? stroke->width / 2 : 0;
  return {l - half, t - half, rr - l + 2 * half, b - t + 2 * half};
}

Rect Graphics::bounds() const {
  // boundsVersion_ starts at 0 and version_ at 1, so the first call always computes.
  if (boundsVersion_ == version_) return bounds_;
  Rect r;
  for (const GraphicsPath& p : paths_) r = r.united(pathBounds(p, p.stroke));
  if (!current_.commands.empty()) r = r.united(pathBounds(current_, stroke_));
  bounds_ = r;
  boundsVersion_ = version_;
  return r;
}

// ---- SVG path data

namespace {

// A cursor over the path data. Each read first skips white space and commas, and moves past a
// token only if it is valid, so after a failure i points at the fault.
struct SvgReader {
  std::string_view s;
  std::size_t i = 0;
  void skip() {
    while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ',')) ++i;
  }
  bool atNumber() {
    skip();
    return i < s.size() &&
           (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-' || s[i] == '+' || s[i] == '.');
  }
  bool number(double& out) {
    skip();
    if (i >= s.size()) return false;
    // strtod needs a terminated string, which a string_view does not promise, so a short piece is
    // copied. It stops at the first character that cannot continue the number, so "10-5" reads as
    // 10 and then -5. Infinities, NaN and overflowing values are refused.
    const std::string tmp(s.substr(i, std::min<std::size_t>(64, s.size() - i)));
    char* end = nullptr;
    out = std::strtod(tmp.c_str(), &end);
    if (end == tmp.c_str() || !std::isfinite(out)) return false;
    i += std::size_t(end - tmp.c_str());
    return true;
  }
  // Takes exactly one character, because arc flags may be written without separators: "01" is two
  // flags, where number() would read it as 1.
  bool flag(bool& out) {
    skip();
    if (i < s.size() && (s[i] == '0' || s[i] == '1')) {
      out = s[i++] == '1';
      return true;
    }
    return false;
  }
};

// Appends an SVG elliptical arc as cubic segments.
void arcTo(Graphics& g, double x0, double y0, double rx, double ry, double phiDeg, bool large, bool sweep, double x,
           double y) {
  // A zero radius makes the arc a straight line. Negative radii count as positive.
  if (rx == 0 || ry == 0) return g.lineTo(x, y);
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  const double phi = phiDeg * std::numbers::pi / 180, cp = std::cos(phi), sp = std::sin(phi);
  const double dx = (x0 - x) / 2, dy = (y0 - y) / 2;
  // Half the chord, turned into the ellipse's own axes, where the centre can be solved for without
  // the rotation.
  const double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
  const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  // Above 1 the radii are too small to reach both ends, and both grow by the same factor until
  // they just do. From (0, 0) to (10, 0) with radii 2, lambda is 25 / 4 = 6.25, the factor is 2.5
  // and the radii become 5.
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // Rounding can push num just below zero when the radii barely reach, so it is clamped before the
  // root. A zero den means both end points coincide.
  double co = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
  // Two ellipses pass through both points, and the two flags together pick which centre is used.
  if (large == sweep) co = -co;
  const double cxp = co * rx * y1 / ry, cyp = -co * ry * x1 / rx;
  const double cx = cp * cxp - sp * cyp + (x0 + x) / 2, cy = sp * cxp + cp * cyp + (y0 + y) / 2;
  auto angle = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  const double t1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
  double dt = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
  // atan2 gives the shorter turn, so a full circle is added or taken off when its sign disagrees
  // with the sweep. A turn of -90 degrees with sweep set becomes 270.
  if (!sweep && dt > 0) dt -= 2 * std::numbers::pi;
  if (sweep && dt < 0) dt += 2 * std::numbers::pi;
  // No segment spans more than a quarter turn, which keeps the cubics close to the ellipse: 200
  // degrees takes 3. Coincident end points give a zero turn and no segments, so step is then never
  // used.
  const int segs = int(std::ceil(std::fabs(dt) / (std::numbers::pi / 2)));
  const double step = dt / segs, k = 4.0 / 3.0 * std::tan(step / 4);
  double t = t1;
  for (int n = 0; n < segs; ++n) {
    const double c1 = std::cos(t), s1 = std::sin(t), c2 = std::cos(t + step), s2 = std::sin(t + step);
    // Takes a point of the unit circle to the ellipse: scaled by the radii, rotated, then moved to
    // the centre.
    auto map = [&](double ex, double ey, double& ox, double& oy) {
      ox = cx + cp * rx * ex - sp * ry * ey;
      oy = cy + sp * rx * ex + cp * ry * ey;
    };
    double ax, ay, bx, by, ex, ey;
    map(c1 - k * s1, s1 + k * c1, ax, ay);
    map(c2 + k * s2, s2 - k * c2, bx, by);
    map(c2, s2, ex, ey);
    g.cubicCurveTo(ax, ay, bx, by, ex, ey);
    t += step;
  }
}

}  // namespace

bool Graphics::drawSvgPath(std::string_view data, std::string* error) {
  Graphics scratch;  // parse into a copy so that a syntax error draws nothing
  scratch.current_.commands.clear();
  SvgReader r{data};
  char cmd = 0;
  double cx = 0, cy = 0, sx = 0, sy = 0, lcx = 0, lcy = 0;  // current, subpath start, last control
  char prev = 0;
  auto fail = [&](const char* what) {
    // The reader counts from 0, while the reported position counts from 1.
    if (error) *error = std::string(what) + " at character " + std::to_string(r.i + 1);
    return false;
  };
  for (;;) {
    r.skip();
    if (r.i >= data.size()) break;
    const char c = data[r.i];
    // A letter starts a new command. Otherwise the previous one repeats with fresh numbers, so "M0
    // 0 10 0 10 10" is one move and two lines.
    if (std::isalpha(static_cast<unsigned char>(c))) {
      cmd = c;
      ++r.i;
    } else if (!cmd) {
      return fail("expected a path command");
    } else if (cmd == 'M') {
      cmd = 'L';  // numbers after a move continue as lines
    } else if (cmd == 'm') {
      cmd = 'l';
    }
    const bool rel = std::islower(static_cast<unsigned char>(cmd));
    // Taken once per command, so every pair of a relative curve is measured from the segment's
    // start, not from the pair before it.
    const double ox = rel ? cx : 0, oy = rel ? cy : 0;
    double a[7];
    auto nums = [&](int n) {
      for (int k = 0; k < n; ++k)
        if (!r.number(a[k])) return false;
      return true;
    };
    switch (std::toupper(static_cast<unsigned char>(cmd))) {
      case 'M':
        if (!nums(2)) return fail("expected 2 numbers after M");
        cx = sx = ox + a[0];
        cy = sy = oy + a[1];
        scratch.moveTo(cx, cy);
        break;
      case 'L':
        if (!nums(2)) return fail("expected 2 numbers after L");
        cx = ox + a[0];
        cy = oy + a[1];
        scratch.lineTo(cx, cy);
        break;
      case 'H':
        if (!nums(1)) return fail("expected a number after H");
        cx = ox + a[0];
        scratch.lineTo(cx, cy);
        break;
      case 'V':
        if (!nums(1)) return fail("expected a number after V");
        cy = oy + a[0];
        scratch.lineTo(cx, cy);
        break;
      case 'C':
        if (!nums(6)) return fail("expected 6 numbers after C");
        scratch.cubicCurveTo(ox + a[0], oy + a[1], ox + a[2], oy + a[3], ox + a[4], oy + a[5]);
        lcx = ox + a[2];
        lcy = oy + a[3];
        cx = ox + a[4];
        cy = oy + a[5];
        break;
      case 'S': {
        if (!nums(4)) return fail("expected 4 numbers after S");
        const bool smooth = std::toupper(static_cast<unsigned char>(prev)) == 'C' ||
                            std::toupper(static_cast<unsigned char>(prev)) == 'S';
        // The first control point mirrors the last one about the current point: control (10, 0)
        // and current point (20, 10) give (30, 20). Without a cubic just before, it is the current
        // point itself.
        const double c1x = smooth ? 2 * cx - lcx : cx, c1y = smooth ? 2 * cy - lcy : cy;
        scratch.cubicCurveTo(c1x, c1y, ox + a[0], oy + a[1], ox + a[2], oy + a[3]);
        lcx = ox + a[0];
        lcy = oy + a[1];
        cx = ox + a[2];
        cy = oy + a[3];
        break;
      }
      case 'Q':
        if (!nums(4)) return fail("expected 4 numbers after Q");
        scratch.curveTo(ox + a[0], oy + a[1], ox + a[2], oy + a[3]);
        lcx = ox + a[0];
        lcy = oy + a[1];
        cx = ox + a[2];
        cy = oy + a[3];
        break;
      case 'T': {
        if (!nums(2)) return fail("expected 2 numbers after T");
        const bool smooth = std::toupper(static_cast<unsigned char>(prev)) == 'Q' ||
                            std::toupper(static_cast<unsigned char>(prev)) == 'T';
        // The mirrored control is worked out before cx and cy move on, and is stored so that a
        // chain of T commands keeps mirroring it.
        lcx = smooth ? 2 * cx - lcx : cx;
        lcy = smooth ? 2 * cy - lcy : cy;
        cx = ox + a[0];
        cy = oy + a[1];
        scratch.curveTo(lcx, lcy, cx, cy);
        break;
      }
      case 'A': {
        bool large = false, sweep = false;
        if (!r.number(a[0]) || !r.number(a[1]) || !r.number(a[2]) || !r.flag(large) || !r.flag(sweep) ||
            !r.number(a[3]) || !r.number(a[4]))
          return fail("expected rx ry angle large-arc sweep x y after A");
        if (scratch.current_.commands.empty()) scratch.moveTo(cx, cy);
        arcTo(scratch, cx, cy, a[0], a[1], a[2], large, sweep, ox + a[3], oy + a[4]);
        cx = ox + a[3];
        cy = oy + a[4];
        break;
      }
      case 'Z':
        scratch.closePath();
        cx = sx;
        cy = sy;
        // Closing takes no numbers and cannot repeat, so a number straight after it is refused
        // until a new letter comes.
        cmd = 0;
        break;
      default: return fail("unknown path command");
    }
    prev = cmd ? cmd : 'Z';
    if (cmd && !r.atNumber()) {
      // The next token must be a command letter; an implicit repeat needs a number.
      r.skip();
      if (r.i < data.size() && !std::isalpha(static_cast<unsigned char>(data[r.i])))
        return fail("unexpected character");
    }
  }
  // Only commands are copied, so the new outline takes this surface's own fill and line style and
  // joins whatever path is already pending.
  for (const PathCommand& c : scratch.current_.commands) current_.commands.push_back(c);
  penX_ = cx;
  penY_ = cy;
  touch();
  return true;
}

}  // namespace rt
