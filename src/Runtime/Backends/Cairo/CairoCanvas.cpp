/*
 * Draws paths, images, text and groups through one cairo context whose surface lies directly over
 * the target bitmap's pixels. Cairo keeps the matrix, clip and operator, while state_ holds the
 * color transform and global alpha, which cairo has no setting for; save and restore move both
 * stacks together. Those two values are worked into a color or opacity at the moment of drawing,
 * so they must be set before the call they should affect. fill and stroke leave the path in place,
 * so one path can be filled and then stroked.
 */
#include "Runtime/Backends/Cairo/CairoCanvas.hpp"

#include <algorithm>
#include <cmath>

#include "Runtime/Backends/Cairo/FontSet.hpp"
#include "Runtime/Core/Log.hpp"

namespace rt::cairo {

namespace {

cairo_operator_t operatorOf(BlendMode mode) {
  switch (mode) {
    case BlendMode::Add: return CAIRO_OPERATOR_ADD;
    case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
    // Layer has no operator of its own here and composites like Normal.
    case BlendMode::Normal:
    case BlendMode::Layer: break;
  }
  return CAIRO_OPERATOR_OVER;
}

struct Rgba {
  double r, g, b, a;
};

// Multiplies, offsets and clamps on the 0 to 255 scale, then returns the 0 to 1 values cairo
// takes. A channel of 200 with multiplier 0.5 and offset 20 becomes 120, about 0.47. Global alpha
// comes last, after the clamp.
Rgba transformed(Rgb rgb, double alpha, const ColorTransform& ct, double globalAlpha) {
  auto ch = [&](int shift, double mul, double off) {
    return std::clamp(double((rgb >> shift) & 255) * mul + off, 0.0, 255.0) / 255.0;
  };
  const double a = std::clamp(alpha * 255 * ct.alphaMul + ct.alphaOff, 0.0, 255.0) / 255.0;
  return {ch(16, ct.redMul, ct.redOff), ch(8, ct.greenMul, ct.greenOff), ch(0, ct.blueMul, ct.blueOff),
          a * globalAlpha};
}

// Borrows the pixels without copying them: the bitmap must outlive the surface, and the caller has
// to destroy the surface.
cairo_surface_t* surfaceOver(const BitmapData& b) {
  // cairo only reads a source surface; the cast lets one wrapper serve targets and sources.
  auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(b.pixels()));
  return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, b.width(), b.height(), b.width() * 4);
}

}  // namespace

CairoCanvas::CairoCanvas(BitmapData& target, const FontSet& fonts)
    : fonts_(fonts), surface_(surfaceOver(target)), cr_(cairo_create(surface_)), glyphs_(64) {
  // Cairo reports failure through a context in an error state, not a null pointer. Drawing calls
  // on such a context do nothing, so logging is enough here.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
    log::error("canvas: cairo cannot draw into a {} x {} bitmap: {}", target.width(), target.height(),
               cairo_status_to_string(cairo_status(cr_)));
  cairo_set_font_options(cr_, fonts_.options());
  cairo_set_miter_limit(cr_, 3);
}

CairoCanvas::~CairoCanvas() {
  cairo_surface_flush(surface_);
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void CairoCanvas::save() {
  cairo_save(cr_);
  saved_.push_back(state_);
}

void CairoCanvas::restore() {
  // An unmatched restore is dropped, because cairo would answer it with an error state that stops
  // all later drawing.
  if (saved_.empty()) return;
  cairo_restore(cr_);
  state_ = saved_.back();
  saved_.pop_back();
}

void CairoCanvas::setTransform(const Matrix& m) {
  const cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  // The matrix replaces the current one instead of multiplying onto it; when it is singular, the
  // previous matrix stays in force.
  if (m.determinant() == 0) return;  // cairo refuses singular matrices (and stops drawing)
  cairo_set_matrix(cr_, &cm);
}

void CairoCanvas::clipRect(const Rect& r) {
  cairo_new_path(cr_);
  // A negative size becomes zero, which clips everything away. Clips only narrow the area until a
  // restore, and the path being built is lost.
  cairo_rectangle(cr_, r.x, r.y, std::max(r.width, 0.0), std::max(r.height, 0.0));
  cairo_clip(cr_);
}

void CairoCanvas::setBlendMode(BlendMode mode) { cairo_set_operator(cr_, operatorOf(mode)); }

void CairoCanvas::setAntialias(Antialias a) {
  switch (a) {
    case Antialias::None: cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE); break;
    case Antialias::Fast: cairo_set_antialias(cr_, CAIRO_ANTIALIAS_FAST); break;
    case Antialias::Good: cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD); break;
    case Antialias::Best: cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST); break;
  }
}

