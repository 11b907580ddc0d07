#include "Engine/Tools/SleepHandle.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Tools/Thread.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Runtime/Time/Timer.hpp"

namespace {

struct SleepHandleTest : ::testing::Test {
  void SetUp() override {
    rt::clock::useVirtual(0);
    Thread::CancelSleeps();
  }
  void TearDown() override {
    Thread::CancelSleeps();
    rt::clock::useReal();
  }
  static void advance(double ms) {
    for (int i = 0; i < int(ms); ++i) {
      rt::clock::advance(1);
      rt::Timer::fireDue();
    }
  }
};

/// An object that starts a delay on itself and keeps its handle, as the game's objects do.
struct Owner {
  std::vector<std::string>& heard;
  SleepHandle wake;
  explicit Owner(std::vector<std::string>& log, unsigned ms) : heard(log) {
    wake = Thread::Sleep(ms, [this] { heard.push_back("woke"); });
  }
};

}  // namespace

TEST_F(SleepHandleTest, TheCallRunsOnlyWhileTheHandleHoldsIt) {
  // What is done with the handle before the sleep is due, and whether the call then runs.
  struct Case {
    const char* what;
    void (*before)(SleepHandle&, std::optional<SleepHandle>&);
    bool runs;
  };
  const Case cases[] = {
      {"kept", [](SleepHandle&, std::optional<SleepHandle>&) {}, true},
      {"cancelled", [](SleepHandle& h, std::optional<SleepHandle>&) { h.Cancel(); }, false},
      {"cancelled twice", [](SleepHandle& h, std::optional<SleepHandle>&) { h.Cancel(), h.Cancel(); }, false},
      {"detached, then the handle goes",
       [](SleepHandle& h, std::optional<SleepHandle>&) {
         h.Detach();
         h = SleepHandle();
       },
       true},
      {"moved into another that is kept",
       [](SleepHandle& h, std::optional<SleepHandle>& other) { other.emplace(std::move(h)); }, true},
      {"moved away, the new holder cancels",
       [](SleepHandle& h, std::optional<SleepHandle>& other) {
         other.emplace(std::move(h));
         h.Cancel();  // the moved-from handle holds nothing: this cancels nothing...
         EXPECT_TRUE(other->Pending());
         other.reset();  // ...the holder going does
       },
       false},
      {"assigned over", [](SleepHandle& h, std::optional<SleepHandle>&) { h = Thread::Sleep(50, nullptr); }, false},
  };
  for (const Case& c : cases) {
    int calls = 0;
    std::optional<SleepHandle> other;
    SleepHandle h = Thread::Sleep(100, [&] { ++calls; });
    EXPECT_TRUE(h.Pending()) << c.what;
    c.before(h, other);
    advance(150);
    EXPECT_EQ(calls, c.runs ? 1 : 0) << c.what;
    EXPECT_FALSE(h.Pending()) << c.what;
    h.Cancel();
    other.reset();
    Thread::CancelSleeps();
  }
}

TEST_F(SleepHandleTest, AnOwnerDestroyedBeforeTheSleepIsDueIsNeverCalled) {
  std::vector<std::string> heard;
  auto gone = std::make_unique<Owner>(heard, 200);
  const Owner kept(heard, 300);
  advance(100);
  gone.reset();  // under the sanitizers, a call into it would be a use after free
  advance(400);
  EXPECT_EQ(heard, (std::vector<std::string>{"woke"}));
  EXPECT_EQ(Thread::PendingSleeps(), 0u);
}

TEST_F(SleepHandleTest, ACallMayCancelAnotherDueInTheSameFrameOrItsOwnSleep) {
  std::vector<std::string> heard;
  SleepHandle second;
  SleepHandle first = Thread::Sleep(100, [&] {
    heard.push_back("first");
    EXPECT_FALSE(first.Pending());  // running: no longer waiting
    first.Cancel();                 // harmless from inside its own call
    second.Cancel();                // due at the same tick, fired after this one
  });
  second = Thread::Sleep(100, [&] { heard.push_back("second"); });
  // One large step: both are due within the same firing of the timers.
  rt::clock::advance(150);
  rt::Timer::fireDue();
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  EXPECT_EQ(Thread::PendingSleeps(), 0u);
}

TEST_F(SleepHandleTest, AHandleThatOutlivesItsSleepTouchesNoOther) {
  int laterCalls = 0;
  SleepHandle ended = Thread::Sleep(50, nullptr);
  advance(100);
  // A new sleep may be made where the ended one lived; the old handle must not reach it.
  SleepHandle later = Thread::Sleep(100, [&] { ++laterCalls; });
  ended.Cancel();
  ended = SleepHandle();

  // Every pending sleep dropped at once (a clean start): the handles stay, inert.
  SleepHandle dropped = Thread::Sleep(100, [&] { ++laterCalls; });
  Thread::CancelSleeps();
  EXPECT_FALSE(dropped.Pending());
  EXPECT_FALSE(later.Pending());
  advance(200);
  EXPECT_EQ(laterCalls, 0);
  dropped.Cancel();

  // After the drop, new sleeps run as usual and are not disturbed by the inert handles going.
  later = Thread::Sleep(100, [&] { ++laterCalls; });
  dropped = SleepHandle();
  advance(200);
  EXPECT_EQ(laterCalls, 1);
}
