// Resident memory of the game's process with every sound asset loaded and the menu music
// playing, against the same process before any sound is loaded (the baseline of this run).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/App/App.hpp"
#include "Runtime/Audio/HeadlessAudio.hpp"
#include "Runtime/Backends/Cairo/CairoPainter.hpp"
#include "Runtime/Time/Clock.hpp"

namespace {

// Reads the process's own status word by word up to the VmRSS key, whose figure is in KiB (204800
// gives 200). Returns 0 if the key is never found.
double residentMiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kib = 0;
      status >> kib;
      return kib / 1024;
    }
    // Drops the rest of the line, so that the next word read is a key and not a value.
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

void BM_EverySoundLoadedAndMenuMusicPlaying(benchmark::State& state) {
  rt::clock::useVirtual(0);
  ::setenv("LB_ASSETS_DIR", (std::string(LB_BUILD_DIR) + "/assets").c_str(), 1);
  rt::Options options;
  options.headless = true;
  options.dataDir = std::string(LB_BUILD_DIR) + "/bench-tmp";
  rt::App app(options, rt::cairo::makePainter);
  rt::BitmapData frame;
  // Painting once first puts the memory of a drawn frame into the baseline instead of the sounds'
  // share.
  app.paint(frame);
  const double before = residentMiB();
  // Holding these pointers keeps every sound in memory until the second reading.
  std::vector<std::shared_ptr<const rt::SoundData>> loaded;
  for (const auto& f : std::filesystem::directory_iterator(app.assetsDir() / "sounds")) {
    if (f.path().extension() != ".wav" && f.path().extension() != ".ogg") continue;
    if (auto s = app.sounds().get(f.path().stem().string())) loaded.push_back(s);
  }
  rt::HeadlessAudio audio(app.mixer());
  app.mixer().play(app.sounds().get("IntroLevels_music"), 0, rt::AudioMixer::kForever, 0.45);
  for (auto _ : state) {
    audio.advance(25);
    app.mixer().pumpNotices();
  }
  const double after = residentMiB();
  state.counters["sounds"] = double(loaded.size());
  state.counters["rss_before_MiB"] = before;
  state.counters["rss_MiB"] = after;
  // Includes what the mixer and playback allocated, not samples alone.
  state.counters["sounds_MiB"] = after - before;
}

}  // namespace

// A fixed count stops the library from rerunning the function to find one; a rerun's baseline
// could include memory kept from before.
BENCHMARK(BM_EverySoundLoadedAndMenuMusicPlaying)->Iterations(400);
BENCHMARK_MAIN();
