#include "Runtime/Render/Renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Display/Bitmap.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Render/BlitQueue.hpp"
#include "Runtime/Render/Blitter.hpp"
#include "Runtime/Render/Glow.hpp"
#include "Runtime/Render/PathFiller.hpp"

namespace rt {

namespace {

/// What a quality setting means for drawing. Even Low stays clean on a desktop: it saves on
/// path antialiasing and curve detail, not on text or on the resampling of rotated shapes.
struct Look {
  Antialias antialias;
  double tolerance;      // curve flattening, pixels
  Filter vectors;        // rotated or scaled rasters of vector content and text
  Filter smoothBitmaps;  // bitmaps with smoothing on
  Filter plainBitmaps;   // bitmaps without smoothing
};

Look lookOf(Quality q) {
  switch (q) {
    case Quality::Low: return {Antialias::Fast, 0.3, Filter::Bilinear, Filter::Nearest, Filter::Nearest};
    case Quality::Medium: return {Antialias::Good, 0.2, Filter::Bilinear, Filter::Bilinear, Filter::Nearest};
    case Quality::High: return {Antialias::Good, 0.1, Filter::Bilinear, Filter::Bilinear, Filter::Nearest};
    case Quality::Best: break;
  }
  return {Antialias::Best, 0.05, Filter::Bilinear, Filter::Bilinear, Filter::Bilinear};
}

std::uint32_t premultiplied(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  auto ch = [&](int shift) { return ((((argb >> shift) & 255) * a + 127) / 255) << shift; };
  return (a << 24) | ch(16) | ch(8) | ch(0);
}

/// A blit that is a translation within a third of a pixel over the whole bitmap lands on whole
/// pixels: the eye cannot tell, and the plain row blend is several times cheaper.
Matrix snapped(const Matrix& m, int w, int h) {
  const double ex = std::fabs(m.a - 1) * w + std::fabs(m.c) * h;
  const double ey = std::fabs(m.b) * w + std::fabs(m.d - 1) * h;
  if (ex < 0.3 && ey < 0.3) return Matrix::translation(std::round(m.tx), std::round(m.ty));
  return m;
}

PixelRect grown(const PixelRect& r, int by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

/// Only objects owned through shared pointers can be cached: their entries can tell when they die.
bool cacheable(const DisplayObject& o) { return !o.weak_from_this().expired(); }

void paintPath(Canvas& c, const std::vector<PathCommand>& commands, const Paint& fill,
               const std::optional<StrokeStyle>& stroke, bool evenOdd) {
  if (commands.empty() || (fill.kind == Paint::Kind::None && !stroke)) return;
  c.beginPath();
  for (const PathCommand& cmd : commands) {
    switch (cmd.op) {
      case PathCommand::Op::Move: c.moveTo(cmd.x, cmd.y); break;
      case PathCommand::Op::Line: c.lineTo(cmd.x, cmd.y); break;
      case PathCommand::Op::Quad: c.quadTo(cmd.x1, cmd.y1, cmd.x, cmd.y); break;
      case PathCommand::Op::Cubic: c.cubicTo(cmd.x1, cmd.y1, cmd.x2, cmd.y2, cmd.x, cmd.y); break;
      case PathCommand::Op::Close: c.closePath(); break;
    }
  }
  if (fill.kind != Paint::Kind::None) c.fill(fill, evenOdd);
  if (stroke) c.stroke(*stroke);
}

void paintGraphics(Canvas& c, const Graphics& g) {
  for (const GraphicsPath& p : g.paths()) paintPath(c, p.commands, p.fill, p.stroke, p.evenOdd);
  paintPath(c, g.pendingCommands(), g.pendingFill(), g.pendingStroke(), false);
}

/// Whether pieces of the drawing may lie on each other (more than one path, or a fill and its outline).
bool overlaps(const Graphics& g) {
  std::size_t pieces = g.pendingCommands().empty() ? 0 : 1;
  for (const GraphicsPath& p : g.paths()) pieces += p.stroke && p.fill.kind != Paint::Kind::None ? 2 : 1;
  return pieces > 1 || (pieces == 1 && g.pendingStroke() && g.pendingFill().kind != Paint::Kind::None);
}

void paintText(Canvas& c, const TextField& t) {
  c.clipRect(t.localBounds());
  for (const TextField::Line& line : t.lines()) c.drawText(line.text, t.format(), line.x, line.baseline);
}

// ---- the signature of a subtree: changes whenever anything it would draw changes

struct Hasher {
  std::uint64_t h = 0xCBF29CE484222325ull;
  void add(std::uint64_t v) { h = (h ^ v) * 0x100000001B3ull ^ (h >> 31); }
  void add(double v) {
    // Hashed by its bits: any change to the number changes the signature.
    static_assert(sizeof(double) == sizeof(std::uint64_t));
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    add(bits);
  }
  void add(const Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) add(v);
  }
  void add(const ColorTransform& c) {
    for (double v : {c.redMul, c.greenMul, c.blueMul, c.alphaMul, c.redOff, c.greenOff, c.blueOff, c.alphaOff}) add(v);
  }
  void add(const std::optional<GlowFilter>& g) {
    add(std::uint64_t(g.has_value()));
    if (!g) return;
    add(std::uint64_t(g->color) | std::uint64_t(g->inner) << 32 | std::uint64_t(g->knockout) << 33);
    for (double v : {g->alpha, g->blurX, g->blurY, g->strength}) add(v);
  }
};

void hashTree(Hasher& h, const DisplayObject& o, bool root) {
  h.add(std::uint64_t(reinterpret_cast<std::uintptr_t>(&o)));
  h.add(o.contentVersion());
  h.add(o.glow());
  if (!root) {
    h.add(o.matrix());
    h.add(o.colorTransform());
    h.add(o.alpha());
    h.add(std::uint64_t(o.visible()) | std::uint64_t(o.cacheAsBitmap) << 1 | std::uint64_t(o.blendMode()) << 8);
  }
  if (const auto* s = dynamic_cast<const Shape*>(&o)) h.add(s->graphics().version());
  if (const auto* s = dynamic_cast<const Sprite*>(&o)) h.add(s->graphics().version());
  if (const auto* b = dynamic_cast<const Bitmap*>(&o)) {
    h.add(std::uint64_t(reinterpret_cast<std::uintptr_t>(b->bitmapData().get())));
    h.add(b->bitmapData() ? b->bitmapData()->version() : 0);
    h.add(std::uint64_t(b->smoothing()));
  }
  if (const DisplayObjectContainer* c = o.asContainer()) {
    h.add(std::uint64_t(c->numChildren()));
    for (const DisplayObjectPtr& child : c->children()) hashTree(h, *child, false);
  }
}

/// A bitmap being drawn into by the canvas (made when first needed, kept while the bitmap keeps
/// its memory) and by the blitter in turns; each hand-over syncs the canvas. Blits go through
/// the surface's queue when it has one, and the queue is drawn before the canvas draws again.
class Surface {
 public:
  explicit Surface(CanvasFactory& factory) : factory_(factory) {}
  /// Draws into `b`, blits queued in `queue` (null: drawn at once).
  void bind(BitmapData& b, BlitQueue* queue) {
    if (&b != bitmap_ || b.pixels() != memory_ || b.width() != width_ || b.height() != height_) {
      canvas_.reset();
      bitmap_ = &b;
      memory_ = b.pixels();
      width_ = b.width();
      height_ = b.height();
    }
    queue_ = queue;
    canvasDrew_ = false;
  }
  [[nodiscard]] bool boundTo(const BitmapData& b) const { return bitmap_ == &b; }
  [[nodiscard]] BlitQueue* queue() const { return queue_; }
  /// For sizes, and as the source of a blit once synced.
  [[nodiscard]] const BitmapData& bitmap() const { return *bitmap_; }
  void blit(const BitmapData& source, const Matrix& m, const BlitStyle& style, const PixelRect& clip,
            const RowSpans* spans = nullptr) {
    syncCanvas();
    if (queue_) return queue_->blit(*bitmap_, source, m, style, clip, spans);
    Blitter::draw(*bitmap_, source, m, style, &clip, spans);
  }
  void fill(const PixelRect& area, std::uint32_t premultipliedArgb) {
    syncCanvas();
    if (queue_) return queue_->fill(*bitmap_, area, premultipliedArgb);
    Blitter::fill(*bitmap_, area, premultipliedArgb);
  }
  Canvas& canvas() {
    if (queue_) queue_->flush();
    if (!canvas_)
      canvas_ = factory_.create(*bitmap_);
    else if (!canvasDrew_)
      canvas_->sync();
    canvasDrew_ = true;
    return *canvas_;
  }
  /// Puts what the canvas drew into the pixels.
  void syncCanvas() {
    if (canvasDrew_) canvas_->sync();
    canvasDrew_ = false;
  }
  /// The pixels, for drawing into directly: everything queued or drawn so far is in them.
  BitmapData& pixels() {
    finish();
    return *bitmap_;
  }
  /// Everything drawn so far is in the pixels.
  void finish() {
    syncCanvas();
    if (queue_) queue_->flush();
  }

