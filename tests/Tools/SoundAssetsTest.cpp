// The sounds soundgen makes at build time, heard the way the game loads them: every asset of
// the catalogue is in the build tree, decodes, and is fit to play — no clipping, no DC offset,
// no click at either end of a one-shot, no seam where a loop joins, and a loudness close to the
// others of its kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Audio/SoundLibrary.hpp"
#include "Runtime/Core/Log.hpp"
#include "Support/TestPaths.hpp"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

enum class Kind { Effect, Voice, Loop, Ambience, Music, MusicLoop };

struct Asset {
  const char* name;  // type name, as the catalogue names the sample
  Kind kind;
};

// The catalogue's 49 samples, in its order, with what each is.
const Asset kAssets[] = {
    {"TestBell_snd", Kind::Effect},
    {"Bug_Throw_1_snd", Kind::Effect},
    {"Bug_Throw_2_snd", Kind::Effect},
    {"Bug_Throw_3_snd", Kind::Effect},
    {"Bug_Throw_4_snd", Kind::Effect},
    {"Bug_Throw_5_snd", Kind::Effect},
    {"water_drop_small_1_snd", Kind::Effect},
    {"water_drop_small_2_snd", Kind::Effect},
    {"water_drop_small_3_snd", Kind::Effect},
    {"waterAmb_snd", Kind::Ambience},
    {"water_Splash_snd", Kind::Effect},
    {"BugIdle_1_snd", Kind::Effect},
    {"BugIdle_2_snd", Kind::Effect},
    {"BugIdle_3_snd", Kind::Effect},
    {"BugIdle_4_snd", Kind::Effect},
    {"BugIdle_5_snd", Kind::Effect},
    {"Present_snd", Kind::Voice},
    {"LevelComplete_snd", Kind::Voice},
    {"GreatShot_snd", Kind::Voice},
    {"GoodWork_snd", Kind::Voice},
    {"hit_1_snd", Kind::Effect},
    {"hit_2_snd", Kind::Effect},
    {"jump_snd", Kind::Effect},
    {"fw1_snd", Kind::Effect},
    {"fw2_snd", Kind::Effect},
    {"fw3_snd", Kind::Effect},
    {"flower_1_snd", Kind::Effect},
    {"flower_2_snd", Kind::Effect},
    {"flower_3_snd", Kind::Effect},
    {"flower_4_snd", Kind::Effect},
    {"reel_snd", Kind::Loop},
    {"BLine_1_snd", Kind::Voice},
    {"BLine_2_snd", Kind::Voice},
    {"BLine_3_snd", Kind::Voice},
    {"teleport_snd", Kind::Effect},
    {"WellDone_snd", Kind::Voice},
    {"Net_1_snd", Kind::Effect},
    {"Net_2_snd", Kind::Effect},
    {"Rim_1_snd", Kind::Effect},
    {"Rim_2_snd", Kind::Effect},
    {"Seagull_1_snd", Kind::Effect},
    {"Seagull_2_snd", Kind::Effect},
    {"Seagull_3_snd", Kind::Effect},
    {"Seagull_4_snd", Kind::Effect},
    {"Seagull_5_snd", Kind::Effect},
    {"InGame_music", Kind::MusicLoop},
    {"InGame_2_music", Kind::MusicLoop},
    {"IntroLevels_music", Kind::MusicLoop},
    {"LevelOverview_music", Kind::Music},
};

bool isLoop(Kind k) { return k == Kind::Loop || k == Kind::Ambience || k == Kind::MusicLoop; }
bool isMusic(Kind k) { return k == Kind::Music || k == Kind::MusicLoop; }

// Where each kind is levelled to (dBFS, by the measure below), and how far one may stray.
double targetLoudness(Kind k) {
  switch (k) {
    case Kind::Effect:
    case Kind::Voice: return -10;
    case Kind::Loop: return -14;
    case Kind::Ambience: return -22;
    case Kind::Music:
    case Kind::MusicLoop: return -11.5;
  }
  return 0;
}
constexpr double kLoudnessTolerance = 3;  // dB
// The highest sample a file may hold: music close to full scale (it plays at 0.45 under the
// effects), everything else a little lower, since several effects often sound at once.
double peakLimit(Kind k) { return isMusic(k) ? -0.2 : -1.0; }
// Where soundgen holds an effect's peaks; a sharp transient whose peaks reach it may stay
// under its loudness target rather than be squashed flat.
constexpr double kEffectCeiling = -1.5;                // dBFS
constexpr double kBarFrames = 4 * 60.0 / 150 * kRate;  // a bar of the beat clock: 4 beats at 150 a minute

std::filesystem::path soundDir() { return testsupport::buildDir() / "assets" / "sounds"; }

// One channel of a decoded sound.
std::vector<float> channel(const rt::SoundData& s, int c) {
  std::vector<float> out;
  const auto x = s.samples();
  for (std::size_t i = c; i < x.size(); i += std::size_t(s.channels())) out.push_back(x[i]);
  return out;
}

