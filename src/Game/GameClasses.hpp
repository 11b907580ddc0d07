#pragma once
// Links the symbols of the game's art to the classes of the gameplay objects, so that a level
// layout's children become flowers, presents, nets, coins, teleports, birds and butterflies,
// and the backdrop and creature symbols become their classes. Main's start-up calls it once
// the symbol library is loaded; calling it again changes nothing.
//
//   RegisterGameObjectClasses(app.symbols());
//   auto layout = app.symbols().instantiate("Level2");   // children: WhiteFlower, Bird, ...

namespace rt {
class SymbolLibrary;
}

/// Registers every gameplay class under its own name ("WhiteFlower", "HeartTeleport", ...).
void RegisterGameObjectClasses(rt::SymbolLibrary& library);
