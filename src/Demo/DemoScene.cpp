#include "Demo/DemoScene.hpp"

#include "Runtime/App/App.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

namespace demo {

void start(rt::App& app) {
  auto& lib = app.symbols();
  if (lib.has("DemoScene")) app.stage().addChild(lib.instantiate("DemoScene"));
}

}  // namespace demo
