/*
 * Generates and shapes sound one sample at a time, with times turned into sample counts through
 * kRate. Envelopes and curves are pure functions of time, while the noise, oscillator, filter and
 * string objects carry state from call to call, so each needs one call per sample, in order.
 * Reverb, echo and spread work in place on whole buffers. They never lengthen them, so a tail is
 * cut where the buffer ends, and an empty right buffer means mono; otherwise it must be at least
 * as long as the left.
 */
#include "Dsp.hpp"

#include <algorithm>

namespace soundgen {

double Curve::at(double t) const {
  if (points.empty()) return 0;
  if (t <= points.front().first) return points.front().second;
  if (t >= points.back().first) return points.back().second;
  // Finds the first point later than t; the returns above guarantee a neighbour on both sides.
  // Where two points share a time, the later one in the list wins from that time on, which makes a
  // step.
  auto hi = std::upper_bound(points.begin(), points.end(), t,
                             [](double v, const std::pair<double, double>& p) { return v < p.first; });
  auto lo = hi - 1;
  const double span = hi->first - lo->first;
  const double u = span > 0 ? (t - lo->first) / span : 1.0;
  // Equal ratios in equal times: from 100 to 400 the halfway value is 200, where a line gives 250.
  // An end at or below zero has no logarithm, so such a segment falls back to the line.
  if (exponential && lo->second > 0 && hi->second > 0) return lo->second * std::pow(hi->second / lo->second, u);
  return lo->second + (hi->second - lo->second) * u;
}

namespace {

// Falls from 1 to 0 as u goes 0..1; `curve` bends it like a natural decay.
double fall(double u, double curve) {
  u = std::clamp(u, 0.0, 1.0);
  // Near zero the formula below turns into 0/0, so the straight line takes over.
  if (curve <= 1e-6) return 1.0 - u;
  const double e = std::exp(-curve);
  // Subtracting e and rescaling makes the fall land exactly on 0 at u = 1. With curve 3 it is
  // already down to about 0.18 at u = 0.5.
  return (std::exp(-curve * u) - e) / (1.0 - e);
}

}  // namespace

double Adsr::level(double t, double hold) const {
  auto held = [&](double tt) {
    if (tt < 0) return 0.0;
    if (tt < attack) return attack > 0 ? std::sin(0.5 * kPi * tt / attack) : 1.0;
    tt -= attack;
    if (tt < decay) return sustain + (1.0 - sustain) * fall(tt / decay, curve);
    return sustain;
  };
  if (t < hold) return held(t);
  // The release starts from the level reached when the hold ends, so a short note does not jump.
  // With an attack of 0.1 s and a hold of 0.05 s it falls from sin(pi/4), about 0.71.
  const double from = held(hold);
  if (release <= 0) return 0;
  return from * fall((t - hold) / release, curve);
}

Noise::Noise(std::uint64_t seed, Color color)
    : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull), color_(color) {
  // Xorshift can never leave a zero state: every later draw would be zero too.
  if (state_ == 0) state_ = 1;
  for (int i = 0; i < 8; ++i) (void)uniform();
}

double Noise::uniform() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
  // stays below 1.
  return double(state_ >> 11) * (1.0 / 9007199254740992.0);
}

float Noise::next() { return color(uniform() * 2.0 - 1.0); }

float Noise::color(double white) {
  switch (color_) {
    case Color::White: return float(white);
    case Color::Pink: {
      // Sum of leaky integrators with spread corners: a -3 dB/octave slope across the band.
      b_[0] = 0.99886 * b_[0] + white * 0.0555179;
      b_[1] = 0.99332 * b_[1] + white * 0.0750759;
      b_[2] = 0.96900 * b_[2] + white * 0.1538520;
      b_[3] = 0.86650 * b_[3] + white * 0.3104856;
      b_[4] = 0.55000 * b_[4] + white * 0.5329522;
      b_[5] = -0.7616 * b_[5] - white * 0.0168980;
      // b_[6] is added before it is updated, so it brings in the previous sample's white value;
      // swapping these two lines changes the filter.
      const double pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + white * 0.5362;
      b_[6] = white * 0.115926;
      return float(pink * 0.2);
    }
    // Dividing by 1.02 leaks a little of the sum each sample, which keeps the random walk from
    // drifting away.
    case Color::Brown: brown_ = (brown_ + 0.02 * white) / 1.02; return float(brown_ * 3.5);
  }
  return 0;
}

