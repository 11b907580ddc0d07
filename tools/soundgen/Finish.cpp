#include "Finish.hpp"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kWindow = 0.3;  // seconds
constexpr double kHop = 0.05;
constexpr double kFadeIn = 0.001, kFadeOut = 0.02;  // seconds, one-shots
constexpr double kSilence = -70;  // dB under the peak where a one-shot's tail is cut
constexpr double kMusicLead = 0.02;  // seconds of silence before a one-shot piece
constexpr double kLimitDb = 2;     // most the soft limiter may take off a peak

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
    for (std::size_t i = 0; i < out; ++i) ch[keep - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(out)));
  }
}

// Soft knee up to the ceiling: untouched below 70 % of it, then bent smoothly towards it.
float limit(float x, float ceiling) {
  const float knee = ceiling * 0.7f;
  const float a = std::abs(x);
  if (a <= knee) return x;
  const float span = ceiling - knee;
  return std::copysign(knee + span * std::tanh((a - knee) / span), x);
}

}  // namespace

double targetLoudness(Kind kind) {
  switch (kind) {
    case Kind::Effect:
    case Kind::Voice: return -16;
    case Kind::Loop: return -20;
    case Kind::Ambience: return -27;
    case Kind::Music:
    case Kind::MusicLoop: return -19;
  }
  return -16;
}

double peakCeiling(Kind kind) { return isMusic(kind) ? -3.0 : -1.5; }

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
      if (k < n) sum += power[k];
      else if (loop) sum += power[k % n];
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
  // The limiter may take up to 2 dB off the highest peaks (unheard on a transient); a sound
  // that needs more is left a little under its target instead of being squashed.
  if (peak > ceiling * dbToGain(kLimitDb)) {
    g *= ceiling * dbToGain(kLimitDb) / peak;
    fig.gainDb = gainToDb(g);
  }
  const double unlimited = peakOf(b) * g;
  for (auto* ch : channelsOf(b))
    for (std::size_t i = 0; i < b.frames(); ++i) ch[i] = limit(float(ch[i] * g), ceiling);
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