 private:
  CanvasFactory& factory_;
  BitmapData* bitmap_ = nullptr;
  const void* memory_ = nullptr;
  int width_ = 0, height_ = 0;
  std::unique_ptr<Canvas> canvas_;
  bool canvasDrew_ = false;
  BlitQueue* queue_ = nullptr;
};

}  // namespace

struct Renderer::Impl {
  /// One walk into one surface.
  struct Pass {
    Surface& surface;
    PixelRect clip;
    Quality quality;
    Look look;
    std::size_t depth;  // group layers in use beneath this walk
  };
  /// How an object is drawn when it is the root of a walk of its own.
  enum class Root {
    No,       // an ordinary node: everything applies
    Capture,  // a capture or a group's content: no cacheAsBitmap, glow or group of its own
    Raster,   // the content of its own subtree raster: as Capture, and its own content drawn straight
  };
  struct Layer {
    explicit Layer(CanvasFactory& f) : surface(f) {}
    BitmapData pixels;
    Surface surface;
  };

  Impl(Renderer& r, CanvasFactory& f, int threads) : owner(r), factory(f), frame(f), queue(threads) {}

  Renderer& owner;
  CanvasFactory& factory;
  Surface frame;  // the last renderStage target
  BlitQueue queue;
  std::vector<std::unique_ptr<Layer>> layers;
  PathFiller filler;     // drawings that change every frame
  double lastScale = 1;  // most objects share a scale: its bucket is remembered
  std::int32_t lastBucket = 0;

