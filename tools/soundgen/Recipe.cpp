/*
 * Reads JSON recipe files into Sound values. readInstruments has to run first, over each file
 * whose instruments are wanted, because names are looked up in its map while readSounds builds the
 * sounds. For a sound, the musical settings are gathered into a SoundContext, each layer is read
 * against it into an instrument and a list of timed notes, and short music patterns are then
 * repeated to the length of the longest. Objects are read through Fields, which remembers the keys
 * asked for, and a bad value is reported together with its place in the recipe.
 */
#include "Recipe.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "Pattern.hpp"

namespace soundgen {

using nlohmann::json;

bool isLoop(Kind k) { return k == Kind::Loop || k == Kind::Ambience || k == Kind::MusicLoop; }
bool isMusic(Kind k) { return k == Kind::Music || k == Kind::MusicLoop; }

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw RecipeError(where + ": " + what); }

// A JSON object read field by field; `finish` rejects any field nobody asked for, so a typo
// in a recipe is an error instead of a silently ignored setting.
class Fields {
 public:
  Fields(const json& j, std::string where) : j_(j), where_(std::move(where)) {
    if (!j_.is_object()) fail(where_, "expected an object");
  }
  // Asking is what makes a key known, even if it is absent, so a field asked for in one branch
  // alone is reported as unknown when the other branch runs.
  [[nodiscard]] bool has(const char* key) {
    used_.insert(key);
    return j_.contains(key);
  }
  // Throws the JSON library's own error, not RecipeError, for a missing key, so callers ask has()
  // first.
  const json& at(const char* key) {
    used_.insert(key);
    return j_.at(key);
  }
  double number(const char* key, double fallback) {
    if (!has(key)) return fallback;
    if (!j_.at(key).is_number()) fail(field(key), "expected a number");
    return j_.at(key).get<double>();
  }
  std::string text(const char* key, const std::string& fallback) {
    if (!has(key)) return fallback;
    if (!j_.at(key).is_string()) fail(field(key), "expected text");
    return j_.at(key).get<std::string>();
  }
  bool flag(const char* key, bool fallback) {
    if (!has(key)) return fallback;
    if (!j_.at(key).is_boolean()) fail(field(key), "expected true or false");
    return j_.at(key).get<bool>();
  }
  [[nodiscard]] std::string field(const char* key) const { return where_ + ": field '" + key + "'"; }
  [[nodiscard]] const std::string& where() const { return where_; }
  // Call it after the last field has been read: a key not yet asked for is reported as unknown. No
  // destructor runs it, so each reader has to call it.
  void finish() const {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!used_.count(it.key())) fail(where_, "unknown field '" + it.key() + "'");
  }

 private:
  // A reference, so the JSON value must outlive this reader; namedInstrument keeps its parsed
  // value in a local for that.
  const json& j_;
  std::string where_;
  std::set<std::string> used_;
};

json parseFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw RecipeError(file.string() + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return json::parse(ss.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    throw RecipeError(file.string() + ": " + e.what());
  }
}

// A number, or breakpoints [[seconds, value], ...] in time order.
Curve readCurve(const json& j, const std::string& where, bool exponential) {
  if (j.is_number()) return Curve::constant(j.get<double>());
  if (!j.is_array() || j.empty()) fail(where, "expected a number or [[seconds, value], ...]");
  Curve c;
  c.exponential = exponential;
  for (const auto& p : j) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      fail(where, "each breakpoint is [seconds, value]");
    const double t = p[0].get<double>(), v = p[1].get<double>();
    // Equal times pass, so a curve may hold two values at one moment: [[0, 1], [0.5, 1], [0.5, 0]]
    // is accepted.
    if (!c.points.empty() && t < c.points.back().first) fail(where, "breakpoints must be in time order");
    if (exponential && v <= 0) fail(where, "frequencies must be above 0");
    c.points.emplace_back(t, v);
  }
  return c;
}

double noteOrHz(const json& j, const std::string& where) {
  if (j.is_number()) return j.get<double>();
  if (j.is_string()) {
    try {
      return noteFrequency(j.get<std::string>());
    } catch (const std::invalid_argument& e) {
      fail(where, e.what());
    }
  }
  fail(where, "expected Hz or a note name like \"C5\"");
}

