#include "Game/UI/MainMenu.hpp"

#include <stdexcept>
#include <utility>

#include "Engine/Simulations/Water/Water2D.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/GraphicsSettings.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/GameConst.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameSettings.hpp"
#include "Game/Objects/Bird.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/GameArt.hpp"
#include "Game/Objects/Pig.hpp"
#include "Game/Objects/Present.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/BasicButton.hpp"
#include "Game/UI/HelpScreen.hpp"
#include "Game/UI/LevelsScreen.hpp"
#include "Game/UI/WaterTemplate.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Services/FriendlyCard.hpp"

namespace {

rt::Rgb darkened(rt::Rgb c, double k) {
  auto channel = [k](unsigned v) { return static_cast<unsigned>(static_cast<double>(v) * k); };
  return rt::Rgb((channel((c >> 16) & 0xFF) << 16) | (channel((c >> 8) & 0xFF) << 8) | channel(c & 0xFF));
}

}  // namespace

void MainMenu::Show() {
  if (instance) return;
  if (!GameSession::game) {
    rt::log::warn("MainMenu: no game root to show the menu on");
    return;
  }
  auto menu = GameArt::Make<MainMenu>(type);
  instance = menu;
  GameSession::game->addChildAt(menu, 0);
  // The game starts at low quality so that the first frames come quickly; the menu raises it.
  // Game-wide, so it holds whether or not the menu is still up by then.
  Thread::Sleep(QualityDelayMs, [] {
    if (GameSettings::Graphics) GameSettings::Graphics->Quality(GraphicsSettings::MEDIUM);
  }).Detach();
}

void MainMenu::Hide() {
  if (!instance) return;
  if (GameSettings::Cam) GameSettings::Cam->ClearLayer("default");
  const auto menu = std::move(instance);
  menu->removeFromParent();
}

void MainMenu::timelineSet() {
  playBtn = rt::childAs<BasicButton>(*this, "playBtn");
  helpBtn = rt::childAs<BasicButton>(*this, "helpBtn");
  moreBtn = rt::childAs<BasicButton>(*this, "moreBtn");
  sponsorBtn = rt::childAs<BasicButton>(*this, "sponsorBtn");
  if (!playBtn || !helpBtn || !moreBtn || !sponsorBtn)
    throw std::runtime_error("the symbol MainMenu lacks one of its buttons playBtn, helpBtn, moreBtn, sponsorBtn");

  // Music that already runs from the level selection or a level goes on.
  if (!SoundSystem::IsPlaying(Sounds::music_IntroLevels)) SoundSystem::PlaySound(Sounds::music_IntroLevels);
  wireButtons();
  if (GameSettings::Cam) buildScene(GameSettings::Cam);
  addEventListener(rt::events::Removed, [this](rt::Event& e) {
    if (e.target() == this) tearDown();
  });
  // Earned by opening the game: a player who leaves the menu at once still gets it.
  Thread::Sleep(WelcomeDelayMs, [] { ScoreSystem::RegisterAchievement(ScoreSystem::AC_Welcome); }).Detach();
}

void MainMenu::wireButtons() {
  playBtn->OnClick = [] {
    Hide();
    LevelsScreen::Show();
  };
  helpBtn->OnClick = [] { HelpScreen::Show(); };
  moreBtn->visible(GameConst::SHOW_MORE_GAMES_BUTTON);
  moreBtn->OnClick = OpenMoreGames;
  sponsorBtn->visible(GameConst::SHOW_SPONSOR_BUTTON);
  sponsorBtn->buttonMode = true;
  sponsorBtn->OnClick = OpenMoreGames;
}

void MainMenu::OpenMoreGames() {
  if (rt::Stage* stage = rt::Stage::current())
    rt::openAddressOrCard(*stage, GameConst::MoreGames, "More games",
                          "Our next games are still in the workshop. Come back soon!");
}

// ---- the living scene

