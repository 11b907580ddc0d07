// symbolpreview: draws one symbol of the library into a PNG, so that art can be checked by
// looking at it.
//
//   symbolpreview NAME OUT.png [--frame N|LABEL] [--scale S] [--assets DIR]
//                 [--background transparent|#rrggbb] [--sheet] [--size N]
//
// The picture is the symbol's bounds times the scale plus a margin, the symbol centred in it.
// --sheet lays every frame of the timeline out in a grid instead (frame 1 top left), for
// checking an animation at a glance. --size N draws frame 1 as an icon: an N x N transparent
// square, the symbol fitted in it (the program's icons are made this way at build time). Exit status 2 for bad
// arguments, an unknown symbol or frame; 1 when the library cannot be loaded or the file cannot be written.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"
#include "Runtime/Backends/Cairo/Png.hpp"
#include "Runtime/Core/AssetsDir.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Symbols/SymbolIcon.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Support/ToolArguments.hpp"

namespace {

constexpr double kMargin = 12;  // pixels around the bounds; room for strokes and glows

const char* kUsage =
    "usage: symbolpreview NAME OUT.png [--frame N|LABEL] [--scale S] [--assets DIR]\n"
    "                     [--background transparent|#rrggbb] [--sheet] [--size N]\n";

struct Options {
  std::string symbol;
  std::string out;
  std::string frame;  // number or label, empty = 1
  double scale = 1;
  std::filesystem::path assets;
  std::uint32_t background = 0xFFEEF6FB;  // a light sky, not premultiplied ARGB
  bool sheet = false;
  int size = 0;  // > 0: an icon of this side instead of a preview
};

Options parseArguments(ToolArguments& args) {
  Options o;
  std::vector<std::string> positional;
  while (args.next()) {
    const std::string& arg = args.arg();
    if (arg == "--frame") {
      o.frame = args.value();
    } else if (arg == "--scale") {
      const std::string s = args.value();
      char* end = nullptr;
      o.scale = std::strtod(s.c_str(), &end);
      if (end == s.c_str() || *end || !(o.scale > 0) || o.scale > 64)
        args.fail("--scale expects a number from 0 to 64, got '" + s + "'");
    } else if (arg == "--assets") {
      o.assets = args.value();
    } else if (arg == "--background") {
      const std::string s = args.value();
      if (s == "transparent") {
        o.background = 0;
      } else if (s.size() == 7 && s[0] == '#' &&
                 s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
        o.background = 0xFF000000u | std::uint32_t(std::stoul(s.substr(1), nullptr, 16));
      } else {
        args.fail("--background expects 'transparent' or #rrggbb, got '" + s + "'");
      }
    } else if (arg == "--sheet") {
      o.sheet = true;
    } else if (arg == "--size") {
      const std::string s = args.value();
      char* end = nullptr;
      const long n = std::strtol(s.c_str(), &end, 10);
      if (end == s.c_str() || *end || n < 1 || n > 4096)
        args.fail("--size expects a whole number from 1 to 4096, got '" + s + "'");
      o.size = int(n);
    } else if (args.isOption()) {
      args.unknownOption();
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) args.fail("expected a symbol name and an output file");
  if (o.sheet && !o.frame.empty()) args.fail("--sheet shows every frame; leave out --frame");
  if (o.size && (o.sheet || !o.frame.empty()))
    args.fail("--size draws frame 1 as an icon; leave out --sheet and --frame");
  o.symbol = positional[0];
  o.out = positional[1];
  return o;
}

// The frame a --frame value names, or an exit with status 2.
int frameOf(const rt::MovieClip& clip, const std::string& frame, const ToolArguments& args) {
  if (frame.empty()) return 1;
  if (frame.find_first_not_of("0123456789") == std::string::npos) {
    const long n = std::strtol(frame.c_str(), nullptr, 10);
    if (n < 1 || n > clip.totalFrames())
      args.fail("symbol '" + clip.symbolName() + "' has frames 1 to " + std::to_string(clip.totalFrames()) + ", not " +
                frame);
    return int(n);
  }
  if (!clip.hasLabel(frame)) args.fail("symbol '" + clip.symbolName() + "' has no frame label '" + frame + "'");
  return clip.frameOfLabel(frame);
}

// Writes the PNG and says what it holds; 1 when the file cannot be written.
int writePicture(const rt::BitmapData& picture, const Options& o, int frames = 1) {
  std::string error;
  if (!rt::cairo::writePng(picture, o.out, &error)) {
    std::fprintf(stderr, "symbolpreview: %s: %s\n", o.out.c_str(), error.c_str());
    return 1;
  }
  std::printf("%s: %s, %d frame%s, %dx%d\n", o.out.c_str(), o.symbol.c_str(), frames, frames == 1 ? "" : "s",
              picture.width(), picture.height());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ToolArguments args("symbolpreview", kUsage, argc, argv);
  const Options o = parseArguments(args);
  rt::log::setThreshold(rt::log::Level::Warn);

  const auto assets = rt::findAssetsDir(o.assets);
  const auto drawing = rt::cairo::install(assets);  // before instantiating: text lays out with the real font
  rt::SymbolLibrary library;
  try {
    library.loadDirectory(assets / "symbols");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "symbolpreview: %s\n", e.what());
    return 1;
  }
  if (!library.has(o.symbol)) args.fail("unknown symbol '" + o.symbol + "'");
  if (o.size) return writePicture(rt::drawSymbolIcon(library, o.symbol, o.size), o);

  const auto object = library.instantiate(o.symbol);
  auto* clip = dynamic_cast<rt::MovieClip*>(object.get());
  std::vector<int> frames{1};
  if (o.sheet) {
    frames.clear();
    for (int f = 1; f <= clip->totalFrames(); ++f) frames.push_back(f);
  } else {
    frames[0] = frameOf(*clip, o.frame, args);
  }

  // One cell size for every frame shown, so that a sheet's frames line up.
  rt::Rect bounds;
  for (int f : frames) {
    clip->gotoAndStop(f);
    bounds = bounds.united(object->getBounds(object.get()));
  }
  if (bounds.width <= 0 || bounds.height <= 0) bounds = {0, 0, 1, 1};
  const int cellW = int(std::ceil(bounds.width * o.scale + 2 * kMargin));
  const int cellH = int(std::ceil(bounds.height * o.scale + 2 * kMargin));
  const int columns = std::min<int>(int(frames.size()), std::max(1, int(std::ceil(std::sqrt(double(frames.size()))))));
  const int rows = (int(frames.size()) + columns - 1) / columns;

  rt::BitmapData picture(cellW * columns, cellH * rows, o.background);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    clip->gotoAndStop(frames[i]);
    const double left = double(int(i) % columns * cellW), top = double(int(i) / columns * cellH);
    const rt::Matrix m{o.scale, 0, 0, o.scale, left + kMargin - bounds.x * o.scale, top + kMargin - bounds.y * o.scale};
    picture.draw(*object, m);
  }

  return writePicture(picture, o, int(frames.size()));
}