  std::int32_t bucket(double scale) {
    if (scale != lastScale) {
      lastScale = scale;
      lastBucket = RasterKey::bucketOf(scale);
    }
    return lastBucket;
  }

  /// The group layer at `depth`, of the size of the surface it is composited onto and with its
  /// queue (a layer drawn straight into a raster must not wait in the frame's queue).
  Surface& layerAt(std::size_t depth, const Surface& under) {
    while (layers.size() <= depth) layers.push_back(std::make_unique<Layer>(factory));
    Layer& l = *layers[depth];
    const BitmapData& u = under.bitmap();
    if (l.pixels.width() != u.width() || l.pixels.height() != u.height()) l.pixels.resize(u.width(), u.height());
    l.surface.bind(l.pixels, under.queue());
    return l.surface;
  }

  // ---- the walk

  void drawNode(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentCt, Pass& p) {
    if (!o.visible()) return;
    const ColorTransform ct = parentCt.concat(ColorTransform{1, 1, 1, o.alpha()}.concat(o.colorTransform()));
    if (ct.alphaMul <= 0 && ct.alphaOff <= 0) return;
    drawBody(o, parent * o.matrix(), ct, o.blendMode(), p, Root::No);
  }

  void drawBody(const DisplayObject& o, const Matrix& m, const ColorTransform& ct, BlendMode blend, Pass& p,
                Root root) {
    if (root == Root::No && (o.cacheAsBitmap || o.glow())) return drawSubtree(o, m, ct, blend, p);
    const DisplayObjectContainer* container = o.asContainer();
    if (root == Root::No && container && blend != BlendMode::Normal) return drawGroup(*container, m, ct, blend, p);
    drawOwn(o, container != nullptr, m, ct, blend, p, root == Root::Raster);
    if (!container) return;
    const auto& kids = container->children();
    for (std::size_t i = 0; i < kids.size(); ++i) {
      // Objects lie all over memory: ask for the next one while this one is drawn.
      if (i + 1 < kids.size()) __builtin_prefetch(kids[i + 1].get());
      drawNode(*kids[i], m, ct, p);
    }
  }