FilterSettings readFilter(const json& j, const std::string& where) {
  Fields f(j, where);
  FilterSettings s;
  static const std::map<std::string, Biquad::Type> kTypes = {
      {"lowpass", Biquad::Type::Lowpass}, {"highpass", Biquad::Type::Highpass}, {"bandpass", Biquad::Type::Bandpass},
      {"peak", Biquad::Type::Peak},       {"lowshelf", Biquad::Type::LowShelf}, {"highshelf", Biquad::Type::HighShelf}};
  const auto type = f.text("type", "lowpass");
  auto it = kTypes.find(type);
  if (it == kTypes.end())
    fail(f.field("type"), "'" + type + "' is not lowpass, highpass, bandpass, peak, lowshelf or highshelf");
  s.type = it->second;
  s.keyed = f.flag("key", false);
  if (f.has("freq")) s.freq = readCurve(f.at("freq"), f.field("freq"), true);
  s.q = f.number("q", 0.707);
  s.gainDb = f.number("gain", 0);
  f.finish();
  return s;
}

std::vector<FilterSettings> readFilters(const json& j, const std::string& where) {
  std::vector<FilterSettings> out;
  if (j.is_object()) {
    out.push_back(readFilter(j, where));
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) out.push_back(readFilter(j[i], where + " " + std::to_string(i + 1)));
  } else {
    fail(where, "expected a filter or a list of filters");
  }
  return out;
}

Source readSource(const std::string& name, const std::string& where) {
  static const std::map<std::string, Source> kSources = {
      {"sine", Source::Sine},     {"triangle", Source::Triangle}, {"saw", Source::Saw},
      {"square", Source::Square}, {"white", Source::White},       {"pink", Source::Pink},
      {"brown", Source::Brown},   {"pluck", Source::Pluck},       {"speech", Source::Speech}};
  auto it = kSources.find(name);
  if (it == kSources.end())
    fail(where, "'" + name + "' is not a source (sine, triangle, saw, square, white, pink, brown, pluck, speech)");
  return it->second;
}

// Callers index the result without further checks, so min has to cover each element they read
// unconditionally; those past min they test with size().
std::vector<double> numbers(const json& j, const std::string& where, std::size_t min, std::size_t max) {
  if (!j.is_array() || j.size() < min || j.size() > max)
    fail(where,
         "expected a list of " + std::to_string(min) + (min == max ? "" : " to " + std::to_string(max)) + " numbers");
  std::vector<double> v;
  for (const auto& x : j) {
    if (!x.is_number()) fail(where, "expected numbers");
    v.push_back(x.get<double>());
  }
  return v;
}

// Instrument fields of `f` laid over `inst`. The caller finishes `f` (a layer has more fields).
void readInstrumentFields(Fields& f, Instrument& inst, const InstrumentMap& instruments, int depth);

Instrument namedInstrument(const std::string& name, const InstrumentMap& instruments, const std::string& where,
                           int depth) {
  // Depth grows by one with each "inst" link, so an instrument built on itself ends here instead
  // of recursing forever.
  if (depth > 8) fail(where, "instruments build on each other too deeply");
  auto it = instruments.find(name);
  if (it == instruments.end()) fail(where, "no instrument named '" + name + "'");
  const json j = json::parse(it->second);
  Fields f(j, "instrument '" + name + "'");
  Instrument inst;
  readInstrumentFields(f, inst, instruments, depth + 1);
  f.finish();
  return inst;
}

