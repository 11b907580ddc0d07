#pragma once
// What every sandbox scene shares: a root on the stage with a sky-coloured backdrop, the one
// camera with the performance bar shown, and a caption saying what the scene shows.

#include <memory>
#include <string>

#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Display/Sprite.hpp"

namespace rt {
class App;
}

namespace sandbox {

struct SandboxScene {
  SandboxScene(rt::App& app, const std::string& caption);
  std::shared_ptr<rt::Sprite> root;
  std::shared_ptr<Camera2D> cam;
};

// The scenes, one per file.
void water(rt::App& app);
void verlet(rt::App& app);
void actor(rt::App& app);
void camera(rt::App& app);
void collisions(rt::App& app);

}  // namespace sandbox