  void drawOwn(const DisplayObject& o, bool isContainer, const Matrix& m, const ColorTransform& ct, BlendMode blend,
               Pass& p, bool straight) {
    const Graphics* g = nullptr;
    if (isContainer) {
      const auto* sprite = dynamic_cast<const Sprite*>(&o);
      if (!sprite) return;
      g = &sprite->graphics();
    } else if (const auto* s = dynamic_cast<const Shape*>(&o)) {
      g = &s->graphics();
    } else if (const auto* b = dynamic_cast<const Bitmap*>(&o)) {
      return drawBitmap(*b, m, ct, blend, p);
    } else if (const auto* t = dynamic_cast<const TextField*>(&o)) {
      if (t->text().empty()) return;
      return drawContent(
          o, RasterKind::Text, t->contentVersion(), t->localBounds(), nullptr, [] { return false; }, m, ct, blend, p,
          straight, [t](Canvas& c) { paintText(c, *t); });
    }
    if (!g || g->empty()) return;
    drawContent(
        o, RasterKind::Graphics, g->version(), g->bounds(), g, [g] { return overlaps(*g); }, m, ct, blend, p, straight,
        [g](Canvas& c) { paintGraphics(c, *g); });
  }

  /// Vector content or text: blitted from its raster, or drawn straight when it cannot or
  /// should not be kept.
  /// `overlapping()` tells whether pieces of the content lie on each other (asked only when
  /// drawing straight: it reads all of the drawing). `g` is the content's drawing, if any.
  template <class Overlapping, class Paint>
  void drawContent(const DisplayObject& o, RasterKind kind, std::uint64_t version, const Rect& bounds,
                   const Graphics* g, const Overlapping& overlapping, const Matrix& m, const ColorTransform& ct,
                   BlendMode blend, Pass& p, bool straight, const Paint& paint) {
    if (bounds.isEmpty()) return;
    const PixelRect area = grown(PixelRect::covering(m.applyToRect(bounds)), 2).intersected(p.clip);
    if (area.isEmpty()) return;
    const double sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    if (sx < 1e-9 || sy < 1e-9) return;
    if (straight || !owner.cacheEnabled_ || !cacheable(o) || !fits(bounds, sx, sy, 1, 1, p))
      return drawStraight(area, overlapping(), m, ct, blend, p, paint);
    RasterCache::Entry& e = owner.cache_.visit({&o, kind, p.quality, bucket(sx), bucket(sy)}, o, version);
    if (!e.holds(version)) {
      if (e.isVolatile()) {
        e.raster.pixels = BitmapData();
        e.raster.rows.clear();
        e.rasterVersion = 0;
        const bool ownFill = g && blend == BlendMode::Normal && PathFiller::handles(*g);
        // Ours draws pieces one over the other: see-through overlapping pieces need a group.
        if (ownFill && !(ct.alphaMul < 1 && overlapping()))
          return filler.draw(p.surface.pixels(), *g, m, ct, area, p.look.tolerance);
        return drawStraight(area, overlapping(), m, ct, blend, p, paint);
      }
      makeRaster(e.raster, bounds, sx, sy, 1, 1, p, [&](Surface& s, const Matrix& toRaster) {
        Canvas& c = s.canvas();
        c.setTransform(toRaster);
        c.setAntialias(p.look.antialias);
        c.setTolerance(p.look.tolerance);
        paint(c);
      });
      owner.cache_.rasterised(e, version);
    }
    blitRaster(e.raster, m, ct, blend, p.look.vectors, p);
  }

  /// Straight onto the surface. Content whose pieces overlap (a fill under its outline) is
  /// drawn in a group when see-through, so that it looks as its raster would.
  template <class Paint>
  void drawStraight(const PixelRect& area, bool overlapping, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                    Pass& p, const Paint& paint) {
    Canvas& c = p.surface.canvas();
    c.save();
    c.setTransform({});
    c.clipRect({double(area.x0), double(area.y0), double(area.width()), double(area.height())});
    c.setTransform(m);
    c.setAntialias(p.look.antialias);
    c.setTolerance(p.look.tolerance);
    if (overlapping && ct.alphaMul < 1) {
      ColorTransform opaque = ct;
      opaque.alphaMul = 1;
      c.pushGroup();
      c.setColorTransform(opaque);
      paint(c);
      c.popGroup(ct.alphaMul, blend);
    } else {
      c.setColorTransform(ct);
      c.setBlendMode(blend);
      paint(c);
    }
    c.restore();
  }

