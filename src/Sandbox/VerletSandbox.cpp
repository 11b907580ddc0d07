// A chain of Verlet points hanging from a fixed top, kicked sideways every two seconds: the
// sticks keep their lengths while the chain swings and settles.

#include <cmath>
#include <vector>

#include "Engine/Verlet/VerletPoint.hpp"
#include "Engine/Verlet/VerletStick.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Sandbox/SandboxScene.hpp"

namespace sandbox {

void verlet(rt::App& app) {
  SandboxScene s(app, "Verlet: a chain of points and sticks swinging under gravity, kicked every 2 s");
  constexpr int kLinks = 10;
  auto points = std::make_shared<std::vector<std::shared_ptr<VerletPoint>>>();
  for (int i = 0; i <= kLinks; ++i) {
    auto p = std::make_shared<VerletPoint>(400 + i * 24.0, 120);
    s.cam->Add(p);
    points->push_back(p);
  }
  for (int i = 0; i < kLinks; ++i) {
    auto stick = std::make_shared<VerletStick>((*points)[std::size_t(i)], (*points)[std::size_t(i) + 1]);
    stick->EnableDebugRender = false;  // the chain is drawn below, round and friendly
    s.cam->Add(stick);
  }
  auto drawing = std::make_shared<rt::Shape>();
  s.root->addChild(drawing);
  double clock = 0;
  // Verlet integration of the free points (the sticks only correct them): each point keeps
  // its implied velocity, a little damped, plus gravity; the top one stays put.
  s.cam->AddUpdateHook([points, drawing, clock](double step) mutable {
    clock += step;
    const bool kick = std::fmod(clock, 2000.0) < step;
    for (std::size_t i = 1; i < points->size(); ++i) {
      VerletPoint& p = *(*points)[i];
      const double vx = p.vx() * 0.995 + (kick ? 9.0 * double(i) / double(points->size()) : 0);
      const double vy = p.vy() * 0.995 + 0.35;
      p._oldX = p.Pos.x;
      p._oldY = p.Pos.y;
      p.Pos.x += vx;
      p.Pos.y += vy;
    }
    (*points)[0]->Pos = {400, 120};
    rt::Graphics& g = drawing->graphics();
    g.clear();
    g.lineStyle(6, 0x8B5A2B);
    g.moveTo((*points)[0]->Pos.x, (*points)[0]->Pos.y);
    for (std::size_t i = 1; i < points->size(); ++i) g.lineTo((*points)[i]->Pos.x, (*points)[i]->Pos.y);
    g.noLine();
    for (const auto& p : *points) {
      g.lineStyle(3, 0x4A2C2A);
      g.beginFill(0xF26B5B);
      g.drawCircle(p->Pos.x, p->Pos.y, 9);
      g.endFill();
    }
  });
}

}  // namespace sandbox
