// The clock's two readings: game time stands still while paused and goes on from where it
// stood; run time never stops.

#include "Runtime/Time/Clock.hpp"

#include <gtest/gtest.h>

#include "Runtime/Time/Timer.hpp"

TEST(ClockTest, GameTimeStandsStillWhilePausedAndGoesOnWithoutAJump) {
  rt::clock::useVirtual(0);
  const auto wait = [](double ms) {
    for (double t = 0; t < ms; t += 25) {
      rt::clock::advance(25);
      rt::Timer::fireDue();
    }
  };
  int ticks = 0;
  rt::Timer timer(100, 0);
  timer.onTick = [&] { ++ticks; };
  timer.start();

  wait(100);  // one tick
  rt::clock::pause(true);
  rt::clock::pause(true);  // a second pause changes nothing
  wait(1000);              // a second in the background
  EXPECT_EQ(rt::clock::now(), 100);
  EXPECT_EQ(rt::clock::sinceStart(), 1100);
  EXPECT_TRUE(rt::clock::paused());
  EXPECT_EQ(ticks, 1) << "no timer fires while paused";

  rt::clock::pause(false);
  EXPECT_EQ(rt::clock::now(), 100) << "no jump on the return";
  wait(100);
  EXPECT_EQ(rt::clock::now(), 200);
  EXPECT_EQ(rt::clock::sinceStart(), 1200);
  EXPECT_EQ(ticks, 2) << "and no catch-up burst of the paused second";

  rt::clock::pause(true);
  rt::clock::useVirtual(0);
  EXPECT_FALSE(rt::clock::paused()) << "a new clock starts running";
  EXPECT_EQ(rt::clock::now(), 0);
  rt::clock::useReal();
}