  /// An object with its children as one raster: cacheAsBitmap, and glow (which needs the
  /// drawing's alpha). Blitted with the object's colour transform and blend mode.
  void drawSubtree(const DisplayObject& o, const Matrix& m, const ColorTransform& ct, BlendMode blend, Pass& p) {
    const Rect bounds = o.localBounds();
    if (bounds.isEmpty()) return;
    const double sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    if (sx < 1e-9 || sy < 1e-9) return;
    const auto& glow = o.glow();
    const bool outer = glow && !glow->inner;
    const int padX = outer ? Glow::padding(glow->blurX, sx) : 1, padY = outer ? Glow::padding(glow->blurY, sy) : 1;
    if (grown(PixelRect::covering(m.applyToRect(bounds)), std::max(padX, padY) + 2).intersected(p.clip).isEmpty())
      return;
    if (!fits(bounds, sx, sy, padX, padY, p)) return drawBody(o, m, ct, blend, p, Root::Capture);
    auto make = [&](Raster& raster) {
      makeRaster(raster, bounds, sx, sy, padX, padY, p, [&](Surface& s, const Matrix& toRaster) {
        Pass inner{s, PixelRect::of(raster.pixels), p.quality, p.look, p.depth};
        drawBody(o, toRaster, {}, BlendMode::Normal, inner, Root::Raster);
      });
      if (glow) {
        Glow::apply(raster.pixels, *glow, sx, sy);
        raster.rows.measure(raster.pixels);  // the glow reaches beyond the drawing
      }
    };
    if (!owner.cacheEnabled_ || !cacheable(o)) {
      Raster once;
      make(once);
      blitRaster(once, m, ct, blend, p.look.vectors, p);
      return p.surface.finish();  // the raster dies here: it must be drawn now
    }
    Hasher h;
    hashTree(h, o, true);
    const std::uint64_t version = h.h ? h.h : 1;
    RasterCache::Entry& e =
        owner.cache_.visit({&o, RasterKind::Subtree, p.quality, bucket(sx), bucket(sy)}, o, version);
    if (!e.holds(version)) {
      make(e.raster);
      owner.cache_.rasterised(e, version);
    }
    blitRaster(e.raster, m, ct, blend, p.look.vectors, p);
  }

  /// A container with a blend mode (or Layer) is drawn into a layer of its own first, then
  /// combined with what lies beneath, its alpha and colours applied to the whole.
  void drawGroup(const DisplayObjectContainer& c, const Matrix& m, const ColorTransform& ct, BlendMode blend, Pass& p) {
    const Rect bounds = c.localBounds();
    if (bounds.isEmpty()) return;
    const PixelRect area = grown(PixelRect::covering(m.applyToRect(bounds)), 2).intersected(p.clip);
    if (area.isEmpty()) return;
    Surface& layer = layerAt(p.depth + 1, p.surface);
    layer.fill(area, 0);
    Pass inner{layer, area, p.quality, p.look, p.depth + 1};
    drawBody(c, m, {}, BlendMode::Normal, inner, Root::Capture);
    BlitStyle style;
    style.color = ct;
    style.blend = blend;
    layer.syncCanvas();
    p.surface.blit(layer.bitmap(), {}, style, area);
  }

  void drawBitmap(const Bitmap& b, const Matrix& m, const ColorTransform& ct, BlendMode blend, Pass& p) {
    const BitmapData* data = b.bitmapData().get();
    if (!data || data->width() <= 0 || data->height() <= 0) return;
    BlitStyle style;
    style.color = ct;
    style.blend = blend;
    style.filter = b.smoothing() ? p.look.smoothBitmaps : p.look.plainBitmaps;
    p.surface.blit(*data, snapped(m, data->width(), data->height()), style, p.clip);
  }

  // ---- rasters

  /// Big rasters cost more memory than they save time: those are drawn straight.
  static bool fits(const Rect& bounds, double sx, double sy, int padX, int padY, Pass& p) {
    const double w = bounds.width * sx + 2 * padX + 2, h = bounds.height * sy + 2 * padY + 2;
    const BitmapData& target = p.surface.bitmap();
    const double limit = std::max(4.0 * target.width() * target.height(), double(1 << 20));
    return w <= 4096 && h <= 4096 && w * h <= limit;
  }