// Most absent fields fall back to what inst already holds, which is how a layer inherits from its
// instrument. Fields made of several values differ in how much of the inherited setting they
// replace.
void readInstrumentFields(Fields& f, Instrument& inst, const InstrumentMap& instruments, int depth) {
  if (f.has("inst")) {
    const auto& base = f.at("inst");
    if (!base.is_string()) fail(f.field("inst"), "expected an instrument name");
    // Must come before the other fields: it replaces inst as a whole and would wipe out any
    // setting already laid over it.
    inst = namedInstrument(base.get<std::string>(), instruments, f.field("inst"), depth);
  }
  if (f.has("source")) inst.source = readSource(f.text("source", "sine"), f.field("source"));
  if (f.has("freq")) inst.freq = noteOrHz(f.at("freq"), f.field("freq"));
  inst.pulseWidth = f.number("pw", inst.pulseWidth);
  if (f.has("pitch")) inst.pitch = readCurve(f.at("pitch"), f.field("pitch"), false);
  if (f.has("vibrato")) {
    const auto v = numbers(f.at("vibrato"), f.field("vibrato"), 2, 3);
    // An omitted delay becomes 0 rather than the inherited one.
    inst.vibratoRate = v[0], inst.vibratoDepth = v[1], inst.vibratoDelay = v.size() > 2 ? v[2] : 0;
  }
  if (f.has("fm")) {
    Fields fm(f.at("fm"), f.field("fm"));
    // The ratio goes back to 1 when "fm" is given without it, while an index left out is
    // inherited.
    inst.fmRatio = fm.number("ratio", 1);
    if (fm.has("index")) inst.fmIndex = readCurve(fm.at("index"), fm.field("index"), false);
    fm.finish();
  }
  if (f.has("partials")) {
    // A new list replaces the inherited partials instead of adding to them. A third number left
    // out becomes a decay of 0.
    inst.partials.clear();
    const auto& list = f.at("partials");
    if (!list.is_array()) fail(f.field("partials"), "expected [[ratio, gain, decay], ...]");
    for (const auto& p : list) {
      const auto v = numbers(p, f.field("partials"), 2, 3);
      inst.partials.push_back({v[0], v[1], v.size() > 2 ? v[2] : 0.0});
    }
  }
  inst.unison = int(f.number("unison", inst.unison));
  inst.detune = f.number("detune", inst.detune);
  // A list sets all four stages at once and may leave out the curve; an object changes just the
  // stages it names. Over an inherited 0.01, 0.2, 0.5, 0.3, the object {"release": 1} gives 0.01,
  // 0.2, 0.5, 1.
  if (f.has("amp")) {
    const auto& a = f.at("amp");
    if (a.is_array()) {
      const auto v = numbers(a, f.field("amp"), 4, 5);
      inst.amp = {v[0], v[1], v[2], v[3], v.size() > 4 ? v[4] : inst.amp.curve};
    } else {
      Fields af(a, f.field("amp"));
      inst.amp.attack = af.number("attack", inst.amp.attack);
      inst.amp.decay = af.number("decay", inst.amp.decay);
      inst.amp.sustain = af.number("sustain", inst.amp.sustain);
      inst.amp.release = af.number("release", inst.amp.release);
      inst.amp.curve = af.number("curve", inst.amp.curve);
      af.finish();
    }
  }
  if (f.has("filter")) inst.filters = readFilters(f.at("filter"), f.field("filter"));
  inst.drive = f.number("drive", inst.drive);
  if (f.has("tremolo")) {
    const auto v = numbers(f.at("tremolo"), f.field("tremolo"), 2, 2);
    inst.tremoloRate = v[0], inst.tremoloDepth = v[1];
  }
  if (f.has("pluck")) {
    Fields pf(f.at("pluck"), f.field("pluck"));
    inst.pluckDecay = pf.number("decay", inst.pluckDecay);
    inst.pluckBrightness = pf.number("brightness", inst.pluckBrightness);
    pf.finish();
  }
  inst.gainDb = f.number("gain", inst.gainDb);
  inst.pan = f.number("pan", inst.pan);
  inst.strum = f.number("strum", inst.strum);
  inst.legato = f.number("legato", inst.legato);
  inst.drone = f.flag("drone", inst.drone);
  if (f.has("speech")) {
    Fields sf(f.at("speech"), f.field("speech"));
    inst.speech.text = sf.text("text", inst.speech.text);
    inst.speech.voice = sf.text("voice", inst.speech.voice);
    inst.speech.pitch = int(sf.number("pitch", inst.speech.pitch));
    inst.speech.speed = int(sf.number("speed", inst.speech.speed));
    inst.speech.shift = sf.number("shift", inst.speech.shift);
    inst.speech.ssml = sf.flag("ssml", inst.speech.ssml);
    sf.finish();
    // Set after "source" was read, so a speech block wins over it. The text may be inherited,
    // which is why the merged value is checked and not the field.
    inst.source = Source::Speech;
    if (inst.speech.text.empty()) fail(f.field("speech"), "a line needs its text");
  }
}