double dB(double v) { return 20 * std::log10(std::max(v, 1e-12)); }

double rms(const std::vector<float>& x, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count && i < x.size(); ++i) sum += double(x[i]) * x[i];
  return std::sqrt(sum / double(std::max<std::size_t>(count, 1)));
}

// Second-order sections for the ear weighting: no rumble below 60 Hz, +4 dB from 1.5 kHz.
struct Section {
  double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
  double run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};
Section highpass60() {
  const double w = 2 * kPi * 60 / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * 0.5), a0 = 1 + alpha;
  return {(1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0};
}
Section shelf1500() {
  const double A = std::pow(10.0, 4.0 / 40), w = 2 * kPi * 1500 / kRate, cw = std::cos(w);
  const double alpha = std::sin(w) / (2 * 0.707), s = 2 * std::sqrt(A) * alpha;
  const double a0 = (A + 1) - (A - 1) * cw + s;
  return {A * ((A + 1) + (A - 1) * cw + s) / a0, -2 * A * ((A - 1) + (A + 1) * cw) / a0,
          A * ((A + 1) + (A - 1) * cw - s) / a0, 2 * ((A - 1) - (A + 1) * cw) / a0, ((A + 1) - (A - 1) * cw - s) / a0};
}

// Loudness: the weighted power in 300 ms windows; the loudest window for effects and voices,
// the mean of the windows within 15 dB of the loudest for loops and music (a loop circularly).
double loudness(const std::vector<std::vector<float>>& channels, Kind kind) {
  const std::size_t n = channels[0].size();
  std::vector<double> power(n, 0.0);
  for (const auto& x : channels) {
    Section hp = highpass60(), shelf = shelf1500();
    if (isLoop(kind))
      for (float v : x) shelf.run(hp.run(v));
    for (std::size_t i = 0; i < n; ++i) {
      const double w = shelf.run(hp.run(x[i]));
      power[i] += w * w;
    }
  }
  const std::size_t win = std::size_t(0.3 * kRate), hop = std::size_t(0.05 * kRate);
  std::vector<double> windows;
  const std::size_t starts = isLoop(kind) ? n : (n > win ? n - win + 1 : 1);
  for (std::size_t s = 0; s < starts; s += hop) {
    double sum = 0;
    for (std::size_t i = 0; i < win; ++i)
      if (s + i < n)
        sum += power[s + i];
      else if (isLoop(kind))
        sum += power[(s + i) % n];
    windows.push_back(sum / double(win));
  }
  const double loudest = *std::max_element(windows.begin(), windows.end());
  if (kind == Kind::Effect || kind == Kind::Voice) return 10 * std::log10(loudest);
  double sum = 0;
  int count = 0;
  for (double w : windows)
    if (w >= loudest * std::pow(10.0, -1.5)) sum += w, ++count;
  return 10 * std::log10(sum / count);
}

// RMS of the k-th difference over the whole channel, circular for a loop: how much a sound
// ordinarily moves from one sample to the next, against which the join is judged.
double differenceRms(const std::vector<float>& x, int order) {
  const std::size_t n = x.size();
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = x[i], b = x[(i + n - 1) % n], c = x[(i + n - 2) % n];
    const double d = order == 1 ? a - b : a - 2 * b + c;
    sum += d * d;
  }
  return std::sqrt(sum / double(n));
}

class SoundAssets : public ::testing::TestWithParam<Asset> {
 protected:
  // Every sound decoded in full, whatever its length, so the whole of it can be measured.
  static rt::SoundLibrary& library() {
    static rt::SoundLibrary lib(soundDir(), kRate, 1e12);
    return lib;
  }
};

