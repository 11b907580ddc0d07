#pragma once
// The engine's development sandboxes (`ladybug-bay [--headless] --sandbox NAME`): small scenes
// that show one part of the engine at work with the performance bar on: the water strips, a
// swinging Verlet chain, an actor cycling its states, camera follow and travel, box push-out,
// and the game's particle effects. Render tests and people look at them to see the engine behave.

#include "Runtime/App/CommandLine.hpp"

namespace rt {
class App;
}

namespace sandbox {

/// Builds the scene on the app's stage; it lives until `stop`.
void start(rt::App& app, rt::Sandbox which);
/// Takes the scene down (before the runtime goes).
void stop();

}  // namespace sandbox
