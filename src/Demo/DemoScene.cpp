#include "Demo/DemoScene.hpp"

#include <cmath>
#include <numbers>

#include "Runtime/App/App.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Store/LocalStore.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Runtime/Time/Timer.hpp"
#include "Runtime/Time/Tween.hpp"

namespace demo {
namespace {

// Everything the scene keeps alive for the length of the run.
struct Scene {
  rt::DisplayObject* ladybug = nullptr;
  rt::DisplayObject* title = nullptr;
  rt::DisplayObject* clouds[2] = {nullptr, nullptr};
  std::shared_ptr<rt::TextField> status;
  rt::Delay glowOff;
  rt::App* app = nullptr;
  int visits = 0;
  int catches = 0;
};

void showStatus(Scene& s) {
  const std::string caught = s.catches == 1 ? "once" : std::to_string(s.catches) + " times";
  s.status->text("Visit " + std::to_string(s.visits) + "   \xC2\xB7   caught " + caught +
                 "   \xC2\xB7   click the ladybug!");
}

}  // namespace

void start(rt::App& app) {
  auto& lib = app.symbols();
  if (!lib.has("DemoScene")) {
    rt::log::warn("the demo art is missing: nothing to show");
    return;
  }
  // The scene's state lives as long as the listeners that hold it.
  auto scene = std::make_shared<Scene>();
  scene->app = &app;
  auto root = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(lib.instantiate("DemoScene"));
  if (!root) return;
  app.stage().addChild(root);
  scene->ladybug = root->getChildByName("ladybug");
  scene->title = root->getChildByName("title");
  scene->clouds[0] = root->getChildByName("cloud1");
  scene->clouds[1] = root->getChildByName("cloud2");

  // The visit counter lives in a local store of its own, so a run shows the store at work.
  if (auto store = rt::LocalStore::open(app.dataDir(), "demo")) {
    const auto* v = store->get("visits");
    scene->visits = (v && v->is_number_integer() ? v->get<int>() : 0) + 1;
    store->set("visits", scene->visits);
    store->flush();
  }
  scene->status = std::make_shared<rt::TextField>();
  rt::TextFormat f;
  f.size = 18;
  f.color = 0x4A2C1A;
  f.bold = true;
  f.align = rt::TextAlign::Center;
  scene->status->format(f);
  scene->status->setBox(800, 30);
  scene->status->setPosition(0, 560);
  scene->status->mouseEnabled(false);
  root->addChild(scene->status);
  showStatus(*scene);

  // The bay hums along quietly the whole time: the water's loop, repeated without a seam.
  if (auto bed = app.sounds().get("waterAmb_snd")) app.mixer().play(bed, 0, rt::AudioMixer::kForever, 0.35);

  // The ladybug loops over the bay; its heading follows the path.
  root->addEventListener(rt::events::EnterFrame, [scene](rt::Event&) {
    const double t = rt::clock::now() / 1000.0;
    if (scene->ladybug) {
      const double x = 400 + 230 * std::sin(t * 0.7), y = 290 + 70 * std::sin(t * 1.4);
      const double dx = 230 * 0.7 * std::cos(t * 0.7), dy = 70 * 1.4 * std::cos(t * 1.4);
      scene->ladybug->setPosition(x, y);
      scene->ladybug->rotation(std::atan2(dy, dx) * 180 / std::numbers::pi * 0.25);
    }
    for (int i = 0; i < 2; ++i) {
      rt::DisplayObject* c = scene->clouds[i];
      if (!c) continue;
      double x = c->x() + (i == 0 ? 0.35 : 0.55);
      if (x > 900) x = -100;
      c->x(x);
    }
  });

  if (auto* bug = dynamic_cast<rt::MovieClip*>(scene->ladybug)) {
    bug->buttonMode = true;
    bug->addEventListener(rt::events::Click, [scene](rt::Event&) {
      ++scene->catches;
      showStatus(*scene);
      // One of the flower chimes, picked at random, a little to the side the ladybug is on.
      const int pick = 1 + int(rt::random::next() * 4);
      if (auto chime = scene->app->sounds().get("flower_" + std::to_string(pick) + "_snd"))
        scene->app->mixer().play(chime, 0, 0, 0.9, (scene->ladybug->x() - 400) / 500);
      scene->ladybug->glow(rt::GlowFilter{0xFFE066, 0.9, 14, 14, 2.5});
      scene->glowOff.cancel();
      scene->glowOff = rt::Delay::after(600, [scene] { scene->ladybug->glow(std::nullopt); });
      if (auto title = scene->title ? scene->title->weak_from_this().lock() : nullptr) {
        rt::Tween::to(title, [](rt::DisplayObject& d, double v) { d.scaleX(v); d.scaleY(v); }, 1.35, 1.0, 0.9,
                      true, rt::Easing::elasticOut);
      }
    });
  }
}

}  // namespace demo
