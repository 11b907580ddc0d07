// The raster cache through the renderer: what is rasterised when, what is only blitted, and
// when entries go.

#include "Runtime/Render/RasterCache.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "RenderTestKit.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Support/AllocationCounter.hpp"

namespace {

using namespace rt;

// The circle is centred on the shape's own origin, so (x, y) is its centre in the parent and
// turning the shape does not move it. The 2 pixel outline reaches 1 pixel past r.
std::shared_ptr<Shape> disc(double x, double y, double r, Rgb color) {
  auto s = std::make_shared<Shape>();
  s->setPosition(x, y);
  s->graphics().lineStyle(2, 0x222222);
  s->graphics().beginFill(color);
  s->graphics().drawCircle(0, 0, r);
  s->graphics().endFill();
  return s;
}

class RasterCacheTest : public rendertest::RenderFixture {
 protected:
  // The fixture keeps its own pointers besides the stage's, so tests can change objects between
  // frames, and an object taken off the stage stays alive until its member is reset. The child
  // sits at (10, 0) in the sprite, which is (70, 100) on the stage.
  void SetUp() override {
    a = disc(30, 30, 20, 0xE74C3C);
    b = disc(80, 30, 15, 0x3498DB);
    c = disc(130, 40, 25, 0x2ECC71);
    sprite = std::make_shared<Sprite>();
    sprite->setPosition(60, 100);
    sprite->graphics().beginFill(0xF4D03F);
    sprite->graphics().drawRect(-30, -20, 60, 40);
    child = disc(10, 0, 10, 0x8E44AD);
    sprite->addChild(child);
    label = std::make_shared<TextField>();
    label->setPosition(110, 90);
    label->autoSize(true);
    label->text("Flowers 3");
    for (const auto& o : std::initializer_list<DisplayObjectPtr>{a, b, c, sprite, label}) stage->addChild(o);
  }
  /// Renders a frame; returns how many rasters it made.
  std::uint64_t render() {
    // The counter runs on from frame to frame, so the result is the difference around this one
    // call.
    const std::uint64_t before = cache().stats().rasterisations;
    renderer().renderStage(*stage, frame, {});
    return cache().stats().rasterisations - before;
  }
  RasterCache& cache() { return renderer().cache(); }

  std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 150);
  BitmapData frame{200, 150};
  std::shared_ptr<Shape> a, b, c, child;
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<TextField> label;
  static constexpr int kContent = 6;  // a, b, c, the sprite's drawing, its child, the label
};

/// Pixels that differ between two bitmaps of the same size.
int differingPixels(const BitmapData& x, const BitmapData& y) {
  // The length comes from x alone, so y must have at least as many pixels.
  int n = 0;
  for (std::size_t i = 0, end = std::size_t(x.width()) * std::size_t(x.height()); i < end; ++i)
    n += x.pixels()[i] != y.pixels()[i];
  return n;
}

TEST_F(RasterCacheTest, AnUnchangedTreeIsRasterisedOnceThenOnlyBlitted) {
  EXPECT_EQ(render(), kContent);
  // Kept aside because the next render() draws into the same frame.
  const BitmapData first = frame;
  const auto hits = cache().stats().hits;
  EXPECT_EQ(render(), 0u);
  EXPECT_EQ(cache().stats().hits - hits, std::uint64_t(kContent));
  EXPECT_EQ(differingPixels(first, frame), 0);
}

TEST_F(RasterCacheTest, AFrameOfKeptRastersAllocatesNothing) {
  // The render before the counter starts makes the rasters and any first-time buffers, so what is
  // counted is the steady state. Moving a and turning b then changes transforms between frames
  // without touching content.
  sprite->cacheAsBitmap = true;
  render();
  testsupport::AllocationCounter count;
  for (int i = 0; i < 5; ++i) {
    a->x(a->x() + 1);
    b->rotation(b->rotation() + 7);
    render();
  }
  EXPECT_EQ(count.allocations(), 0u);
}

// These changes affect where or how a raster is composited, not what was drawn into it. Turning
// the sprite also turns its child, which must not cost a raster either.
TEST_F(RasterCacheTest, MovingTurningFadingAndTintingNeedNoNewRaster) {
  render();
  a->x(a->x() + 7.3);
  b->rotation(33);
  sprite->rotation(-20);
  c->alpha(0.4);
  label->colorTransform(ColorTransform::tint(0xFF0000));
  child->blendMode(BlendMode::Add);
  EXPECT_EQ(render(), 0u);
}

