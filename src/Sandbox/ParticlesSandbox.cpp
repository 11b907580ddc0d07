// A little bay to watch the game's bursts and splashes in, without a level: a sky, the two
// water strips of a level and, round and round, a big splash, a medium splash (mirrored every
// other time), stars, a flower burst, red dots, feathers off a drifting bird's place, and every
// fifteen seconds the last level's fireworks finale. A caption names what just went off.

#include <cmath>
#include <memory>
#include <string>

#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Simulations/Water/Water2D.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameState.hpp"
#include "Game/Particles/BirdFeathers.hpp"
#include "Game/Particles/Fireworks.hpp"
#include "Game/Particles/FlowerExplosion.hpp"
#include "Game/Particles/HeroHitStars.hpp"
#include "Game/Particles/RedDotExplosion.hpp"
#include "Game/Particles/Splash.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Sandbox/SandboxScene.hpp"

namespace sandbox {

namespace {

constexpr unsigned kActEvery = 900;       // ms between two effects
constexpr unsigned kFinaleEvery = 15000;  // ms between two finales

// Everything the sandbox keeps alive while it runs.
struct Sandbox {
  std::shared_ptr<rt::Sprite> root;
  std::unique_ptr<Camera2D> cam;
  std::shared_ptr<GameObject> anchor;  // where point bursts go off
  std::shared_ptr<GameObject> bird;    // drifts along; feathers fly off where it is
  std::shared_ptr<rt::TextField> caption;
  std::unique_ptr<Fireworks> finale;
  Thread acts{kActEvery, 0};
  Thread finales{2000, 0};  // the first finale comes soon, later ones every kFinaleEvery
  int act = 0;
};

std::shared_ptr<rt::Sprite> sky() {
  auto s = std::make_shared<rt::Sprite>();
  rt::Paint p;
  p.kind = rt::Paint::Kind::Linear;
  p.x0 = 0;
  p.y0 = 0;
  p.x1 = 0;
  p.y1 = 520;
  p.stops = {{0, 0x5FB8EC}, {0.6, 0x8FD3F4}, {1, 0xD6F0FB}};
  s->graphics().beginPaintFill(p);
  s->graphics().drawRect(0, 0, 800, 600);
  s->graphics().endFill();
  return s;
}

std::shared_ptr<Water2D> water(Camera2D& cam, double y, rt::Rgb colour, int stepRate, int depth) {
  auto w = std::make_shared<Water2D>();
  w->Init(41, 20, 90, 10, 5, colour, stepRate);
  cam.Add(w, "Back");
  w->LayerDepth(depth);
  w->Pos = {0, y};
  w->CreateSamples();
  w->EnableWaves();
  return w;
}

void say(Sandbox& s, const std::string& what) { s.caption->text(what); }

// The one running sandbox.
std::unique_ptr<Sandbox> running;

void nextAct(Sandbox& s) {
  const double x = 120 + rt::random::next() * 560;
  const double y = 120 + rt::random::next() * 260;
  s.anchor->Pos = {x, y};
  switch (s.act++ % 6) {
    case 0:
      Splash::At<SplashBig>(*s.anchor, {x, 540});
      say(s, "SplashBig: the boat lands, the ladybug falls in");
      break;
    case 1:
      Splash::At<SplashMed>(*s.anchor, {x, 530}, s.act % 4 == 2);
      say(s, "SplashMed: a small fish falls back in");
      break;
    case 2:
      HeroHitStars(s.anchor).Start(false);
      say(s, "HeroHitStars: a knock on the basket, the heroine or the boat");
      break;
    case 3:
      FlowerExplosion(s.anchor).Start(false);
      say(s, "FlowerExplosion: a letter of the results title, half the fireworks");
      break;
    case 4:
      RedDotExplosion(s.anchor).Start(false);
      say(s, "RedDotExplosion: the other half of the fireworks");
      break;
    default:
      BirdFeathers(s.bird).Start();
      say(s, "BirdFeathers: a bird vanishes");
      break;
  }
}

}  // namespace

void particles(rt::App& app) {
  particlesStop();
  running = std::make_unique<Sandbox>();
  Sandbox* s = running.get();
  // Splashes play only while the game plays or shows results.
  GameSession::gameState = GameState::Playing;
  s->root = std::make_shared<rt::Sprite>();
  app.stage().addChild(s->root);
  s->root->addChild(sky());
  s->cam = std::make_unique<Camera2D>(s->root);
  s->cam->SetResolution(800, 600);
  s->cam->ShowFPS({135, 0});
  s->cam->AddLayer(LayerDescriptor{.name = "Back"});
  s->cam->AddLayer(LayerDescriptor{.name = "Front"});
  water(*s->cam, 505, 0x2DCAF3, 150, 2);
  water(*s->cam, 530, 0x24A2C2, 100, 6);

  s->anchor = std::make_shared<GameObject>();
  s->cam->Add(s->anchor, "Back");
  s->bird = std::make_shared<GameObject>();
  s->bird->Pos = {200, 180};
  s->bird->Velocity = {0.6, 0};
  s->cam->Add(s->bird, "Front");

  s->caption = std::make_shared<rt::TextField>();
  rt::TextFormat f;
  f.size = 18;
  f.color = 0x4A2C2A;
  f.bold = true;
  f.align = rt::TextAlign::Center;
  s->caption->format(f);
  s->caption->setBox(800, 30);
  s->caption->setPosition(0, 24);
  s->caption->mouseEnabled(false);
  s->root->addChild(s->caption);

  Sandbox* raw = s;
  s->acts.SetCallback([raw] { nextAct(*raw); });
  s->acts.Start();
  s->finale = std::make_unique<Fireworks>(*s->cam);
  s->finales.SetCallback([raw] {
    raw->finales.Interval(kFinaleEvery);
    raw->acts.Pause();
    raw->caption->text("Fireworks: the finale of the last level");
    raw->finale->Start([raw] { raw->acts.UnPause(); });
  });
  s->finales.Start();

  // The bird keeps between the walls.
  s->cam->AddUpdateHook([raw](double) {
    GameObject& b = *raw->bird;
    if ((b.Pos.x > 700 && b.Velocity.x > 0) || (b.Pos.x < 100 && b.Velocity.x < 0)) b.Velocity.x = -b.Velocity.x;
    b.Pos.y = 180 + 30 * std::sin(rt::clock::now() / 600);
  });
}

void particlesStop() {
  if (!running) return;
  running->finale.reset();
  running->acts.Remove();
  running->finales.Remove();
  ParticleManager::getInstance().Clear();
  running->cam->Flush();
  running->root->removeFromParent();
  running.reset();
}

}  // namespace sandbox
