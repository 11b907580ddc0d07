// soundgen: makes every sound of the game from the recipes in assets/sounds/, at build time.
//
//   soundgen --out DIR [--jobs N] [--only NAME] [--ogg] RECIPE.json...
//
// Effects and voices become DIR/NAME.wav (16-bit), music DIR/NAME.ogg; with --ogg every sound
// is Ogg Vorbis (the web build, where what the player downloads counts). Each asset is rendered
// by our synthesiser (and espeak-ng for spoken lines), finished (loops joined, one-shots faded,
// levelled to their kind's loudness under the peak ceiling) and written; files of other names
// in DIR are removed. DIR/sounds.txt, written last, lists every asset with its figures.
// Exit status 2 for bad arguments or a bad recipe, 1 when a sound cannot be made or written.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Support/ToolArguments.hpp"
#include "soundgen/Encode.hpp"
#include "soundgen/Finish.hpp"
#include "soundgen/Recipe.hpp"
#include "soundgen/Render.hpp"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

const char* kUsage = "usage: soundgen --out DIR [--jobs N] [--only NAME] [--ogg] RECIPE.json...\n";
constexpr float kOggQuality = 0.35f;
// Short effects are mostly attack: a little more quality keeps their transients clean.
constexpr float kOggEffectQuality = 0.5f;

struct Options {
  fs::path out;
  unsigned jobs = 0;  // 0: one per core
  std::string only;
  bool allOgg = false;
  std::vector<fs::path> recipes;
};

Options parseArguments(ToolArguments& args) {
  Options o;
  while (args.next()) {
    const std::string& arg = args.arg();
    if (arg == "--out") {
      o.out = args.value();
    } else if (arg == "--jobs") {
      const auto v = args.value();
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (*end != 0 || n < 1 || n > 64) args.fail("--jobs takes 1 to 64");
      o.jobs = unsigned(n);
    } else if (arg == "--only") {
      o.only = args.value();
    } else if (arg == "--ogg") {
      o.allOgg = true;
    } else if (args.isOption()) {
      args.unknownOption();
    } else {
      o.recipes.emplace_back(arg);
    }
  }
  if (o.out.empty()) args.fail("--out DIR is required");
  if (o.recipes.empty()) args.fail("no recipes given");
  return o;
}

struct Made {
  Figures figures;
  std::uintmax_t bytes = 0;
  fs::path file;
  std::string error;
};

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Effect: return "effect";
    case Kind::Voice: return "voice";
    case Kind::Loop: return "loop";
    case Kind::Ambience: return "ambience";
    case Kind::Music: return "music";
    case Kind::MusicLoop: return "music-loop";
  }
  return "?";
}

Made make(const Sound& s, const fs::path& dir, bool allOgg) {
  Made m;
  try {
    Buffer b = render(s);
    m.figures = finish(s, b);
    const bool ogg = allOgg || isMusic(s.kind);
    m.file = dir / (s.name + (ogg ? ".ogg" : ".wav"));
    if (ogg)
      writeOgg(m.file, b, isMusic(s.kind) ? kOggQuality : kOggEffectQuality);
    else
      writeWav(m.file, b);
    m.bytes = fs::file_size(m.file);
  } catch (const std::exception& e) {
    m.error = s.origin + ": " + e.what();
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  ToolArguments args("soundgen", kUsage, argc, argv);
  const Options opt = parseArguments(args);
  const auto started = std::chrono::steady_clock::now();

  std::vector<Sound> sounds;
  try {
    InstrumentMap instruments;
    for (const auto& r : opt.recipes) readInstruments(r, instruments);
    std::set<std::string> names;
    for (const auto& r : opt.recipes)
      for (auto& s : readSounds(r, instruments)) {
        if (!names.insert(s.name).second) throw RecipeError(s.origin + ": a second sound of this name");
        if (opt.only.empty() || s.name == opt.only) sounds.push_back(std::move(s));
      }
  } catch (const RecipeError& e) {
    std::fprintf(stderr, "soundgen: %s\n", e.what());
    return 2;
  }
  if (!opt.only.empty() && sounds.empty()) args.fail("no sound named " + opt.only);

  std::error_code ec;
  fs::create_directories(opt.out, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: %s: %s\n", opt.out.c_str(), ec.message().c_str());
    return 1;
  }

  // The longest pieces first, so no thread is left with a long one at the end.
  std::vector<std::size_t> order(sounds.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto cost = [&](const Sound& s) {
    std::size_t notes = 0;
    for (const auto& l : s.layers) notes += l.notes.size();
    return (s.length + s.tail) * double(s.layers.size()) + double(notes) * 0.05;
  };
  std::sort(order.begin(), order.end(), [&](auto a, auto b) { return cost(sounds[a]) > cost(sounds[b]); });

  std::vector<Made> made(sounds.size());
  std::atomic<std::size_t> next{0};
  const unsigned jobs = opt.jobs ? opt.jobs : std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < std::min<std::size_t>(jobs, sounds.size()); ++t)
    workers.emplace_back([&] {
      for (std::size_t k; (k = next.fetch_add(1)) < order.size();)
        made[order[k]] = make(sounds[order[k]], opt.out, opt.allOgg);
    });
  for (auto& w : workers) w.join();

  int failed = 0;
  for (const auto& m : made)
    if (!m.error.empty()) std::fprintf(stderr, "soundgen: %s\n", m.error.c_str()), ++failed;
  if (failed) return 1;

  if (opt.only.empty()) {
    // Files of sounds that no recipe makes any longer would still be found by name: remove them.
    std::set<fs::path> keep;
    for (const auto& m : made) keep.insert(m.file.filename());
    for (const auto& entry : fs::directory_iterator(opt.out, ec)) {
      const auto ext = entry.path().extension();
      if ((ext == ".wav" || ext == ".ogg" || ext == ".part") && !keep.count(entry.path().filename()))
        fs::remove(entry.path(), ec);
    }
  }

  std::uintmax_t total = 0;
  std::ofstream manifest(opt.out / (opt.only.empty() ? "sounds.txt" : "sounds-only.txt"));
  manifest << "# name kind seconds peak_dBFS loudness_dBFS gain_dB limited_dB dc bytes\n";
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const auto& f = made[i].figures;
    total += made[i].bytes;
    char line[256];
    std::snprintf(line, sizeof line, "%s %s %.3f %.2f %.2f %.2f %.2f %.1e %ju\n", made[i].file.filename().c_str(),
                  kindName(sounds[i].kind), f.seconds, f.peakDb, f.loudnessDb, f.gainDb, f.limitedDb, f.dc,
                  made[i].bytes);
    manifest << line;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("soundgen: %zu sounds, %.2f MiB, %.1f s on %u threads\n", sounds.size(),
              double(total) / (1024.0 * 1024.0), seconds, std::min<unsigned>(jobs, unsigned(sounds.size())));
  return manifest ? 0 : 1;
}
