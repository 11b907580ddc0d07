// The water's timers run all through a level: once a few travelling waves exist, ripple ticks
// and wave ticks must not allocate. Counts every allocation of this test program while a
// measurement is open.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "Engine/Objects/SceneFixture.hpp"
#include "Engine/Simulations/Water/Water2D.hpp"
#include "Runtime/Core/Random.hpp"

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

namespace {
void* counted(std::size_t n) noexcept {
  if (counting) ++allocations;
  return std::malloc(n ? n : 1);
}
void* countedOrThrow(std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every plain form, so that whatever one of them allocates, the matching delete frees.
void* operator new(std::size_t n) { return countedOrThrow(n); }
void* operator new[](std::size_t n) { return countedOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

struct Measure {
  Measure() {
    allocations = 0;
    counting = true;
  }
  ~Measure() { counting = false; }
  long count() const { return allocations; }
};

struct WaterTimers : enginetest::Scene {
  std::shared_ptr<Water2D> water = std::make_shared<Water2D>();
  void SetUp() override {
    Scene::SetUp();
    water->Init(41, 20, 90, 10, 5, 0x2DCAF3, 150);
    cam->Add(water);
    water->Pos = {0, 505};
    water->CreateSamples();
  }
};

}  // namespace

TEST_F(WaterTimers, FinishedTravellingWavesAreStartedAgainWithoutAllocating) {
  water->WavesThread = std::make_unique<Thread>(10'000'000);  // running, never ticking
  water->WavesThread->Start();
  water->MakeWave(1, 2, 100);
  water->MakeWave(1, 2, 100);
  for (int i = 0; i < 41; ++i) vt.wait(100);  // both have crossed
  long during = 0;
  {
    Measure m;
    water->MakeWave(1, 3, 100);
    water->MakeWave(-1, 3, 50);
    for (int i = 0; i < 41; ++i) vt.wait(100);
    during = m.count();
  }
  EXPECT_EQ(during, 0);
  EXPECT_EQ(water->WaterSamples[40]->Velocity.y, 2 + 2 + 3 - 3);  // both waves really ran
}

TEST_F(WaterTimers, RippleTicksDoNotAllocateOnceTheWavePoolIsWarm) {
  rt::random::seed(5);
  water->EnableWaves();
  for (int i = 0; i < 600; ++i) vt.wait(100);  // a minute of ripples and waves
  long during = 0;
  {
    Measure m;
    for (int i = 0; i < 100; ++i) vt.wait(100);
    during = m.count();
  }
  EXPECT_EQ(during, 0);
}
