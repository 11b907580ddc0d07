#include "Game/Objects/GameArt.hpp"

#include <stdexcept>
#include <string>

#include "Runtime/App/App.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

rt::SymbolLibrary& GameArt::Library() {
  rt::App* app = rt::App::current();
  if (!app) throw std::runtime_error("the game's art is read from the running app's symbol library, and no app runs");
  return app->symbols();
}

std::shared_ptr<const rt::Timeline> GameArt::Timeline(std::string_view symbol) { return Library().timeline(symbol); }

std::shared_ptr<rt::DisplayObject> GameArt::instantiate(std::string_view symbol) { return Library().instantiate(symbol); }
