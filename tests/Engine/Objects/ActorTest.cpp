/*
 * Runs Actor through its animation states on a scene whose frames advance a virtual clock by 25
 * ms, so each tick of an actor's Stepper falls at a known time. boxTimeline makes timelines whose
 * frames can be told apart by width, and small actor classes name the states over them. The first
 * tests cover reading labels, stepping, looping, pausing and the OnSet and OnEnd handlers. The
 * last ones cover Rasterize and the frame cache in AnimManager, a single shared instance that the
 * fixture resets around each test.
 */
#include "Engine/Objects/Actor.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Objects/SceneFixture.hpp"
#include "Engine/Tools/AnimManager.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/Timeline.hpp"

namespace {

// A timeline of `frames` frames, each with one box whose width is the frame number (so every
// frame draws something different), and the given labels.
std::shared_ptr<rt::Timeline> boxTimeline(int frames, std::vector<rt::FrameLabel> labels,
                                          const std::string& nested = "") {
  auto t = std::make_shared<rt::Timeline>();
  // The cache tests look frames up under the actor's class name, such as "Bird", not under this
  // name.
  t->name = "TestActor";
  // Frames count from 1, as labels and currentFrame do, so f is both the frame number and the
  // box's width.
  for (int f = 1; f <= frames; ++f) {
    rt::TimelineFrame frame;
    rt::TimelinePlacement p;
    p.key = f;  // a new box every frame
    // Takes f by value: the function is kept in the timeline and may run after the loop is over.
    p.create = [f] {
      auto s = std::make_shared<rt::Shape>();
      s->graphics().beginFill(0x336699);
      s->graphics().drawRect(-5, -10, f, 20);
      s->graphics().endFill();
      return s;
    };
    frame.placements.push_back(std::move(p));
    t->frames.push_back(std::move(frame));
  }
  if (!nested.empty()) {
    // A nested animation on every frame: one clip, kept from frame to frame, with frames of its own.
    auto inner = std::make_shared<rt::Timeline>();
    for (int f = 1; f <= frames; ++f) {
      rt::TimelineFrame frame;
      rt::TimelinePlacement p;
      // As in the outer timeline, a new key on each frame brings a new box. The width of 10 * f
      // tells these boxes from the outer ones.
      p.key = f;
      p.create = [f] {
        auto s = std::make_shared<rt::Shape>();
        s->graphics().beginFill(0x993366);
        s->graphics().drawRect(2, 3, 10 * f, 4);
        s->graphics().endFill();
        return s;
      };
      frame.placements.push_back(std::move(p));
      inner->frames.push_back(std::move(frame));
    }
    for (auto& frame : t->frames) {
      rt::TimelinePlacement p;
      // The same key on each frame is what keeps one clip alive from frame to frame. It must
      // differ from the box keys, which run from 1 to the frame count, 30 at most here.
      p.key = 1000;
      p.name = nested;
      p.create = [inner] {
        auto clip = std::make_shared<rt::MovieClip>();
        clip->setTimeline(inner);
        return clip;
      };
      frame.placements.push_back(std::move(p));
    }
  }
  t->labels = std::move(labels);
  return t;
}

// The hero's two states on a 30-frame timeline: idle 1..5, throw 20..29.
class Hero : public Actor {
 public:
  // Called from this constructor, setTimeline can reach Hero's own InitAnimStates. The labels must
  // be named after the states, with _Start and _End added.
  Hero() { setTimeline(boxTimeline(30, {{"idle_Start", 1}, {"idle_End", 5}, {"throw_Start", 20}, {"throw_End", 29}})); }
  void InitAnimStates() override {
    // Gives the delay per step in milliseconds; the frame range is filled in from the labels.
    AnimStates["idle"] = {.Speed = 30};
    AnimStates["throw"] = {.Speed = 100};
  }
};

// A looping state and a state of one frame, default speed.
class Bird : public Actor {
 public:
  explicit Bird(const std::string& nested = "") {
    setTimeline(boxTimeline(8, {{"fly_Start", 2}, {"fly_End", 5}, {"blink_Start", 7}, {"blink_End", 7}}, nested));
  }
  void InitAnimStates() override {
    AnimStates["fly"] = {.Speed = 200, .Loop = true};
    AnimStates["blink"] = {};
  }
};

// A bird whose body is a nested animation.
class BodyBird : public Bird {
 public:
  BodyBird() : Bird("NA_body") {}
};

struct ActorTest : enginetest::Scene {
  void SetUp() override {
    Scene::SetUp();
    // The cache outlives a test, so bitmaps or a RenderScale left by one would otherwise reach the
    // next.
    AnimManager::resetInstance();
  }
  void TearDown() override {
    AnimManager::resetInstance();
    Scene::TearDown();
  }
  // Frames shown, one entry per 25 ms frame over `ms`.
  std::vector<int> watch(Actor& a, int ms) {
    std::vector<int> seen;
    for (int t = 0; t < ms; t += 25) {
      // Advances before looking, so the first entry is the frame shown after 25 ms, not the one at
      // the call.
      frame();
      seen.push_back(a.currentFrame());
    }
    return seen;
  }
};

}  // namespace