TEST_F(RasterCacheTest, ChangingOneDrawingRerastersOnlyThatObject) {
  render();
  // There is no clear() here: the square is added on top of the disc, and that alone must make the
  // old raster stale.
  b->graphics().beginFill(0x000000);
  b->graphics().drawRect(-3, -3, 6, 6);
  b->graphics().endFill();
  EXPECT_EQ(render(), 1u);
  label->text("Flowers 2");
  EXPECT_EQ(render(), 1u);
  EXPECT_EQ(render(), 0u);
}

TEST_F(RasterCacheTest, OnlyAScaleBeyondItsBucketRerasters) {
  render();
  // By the buckets tested at the end, 1.01 stays in bucket 0 with 1.0, while 1.5 lies many 2 %
  // steps away and needs a raster of its own.
  a->scaleX(1.01);
  a->scaleY(1.01);
  EXPECT_EQ(render(), 0u) << "a 1 % zoom reuses the raster";
  a->scaleX(1.5);
  a->scaleY(1.5);
  EXPECT_EQ(render(), 1u);
  // The window growing rescales everything.
  const std::uint64_t before = cache().stats().rasterisations;
  // Doubling the matrix changes the scale at which all six drawings appear, though no object was
  // touched, so each leaves its bucket.
  frame.resize(400, 300);
  renderer().renderStage(*stage, frame, Matrix::scaling(2, 2));
  EXPECT_EQ(cache().stats().rasterisations - before, std::uint64_t(kContent));
}

TEST_F(RasterCacheTest, ADeadObjectsEntryIsEvicted) {
  render();
  const auto entries = cache().stats().entries;
  const auto evictions = cache().stats().evictions;
  // Both references have to go, the stage's and the fixture's. An entry that kept its object alive
  // would never be evicted here; the next render() is what lets the cache notice.
  stage->removeChild(*b);
  b.reset();
  render();
  EXPECT_EQ(cache().stats().entries, entries - 1);
  EXPECT_EQ(cache().stats().evictions, evictions + 1);
}

TEST_F(RasterCacheTest, EntriesUnusedForLongAreDropped) {
  render();
  stage->removeChild(*c);  // still alive, no longer drawn
  const auto entries = cache().stats().entries;
  // The fixture still holds c, so its entry goes for lack of use and not because the object died.
  // The other entries are used in each of the 201 frames and stay.
  for (int i = 0; i < 201; ++i) render();
  EXPECT_EQ(cache().stats().entries, entries - 1);
  stage->addChild(c);
  EXPECT_EQ(render(), 1u);
}

TEST_F(RasterCacheTest, TheMemoryCapEvictsTheLeastRecentlyUsedFirst) {
  render();
  cache().capacity(1);  // nothing fits: only what the current frame drew may stay
  stage->removeChild(*a);
  stage->removeChild(*b);
  // a and b are not drawn in this frame, so their entries go and the other four stay although they
  // exceed the cap. Bringing a back therefore costs one raster.
  render();
  EXPECT_EQ(cache().stats().entries, std::size_t(kContent - 2));
  stage->addChild(a);
  EXPECT_EQ(render(), 1u);
}

// The radius grows from 10 to 19, so a raster of b would never be used twice. The first frame may
// make six, which leaves four for the nine that follow; rasterising b each time would give 15. The
// pixel checked is b's centre, covered at any of these radii, so the colour must be current
// whichever way it was drawn.
TEST_F(RasterCacheTest, ContentRedrawnEveryFrameIsDrawnStraight) {
  std::uint64_t rasters = 0;
  for (int frameNo = 0; frameNo < 10; ++frameNo) {
    b->graphics().clear();
    b->graphics().beginFill(0x1ABC9C);
    b->graphics().drawCircle(0, 0, 10 + frameNo);
    b->graphics().endFill();
    rasters += render();
    EXPECT_EQ(frame.getPixel32(80, 30), 0xFF1ABC9Cu) << "frame " << frameNo;
  }
  EXPECT_LE(rasters, 4u + kContent) << "after a few changes in a row the surface is drawn straight";
  // Once it holds still, it is kept as a raster again.
  render();
  EXPECT_EQ(render(), 0u);
}

