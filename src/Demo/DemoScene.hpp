#pragma once
// The runtime's demo scene, shown until the game's own screens exist: a few animated symbols
// that put every piece of the runtime on the screen (timelines, tweens, timers, input, text).

namespace rt {
class App;
}

namespace demo {

void start(rt::App& app);

}  // namespace demo