TEST_F(ActorTest, StatesTakeTheirFramesFromTheLabels) {
  Hero hero;
  const auto& idle = hero.AnimStates.at("idle");
  const auto& thr = hero.AnimStates.at("throw");
  EXPECT_EQ(idle.StartFrame, 1);
  EXPECT_EQ(idle.EndFrame, 5);
  // The duration is the end less the start, 5 - 1 = 4, so it is one less than the number of frames
  // shown.
  EXPECT_EQ(idle.Duration, 4);
  EXPECT_EQ(thr.StartFrame, 20);
  EXPECT_EQ(thr.EndFrame, 29);
  EXPECT_EQ(thr.Duration, 9);
  // Until a state is set the actor has this placeholder name and no current state, though its
  // states are already known.
  EXPECT_EQ(hero.AnimState(), "initialState");
  EXPECT_EQ(hero.CurrentState(), nullptr);
  EXPECT_FALSE(hero.Stepper.running());
  EXPECT_FALSE(hero.isPlaying()) << "the Stepper drives the frames, not the frame tick";
}

TEST_F(ActorTest, AnActorGivenItsFramesAfterConstructionReadsItsLabelsThen) {
  // The symbol library makes a linked object first and gives it its timeline afterwards.
  class Gull : public Actor {
   public:
    void InitAnimStates() override { AnimStates["glide"] = {.Speed = 80, .Loop = true}; }
  };
  auto gull = std::make_shared<Gull>();
  // With no timeline there are no labels to read, so the states wait for setTimeline.
  EXPECT_EQ(gull->AnimStates.size(), 0u);
  gull->setTimeline(boxTimeline(6, {{"glide_Start", 3}, {"glide_End", 6}}));
  EXPECT_EQ(gull->AnimStates.at("glide").StartFrame, 3);
  EXPECT_EQ(gull->AnimStates.at("glide").Duration, 3);
  gull->SetAnimState("glide");
  EXPECT_EQ(gull->currentFrame(), 3);
}

TEST_F(ActorTest, AnActorGivenItsFramesByTheBaseConstructorReadsItsLabelsAtItsFirstState) {
  class Splash : public Actor {
   public:
    // While the base constructor runs, a virtual call cannot reach Splash's InitAnimStates, so the
    // states are filled in at the first SetAnimState instead.
    Splash() : Actor(boxTimeline(6, {{"start_Start", 2}, {"start_End", 6}})) {}
    void InitAnimStates() override { AnimStates["start"] = {.Speed = 50}; }
  };
  auto splash = add<Splash>();
  int ends = 0;
  splash->SetAnimState("start");
  // Set after SetAnimState because InitAnimStates assigns a whole new entry and would wipe out a
  // handler put there earlier.
  splash->AnimStates["start"].OnEnd = [&] { ++ends; };
  EXPECT_EQ(splash->currentFrame(), 2);
  // 250 ms at 50 ms a tick is five ticks, which show frames 2 to 6; the run ends on the fifth.
  frames(10);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(splash->currentFrame(), 6);
}