namespace {

// The correction of a unit step that falls inside the current sample (t: phase, dt: step).
double polyBlep(double t, double dt) {
  // Just after the edge the correction runs from -1 back to 0; just before it, from 0 up to 1. A
  // dt of 0 meets neither condition, so nothing is divided by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

float Oscillator::next(double freq, double phaseMod) {
  // At most half a cycle per sample, so the single subtraction at the end is enough to wrap the
  // phase. A negative frequency stops it.
  const double dt = std::clamp(freq / kRate, 0.0, 0.5);
  double v = 0;
  switch (wave_) {
    case Wave::Sine: v = std::sin(2.0 * kPi * phase_ + phaseMod); break;
    case Wave::Triangle: {
      // Modulation can push the phase outside 0..1, so it is wrapped before the shape is read: -1
      // at p = 0, 1 at p = 0.5.
      double p = phase_ + phaseMod / (2.0 * kPi);
      p -= std::floor(p);
      v = 1.0 - 4.0 * std::abs(p - 0.5);
      break;
    }
    // At phase 0 this gives -1 + 1 = 0, the middle of the jump from 1 to -1.
    case Wave::Saw: v = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt); break;
    case Wave::Square: {
      v = phase_ < pw_ ? 1.0 : -1.0;
      v += polyBlep(phase_, dt);
      // Shifts the phase so that the falling edge at pw_ sits at t = 0, where polyBlep expects a
      // step; it is subtracted because this step goes down.
      double t = phase_ + 1.0 - pw_;
      t -= std::floor(t);
      v -= polyBlep(t, dt);
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return float(v);
}

void Biquad::set(Type type, double freq, double q, double gainDb) {
  // Keeps the corner below half the sample rate, at most 19845 Hz, and q above zero for the
  // division below.
  freq = std::clamp(freq, 10.0, 0.45 * kRate);
  q = std::max(q, 0.05);
  const double w = 2.0 * kPi * freq / kRate;
  const double cw = std::cos(w), sw = std::sin(w);
  const double alpha = sw / (2.0 * q);
  // The square root of the linear gain: the peak and shelf formulas apply A twice. For 6 dB, A is
  // about 1.41 and the gain reached about 2.
  const double A = std::pow(10.0, gainDb / 40.0);
  double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  switch (type) {
    case Type::Lowpass:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Type::Highpass:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Type::Bandpass:  // peak gain 1 at the centre
      b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Type::Peak:
      b0 = 1 + alpha * A, b1 = -2 * cw, b2 = 1 - alpha * A, a0 = 1 + alpha / A, a1 = -2 * cw, a2 = 1 - alpha / A;
      break;
    case Type::LowShelf: {
      const double s = 2 * std::sqrt(A) * alpha;
      b0 = A * ((A + 1) - (A - 1) * cw + s), b1 = 2 * A * ((A - 1) - (A + 1) * cw),
      b2 = A * ((A + 1) - (A - 1) * cw - s);
      a0 = (A + 1) + (A - 1) * cw + s, a1 = -2 * ((A - 1) + (A + 1) * cw), a2 = (A + 1) + (A - 1) * cw - s;
      break;
    }
    case Type::HighShelf: {
      const double s = 2 * std::sqrt(A) * alpha;
      b0 = A * ((A + 1) + (A - 1) * cw + s), b1 = -2 * A * ((A - 1) + (A + 1) * cw),
      b2 = A * ((A + 1) + (A - 1) * cw - s);
      a0 = (A + 1) - (A - 1) * cw + s, a1 = 2 * ((A - 1) - (A + 1) * cw), a2 = (A + 1) - (A - 1) * cw - s;
      break;
    }
  }
  // Dividing by a0 here spares `process` the division. The filter's memory z1_ and z2_ is left as
  // it is, so retuning in mid-sound does not restart it.
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

PluckString::PluckString(double freq, double decaySeconds, double brightness, std::uint64_t seed) {
  freq = std::clamp(freq, 20.0, 5000.0);
  // The loop's two-point average delays by half a sample; take it off the line length.
  length_ = std::max(2.0, kRate / freq - 0.5);
  // The spare cells keep the fractional read point clear of the write position: a length of 99.5
  // gets 102 cells.
  line_.assign(std::size_t(length_) + 3, 0.0f);
  // Per pass the string keeps `damp_`, so that it falls 60 dB in `decaySeconds`.
  damp_ = std::pow(0.001, 1.0 / (std::max(decaySeconds, 0.05) * freq));
  Noise noise(seed);
  OnePole soft;
  // The cutoff runs from 1.5 to 11.5 times the pitch with brightness, capped at 12 kHz.
  soft.setLowpass(std::min(freq * (1.5 + 10.0 * std::clamp(brightness, 0.0, 1.0)), 12000.0));
  double mean = 0;
  for (auto& s : line_) {
    s = soft.lowpass(noise.next());
    mean += s;
  }
  // The loop's averaging does not weaken a constant offset, which would die only as slowly as
  // damp_ allows, so it is removed from the start.
  mean /= double(line_.size());
  for (auto& s : line_) s = float(s - mean);
}

float PluckString::next() {
  const std::size_t n = line_.size();
  // Adding n first keeps the position positive. With 102 cells, a length of 99.5 and pos_ 0 it is
  // 2.5, halfway between cells 2 and 3.
  const double readPos = double(pos_) + double(n) - length_;
  const std::size_t i0 = std::size_t(readPos) % n;
  const double frac = readPos - std::floor(readPos);
  const float y = float(line_[i0] * (1.0 - frac) + line_[(i0 + 1) % n] * frac);
  // Averaging with the previous output weakens high partials more on each pass, so the tone
  // darkens as it fades.
  const float fed = float(damp_ * 0.5 * (y + last_));
  last_ = y;
  line_[pos_] = fed;
  pos_ = (pos_ + 1) % n;
  return y;
}

namespace {

class Comb {
 public:
  explicit Comb(std::size_t len) : buf_(len, 0.0f) {}
  float process(float x, double feedback, double damp) {
    // Reads the oldest sample before its cell is overwritten, so the delay equals the buffer
    // length. The smoothing in store_ sits inside the feedback, so highs fade faster.
    const float y = buf_[i_];
    store_ = float(y * (1.0 - damp) + store_ * damp);
    buf_[i_] = float(x + store_ * feedback);
    i_ = (i_ + 1) % buf_.size();
    return y;
  }

 private:
  std::vector<float> buf_;
  std::size_t i_ = 0;
  float store_ = 0;
};

class Allpass {
 public:
  explicit Allpass(std::size_t len) : buf_(len, 0.0f) {}
  float process(float x) {
    const float b = buf_[i_];
    buf_[i_] = x + b * 0.5f;
    i_ = (i_ + 1) % buf_.size();
    // A single 1 comes out as -1, then 1, 0.5, 0.25 at each buffer length, which thickens the
    // combs' echoes.
    return b - x;
  }

 private:
  std::vector<float> buf_;
  std::size_t i_ = 0;
};

// One side of the room; `spread` lengthens every line a little so the sides differ.
std::vector<float> roomSide(const std::vector<float>& in, double size, double damp, std::size_t spread) {
  static constexpr std::size_t kCombs[] = {1361, 1433, 1511, 1579, 1637, 1709, 1777, 1847};
  static constexpr std::size_t kAllpasses[] = {547, 421, 337, 229};
  std::vector<Comb> combs;
  for (auto len : kCombs) combs.emplace_back(len + spread);
  std::vector<Allpass> allpasses;
  for (auto len : kAllpasses) allpasses.emplace_back(len + spread);
  // Stays between 0.70 and 0.98, below 1, so the tail always dies away.
  const double feedback = 0.70 + 0.28 * std::clamp(size, 0.0, 1.0);
  const double d = 0.05 + 0.9 * std::clamp(damp, 0.0, 1.0);
  std::vector<float> out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const float x = in[i] * 0.015f;
    float acc = 0;
    for (auto& c : combs) acc += c.process(x, feedback, d);
    for (auto& a : allpasses) acc = a.process(acc);
    out[i] = acc;
  }
  return out;
}

}  // namespace

void applyReverb(const ReverbSettings& room, std::vector<float>& left, std::vector<float>& right) {
  if (room.mix <= 0) return;
  const std::size_t n = left.size();
  const std::size_t pre = std::size_t(std::max(0.0, room.predelay) * kRate);
  std::vector<float> in(n, 0.0f);
  for (std::size_t i = 0; i + pre < n; ++i) in[i + pre] = 0.5f * (left[i] + (right.empty() ? left[i] : right[i]));
  const auto wl = roomSide(in, room.size, room.damp, 0);
  const auto wr = roomSide(in, room.size, room.damp, 23);
  const double w = std::clamp(room.width, 0.0, 1.0);
  // Width 1 keeps the sides apart (1 and 0); width 0 gives both the same half-and-half mix.
  const double same = 0.5 + 0.5 * w, cross = 0.5 - 0.5 * w;
  for (std::size_t i = 0; i < n; ++i) {
    const double l = wl[i] * same + wr[i] * cross;
    const double r = wr[i] * same + wl[i] * cross;
    left[i] += float(room.mix * l);
    if (!right.empty()) right[i] += float(room.mix * r);
  }
}

void applyEcho(const EchoSettings& echo, std::vector<float>& left, std::vector<float>& right) {
  if (echo.mix <= 0) return;
  // At least one cell, since the index wraps modulo d.
  const std::size_t d = std::max<std::size_t>(1, std::size_t(echo.time * kRate));
  const bool stereo = !right.empty();
  std::vector<float> lineL(d, 0.0f), lineR(d, 0.0f);
  OnePole toneL, toneR;
  toneL.setLowpass(echo.tone);
  toneR.setLowpass(echo.tone);
  std::size_t i = 0;
  for (std::size_t n = 0; n < left.size(); ++n) {
    const float xl = left[n], xr = stereo ? right[n] : xl;
    const float dl = lineL[i], dr = lineR[i];
    if (echo.pingPong && stereo) {
      // Both inputs enter the left line only and each line feeds the other, so repeats alternate:
      // left at full level, right at `feedback`, left at its square, before the tone filter and
      // mix.
      lineL[i] = float(xl * 0.5f + xr * 0.5f + echo.feedback * toneR.lowpass(dr));
      lineR[i] = float(echo.feedback * toneL.lowpass(dl));
    } else {
      lineL[i] = float(xl + echo.feedback * toneL.lowpass(dl));
      lineR[i] = float(xr + echo.feedback * toneR.lowpass(dr));
    }
    left[n] += float(echo.mix * dl);
    if (stereo) right[n] += float(echo.mix * dr);
    i = (i + 1) % d;
  }
}

void applySpread(double amount, std::vector<float>& left, std::vector<float>& right) {
  if (amount <= 0 || right.empty()) return;
  constexpr double kDelay = 0.012;  // seconds: well inside one echo, so it reads as width
  constexpr double kAbove = 250;    // Hz: the bass and the kick stay in the middle
  const std::size_t d = std::size_t(kDelay * kRate);
  Biquad hp;
  hp.set(Biquad::Type::Highpass, kAbove, 0.707);
  std::vector<float> line(d, 0.0f);
  std::size_t at = 0;
  for (std::size_t n = 0; n < left.size(); ++n) {
    // Taken before either side changes. With 0.5 and 0.3 and a side of 0.1 the outputs are 0.6 and
    // 0.2, and the middle is still 0.4.
    const float mid = 0.5f * (left[n] + right[n]);
    const float side = float(amount * hp.process(line[at]));
    line[at] = mid;
    at = (at + 1) % d;
    left[n] += side;
    right[n] -= side;
  }
}

}  // namespace soundgen