TEST_P(SoundAssets, IsThereDecodesAndIsFitToPlay) {
  const Asset a = GetParam();
  const auto sound = library().get(a.name);
  ASSERT_NE(sound, nullptr) << a.name << " is missing from " << soundDir() << " or does not decode (build lb_sounds)";
  ASSERT_GT(sound->frames(), kRate / 20) << a.name;
  EXPECT_EQ(sound->channels(), isMusic(a.kind) || a.kind == Kind::Ambience ? 2 : 1) << a.name;
  const bool ogg = std::filesystem::exists(soundDir() / (std::string(a.name) + ".ogg"));
  EXPECT_EQ(ogg, isMusic(a.kind)) << a.name << ": music is Ogg Vorbis, everything else 16-bit WAV";

  std::vector<std::vector<float>> chans;
  for (int c = 0; c < sound->channels(); ++c) chans.push_back(channel(*sound, c));
  const std::size_t n = chans[0].size();
  double loudest = 0;
  for (const auto& x : chans) {
    double peak = 0, sum = 0;
    for (float v : x) peak = std::max(peak, double(std::abs(v))), sum += v;
    loudest = std::max(loudest, peak);
    EXPECT_LE(dB(peak), peakLimit(a.kind)) << a.name << ": clips (peak above " << peakLimit(a.kind) << " dBFS)";
    EXPECT_LE(std::abs(sum / double(n)), 2e-3) << a.name << ": DC offset";

    if (isLoop(a.kind)) {
      // The join: the step from the last sample to the first, and the bend of the curve across
      // it, are no bigger than what the sound does between any two ordinary samples.
      const double step = x[0] - x[n - 1];
      const double bend = x[0] - 2.0 * x[n - 1] + x[n - 2];
      const double bendNext = x[1] - 2.0 * x[0] + x[n - 1];
      EXPECT_LE(std::abs(step), 4 * differenceRms(x, 1) + 1e-4) << a.name << ": the loop jumps where it joins";
      EXPECT_LE(std::abs(bend), 5 * differenceRms(x, 2) + 1e-4) << a.name << ": the loop's slope breaks at the join";
      EXPECT_LE(std::abs(bendNext), 5 * differenceRms(x, 2) + 1e-4)
          << a.name << ": the loop's slope breaks at the join";
      // A steady loop neither swells nor dips at the join: its last and first tenth of a second
      // match. (Music is not steady: its downbeat rightly stands out from the bar before.)
      const std::size_t tenth = kRate / 10;
      if (!isMusic(a.kind)) {
        EXPECT_NEAR(dB(rms(x, n - tenth, tenth)), dB(rms(x, 0, tenth)), 3.0) << a.name << ": level jumps at the join";
      }
    } else {
      // A one-shot starts and ends in silence, through short fades, never with a jump.
      EXPECT_LE(std::abs(x[0]), 2e-3) << a.name << ": starts with a click";
      EXPECT_LE(std::abs(x[n - 1]), 2e-3) << a.name << ": ends with a click";
      double firstJump = std::abs(x[0]);
      for (std::size_t i = 1; i < kRate / 2000; ++i) firstJump = std::max(firstJump, double(std::abs(x[i] - x[i - 1])));
      EXPECT_LE(firstJump, 0.1) << a.name << ": jumps in its first half millisecond";
      EXPECT_LE(dB(rms(x, n - kRate / 200, kRate / 200)), -40) << a.name << ": does not fade out";
    }
  }

  const double level = loudness(chans, a.kind);
  EXPECT_LE(level, targetLoudness(a.kind) + kLoudnessTolerance) << a.name << ": too loud";
  const bool heldByItsPeaks = !isMusic(a.kind) && dB(loudest) >= kEffectCeiling - 0.1;
  if (!heldByItsPeaks) {
    EXPECT_GE(level, targetLoudness(a.kind) - kLoudnessTolerance) << a.name << ": too quiet for its peaks";
  }
  if (isMusic(a.kind)) {
    // Plain RMS of the whole piece, both sides: music that holds its own on a phone's speaker.
    double power = 0;
    for (const auto& x : chans) power += std::pow(rms(x, 0, n), 2);
    EXPECT_GE(dB(std::sqrt(power / double(chans.size()))), -16) << a.name << ": RMS";
    // Left against right: the instruments stand apart, the piece is not mono in two channels.
    double ll = 0, rr = 0, lr = 0;
    for (std::size_t i = 0; i < n; ++i)
      ll += chans[0][i] * chans[0][i], rr += chans[1][i] * chans[1][i], lr += chans[0][i] * chans[1][i];
    EXPECT_LT(lr / std::sqrt(ll * rr), 0.9) << a.name << ": stereo width";
  }
  if (a.kind == Kind::MusicLoop) {
    const double bars = double(n) / kBarFrames;
    EXPECT_NEAR(bars, std::round(bars), 1e-9) << a.name << ": a loop of whole bars at 150 beats a minute";
  }
  if (!isMusic(a.kind) && !isLoop(a.kind)) {
    EXPECT_LE(n, std::size_t(5 * kRate)) << a.name << ": an effect stays short";
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SoundAssets, ::testing::ValuesIn(kAssets),
                         [](const ::testing::TestParamInfo<Asset>& info) { return std::string(info.param.name); });

// The directory holds exactly the catalogue's sounds (no stale or stray file that a type name
// could pick up), one file each, all together small enough to ship.
TEST(SoundAssetsFolder, HoldsExactlyTheCatalogueWithinItsSize) {
  std::set<std::string> expected;
  for (const auto& a : kAssets) expected.insert(a.name);
  ASSERT_EQ(expected.size(), 49u);
  std::set<std::string> found;
  std::uintmax_t bytes = 0;
  ASSERT_TRUE(std::filesystem::is_directory(soundDir())) << soundDir() << " (build lb_sounds)";
  for (const auto& e : std::filesystem::directory_iterator(soundDir())) {
    const auto ext = e.path().extension();
    if (ext != ".wav" && ext != ".ogg") continue;
    EXPECT_TRUE(found.insert(e.path().stem().string()).second) << e.path() << ": a second file for one sound";
    bytes += e.file_size();
  }
  EXPECT_EQ(found, expected);
  EXPECT_LE(bytes, 8u << 20) << "the game's sounds take " << bytes << " bytes";
}

}  // namespace