TEST_F(ActorTest, AMissingLabelIsReportedWhenTheActorIsMade) {
  class Broken : public Actor {
   public:
    Broken() { setTimeline(boxTimeline(4, {{"wave_Start", 1}})); }
    void InitAnimStates() override { AnimStates["wave"] = {.Speed = 100}; }
  };
  try {
    Broken b;
    // Reached only if the constructor does not throw; the error has to come when the actor is
    // made, not at its first state.
    FAIL() << "an actor without its wave_End label was made";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("wave_End"), std::string::npos) << e.what();
  }
}

TEST_F(ActorTest, ANonLoopingRunEndsOnItsLastFrameAndCallsOnEndOnce) {
  auto hero = add<Hero>();
  std::vector<double> ends;
  hero->SetAnimState("throw");
  hero->AnimStates["throw"].OnEnd = [&] { ends.push_back(rt::clock::now()); };
  EXPECT_EQ(hero->currentFrame(), 20);
  std::vector<int> seen;
  for (int i = 0; i < 60; ++i) {  // 1.5 s of 25 ms frames
    frame();
    if (i % 4 == 3) seen.push_back(hero->currentFrame());  // once every 100 ms
  }
  // Frame 20 again at the first tick, then one frame a tick up to 29, where it stays.
  EXPECT_EQ(seen, (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 29, 29, 29, 29, 29}));
  // Ten frames at 100 ms each: the end comes with the tick that shows frame 29, not one delay
  // later.
  EXPECT_EQ(ends, (std::vector<double>{1000}));
  EXPECT_FALSE(hero->Stepper.running());
}

TEST_F(ActorTest, ALoopingRunStartsOverAndAOneFrameStateEndsAfterOneDelay) {
  auto bird = add<Bird>();
  bird->SetAnimState("fly");
  std::vector<int> seen;
  for (int i = 0; i < 48; ++i) {  // 1200 ms, one look per 200 ms tick
    frame();
    if (i % 8 == 7) seen.push_back(bird->currentFrame());
  }
  // The loop goes from frame 5 straight back to 2, so a round takes four ticks, or 800 ms.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 2, 3}));

  int ends = 0;
  bird->SetAnimState("blink");
  bird->AnimStates["blink"].OnEnd = [&] { ++ends; };
  EXPECT_EQ(bird->currentFrame(), 7);
  // Stops 1 ms short of the 50 ms delay to show that the single frame is held for its full time.
  vt.frame(49);
  EXPECT_EQ(ends, 0);
  vt.frame(1);  // 50 ms: the default delay
  EXPECT_EQ(ends, 1);
  frames(10);
  EXPECT_EQ(ends, 1);
}

TEST_F(ActorTest, SettingTheCurrentStateAgainNeedsTheForceFlag) {
  auto hero = add<Hero>();
  int sets = 0;
  hero->AnimStates["throw"].OnSet = [&] { ++sets; };
  hero->SetAnimState("throw");
  // The ticks at 100, 200 and 300 ms show frames 20, 21 and 22, since the first tick repeats the
  // start frame.
  frames(12);  // 300 ms: three ticks in
  ASSERT_EQ(hero->currentFrame(), 22);
  // Without the flag the call changes nothing: the run goes on at frame 22 and OnSet is not called
  // again.
  hero->SetAnimState("throw");
  EXPECT_EQ(hero->currentFrame(), 22);
  EXPECT_EQ(sets, 1);
  hero->SetAnimState("throw", true);
  EXPECT_EQ(hero->currentFrame(), 20);
  EXPECT_EQ(hero->PlayCursor(), 0u);
  EXPECT_EQ(sets, 2);
  EXPECT_THROW(hero->SetAnimState("dance"), std::logic_error);
}