// What a sound lends its layers: timing of the music and a shared transposition.
struct SoundContext {
  double tempo = 60;  // beats per minute; 60 makes a beat one second
  int beats = 4;      // per bar
  double swing = 0;   // 0..1: off-beat eighths late by up to a triplet
  double humanizeMs = 0, humanizeVelocity = 0;
  double transpose = 0;  // semitones, every layer
  std::map<std::string, std::string> phrases;
  std::uint64_t seed = 1;
};

struct Repeat {
  int count = 1;
  double every = 0.1, accel = 1, jitter = 0;
  double pitch = 0, pitchStep = 0;  // random ± and steady steps, semitones
  double gain = 0, gainStep = 0;    // random ± and steady steps, dB
  double pan = 0;                   // random ±
};

Repeat readRepeat(const json& j, const std::string& where) {
  Fields f(j, where);
  Repeat r;
  r.count = int(f.number("count", 1));
  r.every = f.number("every", 0.1);
  r.accel = f.number("accel", 1);
  r.jitter = f.number("jitter", 0);
  r.pitch = f.number("pitch", 0);
  r.pitchStep = f.number("pitchStep", 0);
  r.gain = f.number("gain", 0);
  r.gainStep = f.number("gainStep", 0);
  r.pan = f.number("pan", 0);
  f.finish();
  // Bounds the note list, since readLayer adds a copy of the layer's notes for each repetition,
  // and makes sure there is at least one.
  if (r.count < 1 || r.count > 2000) fail(where, "count must be 1 to 2000");
  return r;
}

