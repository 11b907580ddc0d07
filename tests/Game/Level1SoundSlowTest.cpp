// Level 1 as a player hears it: the desktop build plays the committed level-1 script under a
// virtual X display with SDL's disk audio driver, which writes the device's output to a file
// (32-bit float stereo at 44.1 kHz), at the game's own volumes. The recording is loud enough to
// sit where players expect a game, never near clipping, the music wide, and the effects stand
// clearly out of the music and the water beneath them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/RunProgram.hpp"
#include "Support/TestPaths.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;

double dB(double v) { return 20 * std::log10(std::max(v, 1e-12)); }

std::vector<float> readFloats(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<float> x(fs::file_size(file) / sizeof(float));
  in.read(reinterpret_cast<char*>(x.data()), std::streamsize(x.size() * sizeof(float)));
  return x;
}

}  // namespace

TEST(Level1SoundSlowTest, TheRecordingOfLevel1IsLoudCleanWideAndTheEffectsStandOut) {
  if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  const auto dir = testsupport::freshDir("level1-sound");
  const fs::path script = testsupport::sourceDir() / "tests" / "Game" / "scripts" / "level1-throws.txt";
  const auto r = testsupport::runProgram(
      "/usr/bin/xvfb-run",
      {"-a", "-n", "180", testsupport::gameProgram(), "--seed", "3", "--start-level", "1", "--script", script.string(),
       "--until", "65000", "--dump-state", "s.json", "--data-dir", "d"},
      dir.string(), {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (dir / "out.raw").string()});
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream state(dir / "s.json");
  EXPECT_EQ(nlohmann::json::parse(state)["flowersLeft"], 0) << "the script played the level through";

  const auto x = readFloats(dir / "out.raw");
  const std::size_t frames = x.size() / 2;
  ASSERT_GE(frames, std::size_t(50 * kRate)) << "the driver wrote about a minute of sound";

  double ll = 0, rr = 0, lr = 0, peak = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double l = x[2 * i], rt = x[2 * i + 1];
    ll += l * l, rr += rt * rt, lr += l * rt;
    peak = std::max({peak, std::abs(l), std::abs(rt)});
  }
  const double rms = std::sqrt((ll + rr) / double(2 * frames));
  const double correlation = lr / std::sqrt(ll * rr);
  RecordProperty("rms_dBFS", std::to_string(dB(rms)));
  RecordProperty("peak_dBFS", std::to_string(dB(peak)));
  RecordProperty("correlation", std::to_string(correlation));
  EXPECT_GE(dB(rms), -22) << "the whole recording's RMS";
  EXPECT_LE(dB(peak), -1) << "the recording's highest sample";
  EXPECT_LT(correlation, 0.9) << "left against right: the music is wide, not mono";

  // The bed is the level of a typical 300 ms stretch (music and water, the median); the
  // effects are the loudest stretches (the top 2 %), a flower, a hit, a spoken line.
  std::vector<double> windows;
  const std::size_t win = std::size_t(0.3 * kRate);
  for (std::size_t s = 0; s + win <= frames; s += win / 2) {
    double sum = 0;
    for (std::size_t i = s; i < s + win; ++i) sum += double(x[2 * i]) * x[2 * i] + double(x[2 * i + 1]) * x[2 * i + 1];
    windows.push_back(10 * std::log10(std::max(sum / double(2 * win), 1e-24)));
  }
  std::sort(windows.begin(), windows.end());
  const double bed = windows[windows.size() / 2];
  const double effects = windows[windows.size() * 98 / 100];
  RecordProperty("bed_dBFS", std::to_string(bed));
  RecordProperty("effects_dBFS", std::to_string(effects));
  EXPECT_GE(effects - bed, 4) << "effects at " << effects << " dBFS over a bed at " << bed;
}
