#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Time/Clock.hpp"
#include "Runtime/Time/Tween.hpp"
#include "Support/AllocationCounter.hpp"

using namespace rt;

namespace {

struct TweenTest : ::testing::Test {
  void SetUp() override { clock::useVirtual(0); }
  void TearDown() override {
    Tween::stopAll();
    clock::useReal();
  }
  // One frame tick of 25 ms, as the frame loop runs it.
  void frame(double ms = 25) {
    clock::advance(ms);
    Tween::updateAll();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  double value = -1;
  Tween::Setter set = [this](double v) { value = v; };
};

}  // namespace

TEST_F(TweenTest, SecondsTweenFollowsTheClockAndFinishesOnce) {
  int finished = 0, steps = 0;
  auto t = Tween::create(set, 0, 100, 2.0, true);
  t->onStep = [&](Tween&) { ++steps; };
  t->onFinish = [&](Tween& tw) {
    ++finished;
    EXPECT_FALSE(tw.isPlaying());
    EXPECT_EQ(Tween::runningCount(), 0u);  // out of the scheduler before being told
  };
  EXPECT_EQ(value, 0);  // the value jumps to `begin` as the tween starts
  EXPECT_TRUE(t->isPlaying());

  frame(500);
  EXPECT_DOUBLE_EQ(value, 25);
  EXPECT_DOUBLE_EQ(t->time(), 0.5);
  frame(1000);
  EXPECT_DOUBLE_EQ(value, 75);
  frame(1000);  // past the end: lands exactly on the end
  EXPECT_EQ(value, 100);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(steps, 3);
  EXPECT_DOUBLE_EQ(t->time(), 2.0);
  frames(10);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(t->isPlaying());
}

TEST_F(TweenTest, FrameTweenTakesExactlyItsFrameCount) {
  int finished = 0;
  auto t = Tween::create(set, 0, 10, 5, false, Easing::linear);
  t->onFinish = [&](Tween&) { ++finished; };
  for (int k = 1; k <= 4; ++k) {
    frame(1000);  // frame tweens ignore how long a frame took
    EXPECT_DOUBLE_EQ(value, 2.0 * k);
    EXPECT_TRUE(t->isPlaying());
  }
  frame();
  EXPECT_EQ(value, 10);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(t->isPlaying());
}

TEST_F(TweenTest, EndsExactlyOnFinishWhereBeginPlusChangeWouldRoundAway) {
  // 0.1 + (0.3 - 0.1) is 0.30000000000000004: the last step must not be computed that way.
  Tween::create(set, 0.1, 0.3, 2, false, Easing::elasticOut);
  frames(2);
  EXPECT_EQ(value, 0.3);
}

TEST_F(TweenTest, SchedulerKeepsAnUnheldTweenRunningAndReleasesItAtTheEnd) {
  std::weak_ptr<Tween> watch = Tween::create(set, 0, 1, 3, false);
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(Tween::runningCount(), 1u);
  frames(3);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(Tween::runningCount(), 0u);
  EXPECT_TRUE(watch.expired());  // the scheduler let go of it as it finished
}

TEST_F(TweenTest, FinishNoticeMayRestartTheTween) {
  std::vector<double> seen;
  int finished = 0;
  auto t = Tween::create([&](double v) { seen.push_back(v); }, 0, 3, 3, false);
  t->onFinish = [&](Tween& tw) {
    if (++finished < 3) tw.start();
  };
  frames(12);
  // Each restart goes back to 0 at once and plays the full three frames again from the next
  // update on; after the third finish nothing moves.
  EXPECT_EQ(seen, (std::vector<double>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
  EXPECT_EQ(finished, 3);
  EXPECT_FALSE(t->isPlaying());
}

TEST_F(TweenTest, OwnerGoneStopsTheTweenSilently) {
  struct Sprite {
    double x = 0;
  };
  auto sprite = std::make_shared<Sprite>();
  int notices = 0;
  std::weak_ptr<Tween> watch;
  {
    auto t = Tween::to(
        sprite, [](Sprite& s, double x) { s.x = x; }, 801, 601, 2.0, true, Easing::elasticOut);
    t->onFinish = t->onStop = t->onStep = [&](Tween&) { ++notices; };
    watch = t;
  }
  frame(1000);
  EXPECT_NE(sprite->x, 801);
  EXPECT_EQ(notices, 1);

  sprite.reset();  // the notice is taken off the screen mid-slide
  frame(500);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(Tween::runningCount(), 0u);
  frames(100);
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(watch.expired());

  // An owner already gone when the tween is made: it never runs.
  auto late = std::make_shared<Sprite>();
  std::weak_ptr<Sprite> gone = late;
  late.reset();
  auto t = Tween::to(
      gone, [&](Sprite&, double) { ++notices; }, 0, 1, 1, false);
  EXPECT_FALSE(t->isPlaying());
  frame();
  EXPECT_EQ(notices, 1);
}

TEST_F(TweenTest, NoticesMayStopStartAndStopThemselvesWhileTheListIsWalked) {
  std::vector<std::string> log;
  auto record = [&](const char* name) {
    return [&log, name](double v) { log.push_back(name + std::to_string(int(v))); };
  };
  auto a = Tween::create(record("a"), 0, 10, 10, false);
  auto b = Tween::create(record("b"), 0, 10, 10, false);
  auto c = Tween::create(record("c"), 0, 10, 10, false);
  std::shared_ptr<Tween> d;
  a->onStep = [&](Tween& self) {
    if (self.time() != 1) return;
    b->stop();                                         // later in this walk: skipped from now on
    d = Tween::create(record("d"), 0, 10, 10, false);  // starts with the next update
    self.stop();                                       // and a stops itself inside its own step
  };
  log.clear();
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "d0", "c1"}));
  log.clear();
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"c2", "d1"}));
  EXPECT_EQ(Tween::runningCount(), 2u);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
}

