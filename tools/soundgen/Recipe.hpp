#pragma once
// What a recipe in assets/sounds/ says, read into plain data: instruments, layers of notes,
// the room around them and how the sound is finished. The files are JSON with comments:
//
//   { "instruments": { "glock": { "partials": [[1, 1, 0.6], [4, 0.3, 0.15]] } },
//     "sounds": [ { "name": "flower_1_snd", "kind": "effect",
//                   "layers": [ { "inst": "glock", "notes": "C6 E6 G6", "step": 0.06 } ] } ] }
//
// A sound's "variants" (merge patches of the sound) make several assets from one recipe.
// Every field is checked: an unknown or malformed field stops the build with a message that
// names the file, the sound and the field.

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Dsp.hpp"

namespace soundgen {

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// How a sound is finished, levelled and stored.
enum class Kind {
  Effect,    // one-shot, faded ends, WAV mono
  Voice,     // a spoken line: as an effect
  Loop,      // an effect that repeats (the reel): joined end to start, WAV mono
  Ambience,  // a quiet repeating bed (the water): joined, WAV stereo, well under the effects
  Music,     // a one-shot piece: Ogg stereo
  MusicLoop  // a repeating piece: joined, Ogg stereo
};
[[nodiscard]] bool isLoop(Kind k);
[[nodiscard]] bool isMusic(Kind k);

struct FilterSettings {
  Biquad::Type type = Biquad::Type::Lowpass;
  Curve freq = Curve::constant(1000);  // Hz over the note's time (times the note's pitch if keyed)
  double q = 0.707;
  double gainDb = 0;   // peak and shelves
  bool keyed = false;  // freq is a multiple of the note's frequency
};

struct Partial {
  double ratio = 1;  // of the note's frequency
  double gain = 1;
  double decay = 1;  // seconds to fall to 1/e; 0 = no decay of its own
};

/// A line for espeak-ng and how to bend it into the heroine's (or a butterfly's) voice.
struct SpeechSettings {
  std::string text;
  std::string voice = "en-us+f4";
  int pitch = 60;      // espeak-ng 0..99
  int speed = 160;     // words per minute
  double shift = 1.0;  // playback speed-up: raises pitch and formants together
  bool ssml = false;   // text is SSML markup (prosody for a livelier tune)
};

enum class Source { Sine, Triangle, Saw, Square, White, Pink, Brown, Pluck, Speech };

/// How one note sounds.
struct Instrument {
  Source source = Source::Sine;
  double freq = 440;  // Hz: the pitch of a single note, or of "x" in patterns
  double pulseWidth = 0.5;
  Curve pitch = Curve::constant(0);                            // semitones over the note's time: sweeps and bends
  double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;  // Hz, semitones, seconds
  double fmRatio = 0;                                          // modulator frequency / note frequency; 0 = no FM
  Curve fmIndex = Curve::constant(0);
  std::vector<Partial> partials;  // additive sines instead of the source
  int unison = 1;
  double detune = 0;  // cents across the unison voices
  Adsr amp;
  std::vector<FilterSettings> filters;
  double drive = 0;
  double tremoloRate = 0, tremoloDepth = 0;
  double pluckDecay = 1.0, pluckBrightness = 0.5;
  double gainDb = 0;
  double pan = 0;       // -1 left .. 1 right (stereo sounds)
  double strum = 0;     // seconds between the notes of a chord, low to high
  double legato = 1.0;  // share of a pattern step a note is held
  bool drone = false;   // loops: one endless note filling the loop, seamless
  SpeechSettings speech;
};

struct NoteEvent {
  double time = 0;      // seconds from the sound's start
  double hold = 0;      // seconds held before the release
  double freq = 440;    // Hz
  double velocity = 1;  // 0..1
  double pan = 0;       // added to the instrument's pan
};

struct Layer {
  Instrument inst;
  std::vector<NoteEvent> notes;
  std::uint64_t seed = 1;
};

struct Sound {
  std::string name;    // the asset's type name, also its file name
  std::string origin;  // "file.json: name", for messages
  Kind kind = Kind::Effect;
  int channels = 1;
  double length = 0;  // loops: the exact loop length; one-shots: where the notes end
  double tail = 0.3;  // seconds rendered past the length for rings and the room
  std::vector<Layer> layers;
  ReverbSettings reverb;
  EchoSettings echo;
  double spread = 0;               // stereo width added after the room, 0..1 (applySpread)
  std::vector<FilterSettings> eq;  // on the whole sound, before the room
};

/// Named instruments shared by every recipe file.
using InstrumentMap = std::map<std::string, std::string>;  // name → JSON text of the instrument

/// Collects the "instruments" of one file into `into`; a name given twice is an error.
void readInstruments(const std::filesystem::path& file, InstrumentMap& into);
/// Every sound of one file (variants expanded), using instruments from `instruments`.
std::vector<Sound> readSounds(const std::filesystem::path& file, const InstrumentMap& instruments);

}  // namespace soundgen
