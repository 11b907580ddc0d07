/*
 * Sets up what the sandbox scenes share, a sky backdrop, a camera and a caption, and turns a
 * scene's name into a running scene. sceneNamed resolves the name to a Scene, and start hands that
 * to the function that builds it. The SandboxScene constructor files its root and camera in one
 * list for the whole program, which stop empties.
 */
#include "Sandbox/SandboxScene.hpp"

#include "Runtime/App/App.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Sandbox/Sandbox.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace sandbox {

namespace {
// The running scene's root and camera: one sandbox runs per program run.
std::vector<std::shared_ptr<void>> running;

constexpr std::array kScenes = {
    std::pair{Scene::Water, std::string_view("water")},
    std::pair{Scene::Verlet, std::string_view("verlet")},
    std::pair{Scene::Actor, std::string_view("actor")},
    std::pair{Scene::Camera, std::string_view("camera")},
    std::pair{Scene::Collisions, std::string_view("collisions")},
    std::pair{Scene::Particles, std::string_view("particles")},
};
}  // namespace

SandboxScene::SandboxScene(rt::App& app, const std::string& caption) : root(std::make_shared<rt::Sprite>()) {
  rt::Paint sky;
  sky.kind = rt::Paint::Kind::Linear;
  sky.y1 = 600;
  sky.stops = {{0, 0x5BB8F0}, {1, 0xCDEBFA}};
  root->graphics().beginPaintFill(sky);
  root->graphics().drawRect(0, 0, 800, 600);
  root->graphics().endFill();
  app.stage().addChild(root);
  cam = std::make_shared<Camera2D>(root);
  cam->SetResolution(800, 600);
  cam->ShowFPS({135, 0});
  // water and verlet hold their SandboxScene as a local, so these entries keep the root and camera
  // referenced after the scene function returns.
  running.push_back(root);
  running.push_back(cam);

  text(caption, 10, 28, 18, 0x4A2C1A);
}

std::shared_ptr<rt::TextField> SandboxScene::text(const std::string& words, double x, double y, double size,
                                                  rt::Rgb color, bool centred) {
  auto label = std::make_shared<rt::TextField>();
  rt::TextFormat f;
  f.size = size;
  f.bold = true;
  f.color = color;
  f.align = centred ? rt::TextAlign::Center : rt::TextAlign::Left;
  label->format(f);
  // A left label at x 10 ends at 790, a centred one at x 0 spans the whole 800. Size 18 gives a
  // box 28.8 high.
  label->setBox(centred ? 800 : 780, size * 1.6);
  label->setPosition(x, y);
  label->text(words);
  label->mouseEnabled(false);
  root->addChild(label);
  return label;
}

void stop() {
  particlesStop();
  // Reverse order of creation: the camera was built on the root, so its reference goes first.
  for (auto it = running.rbegin(); it != running.rend(); ++it) it->reset();
  running.clear();
}

std::optional<Scene> sceneNamed(std::string_view name) {
  for (auto [scene, each] : kScenes)
    if (each == name) return scene;
  return std::nullopt;
}

std::string sceneNames() {
  std::string out;
  // The separator waits until out holds a name, so no comma leads or trails.
  for (auto [scene, each] : kScenes) out += (out.empty() ? "" : ", ") + std::string(each);
  return out;
}

void start(rt::App& app, Scene which) {
  switch (which) {
    case Scene::Water: return water(app);
    case Scene::Verlet: return verlet(app);
    case Scene::Actor: return actor(app);
    case Scene::Camera: return camera(app);
    case Scene::Collisions: return collisions(app);
    case Scene::Particles: return particles(app);
  }
}

}  // namespace sandbox
