#pragma once
// Reads one symbol file (the format is described in SymbolLibrary.hpp) into timelines. Checks
// everything at this boundary and throws std::runtime_error naming file, symbol and field, so
// that the timelines it hands out can be trusted.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/Core/Color.hpp"
#include "Runtime/Display/Graphics.hpp"
#include "Runtime/Display/Timeline.hpp"

namespace rt {

using Palette = std::map<std::string, Rgb, std::less<>>;

/// Makes an instance of a placed child symbol by name (the library's instantiate).
using ChildMaker = std::function<DisplayObjectPtr(const std::string& symbol)>;

/// What the library keeps of one symbol.
struct SymbolDef {
  std::string file;       // where it was defined, for messages
  std::string className;  // linked class, or ""
  std::shared_ptr<const Timeline> timeline;
  struct Reference {
    std::string symbol;  // the placed symbol's name
    std::string where;   // "symbol 'Boat', frame 2, child 1"
  };
  std::vector<Reference> references;
};

class SymbolReader {
 public:
  /// Parses JSON text; a syntax error throws "file:line:column: what", a key given twice in one
  /// object throws too (a copied symbol left with its old name must not vanish silently).
  [[nodiscard]] static nlohmann::json parse(std::string_view text, const std::string& file);
  /// The "palette" of a parsed file (empty without one).
  [[nodiscard]] static Palette readPalette(const nlohmann::json& doc, const std::string& file);

  SymbolReader(std::string file, const Palette& palette, std::shared_ptr<const ChildMaker> makeChild);
  /// The symbols of a parsed file, by name.
  [[nodiscard]] std::map<std::string, SymbolDef> readSymbols(const nlohmann::json& doc);

 private:
  struct Where;
  struct FrameItem;
  struct Frame;
  struct ContentList {
    const nlohmann::json* items;
    std::string scope;  // "" for a frame's "content", else the shorthand's name ("shapes")
  };

  SymbolDef readSymbol(const std::string& name, const nlohmann::json& sym, const Where& w);
  std::vector<Frame> readFrames(const nlohmann::json& frames, const Where& w);
  std::vector<FrameItem> readContent(const std::vector<ContentList>& lists, const Where& w);
  FrameItem readChild(const nlohmann::json& item, const Where& w, int& anonymous);
  FrameItem readText(const nlohmann::json& item, const Where& w, int& anonymous);
  FrameItem readGroup(const nlohmann::json& item, const Where& w, int& anonymous);
  GraphicsPath readShape(const nlohmann::json& item, const Where& w) const;
  Paint readFill(const nlohmann::json& v, const Where& w) const;
  std::optional<StrokeStyle> readStroke(const nlohmann::json& v, const Where& w) const;
  void readPlacement(const nlohmann::json& item, const Where& w, FrameItem& into) const;
  Rgb readColor(const nlohmann::json& v, const Where& w) const;
  /// One Shape's drawing, shared by every frame and instance that shows the same shapes.
  std::function<DisplayObjectPtr()> shapeMaker(const std::string& signature, std::vector<GraphicsPath> paths);

  std::string file_;
  const Palette& palette_;
  std::shared_ptr<const ChildMaker> makeChild_;
  std::map<std::string, std::shared_ptr<const Graphics>> drawings_;  // by shapes' JSON
  std::vector<SymbolDef::Reference>* references_ = nullptr;          // of the symbol being read
};

}  // namespace rt