// Builds the notes in two steps: base holds the pattern or the single note, then the repeat loop
// appends altered copies to layer.notes. patternBeats returns the pattern's length, or 0 without
// one, for readSound to fit the layers together.
Layer readLayer(const json& j, const std::string& where, const SoundContext& ctx, const InstrumentMap& instruments,
                std::size_t index, double& patternBeats) {
  Fields f(j, where);
  Layer layer;
  readInstrumentFields(f, layer.inst, instruments, 0);
  // Gives each layer its own seed, derived from the sound's: with sound seed 1 and no layer seed,
  // the first layer gets 1000003 and the second 1007922.
  layer.seed = ctx.seed * 1000003ull + index * 7919ull + std::uint64_t(f.number("seed", 0));
  const double transpose = semitones(ctx.transpose + f.number("transpose", 0));
  const double ownFreq = layer.inst.freq;
  const double beat = 60.0 / ctx.tempo;
  // Separate from the generator for repeats, so adding a repeat does not shift the humanized
  // timing.
  Noise humanize(layer.seed ^ 0x5bd1e995ull);

  const double at = f.number("at", 0);  // seconds: where the note or the pattern starts
  std::vector<NoteEvent> base;
  if (f.has("notes")) {
    const auto& nj = f.at("notes");
    std::string text;
    if (nj.is_string())
      text = nj.get<std::string>();
    else if (nj.is_array()) {
      for (const auto& part : nj) {
        if (!part.is_string()) fail(f.field("notes"), "expected pattern text");
        // The space keeps the last token of one part from joining the first of the next.
        text += part.get<std::string>() + " ";
      }
    } else
      fail(f.field("notes"), "expected pattern text");
    Pattern pattern;
    try {
      pattern = parsePattern(text, f.number("step", 1), ctx.beats, ctx.phrases);
    } catch (const std::invalid_argument& e) {
      fail(f.field("notes"), e.what());
    }
    patternBeats = pattern.lengthBeats;
    for (const auto& pn : pattern.notes) {
      double startBeat = pn.beat;
      const double inBeat = startBeat - std::floor(startBeat);
      // At full swing an off-beat at 0.5 moves by 1/6 to 0.667, the last third of the beat; at 120
      // beats per minute that is from 0.25 s to 0.333 s. Other positions are not moved.
      if (std::abs(inBeat - 0.5) < 1e-9) startBeat += ctx.swing / 6.0;
      // Drawn once per pattern note, outside the chord loop, so a chord's notes shift together.
      // Drawn even when the amounts are 0, so setting one amount does not change the random values
      // the other gets.
      const double jitter = ctx.humanizeMs / 1000.0 * (2 * humanize.uniform() - 1);
      const double vel = pn.velocity * (1 + ctx.humanizeVelocity * (2 * humanize.uniform() - 1));
      for (std::size_t k = 0; k < pn.freqs.size(); ++k) {
        NoteEvent e;
        e.time = at + startBeat * beat + jitter + double(k) * layer.inst.strum;
        // Shortened by the strum delay so the chord ends together: with a strum of 0.02 s and a 1
        // s hold, three notes start at 0, 0.02 and 0.04 and hold for 1, 0.98 and 0.96.
        e.hold = std::max(0.0, pn.beats * beat * layer.inst.legato - double(k) * layer.inst.strum);
        // 0 marks an "x", which takes the layer's own pitch; the transposition applies to both.
        e.freq = (pn.freqs[k] > 0 ? pn.freqs[k] : ownFreq) * transpose;
        e.velocity = std::clamp(vel, 0.0, 1.0);
        base.push_back(e);
      }
    }
  } else {
    // Without a pattern the layer is one note. Only this branch asks for "hold" and only the other
    // asks for "step", so either field in the wrong sort of layer is rejected by finish.
    NoteEvent e;
    e.time = at;
    e.hold = f.number("hold", layer.inst.amp.attack + layer.inst.amp.decay);
    e.freq = ownFreq * transpose;
    base.push_back(e);
    patternBeats = 0;
  }
  const double velocity = f.number("velocity", 1);
  for (auto& e : base) e.velocity *= velocity;

  Repeat rep;
  if (f.has("repeat")) rep = readRepeat(f.at("repeat"), f.field("repeat"));
  Noise random(layer.seed ^ 0x27d4eb2full);
  double offset = 0, interval = rep.every;
  // Each repetition makes four draws in a fixed order; reordering these lines would change how
  // existing recipes sound.
  for (int r = 0; r < rep.count; ++r) {
    const double t = offset + rep.jitter * (2 * random.uniform() - 1);
    const double semis = rep.pitchStep * r + rep.pitch * (2 * random.uniform() - 1);
    const double db = rep.gainStep * r + rep.gain * (2 * random.uniform() - 1);
    const double pan = rep.pan * (2 * random.uniform() - 1);
    // Taken by value, so each repetition alters the original note and changes do not pile up. The
    // clamp to 0 catches jitter that would start a note before the sound does.
    for (auto e : base) {
      e.time = std::max(0.0, e.time + t);
      e.freq *= semitones(semis);
      e.velocity *= dbToGain(db);
      e.pan += pan;
      layer.notes.push_back(e);
    }
    // accel scales the gap, not the offset: every 0.1 with accel 0.5 starts repetitions at 0, 0.1,
    // 0.15 and 0.175.
    offset += interval;
    interval *= rep.accel;
  }
  f.finish();
  return layer;
}

Kind readKind(const std::string& name, const std::string& where) {
  static const std::map<std::string, Kind> kKinds = {{"effect", Kind::Effect}, {"voice", Kind::Voice},
                                                     {"loop", Kind::Loop},     {"ambience", Kind::Ambience},
                                                     {"music", Kind::Music},   {"music-loop", Kind::MusicLoop}};
  auto it = kKinds.find(name);
  if (it == kKinds.end())
    fail(where, "'" + name + "' is not a kind (effect, voice, loop, ambience, music, music-loop)");
  return it->second;
}

