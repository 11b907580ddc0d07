/*
 * Builds a sound in two passes. Each layer's notes are first synthesised into separate mono sample
 * lists, by one path for notes with an envelope and another for drones that fill a loop. Only then
 * is the output buffer sized, because the end of the latest note can lie past the stated length.
 * The lists are summed into it with pan gains, and the eq, echo, reverb and spread work in place
 * on the whole mix. Random numbers come from seeds derived from the layer and the note's index, so
 * notes in a layer differ from each other.
 */
#include "Render.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Speech.hpp"

namespace soundgen {
namespace {

constexpr int kControlBlock = 32;  // samples between updates of moving filter settings

// Noise, pluck and speech have no oscillator wave and get Sine here. In renderNote their own
// branches run instead of the oscillator.
Oscillator::Wave waveOf(Source s) {
  switch (s) {
    case Source::Triangle: return Oscillator::Wave::Triangle;
    case Source::Saw: return Oscillator::Wave::Saw;
    case Source::Square: return Oscillator::Wave::Square;
    default: return Oscillator::Wave::Sine;
  }
}

// Where each wave starts so that its first sample is at zero (no click at a soft attack).
double zeroPhase(Source s) {
  switch (s) {
    case Source::Triangle: return 0.25;
    case Source::Saw: return 0.5;
    default: return 0;
  }
}

bool isNoise(Source s) { return s == Source::White || s == Source::Pink || s == Source::Brown; }

// Falls back to White, so a Noise can be built for any source. renderNote needs that, since it
// also draws the unison phases from it.
Noise::Color colorOf(Source s) {
  return s == Source::Pink ? Noise::Color::Pink : s == Source::Brown ? Noise::Color::Brown : Noise::Color::White;
}

// One note of an instrument, from its start to the end of its release.
std::vector<float> renderNote(const Instrument& inst, const NoteEvent& e, std::uint64_t seed,
                              const std::vector<float>* speech) {
  double hold = e.hold;
  double total = hold + std::max(inst.amp.release, 0.0);
  // A spoken line sets its own length and the event's hold is ignored. The release covers the end
  // of the line: 2 s of speech with a 0.3 s release is held for 1.7 s.
  if (speech) {
    total = double(speech->size()) / kRate;
    hold = std::max(0.0, total - inst.amp.release);
  }
  const std::size_t n = std::size_t(std::ceil(total * kRate)) + 1;
  std::vector<float> out(n, 0.0f);

  Noise noise(seed, colorOf(inst.source));
  const int unison = std::max(1, inst.unison);
  std::vector<Oscillator> oscs;
  std::vector<double> detunes;
  for (int k = 0; k < unison; ++k) {
    // Unison voices start at random phases so that they do not begin in step; a lone voice starts
    // at its zero crossing.
    const double phase = unison > 1 ? noise.uniform() : zeroPhase(inst.source);
    oscs.emplace_back(waveOf(inst.source), phase, inst.pulseWidth);
    // Spreads the voices evenly around the note: 3 voices with a detune of 20 sit at -10, 0 and
    // +10 cents. The test for one voice also avoids dividing zero by zero.
    const double cents = unison > 1 ? inst.detune * (double(k) / (unison - 1) - 0.5) : 0.0;
    detunes.push_back(std::pow(2.0, cents / 1200.0));
  }
  // Voices out of step add in power rather than amplitude, hence the square root: 4 voices are
  // scaled by 0.5.
  const double unisonGain = 1.0 / std::sqrt(double(unison));
  std::unique_ptr<PluckString> string;
  if (inst.source == Source::Pluck)
    string = std::make_unique<PluckString>(e.freq, inst.pluckDecay, inst.pluckBrightness, seed);

  // Additive partials: each its own phase and its own fall.
  struct Voice {
    double ratio, gain, phase = 0, level = 1, fall = 1;
  };
  std::vector<Voice> partials;
  double partialSum = 0;
  for (const auto& p : inst.partials) {
    // Partials close to or above half the sample rate would alias, so they are left out, and out
    // of partialSum too.
    if (e.freq * p.ratio >= 0.45 * kRate) continue;
    Voice v{p.ratio, p.gain};
    // A factor applied once per sample, so that after `decay` seconds the level has fallen to 1/e.
    // A decay of 0 keeps it at 1.
    v.fall = p.decay > 0 ? std::exp(-1.0 / (p.decay * kRate)) : 1.0;
    partials.push_back(v);
    partialSum += std::abs(p.gain);
  }
  if (partialSum <= 0) partialSum = 1;

  std::vector<Biquad> filters(inst.filters.size());
  auto setFilters = [&](double t, double freq) {
    for (std::size_t k = 0; k < filters.size(); ++k) {
      const auto& fs = inst.filters[k];
      filters[k].set(fs.type, fs.freq.at(t) * (fs.keyed ? freq : 1.0), fs.q, fs.gainDb);
    }
  };
  // Recomputing filter settings is skipped unless a cutoff curve moves, or a keyed filter follows
  // a moving pitch curve. Otherwise the settings made for time 0 stay for the whole note.
  bool filtersMove = false;
  for (const auto& fs : inst.filters)
    filtersMove = filtersMove || !fs.freq.isConstant() || (fs.keyed && !inst.pitch.isConstant());
  setFilters(0, e.freq * semitones(inst.pitch.at(0)));

  const double gain = dbToGain(inst.gainDb) * e.velocity;
  const bool pitchMoves = !inst.pitch.isConstant() || inst.vibratoDepth != 0;
  double modPhase = 0;
  double freq = e.freq * semitones(inst.pitch.at(0));
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    if (pitchMoves) {
      double semis = inst.pitch.at(t);
      if (inst.vibratoDepth != 0) {
        // Vibrato grows over 0.15 s once its delay is over: with a delay of 0.2 it is absent until
        // 0.2 s, at half depth at 0.275 s and full from 0.35 s.
        const double fadeIn = std::clamp((t - inst.vibratoDelay) / 0.15, 0.0, 1.0);
        semis += inst.vibratoDepth * fadeIn * std::sin(2 * kPi * inst.vibratoRate * t);
      }
      freq = e.freq * semitones(semis);
    }
    if (filtersMove && i % kControlBlock == 0) setFilters(t, freq);

    double v = 0;
    if (!partials.empty()) {
      for (auto& p : partials) {
        v += p.gain * p.level * std::sin(p.phase);
        // Phase is accumulated rather than computed from t, so a change of freq bends the tone
        // without a jump.
        p.phase += 2 * kPi * freq * p.ratio / kRate;
        if (p.phase > 2 * kPi) p.phase -= 2 * kPi;
        p.level *= p.fall;
      }
      // Dividing by the sum of absolute gains keeps the mix within -1..1 even when all partials
      // peak together.
      v /= partialSum;
    } else if (string) {
      v = string->next();
    } else if (speech) {
      // The buffer is longer than the line by at least one sample, so reads past its end give
      // silence.
      v = i < speech->size() ? (*speech)[i] : 0.0f;
    } else if (isNoise(inst.source)) {
      v = noise.next();
    } else {
      double pm = 0;
      if (inst.fmRatio > 0) {
        pm = inst.fmIndex.at(t) * std::sin(modPhase);
        modPhase += 2 * kPi * freq * inst.fmRatio / kRate;
        if (modPhase > 2 * kPi) modPhase -= 2 * kPi;
      }
      for (int k = 0; k < unison; ++k) v += oscs[std::size_t(k)].next(freq * detunes[std::size_t(k)], pm);
      v *= unisonGain;
    }
    // The factor starts at 1 and dips to 1 - depth: a depth of 0.4 swings between 1 and 0.6.
    if (inst.tremoloDepth > 0) v *= 1.0 - inst.tremoloDepth * 0.5 * (1.0 - std::cos(2 * kPi * inst.tremoloRate * t));
    for (auto& f : filters) v = f.process(float(v));
    // Drive comes before gain and envelope, so the amount of distortion does not change with
    // velocity or during the release.
    v = softClip(float(v), inst.drive);
    out[i] = float(v * gain * inst.amp.level(t, hold));
  }
  return out;
}

// A drone fills a loop without a seam: its noise repeats with the loop's period and every
// filter has settled on that repeating input before the first kept sample, so the last sample
// flows into the first exactly as the loop plays on. Tones and tremolos are nudged to whole
// cycles per loop for the same reason. A drone has no envelope: it is there all the time.
std::vector<float> renderDrone(const Instrument& inst, const NoteEvent& e, std::uint64_t seed, std::size_t frames) {
  const double loopSeconds = double(frames) / kRate;
  // Rounds to a whole number of cycles per loop, at least one: 0.3 Hz in a 4 s loop makes 1.2
  // cycles and becomes 0.25 Hz. The loop must have at least one frame.
  auto wholeCycles = [&](double hz) { return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds; };
  Noise noise(seed, colorOf(inst.source));
  std::vector<float> white(frames);
  for (auto& w : white) w = float(noise.uniform() * 2.0 - 1.0);
  Oscillator osc(waveOf(inst.source), zeroPhase(inst.source), inst.pulseWidth);
  const double freq = wholeCycles(e.freq);
  const double tremolo = inst.tremoloDepth > 0 ? wholeCycles(inst.tremoloRate) : 0;
  std::vector<Biquad> filters(inst.filters.size());
  for (std::size_t k = 0; k < filters.size(); ++k) {
    const auto& fs = inst.filters[k];
    // Only the curve's value at time 0 is used. Fixed settings are what let the filters settle
    // into a repeating state.
    filters[k].set(fs.type, fs.freq.at(0) * (fs.keyed ? freq : 1.0), fs.q, fs.gainDb);
  }
  const double gain = dbToGain(inst.gainDb) * e.velocity;
  // At least a second of run-in, or one whole loop if that is longer.
  const long warm = std::max<long>(kRate, long(frames));
  std::vector<float> out(frames);
  for (long i = -warm; i < long(frames); ++i) {
    // The remainder of a negative number is negative in C++, hence the second step: with 100
    // frames, i = -130 gives -30, then 70.
    const std::size_t idx = std::size_t(((i % long(frames)) + long(frames)) % long(frames));
    const double t = double(idx) / kRate;
    double v = isNoise(inst.source) ? noise.color(white[idx]) : osc.next(freq);
    if (tremolo > 0) v *= 1.0 - inst.tremoloDepth * 0.5 * (1.0 - std::cos(2 * kPi * tremolo * t));
    for (auto& f : filters) v = f.process(float(v));
    v = softClip(float(v), inst.drive);
    if (i >= 0) out[idx] = float(v * gain);
  }
  return out;
}

// Each call starts with fresh filter state, so left and right do not affect each other. An empty
// right channel passes through untouched.
void filterAll(const std::vector<FilterSettings>& eq, std::vector<float>& x) {
  for (const auto& q : eq) {
    Biquad b;
    b.set(q.type, q.freq.at(0), q.q, q.gainDb);
    for (auto& v : x) v = b.process(v);
  }
}

}  // namespace

