/*
 * Checks when Thread ticks, ends, pauses and starts again, in time that passes only when a test
 * moves it. The fixture puts the virtual clock at 0, and advance() alternates one clock step with
 * one firing of the due timers, which is where the callbacks run. Many callbacks append the
 * current time to a local vector, so an expected list such as {100, 250} gives exact tick times.
 * Those locals are captured by reference, so the clock must move while they are still in scope.
 */
#include "Engine/Tools/Thread.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Time/Clock.hpp"
#include "Runtime/Time/Timer.hpp"
#include "Support/AllocationCounter.hpp"

namespace {

struct ThreadTest : ::testing::Test {
  void SetUp() override { rt::clock::useVirtual(0); }
  void TearDown() override { rt::clock::useReal(); }
  // Moves the clock 1 ms at a time, so every tick lands at its exact time.
  void advance(double ms) {
    for (int i = 0; i < int(ms); ++i) {
      // The clock moves before the timers are fired, so a tick due at 100 runs on the 100th step
      // and reads 100 from now(). An exception from a callback leaves the loop at that step.
      rt::clock::advance(1);
      rt::Timer::fireDue();
    }
  }
  [[nodiscard]] static double now() { return rt::clock::now(); }
};

}  // namespace

TEST_F(ThreadTest, CountsItsTicksAndEndsAfterTheRepeatCount) {
  Thread t(100, 3);
  std::vector<std::string> seen;
  t.SetCallback([&] { seen.push_back("tick " + std::to_string(t.Counter) + " @" + std::to_string(int(now()))); });
  t.OnEnd([&] { seen.push_back("end @" + std::to_string(int(now()))); });
  t.Start();
  EXPECT_TRUE(t.Running);
  advance(500);
  // Counter is already raised when the callback runs, so the first tick reads 1. The end handler
  // follows the last tick within the same millisecond.
  EXPECT_EQ(seen, (std::vector<std::string>{"tick 1 @100", "tick 2 @200", "tick 3 @300", "end @300"}));
  EXPECT_FALSE(t.Running);
}

TEST_F(ThreadTest, AnEndlessThreadNeverEnds) {
  Thread t(50);
  int ends = 0;
  t.SetCallback([] {});
  t.OnEnd([&] { ++ends; });
  t.Start();
  advance(1000);
  EXPECT_EQ(t.Counter, 20);
  EXPECT_EQ(ends, 0);
}

TEST_F(ThreadTest, ArgumentsAreHandedToTheCallback) {
  Thread t(10, 2);
  std::vector<std::string> got;
  t.SetCallback([&](const std::string& who, int n) { got.push_back(who + std::to_string(n)); }, std::string("fish"), 7);
  t.Start();
  // Leaves room for a third tick at 30, which the repeat count of 2 must hold back.
  advance(30);
  EXPECT_EQ(got, (std::vector<std::string>{"fish7", "fish7"}));
}

TEST_F(ThreadTest, PauseKeepsWhatRemainsOfTheInterval) {
  Thread t(100);
  std::vector<int> ticks;
  t.SetCallback([&] { ticks.push_back(int(now())); });
  t.Start();
  advance(130);  // tick at 100, then 30 ms into the next interval
  t.Pause();
  EXPECT_TRUE(t.Paused);
  EXPECT_FALSE(t.Running);
  advance(500);  // nothing while paused
  EXPECT_EQ(ticks, (std::vector<int>{100}));
  t.UnPause();  // at 630: 70 ms remain
  advance(300);
  // The remainder serves for one wait only: 630 + 70 = 700, then full intervals of 100 until the
  // clock stops at 930.
  EXPECT_EQ(ticks, (std::vector<int>{100, 700, 800, 900}));
}

TEST_F(ThreadTest, PausingTwiceWithinAnIntervalKeepsTheRemainderRight) {
  Thread t(100);
  std::vector<int> ticks;
  t.SetCallback([&] { ticks.push_back(int(now())); });
  t.Start();
  advance(30);
  t.Pause();
  advance(50);
  t.UnPause();  // 70 remain
  advance(20);
  t.Pause();  // 20 of those 70 passed
  t.Pause();  // a second pause changes nothing
  advance(100);
  t.UnPause();  // 50 remain
  // The pauses ran from 30 to 80 and from 100 to 200, so the tick lands at 200 + 50 = 250 and the
  // clock stops at 340.
  advance(140);
  EXPECT_EQ(ticks, (std::vector<int>{250}));  // then the full interval: the next one is at 350
}

