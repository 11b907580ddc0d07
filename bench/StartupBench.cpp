// The program as a whole: process start to the first presented frame (desktop, on a virtual
// X display when one is available), resident memory, and how fast the headless backend runs
// the demo scene against real time. Baseline: starting a trivial process in the same run.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double seconds = 0;
  long maxRssKiB = 0;
  int status = -1;
};

Run runOnce(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", 0x1 /*O_WRONLY*/, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", 0x1, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  Run r;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) return r;
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.maxRssKiB = ru.ru_maxrss;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  posix_spawn_file_actions_destroy(&fa);
  return r;
}

const std::string game = std::string(LB_BUILD_DIR) + "/ladybug-bay";

void BM_BaselineTrivialProcess(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(runOnce({"/bin/true"}).seconds);
}

// Start-up to the first frame, headless: option parsing, assets, fonts, symbol library, one
// frame drawn and written.
void BM_StartupHeadlessFirstFrame(benchmark::State& state) {
  long rss = 0;
  for (auto _ : state) {
    const Run r = runOnce({game, "--headless", "--until", "0", "--screenshot", "0:/tmp/lb-startup.png", "--data-dir",
                           "/tmp/lb-startup-data"});
    state.SetIterationTime(r.seconds);
    rss = r.maxRssKiB;
  }
  state.counters["maxRSS_MiB"] = double(rss) / 1024;
}

// Start-up to the first presented frame in a window: --until 0 presents one frame and quits.
void BM_StartupDesktopFirstPresentedFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under xvfb-run to measure the desktop start-up");
    return;
  }
  long rss = 0;
  for (auto _ : state) {
    const Run r = runOnce({game, "--until", "0", "--data-dir", "/tmp/lb-startup-data"});
    state.SetIterationTime(r.seconds);
    rss = r.maxRssKiB;
  }
  state.counters["maxRSS_MiB"] = double(rss) / 1024;
}

// A minute of game time headless with nothing drawn: game seconds per wall second.
void BM_HeadlessMinute(benchmark::State& state) {
  double wall = 0;
  for (auto _ : state) {
    const Run r = runOnce({game, "--headless", "--until", "60000", "--data-dir", "/tmp/lb-startup-data"});
    state.SetIterationTime(r.seconds);
    wall = r.seconds;
  }
  state.counters["game_s_per_wall_s"] = 60.0 / wall;
}

}  // namespace

BENCHMARK(BM_BaselineTrivialProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupHeadlessFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupDesktopFirstPresentedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HeadlessMinute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
