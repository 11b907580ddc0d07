#pragma once
// The building blocks of the game's synthesiser: values that move over time, envelopes,
// oscillators, noise, filters, reverb and echo. Everything works on float samples at one fixed
// rate (kRate) and is deterministic: noise comes from seeded generators, never from the clock.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 44100;  // frames per second, the mixer's own rate
inline constexpr double kPi = 3.14159265358979323846;

/// A value that moves over time: breakpoints (seconds, value), linear between them (or
/// exponential, for frequencies), held flat before the first and after the last.
struct Curve {
  std::vector<std::pair<double, double>> points;  // sorted by time
  bool exponential = false;                       // interpolate in the log domain (values > 0)

  static Curve constant(double v) { return Curve{{{0.0, v}}, false}; }
  [[nodiscard]] bool isConstant() const { return points.size() <= 1; }
  [[nodiscard]] double at(double t) const;
  [[nodiscard]] double endTime() const { return points.empty() ? 0 : points.back().first; }
};

/// Attack, decay, sustain, release in seconds; sustain is a level 0..1. A note held `hold`
/// seconds rises, falls to sustain, and releases from wherever it is when the hold ends.
struct Adsr {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 1.0;
  double release = 0.05;
  double curve = 3;  // steepness of decay and release (0 = straight lines)

  [[nodiscard]] double level(double t, double hold) const;
};

/// Seeded uniform noise (xorshift); white, pink (-3 dB/oct) or brown (-6 dB/oct).
class Noise {
 public:
  enum class Color { White, Pink, Brown };
  explicit Noise(std::uint64_t seed, Color color = Color::White);
  float next();                    // about -1..1
  [[nodiscard]] double uniform();  // 0..1
  /// Gives the white value `white` (-1..1) this generator's colour, as `next` does.
  float color(double white);

 private:
  std::uint64_t state_;
  Color color_;
  double b_[7] = {};
  double brown_ = 0;
};

/// Band-limited oscillator: sine, triangle, saw and pulse. Saw and pulse use polynomial steps
/// at each edge, so high notes do not alias into whistles.
class Oscillator {
 public:
  enum class Wave { Sine, Triangle, Saw, Square };
  explicit Oscillator(Wave wave, double phase = 0, double pulseWidth = 0.5)
      : wave_(wave), phase_(phase), pw_(pulseWidth) {}
  /// One sample at `freq` Hz; `phaseMod` (radians) bends the phase, for frequency modulation.
  float next(double freq, double phaseMod = 0);

 private:
  Wave wave_;
  double phase_;  // 0..1
  double pw_;
};

/// Second-order filter (low-, high-, band-pass, peak and shelves), coefficients set per block.
class Biquad {
 public:
  enum class Type { Lowpass, Highpass, Bandpass, Peak, LowShelf, HighShelf };
  void set(Type type, double freq, double q, double gainDb = 0);
  float process(float x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return float(y);
  }
  void reset() { z1_ = z2_ = 0; }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

/// One-pole smoothing low-pass; also a DC blocker through `highpass`.
class OnePole {
 public:
  void setLowpass(double freq) { k_ = 1.0 - std::exp(-2.0 * kPi * freq / kRate); }
  float lowpass(float x) {
    y_ += k_ * (x - y_);
    return float(y_);
  }
  float highpass(float x) { return x - lowpass(x); }

 private:
  double k_ = 1;
  double y_ = 0;
};

/// Plucked string: a delay line of noise that a soft loop filter smooths into a tone.
class PluckString {
 public:
  /// `decaySeconds`: time to fall 60 dB; `brightness` 0..1: how bright the pick is.
  PluckString(double freq, double decaySeconds, double brightness, std::uint64_t seed);
  float next();

 private:
  std::vector<float> line_;
  double length_;  // in samples, fractional
  std::size_t pos_ = 0;
  double damp_;
  float last_ = 0;
};

/// Smooth saturation: identity for small values, approaches ±1 softly. `drive` > 0 pushes it.
inline float softClip(float x, double drive) {
  if (drive <= 0) return x;
  return float(std::tanh(drive * x) / std::tanh(drive));
}

/// A small stereo room: parallel damped combs into series all-passes, a little different on
/// each side for width. `size` 0..1 sets the decay, `damp` 0..1 darkens the tail.
struct ReverbSettings {
  double mix = 0;  // wet level, 0 = none
  double size = 0.5;
  double damp = 0.5;
  double predelay = 0.01;  // seconds
  double width = 1;        // 0 = mono tail, 1 = fully different sides
};
void applyReverb(const ReverbSettings& room, std::vector<float>& left, std::vector<float>& right);

/// Repeats that die away: delay in seconds, feedback 0..1, wet mix, a low-pass in the loop;
/// `pingPong` bounces the repeats from side to side.
struct EchoSettings {
  double mix = 0;
  double time = 0.25;
  double feedback = 0.35;
  double tone = 5000;  // Hz, the loop's low-pass
  bool pingPong = false;
};
void applyEcho(const EchoSettings& echo, std::vector<float>& left, std::vector<float>& right);

/// Width for a stereo piece: a short-delayed copy of the middle, above the bass, added to one
/// side and taken from the other (complementary combs). The sides grow apart while their sum,
/// what a mono speaker plays, stays the same. `amount` 0..1 is the copy's level.
void applySpread(double amount, std::vector<float>& left, std::vector<float>& right);

/// Semitone distance → frequency ratio.
inline double semitones(double s) { return std::pow(2.0, s / 12.0); }
inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }
inline double gainToDb(double g) { return 20.0 * std::log10(std::max(g, 1e-12)); }

}  // namespace soundgen
