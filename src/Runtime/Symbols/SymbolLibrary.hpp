#pragma once
// The symbol library: every piece of the game's art, looked up by name, read from the JSON files
// in assets/symbols/ and instantiated as a display object (a MovieClip, or the C++ class the
// symbol is linked to).
//
//   rt::SymbolLibrary lib;
//   lib.registerClass<Flower>("Flower");
//   lib.loadDirectory("assets/symbols");
//   auto bug = lib.instantiate("LadyBug");   // a MovieClip with labels fly_Start .. fly_End
//
// ---- The format -------------------------------------------------------------------------
//
// A file holds a palette and any number of symbols:
//
//   { "palette": { "outline": "#4a2c2a", "sea": "#2dcaf3" },
//     "symbols": { "Cloud": { ... }, "Boat": { ... } },
//     "note": "free text for the artist" }
//
// Colours are "#rrggbb", "#rgb" or a palette name ("outline"). Palette names are shared by every
// file of the library (loadDirectory reads all palettes before any symbol).
//
// A symbol:
//   "class":  the C++ class it links to ("Flower"); without it the symbol is a plain MovieClip
//   "frames": [frame, ...]             its timeline, or for a one-frame symbol the shorthands
//   "content" / "shapes" / "children": [...]   the one frame's content (shapes drawn first)
//   "labels": {"fly_Start": 1, "fly_End": 8}   frame labels (1-based), also per frame "label"
//   "note":   free text
//
// A frame entry is one of:
//   {"content": [...], "label": "fly_Start", "script": "stop"}   a keyframe
//   {"change": {"wingL": {"rotation": -40}}, ...}   the previous frame with some parts changed
//   {"label": ..., "script": ...}           the previous frame held (same instances)
//   {"tweenTo": 8, "ease": "inOut"}         the next entry is frame 8; the frames between are the
//                                            previous keyframe with x, y, scale, rotation and
//                                            alpha of every part that is also in the next one
//                                            interpolated ("linear", "in", "out", "inOut").
//                                            Rotation goes the way its numbers say (170 -> 190).
//
// Content is drawn in order, bottom first. Its entries:
//   shape:  {"path": "M0 0 L10 0 Z"} (SVG path data) or {"circle": [cx, cy, r]} or
//           {"ellipse": [x, y, w, h]} or {"rect": [x, y, w, h, radius?]}, with
//           "fill": colour | "none" |
//                   {"linear": [x0, y0, x1, y1], "stops": [[0, "#fff"], [1, "#000", 0.5]]} |
//                   {"radial": [cx, cy, r], "focal": [fx, fy], "stops": [...]}
//           "stroke": colour | {"width": 3, "color": colour or gradient, "alpha": 1,
//                               "cap": "round|butt|square", "join": "round|miter|bevel"}
//                               (width defaults to the game's one line weight, 3)
//           "alpha": 0..1, "evenOdd": true (holes by the even-odd rule)
//           Shapes next to each other are drawn into one Shape object.
//   group:  {"id": "wingL", "shapes": [shape, ...], placement...}: shapes in one Shape object
//           that moves as a part (flaps, sways).
//   child:  {"symbol": "Flower", "name": "boss_2", placement...}: an instance of another symbol.
//   text:   {"text": "Ladybug Bay", "name": "titleLbl", "width": 300, "height": 60, "size": 40,
//           "color": c, "bold": true, "align": "left|center|right", "wrap": false,
//           "font": "Comic Neue", "leading": 0, placement...}  (x, y = the box's top-left
//           corner; without "width" the box fits the text; without "height" it fits the lines)
//   placement: "x", "y", "scaleX", "scaleY", "scale", "rotation" (degrees), "alpha",
//           "tint": colour | {"color": c, "amount": 0.5}, "blend": "normal|add|multiply|screen|
//           layer", "glow": {"color", "alpha", "blur" | "blurX", "blurY", "strength", "inner",
//           "knockout"}, "visible", "name" (instance name), "id".
//
// Identity: a part with the same "id" (else the same instance name, else the same kind and
// position among the frame's unnamed parts) showing the same thing on consecutive frames is one
// instance, kept from frame to frame; its transform follows the frames. Shapes that do not
// change between frames are therefore never rebuilt.
//
// ---- The palette (assets/symbols/palette.json) --------------------------------------------
// One look for the whole game: sky blues, sea teal, warm yellows and coral reds in soft
// gradients, round shapes, one line weight (3) in the dark warm "outline" colour.
//
// ---- Errors -----------------------------------------------------------------------------
// Loading throws std::runtime_error naming the file, the symbol and the field:
//   boat.json: symbol 'Boat', frame 3, shape 2: fill: expected a colour like "#ffcc00", got 12
//   boat.json:14:7: syntax error while parsing object - unexpected '}'
// References between symbols are resolved by name when instantiated, so files may come in any
// order; `validate` (run by loadDirectory) reports a reference to a missing symbol.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Core/Color.hpp"
#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Display/Timeline.hpp"

namespace rt {

class SymbolLibrary {
 public:
  /// Makes the C++ object a linked symbol becomes; the library then gives it the timeline.
  using Factory = std::function<std::shared_ptr<MovieClip>()>;

  SymbolLibrary();
  ~SymbolLibrary();
  SymbolLibrary(const SymbolLibrary&) = delete;
  SymbolLibrary& operator=(const SymbolLibrary&) = delete;

  // ---- loading (all throw std::runtime_error with file, symbol and field)
  /// Loads every *.json file of `dir`, sorted by file name, then validates the library.
  void loadDirectory(const std::filesystem::path& dir);
  /// Loads one file. Call `validate` once every file is in.
  void loadFile(const std::filesystem::path& file);
  /// Loads a file's text; `nameForMessages` stands for the file in error messages.
  void loadText(std::string_view text, const std::string& nameForMessages);
  /// Checks that every symbol a symbol places exists, and that no symbol contains itself.
  void validate() const;

  // ---- lookup
  [[nodiscard]] bool has(std::string_view name) const;
  /// Every symbol name, sorted.
  [[nodiscard]] std::vector<std::string> names() const;
  /// A new instance: the linked class if it is registered, else a MovieClip. Throws
  /// std::runtime_error("unknown symbol 'Foo'") for a missing name.
  [[nodiscard]] DisplayObjectPtr instantiate(std::string_view name) const;
  /// The symbol's shared timeline (built once at load). Throws like `instantiate`.
  [[nodiscard]] std::shared_ptr<const Timeline> timeline(std::string_view name) const;
  /// The class a symbol links to, or "" for a plain clip. Throws like `instantiate`.
  [[nodiscard]] const std::string& linkedClass(std::string_view name) const;
  /// The colours of the palette, by name.
  [[nodiscard]] const std::map<std::string, Rgb, std::less<>>& palette() const;

  // ---- the class registry
  /// Links a class name to the code that makes its objects (replaces an earlier one). A symbol
  /// whose class is not registered when it is instantiated becomes a MovieClip, with a warning.
  void registerClass(const std::string& className, Factory factory);
  template <class T>
  void registerClass(const std::string& className) {
    registerClass(className, [] { return std::make_shared<T>(); });
  }
  [[nodiscard]] bool isRegistered(std::string_view className) const;

 private:
  struct State;
  // Shared with the timelines' child factories (which hold it weakly), so that a clip outliving
  // its library creates nothing instead of touching freed memory.
  std::shared_ptr<State> state_;
};

}  // namespace rt
