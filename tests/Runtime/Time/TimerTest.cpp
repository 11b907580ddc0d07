#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Time/Clock.hpp"
#include "Runtime/Time/Timer.hpp"
#include "Support/AllocationCounter.hpp"

using namespace rt;

namespace {
struct TimerTest : ::testing::Test {
  void SetUp() override { clock::useVirtual(0); }
  void TearDown() override {
    Delay::cancelAll();
    clock::useReal();
  }
  void advance(double ms) {
    clock::advance(ms);
    Timer::fireDue();
  }
};
}  // namespace

TEST_F(TimerTest, FiresInDueOrderAndCatchesUpAfterAStall) {
  std::vector<std::string> order;
  Timer fast(30), slow(50, 2);
  fast.onTick = [&] { order.push_back("fast@" + std::to_string(int(fast.nextDue() - 30))); };
  slow.onTick = [&] { order.push_back("slow"); };
  slow.onComplete = [&] { order.push_back("slow done"); };
  fast.start();
  slow.start();
  advance(130);  // a stall: every interval that passed fires, in time order
  EXPECT_EQ(order,
            (std::vector<std::string>{"fast@30", "slow", "fast@60", "fast@90", "slow", "slow done", "fast@120"}));
  EXPECT_FALSE(slow.running());
  EXPECT_EQ(slow.currentCount(), 2);
}

TEST_F(TimerTest, StopAndResetFromInsideACallbackEndTheCatchUp) {
  Timer t(10);
  int ticks = 0;
  t.onTick = [&] {
    if (++ticks == 3) t.stop();
  };
  t.start();
  advance(100);
  EXPECT_EQ(ticks, 3);
  t.start();  // a full delay from now
  advance(9);
  EXPECT_EQ(ticks, 3);
  advance(1);
  EXPECT_EQ(ticks, 4);
  t.reset();
  EXPECT_EQ(t.currentCount(), 0);
  EXPECT_EQ(Timer::runningCount(), 0u);
}

TEST_F(TimerTest, CompleteMayRestartAndATimerMayDestroyItself) {
  auto t = std::make_unique<Timer>(20, 1);
  int completes = 0;
  t->onComplete = [&] {
    if (++completes < 3) t->start();
  };
  t->start();
  for (int i = 0; i < 5; ++i) advance(20);  // each restart counts a full delay from its start
  EXPECT_EQ(completes, 3);

  auto doomed = std::make_unique<Timer>(5);
  doomed->onTick = [&] { doomed.reset(); };
  doomed->start();
  advance(50);
  EXPECT_EQ(doomed, nullptr);
}

TEST_F(TimerTest, ALastTickThatDestroysItsOwnerEndsWithoutTheCompletion) {
  // The completion reads its owner: told after the owner is gone, it would read freed memory.
  struct Fuse {
    Timer timer{10, 1};
    int burnt = 0;
  };
  auto fuse = std::make_unique<Fuse>();
  int completions = 0;
  fuse->timer.onTick = [&] { fuse.reset(); };
  fuse->timer.onComplete = [&, owner = fuse.get()] { completions += ++owner->burnt; };
  fuse->timer.start();
  advance(10);
  EXPECT_EQ(fuse, nullptr);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Timer::runningCount(), 0u);
}

TEST_F(TimerTest, AThrowingHandlerLeavesTheTimerWhole) {
  struct Thrown {};
  Timer t(10, 3);
  int ticks = 0, completions = 0;
  t.onTick = [&] {
    if (++ticks == 1) throw Thrown{};
  };
  t.onComplete = [&] { ++completions; };
  t.start();
  EXPECT_THROW(advance(10), Thrown);
  EXPECT_TRUE(t.running());
  advance(20);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(completions, 1);

  // The timer no longer points at the thrown call's frame: destroying it from its own tick
  // touches only the live round.
  auto later = std::make_unique<Timer>(10);
  later->onTick = [&] {
    if (++ticks == 4) throw Thrown{};
    later.reset();
  };
  later->start();
  EXPECT_THROW(advance(10), Thrown);
  advance(10);
  EXPECT_EQ(later, nullptr);
}

TEST_F(TimerTest, TicksNeverCopyTheirHandlersAndAHandlerMayReplaceItself) {
  // A capture too large to sit inside std::function: a copy per tick would allocate.
  const std::string payload(64, 'x');
  std::size_t seen = 0;
  Timer t(10, 3);
  t.onTick = [&seen, payload, pad = std::vector<int>(8)] { seen += payload.size() + pad.size(); };
  int done = 0;
  t.onComplete = [&done, payload] { done += int(payload.size()); };
  t.start();
  {
    testsupport::AllocationCounter count;
    for (int i = 0; i < 3; ++i) advance(10);
    EXPECT_EQ(count.allocations(), 0u);
  }
  EXPECT_EQ(seen, 3 * 72u);
  EXPECT_EQ(done, 64);
  EXPECT_TRUE(t.onTick) << "the handlers are back in the timer after their calls";
  EXPECT_TRUE(t.onComplete);

  // A handler that puts another in its place keeps the new one; one that clears itself stays clear.
  std::vector<std::string> calls;
  Timer swap(10);
  swap.onTick = [&] {
    calls.push_back("first");
    swap.onTick = [&] {
      calls.push_back("second");
      swap.onTick = nullptr;
    };
  };
  swap.start();
  for (int i = 0; i < 4; ++i) advance(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(swap.onTick);
}

TEST_F(TimerTest, DelayChangeKeepsTheLastTickAsReference) {
  Timer t(100);
  int ticks = 0;
  t.onTick = [&] { ++ticks; };
  t.start();
  advance(100);
  t.setDelay(50);
  advance(49);
  EXPECT_EQ(ticks, 1);
  advance(1);
  EXPECT_EQ(ticks, 2);
}

TEST_F(TimerTest, DelaysFireOnceAndCancel) {
  int once = 0, every = 0;
  Delay::after(40, [&] { ++once; });
  Delay cancelled = Delay::after(40, [&] { ++once; });
  cancelled.cancel();
  Delay rep = Delay::every(10, [&] {
    if (++every == 4) rep.cancel();
  });
  advance(100);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(every, 4);
  EXPECT_FALSE(rep.active());
}