TEST_F(ActorTest, OnSetRunsBeforeSteppingStarts) {
  auto hero = add<Hero>();
  bool wasRunning = true;
  int frameAtSet = 0;
  // By the time the handler runs, the actor already stands on the state's first frame while the
  // Stepper is still stopped.
  hero->AnimStates["idle"].OnSet = [&] {
    wasRunning = hero->Stepper.running();
    frameAtSet = hero->currentFrame();
  };
  hero->SetAnimState("idle");
  EXPECT_FALSE(wasRunning);
  EXPECT_EQ(frameAtSet, 1);
  EXPECT_TRUE(hero->Stepper.running());
}

TEST_F(ActorTest, AnimModScalesTheDelayAtOnce) {
  class Fast : public Actor {
   public:
    Fast() { setTimeline(boxTimeline(20, {{"run_Start", 1}, {"run_End", 20}})); }
    void InitAnimStates() override { AnimStates["run"] = {.Speed = 50}; }
  };
  auto a = add<Fast>();
  a->SetAnimState("run");
  frames(4);  // ticks at 50 and 100: frames 1, 2
  ASSERT_EQ(a->currentFrame(), 2);
  // The factor applies to the state's Speed: 50 * 2 = 100 ms here, and 50 * 0.5 = 25 ms below.
  a->AnimMod(2);
  EXPECT_EQ(a->Stepper.delay(), 100);
  // The last tick was at 100 ms, so the next comes at 200, the fourth look; from then on each
  // frame lasts four looks.
  EXPECT_EQ(watch(*a, 400), (std::vector<int>{2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6}));

  a->AnimMod(1);
  a->SetAnimState("run", true);
  a->AnimMod(0.5);  // before any tick of the new run
  EXPECT_EQ(a->Stepper.delay(), 25);
}

TEST_F(ActorTest, FramesHoldWhileTheCameraIsPaused) {
  auto hero = add<Hero>();
  hero->SetAnimState("throw");
  frames(12);  // ticks at 100, 200, 300
  ASSERT_EQ(hero->currentFrame(), 22);
  cam->TogglePause();
  // A full second, or ten ticks, which would have carried the throw to its end had the frames not
  // been held.
  frames(40);
  EXPECT_EQ(hero->currentFrame(), 22);
  EXPECT_TRUE(hero->Stepper.running()) << "the Stepper keeps ticking, the frame holds";
  cam->TogglePause();
  frames(4);
  EXPECT_EQ(hero->currentFrame(), 23);  // on where it was
}

TEST_F(ActorTest, OnEndMaySetAnotherStateOrTheSameAgain) {
  auto hero = add<Hero>();
  int throws = 0;
  hero->AnimStates["throw"].OnEnd = [&] {
    if (++throws < 2) {
      // The flag is needed because "throw" is still the current state while its OnEnd runs.
      hero->SetAnimState("throw", true);
    } else {
      hero->SetAnimState("idle");
    }
  };
  hero->SetAnimState("throw");
  // The first throw ends at 1000 ms and restarts from its own handler, so the second ends at 2000
  // ms, on the last of these frames.
  frames(80);  // two throws of a second each
  EXPECT_EQ(throws, 2);
  EXPECT_EQ(hero->AnimState(), "idle");
  EXPECT_TRUE(hero->AnimStates["throw"].OnEnd) << "the handler is kept for the next throw";
}

