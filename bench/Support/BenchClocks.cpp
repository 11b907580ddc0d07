/*
 * Reads CPU and steady clocks as nanoseconds in a double, and times a frame-sized memcpy on
 * whichever clock function the caller passes.
 */
#include "Support/BenchClocks.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

namespace benchsupport {
namespace {

double cpuNanos(clockid_t which) {
  timespec t{};
  clock_gettime(which, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

}  // namespace

double threadCpuNanos() { return cpuNanos(CLOCK_THREAD_CPUTIME_ID); }
double processCpuNanos() { return cpuNanos(CLOCK_PROCESS_CPUTIME_ID); }
// The raw tick count is returned unconverted, so this relies on steady_clock ticking in
// nanoseconds.
double wallNanos() { return double(std::chrono::steady_clock::now().time_since_epoch().count()); }

double frameCopyNanos(Clock clock) {
  static std::map<Clock, double> measured;
  if (const auto it = measured.find(clock); it != measured.end()) return it->second;
  std::vector<std::uint32_t> a(800 * 600, 0xFF336699), b(800 * 600);
  double best = 1e30;
  for (int i = 0; i < 200; ++i) {
    const double t0 = clock();
    std::memcpy(b.data(), a.data(), a.size() * 4);
    // Nothing reads b, so without these two barriers the compiler could drop the copy.
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
    // Interruptions only add time, so the minimum is closest to the bare copy.
    best = std::min(best, clock() - t0);
  }
  return measured[clock] = best;
}

}  // namespace benchsupport