Sound readSound(const json& j, const std::string& file, const InstrumentMap& instruments) {
  // Checked before Fields is made, because the name is part of the place its errors report.
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) fail(file, "every sound needs a \"name\"");
  const std::string name = j["name"].get<std::string>();
  Fields f(j, file + ": " + name);
  Sound s;
  s.name = f.text("name", "");
  s.origin = f.where();
  s.kind = readKind(f.text("kind", "effect"), f.field("kind"));
  s.channels = int(f.number("channels", isMusic(s.kind) || s.kind == Kind::Ambience ? 2 : 1));
  if (s.channels != 1 && s.channels != 2) fail(f.field("channels"), "1 or 2");
  s.tail = f.number("tail", isMusic(s.kind) ? 2.5 : 0.3);

  SoundContext ctx;
  ctx.tempo = f.number("tempo", 60);
  ctx.beats = int(f.number("beats", 4));
  ctx.swing = f.number("swing", 0);
  ctx.transpose = f.number("pitch", 0);
  ctx.seed = std::uint64_t(f.number("seed", 1));
  if (f.has("humanize")) {
    const auto v = numbers(f.at("humanize"), f.field("humanize"), 2, 2);
    ctx.humanizeMs = v[0], ctx.humanizeVelocity = v[1];
  }
  if (f.has("phrases")) {
    for (auto it = f.at("phrases").begin(); it != f.at("phrases").end(); ++it) {
      if (!it.value().is_string()) fail(f.field("phrases"), "each phrase is pattern text");
      ctx.phrases[it.key()] = it.value().get<std::string>();
    }
  }
  // The tempo is a divisor below and in readLayer, so it has to be checked before the layers are
  // read.
  if (ctx.tempo <= 0) fail(f.field("tempo"), "must be above 0");

  if (!f.has("layers") || !f.at("layers").is_array() || f.at("layers").empty()) fail(f.where(), "needs \"layers\"");
  const auto& layers = f.at("layers");
  double patternBeats = 0;
  std::vector<double> lengths;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    double beats = 0;
    s.layers.push_back(
        readLayer(layers[i], f.where() + ": layer " + std::to_string(i + 1), ctx, instruments, i, beats));
    lengths.push_back(beats);
    patternBeats = std::max(patternBeats, beats);
  }
  // A shorter pattern repeats to fill the piece (a one-bar drum groove under a 16-bar tune).
  const double beatSeconds = 60.0 / ctx.tempo;
  for (std::size_t i = 0; i < s.layers.size(); ++i) {
    if (!isMusic(s.kind) || lengths[i] <= 0 || lengths[i] >= patternBeats) continue;
    // A 4-beat groove under 64 beats fits 16 times, so 15 copies are added, 2 s apart at 120 beats
    // per minute. 5 beats would fit 12.8 times and is refused.
    const double times = patternBeats / lengths[i];
    if (std::abs(times - std::round(times)) > 1e-9)
      fail(f.where() + ": layer " + std::to_string(i + 1), "its pattern does not divide the piece's length");
    // A copy, because the loop appends to the same vector it would otherwise be walking.
    auto one = s.layers[i].notes;
    for (int r = 1; r < int(std::round(times)); ++r)
      for (auto e : one) {
        e.time += r * lengths[i] * beatSeconds;
        s.layers[i].notes.push_back(e);
      }
  }
  // Taken from the longest pattern unless given. A loop must have a length, since fold in
  // Finish.cpp wraps its samples modulo that length.
  s.length = f.number("length", patternBeats * beatSeconds);
  if (isLoop(s.kind) && s.length <= 0) fail(f.where(), "a loop needs a \"length\" or note patterns");

  // The defaults below apply once the block is present, so an empty "reverb" object gives a mix of
  // 0.2; without the block the Sound's own settings stay.
  if (f.has("reverb")) {
    Fields r(f.at("reverb"), f.field("reverb"));
    s.reverb.mix = r.number("mix", 0.2);
    s.reverb.size = r.number("size", 0.5);
    s.reverb.damp = r.number("damp", 0.5);
    s.reverb.predelay = r.number("predelay", 0.01);
    s.reverb.width = r.number("width", 1);
    r.finish();
  }
  if (f.has("echo")) {
    Fields e(f.at("echo"), f.field("echo"));
    s.echo.mix = e.number("mix", 0.3);
    s.echo.time = e.number("time", 0.25);
    s.echo.feedback = e.number("feedback", 0.35);
    s.echo.tone = e.number("tone", 5000);
    s.echo.pingPong = e.flag("pingpong", false);
    e.finish();
  }
  s.spread = f.number("spread", 0);
  if (s.spread < 0 || s.spread > 1) fail(f.field("spread"), "0 to 1");
  if (s.spread > 0 && s.channels != 2) fail(f.field("spread"), "only a stereo sound has a spread");
  if (f.has("eq")) s.eq = readFilters(f.at("eq"), f.field("eq"));
  // readFilters also accepts moving frequencies and "key", which a layer's filters may use, so
  // they are turned down here.
  for (const auto& q : s.eq)
    if (!q.freq.isConstant() || q.keyed) fail(f.field("eq"), "the sound's eq takes fixed frequencies");
  // Checked here because readLayer is not told the sound's kind.
  for (std::size_t i = 0; i < s.layers.size(); ++i)
    if (s.layers[i].inst.drone && !isLoop(s.kind))
      fail(f.where() + ": layer " + std::to_string(i + 1), "only a loop has drones");
  f.finish();
  return s;
}

}  // namespace