void MainMenu::buildScene(const std::shared_ptr<Camera2D>& camera) {
  Camera2D& cam = *camera;
  // One pass in display order; the list is copied because strips replace their placeholders.
  const std::vector<rt::DisplayObjectPtr> placed = children();
  int strips = 0;
  for (const auto& child : placed) {
    if (auto pig = std::dynamic_pointer_cast<Pig>(child)) {
      pig->layerName = "default";
      pig->Pos = {pig->x(), pig->y()};
      pig->Scale = {pig->scaleX(), pig->scaleY()};  // the camera writes the display scale from now on
      pig->Velocity.x = 0;
      animate(camera, pig);
      continue;
    }
    if (!dynamic_cast<WaterTemplate*>(child.get())) continue;
    auto water = std::make_shared<Water2D>();
    water->Init(WaterSamples, WaterSampleWidth, WaterDepth, WaterModulation, WaterWaveAmp,
                darkened(WaterColour, 1 - WaterDarkening * strips), WaterStepRate);
    water->Pos = {child->x(), child->y()};
    water->setPosition(child->x(), child->y());
    const auto index = static_cast<std::size_t>(getChildIndex(*child));
    removeChild(*child);
    addChildAt(water, index);
    water->CreateSamples();
    water->EnableWaves();
    const Camera2D::HookId hook = cam.AddUpdateHook([w = std::weak_ptr<Water2D>(water)](double step) {
      if (auto live = w.lock()) live->Update(step);
    });
    water->CreateUpdateObject().OnRemove = unhook(camera, hook);
    scene_.push_back(water);
    if (++strips == 3) launchSailors(camera, index, water->Pos.y);
  }
}

void MainMenu::launchSailors(const std::shared_ptr<Camera2D>& camera, std::size_t index, double stripTop) {
  boat_ = std::make_shared<Boat>();
  boat_->layerName = "default";
  // The keel is the bottom of the boat's art, wherever its origin lies.
  boat_->Pos = {0, stripTop + BoatSink - boat_->localBounds().bottom()};
  boat_->Velocity = {BoatSpeed, 0};
  addChildAt(boat_, index);
  animate(camera, boat_, [b = boat_.get()] {
    if (b->Pos.x > 800 + b->width()) b->Pos.x = reentryX(b->width());
  });

  bird_ = GameArt::Make<Bird>("Bird");
  present_ = GameArt::Make<Present>("Present");
  bird_->layerName = present_->layerName = "default";
  bird_->Pos = {-bird_->width(), BirdTop + rt::random::next() * BirdBand};
  bird_->Velocity.x = BirdSpeed;
  addChildAt(present_, index + 1);
  addChildAt(bird_, index + 2);
  scene_.push_back(present_);
  animate(camera, bird_, [cam = camera.get(), b = bird_.get(), p = present_.get()] {
    if (b->Pos.x > 800 + b->width()) b->Pos = {reentryX(b->width()), BirdTop + rt::random::next() * BirdBand};
    p->Pos = {b->Pos.x, b->Pos.y + PresentDrop};
    cam->UpdateCamItemPos(*p);
  });
}

void MainMenu::animate(const std::shared_ptr<Camera2D>& camera, const std::shared_ptr<GameObject>& obj,
                       std::function<void()> follow) {
  // Placed after the whole Update: the creatures bob after their base movement. The hook runs
  // on the camera, so the camera is there while it runs.
  const Camera2D::HookId hook = camera->AddUpdateHook(
      [cam = camera.get(), w = std::weak_ptr<GameObject>(obj), follow = std::move(follow)](double step) {
        const auto live = w.lock();
        if (!live) return;
        live->Update(step);
        if (follow) follow();
        cam->UpdateCamItemPos(*live);
      });
  obj->CreateUpdateObject().OnRemove = unhook(camera, hook);
  camera->UpdateCamItemPos(*obj);
  scene_.push_back(obj);
}

ObjectCallback MainMenu::unhook(const std::shared_ptr<Camera2D>& camera, Camera2D::HookId hook) {
  // The menu may outlive the camera (the game root goes before the statics at the end).
  return [cam = std::weak_ptr<Camera2D>(camera), hook] {
    if (auto live = cam.lock()) live->RemoveUpdateHook(hook);
  };
}

double MainMenu::reentryX(double width) { return -width - rt::random::next() * ReentryReach; }

void MainMenu::tearDown() {
  // Each Remove takes its object's hook off the camera and the object off the menu.
  const auto objects = std::move(scene_);
  for (const auto& o : objects) o->Remove();
  boat_.reset();
  bird_.reset();
  present_.reset();
}