TEST_F(ActorTest, OnEndMayReplaceItselfOrRemoveTheActor) {
  auto hero = add<Hero>();
  std::vector<std::string> calls;
  hero->AnimStates["idle"].OnEnd = [&] {
    calls.push_back("first");
    hero->SetAnimState("idle", true);
    // Overwrites the handler that is now running, so the actor must keep the running one alive
    // until it returns.
    hero->AnimStates["idle"].OnEnd = [&] { calls.push_back("second"); };
  };
  hero->SetAnimState("idle");
  frames(20);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  // A handler that clears itself stays cleared: the next run ends without it.
  int once = 0;
  hero->AnimStates["idle"].OnEnd = [&] {
    // Counts before the handler is cleared, while its captures are sure to be there.
    ++once;
    hero->AnimStates["idle"].OnEnd = nullptr;
  };
  hero->SetAnimState("idle", true);
  frames(20);
  EXPECT_FALSE(hero->AnimStates["idle"].OnEnd);
  hero->SetAnimState("idle", true);
  frames(20);
  EXPECT_EQ(once, 1);

  // The last owner lets go from inside OnEnd: the actor goes away after its tick.
  std::weak_ptr<Actor> watcher = hero;
  hero->AnimStates["idle"].OnEnd = [&] {
    // Remove has to come first, as the pointer is empty after the reset. The actor must then
    // outlast the tick that is calling this handler.
    hero->Remove();
    hero.reset();
  };
  hero->SetAnimState("idle", true);
  frames(20);
  EXPECT_TRUE(watcher.expired());
}

TEST_F(ActorTest, RemoveStopsTheStepperForGood) {
  auto hero = add<Hero>();
  hero->SetAnimState("throw");
  frames(4);
  hero->Remove();
  EXPECT_FALSE(hero->Stepper.running());
  // Remove leaves the actor on the frame it had reached; another second of scene time must not
  // move it.
  const int at = hero->currentFrame();
  frames(40);
  EXPECT_EQ(hero->currentFrame(), at);
  EXPECT_EQ(hero->parent(), nullptr);
}

TEST_F(ActorTest, ASingleFrameTimelineStopsItsStepper) {
  class Still : public Actor {
   public:
    Still() { setTimeline(boxTimeline(1, {{"idle_Start", 1}, {"idle_End", 1}})); }
    void InitAnimStates() override { AnimStates["idle"] = {.Speed = 30}; }
  };
  auto s = add<Still>();
  int ends = 0;
  s->AnimStates["idle"].OnEnd = [&] { ++ends; };
  s->SetAnimState("idle");
  frames(4);
  EXPECT_FALSE(s->Stepper.running());
  // A timeline of one frame never reports an end, unlike Bird's "blink", a one-frame state on a
  // longer timeline, which does.
  EXPECT_EQ(ends, 0);
}

TEST_F(ActorTest, ChildClipsFollowTheActorsFrame) {
  auto bird = add<BodyBird>();
  bird->SetAnimState("fly");
  frames(24);  // ticks at 200, 400, 600: frames 2, 3, 4
  auto* body = dynamic_cast<rt::MovieClip*>(bird->getChildByName("NA_body"));
  ASSERT_NE(body, nullptr);
  // The nested clip takes the actor's frame number, 4, rather than counting from the start of the
  // state, and does not play by itself.
  EXPECT_EQ(body->currentFrame(), 4);
  EXPECT_FALSE(body->isPlaying());
}

// ---- the frame cache

