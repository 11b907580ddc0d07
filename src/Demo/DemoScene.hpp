#pragma once
// The runtime's demo scene, shown until the game's own screens exist: the demo art from the
// symbol library brought to life so that every piece of the runtime can be seen working: a
// ladybug flying a loop (frame ticks), drifting clouds, the title bouncing on a tween when the
// ladybug is clicked (pointer input, easing, glow, timers) with a chime (sound output), the
// water's sound looping underneath, and a line of text that counts the visits kept in a local
// store.

#include <memory>

namespace rt {
class App;
}

namespace demo {

void start(rt::App& app);

}  // namespace demo