// May be called for several files with the same map; a name repeated across them is an error. The
// fields inside an instrument are not checked until a sound uses it.
void readInstruments(const std::filesystem::path& file, InstrumentMap& into) {
  const json j = parseFile(file);
  if (!j.is_object()) throw RecipeError(file.string() + ": expected an object with \"sounds\" and/or \"instruments\"");
  if (!j.contains("instruments")) return;
  for (auto it = j["instruments"].begin(); it != j["instruments"].end(); ++it) {
    if (!it.value().is_object())
      throw RecipeError(file.string() + ": instrument '" + it.key() + "': expected an object");
    if (!into.emplace(it.key(), it.value().dump()).second)
      throw RecipeError(file.string() + ": instrument '" + it.key() + "' is defined twice");
  }
}

// Gives one Sound for each plain entry and one for each variant; a sound with variants is not
// itself added.
std::vector<Sound> readSounds(const std::filesystem::path& file, const InstrumentMap& instruments) {
  const json j = parseFile(file);
  const std::string where = file.filename().string();
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "sounds" && it.key() != "instruments")
      throw RecipeError(where + ": unknown field '" + it.key() + "'");
  std::vector<Sound> out;
  if (!j.contains("sounds")) return out;
  if (!j["sounds"].is_array()) throw RecipeError(where + ": \"sounds\" must be a list");
  for (const auto& sj : j["sounds"]) {
    if (!sj.is_object() || !sj.contains("variants")) {
      out.push_back(readSound(sj, where, instruments));
      continue;
    }
    // Each variant is a merge patch of the sound; "layers" in a variant patch layer by layer,
    // and layers past the sound's own are added.
    json base = sj;
    // Copied before the erase, which would destroy the value a reference pointed to.
    const json variants = base["variants"];
    base.erase("variants");
    if (!variants.is_array() || variants.empty()) throw RecipeError(where + ": \"variants\" must be a list of patches");
    for (const auto& v : variants) {
      if (!v.is_object()) throw RecipeError(where + ": each variant is an object");
      // Starts from the base again, so variants do not build on one another. One that gives no
      // name keeps the sound's.
      json one = base;
      json patch = v;
      // Taken out of the patch because a merge patch replaces lists whole, which would drop the
      // layers the variant does not mention. With two layers in the sound and three in the patch,
      // the first two are merged and the third is appended.
      if (patch.contains("layers")) {
        const json lp = patch["layers"];
        patch.erase("layers");
        if (!lp.is_array() || !one["layers"].is_array())
          throw RecipeError(where + ": a variant's \"layers\" patches the sound's layers one by one");
        for (std::size_t i = 0; i < lp.size(); ++i) {
          if (i < one["layers"].size())
            one["layers"][i].merge_patch(lp[i]);
          else
            one["layers"].push_back(lp[i]);  // a layer of the variant's own
        }
      }
      // A null in the patch removes the field, which then takes its default.
      one.merge_patch(patch);
      out.push_back(readSound(one, where, instruments));
    }
  }
  return out;
}

}  // namespace soundgen
