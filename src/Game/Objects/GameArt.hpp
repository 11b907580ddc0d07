#pragma once
// Where the game's objects made by code (boat, hero, heroine, ladybug, basket, heart) take
// their art: the symbol of their own name in the runtime's symbol library. A missing
// symbol is an asset fault and throws.
//
//   Boat::Boat() : GameObject() { setTimeline(GameArt::Timeline("Boat")); }

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Runtime/Display/Timeline.hpp"

namespace rt {
class DisplayObject;
class SymbolLibrary;
}  // namespace rt

struct GameArt {
  GameArt() = delete;

  /// The runtime's symbol library (EngineServices); throws std::runtime_error when none was
  /// handed in.
  [[nodiscard]] static rt::SymbolLibrary& Library();
  /// The shared timeline of `symbol`; throws std::runtime_error("unknown symbol ...").
  [[nodiscard]] static std::shared_ptr<const rt::Timeline> Timeline(std::string_view symbol);
  /// A new instance of `symbol`, which must be linked to class T (or a subclass); throws
  /// std::runtime_error otherwise.
  template <class T>
  [[nodiscard]] static std::shared_ptr<T> Make(std::string_view symbol) {
    auto made = std::dynamic_pointer_cast<T>(instantiate(symbol));
    if (!made)
      throw std::runtime_error("the symbol '" + std::string(symbol) + "' is not linked to the class it is made for");
    return made;
  }

 private:
  [[nodiscard]] static std::shared_ptr<rt::DisplayObject> instantiate(std::string_view symbol);
};