TEST_F(ThreadTest, ALateTickLeavesOneMillisecondAfterResuming) {
  Thread t(100);
  std::vector<int> ticks;
  t.SetCallback([&] { ticks.push_back(int(now())); });
  t.Start();
  rt::clock::advance(150);  // the frame ran late: the tick due at 100 has not fired yet
  t.Pause();
  advance(20);
  // The remainder would be 100 - 150 = -50 ms; the wait becomes 1 ms instead, from 170 to 171, and
  // the overdue tick is delivered once.
  t.UnPause();
  advance(1);
  EXPECT_EQ(ticks, (std::vector<int>{171}));
}

TEST_F(ThreadTest, IntervalWrittenInsideTheCallbackSetsTheNextWait) {
  Thread t(100);
  std::vector<int> ticks;
  t.SetCallback([&] {
    ticks.push_back(int(now()));
    // A write during a tick counts from that tick: 100 + 150 = 250, then 250 + 200 = 450. The
    // third call sets 250, due at 700, past the end of the run at 600.
    t.Interval(t.Interval() + 50);
  });
  t.Start();
  advance(600);
  EXPECT_EQ(ticks, (std::vector<int>{100, 250, 450}));
}

TEST_F(ThreadTest, IntervalWrittenBetweenTicksRestartsTheWait) {
  Thread t(100);
  std::vector<int> ticks;
  t.SetCallback([&] { ticks.push_back(int(now())); });
  t.Start();
  advance(60);
  // The 60 ms already waited are not credited: the tick comes at 60 + 200 = 260, and the next at
  // 460, the last step of the run.
  t.Interval(200);
  advance(400);
  EXPECT_EQ(ticks, (std::vector<int>{260, 460}));
}

TEST_F(ThreadTest, StopKeepsTheCountTowardTheSameEndResetStartsOver) {
  Thread t(10, 4);
  int ends = 0;
  t.SetCallback([] {});
  t.OnEnd([&] { ++ends; });
  t.Start();
  advance(25);
  t.Stop();
  EXPECT_FALSE(t.Running);
  EXPECT_EQ(t.Counter, 2);
  t.Start();
  advance(100);
  EXPECT_EQ(t.Counter, 4);  // two more, not four
  EXPECT_EQ(ends, 1);

  // Zeroes the count, so the next run makes four ticks of its own and Counter ends at 4 again.
  t.Reset();
  EXPECT_EQ(t.Counter, 0);
  t.Start();
  advance(100);
  EXPECT_EQ(t.Counter, 4);
  EXPECT_EQ(ends, 2);
}

TEST_F(ThreadTest, StartOnARunningOrPausedThreadChangesNothing) {
  Thread t(100);
  std::vector<int> ticks;
  t.SetCallback([&] { ticks.push_back(int(now())); });
  t.Start();
  advance(50);
  t.Start();  // would restart the wait if it did anything
  advance(60);
  // The clock is at 110. A wait restarted at 50 would have put the first tick at 150 and left this
  // list empty.
  EXPECT_EQ(ticks, (std::vector<int>{100}));
  t.Pause();
  t.Stop();  // a paused thread stays paused
  t.Start();
  advance(300);
  EXPECT_EQ(ticks, (std::vector<int>{100}));
  EXPECT_TRUE(t.Paused);
}

TEST_F(ThreadTest, AnEndHandlerMayStartTheThreadAgain) {
  Thread t(100, 2);
  int runs = 0;
  t.SetCallback([] {});
  t.OnEnd([&] {
    if (++runs < 3) t.Start();
  });
  t.Start();
  advance(1000);
  EXPECT_EQ(runs, 3);
  // Starting from the end handler keeps Counter running: three runs of two ticks give 6, while
  // each run still ends after its own two.
  EXPECT_EQ(t.Counter, 6);
}