TEST_F(ActorTest, RasterizingCapturesEveryStateFrameOnceAndDrawsFromTheCache) {
  auto& cache = AnimManager::getInstance();
  auto first = add<Bird>();
  // Captures the bird as a whole, so the sizes below are those of the outer boxes.
  first->UseNestedAnims = false;
  int rasterized = 0;
  first->OnRasterize = [&] { ++rasterized; };
  first->Rasterize();
  // fly 2..5 and blink 7: five frames of the class "Bird".
  EXPECT_EQ(cache.CachedFrames(), 5);
  EXPECT_TRUE(cache.ExistsInCache("Bird"));
  for (int f : {2, 3, 4, 5, 7}) EXPECT_NO_THROW((void)cache.GetFrame("Bird", f)) << f;
  // Frame 6 lies between the two states, so it was not captured, and asking for it throws.
  EXPECT_THROW((void)cache.GetFrame("Bird", 6), std::out_of_range);
  EXPECT_EQ(cache.GetFrame("Bird", 3).size, (rt::Rect{-5, -10, 3, 20}));  // frame 3's box
  EXPECT_EQ(rasterized, 1);
  EXPECT_TRUE(first->CacheAnims());
  EXPECT_TRUE(first->SmoothFrames) << "frames are always smoothed";
  ASSERT_NE(first->Render, nullptr);
  ASSERT_EQ(first->numChildren(), 1u) << "only Render is left";
  EXPECT_EQ(first->getChildAt(0), first->Render.get());

  first->SetAnimState("fly");
  frames(16);  // ticks at 200, 400: frame 3
  EXPECT_EQ(first->CurrentCachedFrame(), 3);
  // A bitmap begins at its own (0, 0), so Render is moved to the corner of the captured bounds to
  // put the picture back where the box was drawn.
  EXPECT_EQ(first->Render->x(), -5);
  EXPECT_EQ(first->Render->y(), -10);
  auto* view = dynamic_cast<rt::Bitmap*>(first->Render->getChildAt(0));
  ASSERT_NE(view, nullptr);
  // Compares the bitmaps by pointer: the view shows the cached one itself, not a copy.
  EXPECT_EQ(view->bitmapData(), cache.GetFrame("Bird", 3).frame);

  // A second bird finds its class cached: it captures nothing and draws the same bitmaps.
  auto second = add<Bird>();
  second->UseNestedAnims = false;
  second->OnRasterize = [&] { ++rasterized; };
  // Set before Rasterize to show that switching to the cache keeps a running state; no tick has
  // passed, so it stands on frame 2.
  second->SetAnimState("fly");
  second->Rasterize();
  EXPECT_EQ(rasterized, 1);
  EXPECT_EQ(cache.CachedFrames(), 5);
  EXPECT_EQ(second->numChildren(), 1u);
  auto* view2 = dynamic_cast<rt::Bitmap*>(second->Render->getChildAt(0));
  EXPECT_EQ(view2->bitmapData(), cache.GetFrame("Bird", 2).frame) << "its running state stays on screen";
}

TEST_F(ActorTest, NestedAnimationsAreCapturedInsteadOfTheWholeActor) {
  auto& cache = AnimManager::getInstance();
  // Bitmaps are made at twice the size of the bounds, while the recorded bounds keep the actor's
  // own units.
  cache.RenderScale = 2;
  auto bird = add<BodyBird>();
  bird->Rasterize();
  // The nested clip's own box at frame 4: x 2, y 3, 40 x 4, in bitmaps of twice the size.
  const FrameData& f = cache.GetFrame("BodyBird", 4);
  // The inner box is 10 * 4 = 40 wide at frame 4; the outer box would have given {-5, -10, 4, 20}.
  EXPECT_EQ(f.size, (rt::Rect{2, 3, 40, 4}));
  EXPECT_EQ(f.frame->width(), 80);
  EXPECT_EQ(f.frame->height(), 8);
  bird->SetAnimState("fly");
  frames(24);
  ASSERT_EQ(bird->CurrentCachedFrame(), 4);
  auto* view = dynamic_cast<rt::Bitmap*>(bird->Render->getChildAt(0));
  // 40 / 80 = 0.5 undoes the RenderScale, so the picture is 40 wide again.
  EXPECT_DOUBLE_EQ(view->scaleX(), 0.5) << "drawn back at the bounds' size";
  EXPECT_DOUBLE_EQ(view->width(), 40);
}

TEST_F(ActorTest, ASingleFrameActorBecomesAStillImage) {
  class Still : public Actor {
   public:
    // With no labels and no InitAnimStates of its own, this actor has no states to cache.
    Still() { setTimeline(boxTimeline(1, {})); }
  };
  auto s = add<Still>();
  s->Rasterize(true);
  EXPECT_FALSE(s->CacheAnims());
  // The still image stays out of the shared cache; the actor keeps it as its one child.
  EXPECT_EQ(AnimManager::getInstance().CachedFrames(), 0);
  EXPECT_EQ(s->numChildren(), 1u);
}
