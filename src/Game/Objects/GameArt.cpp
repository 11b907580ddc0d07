/*
 * Hands out art from the symbol library held by EngineServices. Both lookups go through Library(),
 * which fetches the pointer anew each time and throws on null, so the services must be set before
 * any object with art is built.
 */
#include "Game/Objects/GameArt.hpp"

#include <stdexcept>
#include <string>

#include "Engine/EngineServices.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

rt::SymbolLibrary& GameArt::Library() {
  rt::SymbolLibrary* symbols = EngineServices::Get().symbols;
  if (!symbols)
    throw std::runtime_error("the game's art is read from the runtime's symbol library, and none was handed in");
  return *symbols;
}

std::shared_ptr<const rt::Timeline> GameArt::Timeline(std::string_view symbol) { return Library().timeline(symbol); }

std::shared_ptr<rt::DisplayObject> GameArt::instantiate(std::string_view symbol) {
  return Library().instantiate(symbol);
}
