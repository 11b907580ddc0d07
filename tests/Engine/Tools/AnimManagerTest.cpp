/*
 * Checks the cache of rasterized animation frames: storing, fetching and dropping frames,
 * capturing at a render scale, and preloading whole actor classes. Frames are filed under a class
 * name and a frame number starting at 1, and a separate list of classes answers ExistsInCache, so
 * the two can differ after a failed put or a partial removal. The small actors below supply
 * timelines of known length, which makes the expected frame counts exact. The last test uses the
 * Scene fixture to compare an actor drawn from its timeline with one drawn from the cache.
 */
#include "Engine/Tools/AnimManager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Objects/Actor.hpp"
#include "Engine/Objects/SceneFixture.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/Timeline.hpp"
#include "Support/AllocationCounter.hpp"
#include "Support/ExpectSingleton.hpp"

namespace {

// The manager is a single shared instance, so it is reset on both sides of a test to keep cached
// frames and settings from reaching the next one.
struct AnimManagerTest : ::testing::Test {
  void SetUp() override { AnimManager::resetInstance(); }
  void TearDown() override { AnimManager::resetInstance(); }
  AnimManager& cache = AnimManager::getInstance();
  static std::shared_ptr<rt::BitmapData> bitmap(int w = 4, int h = 4) { return std::make_shared<rt::BitmapData>(w, h); }
};

// An actor with one state over `frames` frames, each drawing a box.
class Splash : public Actor {
 public:
  explicit Splash(int frames) { setTimeline(timeline(frames)); }
  // Adds a state only when there is more than one frame, the same condition under which the
  // timeline gets its labels. A state without its "start_Start" and "start_End" labels would have
  // no frame range.
  void InitAnimStates() override {
    if (totalFrames() > 1) AnimStates["start"] = {.Speed = 50};
  }

 private:
  static std::shared_ptr<rt::Timeline> timeline(int frames) {
    auto t = std::make_shared<rt::Timeline>();
    for (int f = 1; f <= frames; ++f) {
      rt::TimelineFrame frame;
      rt::TimelinePlacement p;
      p.key = 1;
      // Builds a new shape at each call, so no two placements share a display object.
      p.create = [] {
        auto s = std::make_shared<rt::Shape>();
        s->graphics().beginFill(0xFFFFFF);
        s->graphics().drawCircle(0, 0, 10);
        s->graphics().endFill();
        return s;
      };
      frame.placements.push_back(std::move(p));
      t->frames.push_back(std::move(frame));
    }
    // The labels span the whole timeline: with 5 frames, 1 to 5.
    if (frames > 1) t->labels = {{"start_Start", 1}, {"start_End", frames}};
    return t;
  }
};
// These are distinct classes because the cache files frames by class name. The 3 frames here and
// the 5 of SplashBig make up the 8 that the preload test expects.
class SplashMed : public Splash {
 public:
  SplashMed() : Splash(3) { UseNestedAnims = false; }
};
class SplashBig : public Splash {
 public:
  SplashBig() : Splash(5) { UseNestedAnims = false; }
};
// One frame, hence no animation state, which makes it the case that preloading must pass over.
class Pebble : public Splash {
 public:
  Pebble() : Splash(1) {}
};

}  // namespace

TEST_F(AnimManagerTest, IsOneInstanceAndRefusesAnother) { testsupport::expectSingleton<AnimManager>("AnimManager"); }