Buffer render(const Sound& sound) {
  // Render every note first: the sound's length follows from where the last one ends.
  struct Placed {
    std::size_t start;
    double pan;
    std::vector<float> samples;
  };
  std::vector<Placed> placed;
  double end = sound.length;
  for (std::size_t li = 0; li < sound.layers.size(); ++li) {
    const auto& layer = sound.layers[li];
    std::vector<float> line;
    // Spoken once per layer; every note of the layer replays the same samples.
    if (layer.inst.source == Source::Speech) line = speak(layer.inst.speech);
    for (std::size_t ni = 0; ni < layer.notes.size(); ++ni) {
      const auto& e = layer.notes[ni];
      Placed p;
      p.start = std::size_t(std::llround(e.time * kRate));
      p.pan = std::clamp(layer.inst.pan + e.pan, -1.0, 1.0);
      const std::uint64_t seed = layer.seed * 2654435761ull + ni + 1;
      if (layer.inst.drone) {
        // A drone ignores its event's time, since it has to cover the loop from the first frame to
        // the last.
        p.start = 0;
        p.samples = renderDrone(layer.inst, e, seed, std::size_t(std::llround(sound.length * kRate)));
      } else {
        p.samples = renderNote(layer.inst, e, seed, line.empty() ? nullptr : &line);
      }
      end = std::max(end, double(p.start + p.samples.size()) / kRate);
      placed.push_back(std::move(p));
    }
  }
  const double renderSeconds = std::max(end, sound.length) + sound.tail;
  Buffer b;
  b.channels = sound.channels;
  const std::size_t frames = std::size_t(std::ceil(renderSeconds * kRate));
  b.left.assign(frames, 0.0f);
  if (b.channels == 2) b.right.assign(frames, 0.0f);
  for (const auto& p : placed) {
    // Equal-power panning, scaled so that the centre leaves both sides at 1. Hard right gives 0
    // and about 1.41. Mono sounds ignore pan.
    const double angle = (p.pan + 1.0) * kPi / 4.0;
    const float gl = b.channels == 2 ? float(std::cos(angle) * std::sqrt(2.0)) : 1.0f;
    const float gr = float(std::sin(angle) * std::sqrt(2.0));
    for (std::size_t i = 0; i < p.samples.size() && p.start + i < frames; ++i) {
      b.left[p.start + i] += p.samples[i] * gl;
      if (b.channels == 2) b.right[p.start + i] += p.samples[i] * gr;
    }
  }
  filterAll(sound.eq, b.left);
  filterAll(sound.eq, b.right);
  applyEcho(sound.echo, b.left, b.right);
  applyReverb(sound.reverb, b.left, b.right);
  applySpread(sound.spread, b.left, b.right);
  return b;
}

}  // namespace soundgen
