#pragma once
// The engine's development sandboxes (`build/tools/sandbox NAME [game options]`): small scenes
// that show one part of the engine at work with the performance bar on: the water strips, a
// swinging Verlet chain, an actor cycling its states, camera follow and travel, box push-out,
// and the game's particle effects. Render tests and people look at them to see the engine behave.
// They live in their own library, so the game program carries none of them.

#include <optional>
#include <string>
#include <string_view>

namespace rt {
class App;
}

namespace sandbox {

enum class Scene { Water, Verlet, Actor, Camera, Collisions, Particles };

/// The scene called `name` ("water", "verlet", ...), or none for a name that is not one.
[[nodiscard]] std::optional<Scene> sceneNamed(std::string_view name);
/// Every scene's name, for a usage line: "water, verlet, actor, camera, collisions, particles".
[[nodiscard]] std::string sceneNames();

/// Builds the scene on the app's stage; it lives until `stop`.
void start(rt::App& app, Scene which);
/// Takes the scene down (before the runtime goes).
void stop();

}  // namespace sandbox