TEST_F(AnimManagerTest, FilesFramesByClassAndFrameNumberAndKeepsTheFirst) {
  auto a = bitmap(), b = bitmap();
  EXPECT_TRUE(cache.PutFrame("Bird", 1, a, {0, 0, 4, 4}));
  EXPECT_TRUE(cache.PutFrame("Bird", 12, b, {1, 2, 3, 4}));
  // The refused put returns false and leaves the stored bitmap and size alone, as the next two
  // checks show.
  EXPECT_FALSE(cache.PutFrame("Bird", 1, b, {9, 9, 9, 9}));
  EXPECT_EQ(cache.GetFrame("Bird", 1).frame, a);
  EXPECT_EQ(cache.GetFrame("Bird", 1).size, (rt::Rect{0, 0, 4, 4}));
  EXPECT_EQ(cache.GetFrame("Bird", 12).frame, b);
  EXPECT_EQ(cache.CachedFrames(), 2);
  EXPECT_EQ(AnimManager::Key("Bird", 12), "Bird_12");
  // "Bird" frame 12 and "Bird1" frame 2 are different frames.
  EXPECT_TRUE(cache.PutFrame("Bird1", 2, a, {}));
  EXPECT_EQ(cache.GetFrame("Bird", 12).frame, b);
  EXPECT_EQ(cache.CachedClasses(), (std::vector<std::string>{"Bird", "Bird1"}));
}

TEST_F(AnimManagerTest, MissingAndEmptyFramesAreErrors) {
  // The message is compared in full, so its wording is part of what callers can rely on.
  try {
    (void)cache.GetFrame("Hero", 7);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Animation Manager : FrameData is empty for Hero_7");
  }
  try {
    cache.PutFrame("Hero", 1, nullptr, {});
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Put Frame tried to store NULL frame data.");
  }
  EXPECT_TRUE(cache.ExistsInCache("Hero")) << "the class is listed before the frame is checked";
  EXPECT_EQ(cache.CachedFrames(), 0);
}

TEST_F(AnimManagerTest, DropsFramesAndClasses) {
  for (int f : {1, 2, 3, 5}) cache.PutFrame("Fish", f, bitmap(), {});
  cache.PutFrame("Gull", 1, bitmap(), {});
  // Five frames were stored, four of Fish and one of Gull; this leaves four, and the removal of
  // the absent frame 40 changes nothing.
  cache.RemoveFrame("Fish", 2);
  EXPECT_THROW((void)cache.GetFrame("Fish", 2), std::out_of_range);
  cache.RemoveFrame("Fish", 40);  // nothing there: nothing happens
  EXPECT_EQ(cache.CachedFrames(), 4);

  cache.PutFrame("Fish", 2, bitmap(), {});
  cache.RemoveObjectAnims("Fish");  // 1, 2, 3; frame 5 lies past the first gap
  EXPECT_FALSE(cache.ExistsInCache("Fish"));
  EXPECT_TRUE(cache.ExistsInCache("Gull"));
  // Left over are Fish 5 and Gull 1. Fish is no longer listed as a class, although its frame 5 can
  // still be fetched.
  EXPECT_EQ(cache.CachedFrames(), 2);
  EXPECT_NO_THROW((void)cache.GetFrame("Fish", 5));

  // The limit is exclusive when a class is dropped: with 3, only frames 1 and 2 go.
  cache.maxFrames = 3;
  for (int f = 1; f <= 4; ++f) cache.PutFrame("Pig", f, bitmap(), {});
  cache.RemoveObjectAnims("Pig");  // stops before frame 3
  EXPECT_NO_THROW((void)cache.GetFrame("Pig", 3));
  EXPECT_THROW((void)cache.GetFrame("Pig", 2), std::out_of_range);
}

