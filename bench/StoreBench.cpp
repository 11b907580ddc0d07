// What a save of the player's progress costs: a flush of a typical saved-progress record (30
// levels, 37 achievements) against just turning that record into text, measured in the same
// run. The ratio is what writing, syncing and renaming on the disk add.

#include "Runtime/Store/LocalStore.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {
using nlohmann::json;

// The five keys of the saved progress as a player well into the game leaves them.
json savedProgress() {
  json progress = json::array();
  json maxScores = json::array();
  for (int level = 0; level < 30; ++level) {
    progress.push_back(level);
    maxScores.push_back(1234.5 + level * 101.25);
  }
  json achievements = json::array();
  for (int i = 0; i < 37; ++i) {
    achievements.push_back({{"id", "AC_Feat" + std::to_string(i)},
                            {"available", false},
                            {"text", "Gather every flower of a level in one go " + std::to_string(i)}});
  }
  return {{"progress", progress},
          {"maxScores", maxScores},
          {"finalScore", 48210},
          {"achievements", achievements},
          {"JumpingPower", 10}};
}

void BM_SerialiseProgress(benchmark::State& state) {
  const json record = savedProgress();
  for (auto _ : state) {
    std::string text = record.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(record.dump(2).size()));
}

void BM_FlushProgress(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::path(LB_BUILD_DIR) / "bench-tmp" / "store";
  std::filesystem::remove_all(dir);
  auto store = rt::LocalStore::open(dir, "quinterra2_custom_editon");
  if (!store) {
    state.SkipWithError("cannot open the store");
    return;
  }
  const json record = savedProgress();
  for (const auto& [key, value] : record.items()) store->set(key, value);
  for (auto _ : state) {
    if (!store->flush()) {
      state.SkipWithError("flush failed");
      break;
    }
  }
}

BENCHMARK(BM_SerialiseProgress)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FlushProgress)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Prints the usual table, then the flush's median as a multiple of the serialisation's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}  // plain text: the figures end up in logs
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
  }
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto serialise = reporter.medians.find("BM_SerialiseProgress");
  const auto flush = reporter.medians.find("BM_FlushProgress");
  if (serialise != reporter.medians.end() && flush != reporter.medians.end() && serialise->second > 0) {
    std::printf("median flush %.1f us = %.1f x median serialisation %.1f us\n", flush->second,
                flush->second / serialise->second, serialise->second);
  }
  benchmark::Shutdown();
  return 0;
}