  template <class Draw>
  void makeRaster(Raster& raster, const Rect& bounds, double sx, double sy, int padX, int padY, Pass& p,
                  const Draw& draw) {
    const int x0 = int(std::floor(bounds.x * sx)) - padX, y0 = int(std::floor(bounds.y * sy)) - padY;
    const int x1 = int(std::ceil(bounds.right() * sx)) + padX, y1 = int(std::ceil(bounds.bottom() * sy)) + padY;
    raster.pixels.resize(x1 - x0, y1 - y0);
    raster.originX = x0;
    raster.originY = y0;
    raster.scaleX = sx;
    raster.scaleY = sy;
    Surface s(factory);
    s.bind(raster.pixels, nullptr);
    draw(s, Matrix::translation(-x0, -y0) * Matrix::scaling(sx, sy));
    s.finish();
    raster.pixels.touch();
    raster.rows.measure(raster.pixels);
  }

  void blitRaster(const Raster& raster, const Matrix& m, const ColorTransform& ct, BlendMode blend, Filter filter,
                  Pass& p) {
    const Matrix toObject{
        1 / raster.scaleX, 0, 0, 1 / raster.scaleY, raster.originX / raster.scaleX, raster.originY / raster.scaleY};
    BlitStyle style;
    style.color = ct;
    style.blend = blend;
    style.filter = filter;
    p.surface.blit(raster.pixels, snapped(m * toObject, raster.pixels.width(), raster.pixels.height()), style, p.clip,
                   &raster.rows);
  }
};

Renderer::Renderer(CanvasFactory& factory, int threads)
    : impl_(std::make_unique<Impl>(*this, factory, threads > 0 ? threads : defaultThreads())) {}

int Renderer::defaultThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 1;  // a web build without threads: the page's one thread draws the whole frame
#else
  // LB_RENDER_THREADS=N draws in N bands (1 to 16): benchmarks of one core, odd machines.
  if (const char* env = std::getenv("LB_RENDER_THREADS")) {
    const int n = std::atoi(env);
    if (n >= 1 && n <= 16) return n;
  }
  return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
#endif
}

int Renderer::threads() const { return impl_->queue.threads(); }
Renderer::~Renderer() = default;

void Renderer::renderStage(const Stage& stage, BitmapData& target, const Matrix& logicalToPixels) {
  impl_->frame.bind(target, &impl_->queue);
  const PixelRect all = PixelRect::of(target);
  const PixelRect clip =
      PixelRect::covering(logicalToPixels.applyToRect({0, 0, stage.stageWidth(), stage.stageHeight()}))
          .intersected(all);
  // The bars around the stage: above, below, then left and right of it.
  const std::uint32_t bars = premultiplied(bars_);
  const auto fillBar = [&](const PixelRect& r) {
    if (!r.isEmpty()) impl_->frame.fill(r, bars);
  };
  if (clip.isEmpty()) {
    fillBar(all);
  } else {
    fillBar({all.x0, all.y0, all.x1, clip.y0});
    fillBar({all.x0, clip.y1, all.x1, all.y1});
    fillBar({all.x0, clip.y0, clip.x0, clip.y1});
    fillBar({clip.x1, clip.y0, all.x1, clip.y1});
    impl_->frame.fill(clip, premultiplied(background_));
  }
  cache_.beginPass();
  Impl::Pass p{impl_->frame, clip, stage.quality(), lookOf(stage.quality()), 0};
  if (!clip.isEmpty()) impl_->drawNode(stage, logicalToPixels, {}, p);
  impl_->frame.finish();
  cache_.endPass();
  target.touch();
}

void Renderer::renderObject(const DisplayObject& object, BitmapData& target, const Matrix& m) {
  const Quality q = object.stage() ? object.stage()->quality() : quality_;
  // Captures into other bitmaps get a surface of their own, so the frame's canvas stays bound.
  std::unique_ptr<Surface> own;
  Surface* surface = &impl_->frame;
  if (!impl_->frame.boundTo(target)) {
    own = std::make_unique<Surface>(impl_->factory);
    surface = own.get();
  }
  surface->bind(target, &impl_->queue);
  cache_.beginPass();
  Impl::Pass p{*surface, PixelRect::of(target), q, lookOf(q), 0};
  impl_->drawBody(object, m, {}, BlendMode::Normal, p, Impl::Root::Capture);
  surface->finish();
  cache_.endPass();
  target.touch();
}

}  // namespace rt
