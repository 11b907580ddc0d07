#pragma once
// Runs the game in an SDL2 window: the frame drawn by our renderer is presented (through a
// texture, or the window's surface where GL would be drawn in software; a frame equal to the
// last is not presented again), and each frame's times go to the frame log; mouse and touch are mapped to logical stage
// coordinates; keys reach the stage; window focus sends the activate/deactivate notices; F11 toggles full screen; the
// sound device opens beside the first frames; the loop paces itself to the stage frame rate
// and quits cleanly when the window closes.

#include <optional>

#include "Runtime/App/InputScript.hpp"

#include "Runtime/Display/BitmapData.hpp"

namespace rt {
class App;
}

namespace rt::desktop {

/// Runs until the window closes or the session ends; returns the exit status (1 if no window
/// could be opened). `icon`, when not empty, is the window's icon (the desktop's task bar and
/// window switcher show it).
int run(App& app, std::optional<InputScript> script, const BitmapData& icon = {});

}  // namespace rt::desktop