TEST_F(RasterCacheTest, CacheAsBitmapKeepsTheSubtreeAsOneRaster) {
  sprite->cacheAsBitmap = true;
  // The subtree's raster takes the place of the sprite's own drawing; its child keeps its own.
  EXPECT_EQ(render(), std::uint64_t(kContent));
  // The sprite's own placement is not part of the subtree's raster, so moving and turning it
  // reuses that raster.
  sprite->setPosition(70, 95);
  sprite->rotation(10);
  EXPECT_EQ(render(), 0u);
  child->x(child->x() + 3);
  EXPECT_EQ(render(), 1u) << "only the subtree is redrawn: its parts are kept";
  // Now two rasters are stale: the child's own and the subtree's that contains it.
  child->graphics().beginFill(0);
  child->graphics().drawCircle(0, 0, 2);
  EXPECT_EQ(render(), 2u);
}

TEST_F(RasterCacheTest, CachedAndStraightDrawingLookTheSame) {
  a->rotation(25);
  sprite->rotation(-12);
  sprite->alpha(0.6);
  b->scaleX(1.7);
  label->rotation(5);
  c->glow(GlowFilter{0xFFFFFF, 1, 8, 8, 2, false, false});
  render();
  const BitmapData cached = frame;
  // With the cache off the same scene is drawn directly. The zero below confirms that the second
  // picture did not come from new rasters.
  renderer().cacheEnabled(false);
  EXPECT_EQ(render(), 0u);
  int bad = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      bad += rendertest::pixelDifference(cached.getPixel32(x, y), frame.getPixel32(x, y)) > 48;
  // Blits land on whole pixels and resample rotated edges: a thin seam may differ, no more.
  EXPECT_LT(bad, frame.width() * frame.height() / 100) << bad << " pixels differ";
}

// Unlike the comparison of cached and straight drawing, this one allows no differing pixel, so a
// seam between bands fails it. The objects are turned, glowing or blended so that their pixels
// cross band borders.
TEST_F(RasterCacheTest, BandsOnSeveralThreadsDrawTheSamePicture) {
  b->rotation(30);
  c->glow(GlowFilter{0x000000, 1, 6, 6, 2, false, false});
  sprite->blendMode(BlendMode::Multiply);  // a group layer, composited in bands too
  sprite->rotation(-15);
  label->alpha(0.5);
  for (int threads : {2, 3, 4}) {
    Renderer banded(drawing->canvases(), threads);
    Renderer single(drawing->canvases(), 1);
    // If the renderer fell back to fewer threads, the comparison would prove nothing about bands.
    ASSERT_EQ(banded.threads(), threads);
    BitmapData one(200, 150), many(200, 150);
    for (int frameNo = 0; frameNo < 2; ++frameNo) {  // the second frame is all blits from the cache
      single.renderStage(*stage, one, {});
      banded.renderStage(*stage, many, {});
      EXPECT_EQ(differingPixels(one, many), 0) << threads << " threads, frame " << frameNo;
    }
  }
}

// The shape lives on the stack and no shared_ptr owns it. It must still be drawn correctly, and
// since nothing else was rendered in this test, the cache must remain empty.
TEST_F(RasterCacheTest, ObjectsNotSharedAreDrawnWithoutAnEntry) {
  Shape loose;
  loose.graphics().beginFill(0x123456);
  loose.graphics().drawRect(0, 0, 10, 10);
  BitmapData shot(10, 10);
  renderer().renderObject(loose, shot, {});
  EXPECT_EQ(shot.getPixel32(5, 5), 0xFF123456u);
  EXPECT_EQ(cache().stats().entries, 0u);
}

// The expected values fit 32 buckets per doubling, rounded to the nearest: 32 * log2(1.03) is
// about 1.36 and gives 1, while 1.01 gives about 0.46 and stays at 0. Scales below 1 get negative
// buckets.
TEST(RasterKey, BucketsAreAboutTwoPercentWide) {
  EXPECT_EQ(RasterKey::bucketOf(1.0), 0);
  EXPECT_EQ(RasterKey::bucketOf(1.01), 0);
  EXPECT_EQ(RasterKey::bucketOf(0.99), 0);
  EXPECT_EQ(RasterKey::bucketOf(1.03), 1);
  EXPECT_EQ(RasterKey::bucketOf(2.0), 32);
  EXPECT_EQ(RasterKey::bucketOf(0.5), -32);
}

}  // namespace
