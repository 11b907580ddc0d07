// A world wider and taller than the screen: the camera follows a drifting balloon for four
// seconds, then travels to a flower far away and, on arrival, goes back to following.

#include <cmath>

#include "Engine/Objects/GameObject.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Time/Timer.hpp"
#include "Sandbox/SandboxScene.hpp"

namespace sandbox {
namespace {

// The circle is drawn around (0, 0), so the object's own origin is the disc's centre.
std::shared_ptr<GameObject> disc(double r, rt::Rgb color) {
  auto o = std::make_shared<GameObject>();
  auto g = std::make_shared<rt::Shape>();
  g->graphics().lineStyle(3, 0x4A2C2A);
  g->graphics().beginFill(color);
  g->graphics().drawCircle(0, 0, r);
  g->graphics().endFill();
  o->addChild(g);
  return o;
}

}  // namespace

void camera(rt::App& app) {
  SandboxScene s(app, "Camera: follow a drifting balloon, travel to the far flower, arrive, follow again");
  s.cam->Constrains = Camera2D::Constraints{-400, -600, 800, 600};
  // Markers every 200 units make the camera's motion visible.
  for (int gx = -400; gx <= 1600; gx += 200)
    for (int gy = -600; gy <= 1200; gy += 200) {
      // Both loop ends are included, which gives 11 columns by 10 rows.
      auto m = disc(6, 0xFFF6E0);
      s.cam->Add(m);
      m->Pos = {double(gx), double(gy)};
    }
  auto balloon = disc(28, 0xF26B5B);
  s.cam->Add(balloon);
  balloon->Pos = {400, 300};
  auto flower = disc(34, 0xFFD23F);
  s.cam->Add(flower);
  flower->Pos = {1400, -400};

  double t = 0;
  // The balloon's own callback holds it by raw pointer, since a shared one would make the balloon
  // own itself. `t` is a private copy that grows by 25 a call, so the sideways swing repeats after
  // about 226 calls.
  balloon->CreateUpdateObject().OnUpdate = [b = balloon.get(), t]() mutable {
    t += 25;
    b->Velocity = {0.8 * std::cos(t / 900), 0.5 * std::sin(t / 600)};
  };
  s.cam->AttachTo(balloon);
  auto status = s.text("following", 10, 560, 22, 0x4A2C1A);

  // Weak handles let the timer's callbacks outlive the camera and both discs without keeping them
  // alive.
  std::weak_ptr<Camera2D> cam = s.cam;
  std::weak_ptr<GameObject> wb = balloon, wf = flower;
  auto travel = std::make_shared<rt::Timer>(4000);
  travel->onTick = [cam, wb, wf, status, travel] {
    auto c = cam.lock();
    auto f = wf.lock();
    if (!c || !f) return;
    // The timer repeats, so it is stopped for the trip; otherwise a tick could start a second one
    // midway.
    travel->stop();
    c->Detach();
    status->text("travelling to the flower");
    // With the flower at (1400, -400) the target is (1000, -700).
    c->MoveTo(rt::Point{f->Pos.x - 400, f->Pos.y - 300}, [cam, wb, status, travel] {
      status->text("arrived: following again");
      if (auto c2 = cam.lock(); c2 && !wb.expired()) c2->AttachTo(wb.lock());
      // A restart waits the full 4000 ms, counted from arrival.
      travel->start();
    });
  };
  travel->start();
  flower->CreateUpdateObject().OnUpdate = [travel] {};
}

}  // namespace sandbox