TEST_F(ThreadTest, ACallbackMayRemoveOrDestroyItsThread) {
  auto removed = std::make_unique<Thread>(10, 2);
  int removedEnds = 0, removedTicks = 0;
  removed->SetCallback([&] {
    ++removedTicks;
    removed->Remove();
  });
  removed->OnEnd([&] { ++removedEnds; });
  removed->Start();

  auto destroyed = std::make_unique<Thread>(10, 1);
  int destroyedEnds = 0;
  // The repeat count is 1, so this tick would also bring the end. Once the callback has destroyed
  // the thread, the tick must not touch it or call its end handler.
  destroyed->SetCallback([&] { destroyed.reset(); });
  destroyed->OnEnd([&] { ++destroyedEnds; });
  destroyed->Start();

  advance(100);
  EXPECT_EQ(removedTicks, 1);
  EXPECT_EQ(removedEnds, 0);
  EXPECT_EQ(destroyed, nullptr);
  EXPECT_EQ(destroyedEnds, 0);
  removed->Start();  // a removed thread is inert
  removed->UnPause();
  advance(100);
  EXPECT_EQ(removedTicks, 1);
}

TEST_F(ThreadTest, ACallbackThatThrowsLeavesTheThreadOutOfItsTick) {
  struct Thrown {};
  Thread t(100);
  std::vector<double> ticks;
  t.SetCallback([&] {
    ticks.push_back(now());
    if (ticks.size() == 1) throw Thrown{};
  });
  t.Start();
  EXPECT_THROW(advance(100), Thrown);
  advance(50);
  // The clock is at 150, so the tick comes at 250. If the throw had left the thread marked as
  // inside its tick, this write would not restart the wait.
  t.Interval(100);  // outside a tick: the wait starts again from now
  advance(150);
  EXPECT_EQ(ticks, (std::vector<double>{100, 250}));
}

TEST_F(ThreadTest, SleepCallsOnceThenRemovesItsThread) {
  // The count is shared by the whole class, so the checks compare against its value at the start
  // of the test.
  const std::size_t before = Thread::PendingSleeps();
  std::vector<int> calls;
  Thread::Sleep(300, [&] {
    calls.push_back(int(now()));
    Thread::Sleep(100, [&] { calls.push_back(int(now())); }).Detach();  // sleeping again from inside
  }).Detach();
  Thread::Sleep(50, nullptr).Detach();  // no callable: still ends and goes away
  EXPECT_EQ(Thread::PendingSleeps(), before + 2);
  advance(1000);
  EXPECT_EQ(calls, (std::vector<int>{300, 400}));
  EXPECT_EQ(Thread::PendingSleeps(), before);
}

TEST_F(ThreadTest, IdsCountEveryThreadCreated) {
  const unsigned before = Thread::ThreadsCreated();
  Thread a, b;
  EXPECT_EQ(a.ID, "default_" + std::to_string(before + 1));
  EXPECT_EQ(b.ID, "default_" + std::to_string(before + 2));
  EXPECT_EQ(Thread::ThreadsCreated(), before + 2);
}

TEST_F(ThreadTest, ClassOperationsIgnoreAMissingThread) {
  Thread::PauseThread(nullptr);
  Thread::UnPauseThread(nullptr);
  Thread::StopThread(nullptr);
  Thread t(100);
  t.SetCallback([] {});
  t.Start();
  Thread::PauseThread(&t);
  EXPECT_TRUE(t.Paused);
  Thread::UnPauseThread(&t);
  EXPECT_TRUE(t.Running);
  Thread::StopThread(&t);
  EXPECT_FALSE(t.Running);
}

TEST_F(ThreadTest, TicksAllocateNothing) {
  Thread spawner(40);
  Thread waves(25);
  int spawned = 0, rolled = 0;
  spawner.SetCallback([&] {
    ++spawned;
    // The waits cycle through 50, 60 and 40 ms, so the allocation check also covers changing the
    // interval within a tick.
    spawner.Interval(40 + unsigned(spawned % 3) * 10);  // the next wait drawn anew
  });
  waves.SetCallback([&] { ++rolled; });
  spawner.Start();
  waves.Start();
  advance(100);
  spawner.Pause();  // the timer list grows to its working size once
  spawner.UnPause();
  testsupport::AllocationCounter count;
  advance(2000);
  spawner.Pause();
  spawner.UnPause();
  advance(100);
  EXPECT_EQ(count.allocations(), 0u);
  // These totals include the warm-up and show that the threads really ticked: 2200 ms at 25 ms
  // each is 88 rolls.
  EXPECT_GT(spawned, 30);
  EXPECT_GT(rolled, 80);
}
