// Two spring water strips as a level has them, rippling on their timers, with a splash every
// 1.2 s travelling along the front strip.

#include "Engine/Simulations/Water/Water2D.hpp"
#include "Runtime/Time/Timer.hpp"
#include "Sandbox/SandboxScene.hpp"

namespace sandbox {

void water(rt::App& app) {
  SandboxScene s(app, "Water: two spring strips, ripples and travelling waves, a splash every 1.2 s");
  auto makeStrip = [&](double y, rt::Rgb color, int amp) {
    auto w = std::make_shared<Water2D>();
    w->Init(41, 20, 600 - int(y) + 10, 10, amp, color, 150);
    s.cam->Add(w);
    w->Pos = {0, y};
    w->CreateSamples();
    w->EnableWaves();
    return w;
  };
  makeStrip(470, 0x7FD3F7, 4);
  auto front = makeStrip(505, 0x2DCAF3, 5);
  auto splashes = std::make_shared<rt::Timer>(1200);
  std::weak_ptr<Water2D> weak = front;
  int n = 0;
  splashes->onTick = [weak, n, splashes]() mutable {
    if (auto w = weak.lock()) {
      w->Splash(100 + (n++ * 170) % 600, 6);
      w->MakeWave(n % 2 ? 1 : -1, 2, 60);
    }
  };
  splashes->start();
  // The timer lives as long as the strip's update record holds it.
  front->CreateUpdateObject().OnUpdate = [splashes] {};
}

}  // namespace sandbox