TEST_F(TweenTest, StopAllFromInsideAStepIsSilentAndSafe) {
  int notices = 0;
  auto a = Tween::create(set, 0, 10, 10, false);
  auto b = Tween::create(set, 0, 10, 10, false);
  b->onStop = b->onFinish = b->onStep = [&](Tween&) { ++notices; };
  a->onStep = [&](Tween&) { Tween::stopAll(); };
  frame();
  EXPECT_EQ(notices, 0);  // b never stepped: the teardown came first
  EXPECT_EQ(Tween::runningCount(), 0u);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
  Tween::create(set, 5, 6, 1, false);  // the scheduler still works afterwards
  frame();
  EXPECT_EQ(value, 6);
}

TEST_F(TweenTest, YoyoPlaysBackAndContinueToGoesOnFromTheCurrentValue) {
  std::vector<double> seen;
  auto t = Tween::create([&](double v) { seen.push_back(v); }, 0, 10, 2, false);
  int finished = 0;
  t->onFinish = [&](Tween& tw) {
    if (++finished == 1) tw.yoyo();
  };
  frames(5);
  EXPECT_EQ(seen, (std::vector<double>{0, 5, 10, 10, 5, 0}));  // the start of the way back sets 10 again
  EXPECT_EQ(t->begin(), 10);
  EXPECT_EQ(t->finish(), 0);

  seen.clear();
  t->continueTo(40, 4);
  frames(4);
  EXPECT_EQ(seen, (std::vector<double>{0, 10, 20, 30, 40}));
  EXPECT_EQ(finished, 3);
}

TEST_F(TweenTest, StopResumeRewindAndFastForward) {
  int finished = 0, stopped = 0;
  auto t = Tween::create(set, 0, 100, 1.0, true);
  t->onFinish = [&](Tween&) { ++finished; };
  t->onStop = [&](Tween&) { ++stopped; };
  frame(250);
  t->stop();
  EXPECT_EQ(stopped, 1);
  frame(5000);  // a long pause: a stopped tween does not move
  EXPECT_DOUBLE_EQ(value, 25);
  t->resume();  // and goes on from where it was, not from the clock's time
  frame(250);
  EXPECT_DOUBLE_EQ(value, 50);

  t->rewind(0.1);
  EXPECT_DOUBLE_EQ(value, 10);
  EXPECT_TRUE(t->isPlaying());
  frame(100);
  EXPECT_DOUBLE_EQ(value, 20);

  t->fforward();  // a playing tween finishes at once
  EXPECT_EQ(value, 100);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(t->isPlaying());
  t->resume();  // nothing left to play
  EXPECT_FALSE(t->isPlaying());
  frame();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(stopped, 1);  // finishing is not stopping
}

TEST_F(TweenTest, FramesOfRunningTweensAllocateNothing) {
  std::vector<std::shared_ptr<Tween>> tweens;
  double sink = 0;
  for (int i = 0; i < 50; ++i) {
    auto t =
        Tween::create([&sink](double v) { sink += v; }, 0, 1, i % 2 ? 1000.0 : 100.0, i % 2 == 0, Easing::elasticOut);
    t->onStep = [&sink](Tween& tw) { sink += tw.time(); };
    tweens.push_back(t);
  }
  tweens[3]->stop();  // an empty slot to compact
  frame();
  const testsupport::AllocationCounter count;
  frames(100);
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_EQ(Tween::runningCount(), 49u);
  EXPECT_GT(sink, 0);
}