void CairoCanvas::setTolerance(double pixels) { cairo_set_tolerance(cr_, std::max(pixels, 0.01)); }

void CairoCanvas::beginPath() { cairo_new_path(cr_); }
void CairoCanvas::moveTo(double x, double y) { cairo_move_to(cr_, x, y); }
void CairoCanvas::lineTo(double x, double y) { cairo_line_to(cr_, x, y); }

void CairoCanvas::quadTo(double cx, double cy, double x, double y) {
  // Without a current point the curve starts at its own control point. From (0, 0) by way of (30,
  // 60) to (90, 0), the cubic's control points come out as (20, 40) and (50, 40).
  double x0 = cx, y0 = cy;
  if (cairo_has_current_point(cr_)) cairo_get_current_point(cr_, &x0, &y0);
  // The same curve as a cubic: control points two thirds of the way to the quadratic's one.
  cairo_curve_to(cr_, x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0), x + 2.0 / 3.0 * (cx - x),
                 y + 2.0 / 3.0 * (cy - y), x, y);
}

void CairoCanvas::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  cairo_curve_to(cr_, c1x, c1y, c2x, c2y, x, y);
}

void CairoCanvas::closePath() { cairo_close_path(cr_); }

void CairoCanvas::setColor(Rgb rgb, double alpha) {
  const Rgba c = transformed(rgb, alpha, state_.color, state_.alpha);
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

void CairoCanvas::setSource(const Paint& paint) {
  cairo_pattern_t* pattern = nullptr;
  switch (paint.kind) {
    case Paint::Kind::None:
    case Paint::Kind::Solid: return setColor(paint.color, paint.kind == Paint::Kind::None ? 0 : paint.alpha);
    case Paint::Kind::Linear: pattern = cairo_pattern_create_linear(paint.x0, paint.y0, paint.x1, paint.y1); break;
    case Paint::Kind::Radial:
      pattern = cairo_pattern_create_radial(paint.fx, paint.fy, 0, paint.x0, paint.y0, paint.r1);
      break;
    case Paint::Kind::Bitmap: {
      if (!paint.bitmap) return setColor(0, 0);
      cairo_surface_t* s = surfaceOver(*paint.bitmap);
      pattern = cairo_pattern_create_for_surface(s);
      // The pattern holds its own reference, so the surface lives on until the pattern is gone.
      cairo_surface_destroy(s);
      // Cairo wants the reverse of the placement: a bitmap shown at twice its size needs a pattern
      // matrix that halves coordinates.
      const Matrix inv = paint.bitmapMatrix.inverted();  // user space -> bitmap pixels
      const cairo_matrix_t cm{inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
      cairo_pattern_set_matrix(pattern, &cm);
      cairo_pattern_set_extend(pattern, paint.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
      cairo_pattern_set_filter(pattern, paint.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
      break;
    }
  }
  if (paint.kind == Paint::Kind::Linear || paint.kind == Paint::Kind::Radial) {
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    for (const GradientStop& s : paint.stops) {
      // The color transform goes into each stop, as a pattern has no setting for it. A stop of
      // alpha 0.5 in a paint of alpha 0.5 enters the transform as 0.25.
      const Rgba c = transformed(s.color, s.alpha * paint.alpha, state_.color, state_.alpha);
      cairo_pattern_add_color_stop_rgba(pattern, s.offset, c.r, c.g, c.b, c.a);
    }
  }
  cairo_set_source(cr_, pattern);
  cairo_pattern_destroy(pattern);
}

void CairoCanvas::fill(const Paint& paint, bool evenOdd) {
  cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  setSource(paint);
  // The offset is on the 0 to 255 scale, hence the division: alpha 1 with multiplier 0.5 and
  // offset 51 gives 0.5 + 0.2 = 0.7, which is then scaled by the global alpha.
  const double imageAlpha =
      std::clamp(paint.alpha * state_.color.alphaMul + state_.color.alphaOff / 255, 0.0, 1.0) * state_.alpha;
  if (paint.kind == Paint::Kind::Bitmap && imageAlpha < 1) {
    // A pattern carries no opacity of its own: paint it through the path as a clip.
    cairo_save(cr_);
    // Keeps the path for a stroke that may follow; the clip itself ends with the restore below.
    cairo_clip_preserve(cr_);
    cairo_paint_with_alpha(cr_, imageAlpha);
    cairo_restore(cr_);
  } else {
    cairo_fill_preserve(cr_);
  }
  cairo_set_source_rgb(cr_, 0, 0, 0);  // lets go of any bitmap the paint pointed at
}

void CairoCanvas::stroke(const StrokeStyle& style) {
  double width = style.width;
  if (width <= 0) {
    // A width of zero or less means a hairline: one device pixel measured in user units. Under a
    // plain scale of 4 that is 0.25.
    double dx = 1, dy = 0;
    cairo_device_to_user_distance(cr_, &dx, &dy);
    width = std::hypot(dx, dy);
  }
  cairo_set_line_width(cr_, width);
  switch (style.cap) {
    case StrokeStyle::Cap::Round: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND); break;
    case StrokeStyle::Cap::Butt: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT); break;
    case StrokeStyle::Cap::Square: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE); break;
  }
  switch (style.join) {
    case StrokeStyle::Join::Round: cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND); break;
    case StrokeStyle::Join::Miter: cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER); break;
    case StrokeStyle::Join::Bevel: cairo_set_line_join(cr_, CAIRO_LINE_JOIN_BEVEL); break;
  }
  setSource(style.paint);
  cairo_stroke_preserve(cr_);
  // The context would otherwise go on holding a pattern that may point into a bitmap the caller is
  // free to destroy.
  cairo_set_source_rgb(cr_, 0, 0, 0);
}

