#include "Finish.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

namespace soundgen {
namespace {

constexpr double kWindow = 0.3;  // seconds
constexpr double kHop = 0.05;
constexpr double kFadeIn = 0.001, kFadeOut = 0.02;  // seconds, one-shots
constexpr double kSilence = -70;                    // dB under the peak where a one-shot's tail is cut
constexpr double kMusicLead = 0.02;                 // seconds of silence before a one-shot piece
constexpr double kLimitDb = 4;                      // most the limiter may take off a peak
constexpr double kLookAhead = 0.003;                // seconds the limiter sees a peak coming
constexpr double kRelease = 0.08;                   // seconds for its gain to recover by 1/e

std::vector<float*> channelsOf(Buffer& b) {
  std::vector<float*> c = {b.left.data()};
  if (!b.right.empty()) c.push_back(b.right.data());
  return c;
}

double peakOf(const Buffer& b) {
  float p = 0;
  for (float v : b.left) p = std::max(p, std::abs(v));
  for (float v : b.right) p = std::max(p, std::abs(v));
  return p;
}

// Everything that lies past the loop length wraps around onto the start, as it would when the
// loop plays on: a ring from the last bar sounds over the first.
void fold(Buffer& b, std::size_t length) {
  for (auto* ch : {&b.left, &b.right}) {
    if (ch->empty()) continue;
    for (std::size_t i = length; i < ch->size(); ++i) (*ch)[i % length] += (*ch)[i];
    ch->resize(length);
  }
}

void removeMean(Buffer& b) {
  for (auto* ch : {&b.left, &b.right}) {
    if (ch->empty()) continue;
    double sum = 0;
    for (float v : *ch) sum += v;
    const float mean = float(sum / double(ch->size()));
    for (auto& v : *ch) v -= mean;
  }
}

// Trims the silent tail, then fades both ends (raised cosine) so nothing clicks.
void shapeOneShot(Buffer& b) {
  for (auto* ch : {&b.left, &b.right}) {
    if (ch->empty()) continue;
    OnePole dc;  // a gentle DC blocker at 12 Hz; a one-shot has no period to average over
    dc.setLowpass(12);
    for (auto& v : *ch) v = dc.highpass(v);
  }
  const double peak = peakOf(b);
  const float floor = float(peak * dbToGain(kSilence));
  std::size_t last = 0;
  for (std::size_t i = 0; i < b.frames(); ++i)
    if (std::abs(b.left[i]) > floor || (!b.right.empty() && std::abs(b.right[i]) > floor)) last = i;
  const std::size_t keep = std::min(b.frames(), last + std::size_t(kFadeOut * kRate) + 1);
  b.left.resize(keep);
  if (!b.right.empty()) b.right.resize(keep);
  const std::size_t in = std::min(keep / 4, std::size_t(kFadeIn * kRate));
  const std::size_t out = std::min(keep / 3, std::size_t(kFadeOut * kRate));
  for (auto* ch : channelsOf(b)) {
    for (std::size_t i = 0; i < in; ++i) ch[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(in)));
    for (std::size_t i = 0; i < out; ++i)
      ch[keep - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(out)));
  }
}

// A look-ahead peak limiter: a gain that both channels share, low enough at every sample to
// keep it under the ceiling, lowered gradually over the look-ahead before a peak and let back
// up over the release, so the limited sound keeps its shape and gains no distortion. A loop
// is limited around its join, as it plays.
void limitPeaks(Buffer& b, double ceiling, bool loop) {
  const std::size_t n = b.frames();
  if (n == 0) return;
  const std::size_t ahead = std::size_t(kLookAhead * kRate);
  const double release = std::exp(-1.0 / (kRelease * kRate));
  auto at = [&](long i) -> std::size_t {
    if (loop) return std::size_t(((i % long(n)) + long(n)) % long(n));
    return std::size_t(std::clamp<long>(i, 0, long(n) - 1));
  };
  std::vector<double> need(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double a = std::max(std::abs(b.left[i]), b.right.empty() ? 0.0f : std::abs(b.right[i]));
    need[i] = a > ceiling ? ceiling / a : 1.0;
  }
  // The lowest need within the look-ahead on either side (a sliding minimum).
  std::vector<double> low(n);
  std::deque<long> window;
  const long span = long(ahead);
  for (long i = -span; i < long(n) + span; ++i) {
    while (!window.empty() && need[at(window.back())] >= need[at(i)]) window.pop_back();
    window.push_back(i);
    const long centre = i - span;
    if (centre < 0) continue;
    while (window.front() < centre - span) window.pop_front();
    low[std::size_t(centre)] = need[at(window.front())];
  }
  // Recovery at the release rate; a loop goes round twice so its start knows its end.
  std::vector<double> env(n);
  double g = 1;
  for (int pass = loop ? 0 : 1; pass < 2; ++pass)
    for (std::size_t i = 0; i < n; ++i) env[i] = g = std::min(low[i], 1 - (1 - g) * release);
  // A moving average over the look-ahead bends the steps into ramps; every value it averages
  // lies within the look-ahead of the sample and so is already low enough for it.
  const long half = span / 2;
  double sum = 0;
  for (long k = -half; k <= half; ++k) sum += env[at(k)];
  const double count = double(2 * half + 1);
  for (std::size_t i = 0; i < n; ++i) {
    const double gain = sum / count;
    b.left[i] = float(b.left[i] * gain);
    if (!b.right.empty()) b.right[i] = float(b.right[i] * gain);
    sum += env[at(long(i) + half + 1)] - env[at(long(i) - half)];
  }
}

}  // namespace

