#pragma once
// What every sandbox scene shares: a root on the stage with a sky-coloured backdrop, the one
// camera with the performance bar shown, and a caption saying what the scene shows.

#include <memory>
#include <string>

#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Display/TextField.hpp"

namespace rt {
class App;
}

namespace sandbox {

struct SandboxScene {
  SandboxScene(rt::App& app, const std::string& caption);
  /// A line of bold text on the scene at (x, y).
  std::shared_ptr<rt::TextField> text(const std::string& words, double x, double y, double size, rt::Rgb color,
                                      bool centred = false);
  std::shared_ptr<rt::Sprite> root;
  std::shared_ptr<Camera2D> cam;
};

// The scenes, one per file.
void water(rt::App& app);
void verlet(rt::App& app);
void actor(rt::App& app);
void camera(rt::App& app);
void collisions(rt::App& app);
/// The particle bay keeps its own camera and timers; `particlesStop` takes them down.
void particles(rt::App& app);
void particlesStop();

}  // namespace sandbox
