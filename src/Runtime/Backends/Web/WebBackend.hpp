#pragma once
// Runs the game in a web page: the frame drawn by our renderer is put into the page's canvas;
// the page's pointer, touch and keys reach the stage; a hidden page is the deactivated notice
// and pauses the game; the local store lives in the browser's storage; sound goes out through
// Web Audio. The page has one thread and no loop of its own: `start` hands the frame loop to
// the browser's animation frames and returns.
//
// Time: the game runs on the clock of its ticks, one tick every 1000 / frame-rate ms of wall
// time (so 40 ticks a second whatever the display's rate), at most one drawing per animation
// frame and none when no tick ran. With the page's "virtual-clock" switch (tests) it runs as
// fast as it can instead, exactly as the headless program does; with "held-clock" it runs on
// that clock only as far as the page asks (ladybugBay.runUntil), so that a test's taps land
// at exact game times.

#include <functional>
#include <optional>
#include <string>

#include "Runtime/App/InputScript.hpp"

namespace rt {
class App;
}

namespace rt::web {

/// Starts the run on the page and returns at once; `app` must live as long as the page.
/// `soundsArrived` runs when the music the page fetches after start-up is in the assets.
void start(App& app, std::optional<InputScript> script, std::function<void()> soundsArrived);

/// Whether the page was opened with this switch of its own (a query parameter that is not an
/// option of the game, such as "virtual-clock").
[[nodiscard]] bool pageSwitch(const char* name);

/// Tells the page that the game could not start (shown in place of the game).
void showFailure(const std::string& message);

}  // namespace rt::web
