// Crates sliding into a row of fixed crates from each side: every frame the push-out test
// moves them back out and turns their velocity, so they bounce off instead of passing through.

#include <vector>

#include "Engine/Collision/Collisions.hpp"
#include "Engine/Objects/GameObject.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Sandbox/SandboxScene.hpp"

namespace sandbox {

void collisions(rt::App& app) {
  SandboxScene s(app, "Collisions: moving crates pushed out of the fixed middle row and bounced back");
  auto crate = [&](double x, double y) {
    auto o = std::make_shared<GameObject>();
    o->addChild(app.symbols().instantiate("SandboxCrate"));
    s.cam->Add(o);
    o->Pos = {x, y};
    return o;
  };
  auto walls = std::make_shared<std::vector<std::shared_ptr<GameObject>>>();
  for (int i = 0; i < 5; ++i) walls->push_back(crate(200 + i * 100.0, 320));
  auto movers = std::make_shared<std::vector<std::shared_ptr<GameObject>>>();
  const rt::Point starts[] = {{120, 140}, {700, 500}, {420, 110}, {330, 560}};
  const rt::Point speeds[] = {{1.2, 1.5}, {-1.4, -1.1}, {0.3, 2.0}, {-0.6, -1.8}};
  for (int i = 0; i < 4; ++i) {
    auto m = crate(starts[i].x, starts[i].y);
    m->Velocity = speeds[i];
    m->scaleX(0.7);
    m->scaleY(0.7);
    movers->push_back(m);
  }
  s.cam->AddUpdateHook([walls, movers](double) {
    for (auto& m : *movers) {
      for (auto& w : *walls) Collisions::ResolveCollisionMTD(*w, *m);
      // The screen's edges turn them too.
      if (m->Pos.x < 40 || m->Pos.x > 760) m->Velocity.x = -m->Velocity.x;
      if (m->Pos.y < 80 || m->Pos.y > 570) m->Velocity.y = -m->Velocity.y;
    }
  });
}

}  // namespace sandbox
