#pragma once
// Runs the game with no window and no audio device on the virtual clock, as fast as the machine
// allows: one frame every 1000 / frame-rate ms of game time. Frames are drawn only when a
// screenshot is due, or every frame with --render, and never presented: the frame log
// (--frame-log) has their start, update and draw times in real time, and no present times.

#include <optional>

#include "Runtime/App/InputScript.hpp"

namespace rt {
class App;
}

namespace rt::headless {

/// Runs until the session ends; returns the exit status.
int run(App& app, std::optional<InputScript> script);

}  // namespace rt::headless