void CairoCanvas::drawImage(const BitmapData& image, const Matrix& m, double alpha, bool smooth) {
  if (image.width() <= 0 || image.height() <= 0 || m.determinant() == 0) return;
  const double a = std::clamp(alpha * state_.color.alphaMul + state_.color.alphaOff / 255, 0.0, 1.0) * state_.alpha;
  cairo_save(cr_);
  const cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  // Multiplies onto the current matrix, unlike setTransform, so m places the image within the
  // current user space.
  cairo_transform(cr_, &cm);
  cairo_surface_t* s = surfaceOver(image);
  cairo_set_source_surface(cr_, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr_), smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  // The path is not part of what cairo saves, so a path under construction does not survive
  // drawing an image.
  cairo_new_path(cr_);
  cairo_rectangle(cr_, 0, 0, image.width(), image.height());
  cairo_clip(cr_);
  cairo_paint_with_alpha(cr_, a);
  // Besides the matrix and clip this brings back the earlier source, so the context lets go of the
  // image's surface before it is destroyed.
  cairo_restore(cr_);
  cairo_surface_destroy(s);
}

void CairoCanvas::drawText(std::string_view utf8, const TextFormat& format, double x, double baseline) {
  if (utf8.empty()) return;
  cairo_set_font_face(cr_, fonts_.face(format.bold));
  cairo_set_font_size(cr_, format.size);
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr_);
  cairo_glyph_t* glyphs = glyphs_.data();
  // Goes in as the room in the buffer and comes back as the number of glyphs.
  int count = int(glyphs_.size());
  const cairo_status_t status = cairo_scaled_font_text_to_glyphs(font, x, baseline, utf8.data(), int(utf8.size()),
                                                                 &glyphs, &count, nullptr, nullptr, nullptr);
  if (status != CAIRO_STATUS_SUCCESS) {
    log::debug("canvas: cannot draw text: {}", cairo_status_to_string(status));
    return;
  }
  setColor(format.color, 1);
  cairo_show_glyphs(cr_, glyphs, count);
  if (glyphs != glyphs_.data()) {
    // cairo needed a longer buffer than ours: keep one that long from now on.
    cairo_glyph_free(glyphs);
    glyphs_.resize(std::size_t(count));
  }
}

// The save outside the group lets popGroup change the operator and source and then undo the
// operator with one restore.
void CairoCanvas::pushGroup() {
  save();
  cairo_push_group(cr_);
}

void CairoCanvas::popGroup(double alpha, BlendMode mode) {
  // Groups and plain saves share this stack, so the two must nest properly; an empty stack means
  // no group is open.
  if (saved_.empty()) return;
  cairo_pop_group_to_source(cr_);
  cairo_set_operator(cr_, operatorOf(mode));
  // Only the given alpha applies here, since the global alpha and color transform already went
  // into what was drawn inside the group.
  cairo_paint_with_alpha(cr_, std::clamp(alpha, 0.0, 1.0));
  cairo_set_source_rgb(cr_, 0, 0, 0);
  restore();
}

// The flush writes out drawing that cairo still holds back. Marking the surface dirty makes cairo
// drop what it has cached, in case the pixels are changed from outside.
void CairoCanvas::sync() {
  cairo_surface_flush(surface_);
  cairo_surface_mark_dirty(surface_);
}

}  // namespace rt::cairo