double targetLoudness(Kind kind) {
  switch (kind) {
    case Kind::Effect:
    case Kind::Voice: return -10;
    case Kind::Loop: return -14;
    case Kind::Ambience: return -22;
    case Kind::Music:
    case Kind::MusicLoop: return -11.5;
  }
  return -10;
}

double peakCeiling(Kind kind) { return isMusic(kind) ? -1.0 : -1.5; }

double loudness(const Buffer& b, Kind kind) {
  const bool loop = isLoop(kind);
  const std::size_t n = b.frames();
  if (n == 0) return -200;
  // Ear weighting: a second-order high-pass at 60 Hz and a +4 dB shelf from 1.5 kHz.
  std::vector<double> power(n, 0.0);
  for (const auto* ch : {&b.left, &b.right}) {
    if (ch->empty()) continue;
    Biquad hp, shelf;
    hp.set(Biquad::Type::Highpass, 60, 0.5);
    shelf.set(Biquad::Type::HighShelf, 1500, 0.707, 4);
    // A loop runs once to settle the filters, as if it had been playing already.
    if (loop)
      for (float v : *ch) shelf.process(hp.process(v));
    for (std::size_t i = 0; i < n; ++i) {
      const double w = shelf.process(hp.process((*ch)[i]));
      power[i] += w * w;
    }
  }
  const std::size_t win = std::size_t(kWindow * kRate), hop = std::size_t(kHop * kRate);
  std::vector<double> windows;
  const std::size_t starts = loop ? n : (n > win ? n - win + 1 : 1);
  for (std::size_t s = 0; s < starts; s += hop) {
    double sum = 0;
    for (std::size_t i = 0; i < win; ++i) {
      const std::size_t k = s + i;
      if (k < n)
        sum += power[k];
      else if (loop)
        sum += power[k % n];
    }
    windows.push_back(sum / double(win));
  }
  const double loudest = *std::max_element(windows.begin(), windows.end());
  if (kind == Kind::Effect || kind == Kind::Voice) return 10 * std::log10(std::max(loudest, 1e-20));
  double sum = 0;
  int count = 0;
  for (double w : windows)
    if (w >= loudest * std::pow(10.0, -15.0 / 10.0)) sum += w, ++count;
  return 10 * std::log10(std::max(sum / count, 1e-20));
}

Figures finish(const Sound& sound, Buffer& b) {
  if (isLoop(sound.kind)) {
    fold(b, std::size_t(std::llround(sound.length * kRate)));
    removeMean(b);
  } else {
    shapeOneShot(b);
    if (isMusic(sound.kind)) {
      // A breath of silence before the first note: the lossy coder smears a sharp start a
      // little backwards, and it should smear into silence, not into the file's first sample.
      const std::size_t lead = std::size_t(kMusicLead * kRate);
      b.left.insert(b.left.begin(), lead, 0.0f);
      if (!b.right.empty()) b.right.insert(b.right.begin(), lead, 0.0f);
    }
  }
  Figures fig;
  const double before = loudness(b, sound.kind);
  fig.gainDb = targetLoudness(sound.kind) - before;
  const float ceiling = float(dbToGain(peakCeiling(sound.kind)));
  double g = dbToGain(fig.gainDb);
  const double peak = peakOf(b) * g;
  // The limiter may take up to 4 dB off the highest peaks (unheard on a transient, and it
  // keeps a piece's bed level); a sound that needs more is left under its target instead of
  // being squashed.
  if (peak > ceiling * dbToGain(kLimitDb)) {
    g *= ceiling * dbToGain(kLimitDb) / peak;
    fig.gainDb = gainToDb(g);
  }
  const double unlimited = peakOf(b) * g;
  for (auto* ch : channelsOf(b))
    for (std::size_t i = 0; i < b.frames(); ++i) ch[i] = float(ch[i] * g);
  limitPeaks(b, ceiling, isLoop(sound.kind));
  if (peakOf(b) > 0) fig.limitedDb = std::max(0.0, gainToDb(unlimited / peakOf(b)));
  fig.seconds = double(b.frames()) / kRate;
  fig.peakDb = gainToDb(peakOf(b));
  fig.loudnessDb = loudness(b, sound.kind);
  for (const auto* ch : {&b.left, &b.right}) {
    if (ch->empty()) continue;
    double sum = 0;
    for (float v : *ch) sum += v;
    fig.dc = std::max(fig.dc, std::abs(sum / double(ch->size())));
  }
  return fig;
}

}  // namespace soundgen