TEST_F(AnimManagerTest, CapturesAtTheRenderScale) {
  rt::Shape s;
  s.graphics().beginFill(0);
  s.graphics().drawRect(0, 0, 10.2, 3);
  s.graphics().endFill();
  cache.RenderScale = 1.5;
  auto bmp = cache.Capture(s, s.localBounds());
  EXPECT_EQ(bmp->width(), 16);  // 15.3 pixels, rounded up
  // 3 units * 1.5 = 4.5 pixels, rounded up like the width.
  EXPECT_EQ(bmp->height(), 5);
  // Frames are taken over whole pixels: at 1.5 pixels a unit, x 0.2 .. 10.2 becomes pixels 0 .. 16.
  const rt::Rect aligned = cache.PixelAligned({0.2, -0.5, 10, 3});
  EXPECT_NEAR(aligned.x * 1.5, 0, 1e-9);
  // In y, -0.5 .. 2.5 units are -0.75 .. 3.75 pixels, widened outwards to -1 .. 4, so 5 pixels
  // high.
  EXPECT_NEAR(aligned.y * 1.5, -1, 1e-9);
  EXPECT_NEAR(aligned.width * 1.5, 16, 1e-9);
  EXPECT_NEAR(aligned.height * 1.5, 5, 1e-9);
  cache.RenderScale = 1;
  // The left edge goes down from -27.4 to -28 and the right edge up from 26.7 to 27, giving width
  // 55; y 3 .. 5.5 becomes 3 .. 6.
  EXPECT_EQ(cache.PixelAligned({-27.4, 3, 54.1, 2.5}), (rt::Rect{-28, 3, 55, 3}));
  // An empty area still yields a bitmap of one pixel, not one of size zero.
  auto tiny = cache.Capture(s, {0, 0, 0, 0});
  EXPECT_EQ(tiny->width(), 1);
  EXPECT_EQ(tiny->height(), 1);
}

TEST_F(AnimManagerTest, PreloadCachesEveryClassAndReportsOnce) {
  int finished = 0;
  cache.OnPreloadFinish = [&] {
    ++finished;
    EXPECT_EQ(cache.CachedFrames(), 8) << "finished only once every class is in";
  };
  // Pebble stands between the two animated classes to show that a class with nothing to cache does
  // not end the preload early.
  cache.Preload({[] { return std::make_shared<SplashMed>(); }, [] { return std::make_shared<Pebble>(); },
                 [] { return std::make_shared<SplashBig>(); }});
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(cache.ExistsInCache("SplashMed"));
  EXPECT_TRUE(cache.ExistsInCache("SplashBig"));
  EXPECT_FALSE(cache.ExistsInCache("Pebble")) << "a one-frame class is a still image";

  // Nothing with frames to wait for: finished at once.
  cache.Preload({[] { return std::make_shared<Pebble>(); }});
  EXPECT_EQ(finished, 2);
}

// Actors step on the frame path: once running, their frames, from the timeline or from the
// cache, and their run ends allocate nothing.
using ActorFramePath = enginetest::Scene;

TEST_F(ActorFramePath, SteppingAndRestartingRunsAllocateNothing) {
  // This test runs on the Scene fixture, not on AnimManagerTest, so it has to reset the manager
  // itself, here and at the end.
  AnimManager::resetInstance();
  auto drawn = std::make_shared<SplashBig>();
  auto cached = std::make_shared<SplashBig>();
  cam->Add(drawn);
  cam->Add(cached);
  // Only this actor is switched to cached bitmaps; the other keeps playing its timeline, so both
  // frame paths are measured.
  cached->Rasterize();
  int ends = 0;
  for (Actor* a : {static_cast<Actor*>(drawn.get()), static_cast<Actor*>(cached.get())}) {
    // Restarting from the end callback keeps both actors running and puts the restart itself
    // inside the measured stretch.
    a->AnimStates["start"].OnEnd = [&ends, a] {
      ++ends;
      a->SetAnimState("start", true);
    };
    a->SetAnimState("start");
  }
  // 40 frames are 1 s, or four runs each, so first-time allocations are over before counting
  // starts.
  frames(40);
  const int endsBefore = ends;
  testsupport::AllocationCounter count;
  frames(100);
  EXPECT_EQ(count.allocations(), 0u);
  // 100 frames are 2500 ms, ten runs for each actor; 18 rather than 20 allows each one a run cut
  // off at the edge.
  EXPECT_GE(ends - endsBefore, 18);  // a run of 5 frames every 250 ms, twice over
  drawn->Remove();
  cached->Remove();
  AnimManager::resetInstance();
}
