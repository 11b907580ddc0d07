#include "Game/BasicLevel.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "Engine/EngineSettings.hpp"
#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Simulations/Water/Water2D.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Tools/KeyManager.hpp"
#include "Game/Decors/Clouds.hpp"
#include "Game/Decors/Land.hpp"
#include "Game/Decors/Sky.hpp"
#include "Game/Decors/TimeOfDay.hpp"
#include "Game/GameClasses.hpp"
#include "Game/GameConst.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameSettings.hpp"
#include "Game/GameState.hpp"
#include "Game/Objects/Basket.hpp"
#include "Game/Objects/BasketBallNet.hpp"
#include "Game/Objects/Bird.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/Butterfly.hpp"
#include "Game/Objects/CoinBin.hpp"
#include "Game/Objects/Fish.hpp"
#include "Game/Objects/GameArt.hpp"
#include "Game/Objects/HeartTeleport.hpp"
#include "Game/Objects/Hero.hpp"
#include "Game/Objects/HeroF.hpp"
#include "Game/Objects/IFlower.hpp"
#include "Game/Objects/LadyBug.hpp"
#include "Game/Objects/PickableItem.hpp"
#include "Game/Objects/Pig.hpp"
#include "Game/Objects/Present.hpp"
#include "Game/Objects/Seagull.hpp"
#include "Game/Particles/Fireworks.hpp"
#include "Game/Particles/Splash.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/ConfirmQuitToLevels.hpp"
#include "Game/UI/LevelsScreen.hpp"
#include "Game/UI/ResultsScreen.hpp"
#include "Game/UI/ScoreDisplay.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Events/Event.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

double& BasicLevel::SpeedFactor = EngineSettings::SpeedFactor;

namespace {

/// The levels whose start asks the root for an interstitial.
constexpr int AdLevels[] = {1, 4, 8, 13, 17, 21, 25, 30};

/// A bird's lives from its layout name: "boss_3" has 3, "boss" (or "boss_" without a number)
/// 2; a name without "boss" keeps the bird's own.
void birdLivesFromName(Bird& bird) {
  const std::string& name = bird.name();
  if (name.find("boss") == std::string::npos) return;
  bird.Life = 2;
  const auto underscore = name.find('_');
  if (underscore == std::string::npos) return;
  int lives = 0;
  const char* first = name.data() + underscore + 1;
  const auto [end, error] = std::from_chars(first, name.data() + name.size(), lives);
  if (error == std::errc() && end != first) bird.Life = lives;
}

/// A startled bird drifts between the side walls: its x clamped, its drift reversed.
void keepBetweenWalls(GameObject* bird) {
  if (!bird) return;
  const double half = bird->width() / 2;
  if (bird->Pos.x < half || bird->Pos.x > 800 - half) {
    bird->Pos.x = std::clamp(bird->Pos.x, half, 800 - half);
    bird->Velocity.x = -bird->Velocity.x;
  }
}

/// Appends a spawned creature to its level list. One taken again after it left the scene
/// during play is still in the list (it stays there until the teardown) and is not added twice.
template <class T>
void keepInList(std::vector<std::shared_ptr<T>>& list, std::shared_ptr<T> creature) {
  if (std::find(list.begin(), list.end(), creature) == list.end()) list.push_back(std::move(creature));
}

/// The whole part of a non-negative number, as the spawners take their random waits.
unsigned wholeMs(double ms) { return static_cast<unsigned>(std::trunc(ms)); }

}  // namespace

quitBtnin::quitBtnin() { setTimeline(GameArt::Timeline("quitBtnin")); }

// ---- construction ------------------------------------------------------------------------

BasicLevel::BasicLevel(int level)
    : fishes([] { return GameArt::Make<Fish>("Fish"); }),
      seagulls([] { return GameArt::Make<Seagull>("Seagull"); }),
      pigs([] { return GameArt::Make<Pig>("Pig"); }),
      ladybugs([] { return std::make_shared<LadyBug>(); }),
      bigSplashes([] { return std::make_shared<SplashBig>(); }),
      smallSplashes([] { return std::make_shared<SplashMed>(); }) {
  Index = level;
  build();
}

BasicLevel::~BasicLevel() {
  *alive_ = false;
  if (!removed_) {
    stopOverview();
    DisableInteraction();
  }
}

bool BasicLevel::IsLevelLocked(int n) {
  return std::find(GameSession::GameProgress.begin(), GameSession::GameProgress.end(), n) ==
         GameSession::GameProgress.end();
}

std::string BasicLevel::LayoutName(int n) { return "Level" + std::to_string(n + GameConst::LEVEL_START_AT_LEVEL); }

void BasicLevel::build() {
  Camera2D& cam = *GameSettings::Cam;
  // The layout's children and the backdrop become the game's classes.
  RegisterGameObjectClasses(GameArt::Library());
  SoundSystem::FadeAndStop(Sounds::music_IntroLevels);

  // Each group of five levels is played at its own hour, painted into the backdrop once here.
  const TimeOfDay& look = TimeOfDay::ForLevel(Index);
  sky = GameArt::Make<Sky>("Sky");
  look.DressSky(*sky);
  sky->LayerDepth(0);
  cam.Add(sky, "Back");
  clouds = std::make_shared<Clouds>();
  for (const auto& c : clouds->clouds) look.DressGround(*c.clip);
  clouds->LayerDepth(2);
  cam.Add(clouds, "Back");
  land = GameArt::Make<Land>("Land");
  look.DressGround(*land);
  land->LayerDepth(1);
  cam.Add(land, "Back");

  // Two strips of water: one behind the boat, a darker one in front of it.
  struct Strip {
    int stepRate;
    double y;
    double shade;
    int depth;
  };
  for (const Strip s : {Strip{150, 505, 1, 2}, Strip{100, 530, 0.8, 6}}) {
    auto strip = std::make_shared<Water2D>();
    const rt::Rgb base = look.Light(0x2DCAF3);
    const auto channel = [&](int shift) { return static_cast<rt::Rgb>(((base >> shift) & 0xFF) * s.shade) << shift; };
    strip->Init(41, 20, 90, 10, 5, channel(16) | channel(8) | channel(0), s.stepRate);
    strip->LayerDepth(s.depth);
    cam.Add(strip, "Back");
    strip->Pos = {0, s.y};
    strip->CreateSamples();
    strip->EnableWaves();
    water.push_back(std::move(strip));
  }

  boat = std::make_shared<Boat>();
  boat->LayerDepth(4);
  boat->Pos = {400, 440};
  cam.Add(boat, "Back");
  boat->CreateUpdateObject().OnUpdate = [](GameObject* b) {
    if (b) static_cast<Boat*>(b)->WaterLine();
  };
  boat->UpdateObject->target = boat;

  hero = std::make_shared<Hero>();
  hero->UniformScale = 0.5;
  hero->LayerDepth(3);
  hero->SetAnimState("idle");
  cam.Add(hero, "Back");
  hero->CreateUpdateObject().OnUpdate = [boat = std::weak_ptr<Boat>(boat)](GameObject* h) {
    if (auto b = boat.lock(); b && h) static_cast<Hero*>(h)->Ride(*b);
  };
  hero->UpdateObject->target = hero;

  heroF = std::make_shared<HeroF>();
  heroF->UniformScale = 0.5;
  heroF->Pos = {150, 390};
  heroF->LayerDepth(2);
  cam.Add(heroF, "Back");

  basket = std::make_shared<Basket>();
  basket->Pos = {50, 430};
  basket->LayerDepth(2);
  cam.Add(basket, "Back");

  quitBtninF = std::make_shared<quitBtnin>();
  quitBtninF->Pos = {50, 330};
  quitBtninF->LayerDepth(2);
  cam.Add(quitBtninF, "Back");
  quitListener_ = quitBtninF->addEventListener(rt::events::MouseDown, [this](rt::Event&) { ShowQuitDialog(); });
  quitBtninF->EnableMouseInteractivity();

  fishThread = std::make_unique<Thread>(1000);
  fishThread->SetCallback([this] { spawnFish(); });
  fishThread->Start();
  seagullThread = std::make_unique<Thread>(1000);
  seagullThread->SetCallback([this] { spawnSeagull(); });
  seagullThread->Start();
  pigThread = std::make_unique<Thread>(1000);
  pigThread->SetCallback([this] { spawnPig(); });
  if (Index >= GameConst::PIGS_START_LEVEL) pigThread->Start();

  // As many of what comes and goes as can be in the scene at once, made now rather than in
  // play: fish live at most 5 s and come every 1 to 2 s; the slowest seagull takes some 20 s to
  // cross and one comes every 2.5 to 3.5 s; a pig is about for some 12 s, one every 4.5 to 6 s.
  fishes.Reserve(6);
  seagulls.Reserve(9);
  if (Index >= GameConst::PIGS_START_LEVEL) pigs.Reserve(3);
  // (Splashes are made at their first use: their art comes through the particle registry, which
  // is not to be started before play makes its first burst or splash.)
  ladybugs.Reserve(1);
  // A creature stays listed until the teardown, but one taken again is not listed twice: a
  // list never holds more than its recycler has made.
  fishBin.reserve(fishes.Made());
  seagullBin.reserve(seagulls.Made());
  pigBin.reserve(pigs.Made());

  ScoreSystem::Reset();
  loadLayout();
  // Added after the layout: the front layer keeps the order of adding, so the points float
  // over every flower, and the panel over them.
  popups = std::make_unique<ScorePopups>(cam, "Front");
  scoreDisplay = std::make_shared<ScoreDisplay>();
  cam.Add(scoreDisplay, "Front");

  cam.Pos = {0, 0};
  hero->arrow->visible(false);
  overviewStart_ = Thread::Sleep(GameConst::Overview_StartUpDelay, [this] { startOverview(); });
}

// ---- the layout --------------------------------------------------------------------------

void BasicLevel::loadLayout() {
  FlowersGathered = 0;
  flowersBin.clear();
  butterflyBin.clear();
  teleports.clear();

  rt::SymbolLibrary& library = GameArt::Library();
  auto layout = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(library.instantiate(LayoutName(Index)));
  if (!layout) throw std::runtime_error("the layout " + LayoutName(Index) + " is not a clip with children");

  std::shared_ptr<HeartTeleport> hub;
  std::size_t i = 0;
  while (i < layout->numChildren()) {
    const auto before = layout->numChildren();
    if (auto child = std::dynamic_pointer_cast<GameObject>(layout->childPtrAt(i))) placeLayoutChild(child, hub);
    // A child moved into the scene leaves the layout: the next one takes its place.
    if (layout->numChildren() == before) ++i;
  }
  // The layout clip and whatever it still holds go with it.
}

void BasicLevel::placeLayoutChild(const std::shared_ptr<GameObject>& child, std::shared_ptr<HeartTeleport>& hub) {
  Camera2D& cam = *GameSettings::Cam;
  const double layoutY = child->y();

  if (child->className() == "HelpWidget") {
    child->PosLock = true;
    cam.Add(child, "Front", true);
    return;
  }

  if (auto item = std::dynamic_pointer_cast<PickableItem>(child)) {
    const bool flower = dynamic_cast<IFlower*>(item.get()) != nullptr;
    const bool coin = dynamic_cast<CoinBin*>(item.get()) != nullptr;
    const bool known = flower || coin || dynamic_cast<Present*>(item.get()) || dynamic_cast<BasketBallNet*>(item.get());
    if (!known) return;
    highestObjectPos = std::min(highestObjectPos, layoutY);
    // Once found, the hidden coin stays in the layout and is never shown again.
    if (coin && !ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_HiddenCoin)) return;
    cam.Add(item, "Front", true);
    flowersBin.push_back(item);
    if (flower) ++TotalFlowers;
    return;
  }

  if (auto teleport = std::dynamic_pointer_cast<HeartTeleport>(child)) {
    highestObjectPos = std::min(highestObjectPos, layoutY);
    cam.Add(teleport, "Front", true);
    teleports.push_back(teleport);
    if (!hub) {
      hub = teleport;
    } else {
      teleport->Exit = hub;
      hub->Exit = teleport;
    }
    return;
  }

  if (auto creature = std::dynamic_pointer_cast<FlyingCreature>(child)) {
    auto* bird = dynamic_cast<Bird*>(creature.get());
    if (!bird && !dynamic_cast<Butterfly*>(creature.get())) return;
    highestObjectPos = std::min(highestObjectPos, layoutY);
    cam.Add(creature, "Front", true);
    butterflyBin.push_back(creature);
    if (bird) {
      birdLivesFromName(*bird);
      creature->CreateUpdateObject().OnUpdate = keepBetweenWalls;
      creature->UpdateObject->target = creature;
    } else if (creature->name() == "boss") {
      creature->Life = 2;
    }
  }
}

// ---- the overview ------------------------------------------------------------------------

void BasicLevel::startOverview() {
  inOverview_ = true;
  // A press anywhere skips the look around: the player has seen enough and wants to play.
  stage_ = inputStage();
  if (stage_)
    skipListener_ =
        stage_->addEventListener(rt::events::MouseDown, [this, alive = std::weak_ptr<bool>(alive_)](rt::Event&) {
          if (const auto a = alive.lock(); a && *a) skipOverview();
        });
  if (GameSession::game && GameArt::Library().has("OverviewUI")) {
    overviewUI_ = std::dynamic_pointer_cast<rt::MovieClip>(GameArt::Library().instantiate("OverviewUI"));
    if (overviewUI_) {
      if (auto* title = dynamic_cast<rt::TextField*>(overviewUI_->getChildByName("levelLbl")))
        title->text("Level " + std::to_string(Index));
      GameSession::game->addChild(overviewUI_);
    }
  }
  ScoreSystem::RegisterAchievement(ScoreSystem::AC_Overview);
  SoundSystem::PlaySound(Sounds::snd_WaterAmb);
  SoundSystem::PlaySound(Sounds::music_Overview);
  overviewPan([this] { overviewEnded(); });
}

void BasicLevel::overviewPan(std::function<void()> onEnd) {
  Camera2D& cam = *GameSettings::Cam;
  // A skipped overview ends here and now: every later step of the pan finds it over. A level
  // removed or destroyed mid-pan has called off the camera's travel and the wait (stopOverview).
  const auto panning = [this] { return inOverview_; };
  cam.MoveTo(rt::Point{0, highestObjectPos - 300}, [this, panning, onEnd = std::move(onEnd)]() mutable {
    if (!panning()) return;
    Camera2D& c = *GameSettings::Cam;
    rt::Point top{0, highestObjectPos - 300};
    if (c.Constrains) c.ValidateCoord(top);
    c.Pos = top;
    overviewWait_ = Thread::Sleep(GameConst::Overview_WaitTime, [panning, onEnd = std::move(onEnd)]() mutable {
      if (!panning()) return;
      GameSettings::Cam->MoveTo(rt::Point{0, 0}, [panning, onEnd = std::move(onEnd)] {
        if (panning()) onEnd();
      });
    });
  });
}

void BasicLevel::stopOverview() {
  overviewStart_.Cancel();
  overviewWait_.Cancel();
  if (inOverview_ && GameSettings::Cam) GameSettings::Cam->CancelMoveTo();
  inOverview_ = false;
}

void BasicLevel::skipOverview() {
  if (!inOverview_) return;
  GameSettings::Cam->CancelMoveTo();
  // The press that skips is only that: its release must not reach the hero as a throw.
  swallowRelease_ = true;
  overviewEnded();
}

void BasicLevel::overviewEnded() {
  inOverview_ = false;
  if (stage_ && skipListener_) stage_->removeEventListener(skipListener_);
  skipListener_ = 0;
  SoundSystem::FadeAndStop(Sounds::music_Overview, 500);
  SoundSystem::PlaySound(Sounds::music_InGame);
  if (overviewUI_) overviewUI_->removeFromParent();
  overviewUI_.reset();
  GameSettings::Cam->AttachTo(hero);
  mapInput();
  GameSession::gameState = GameState::Playing;
  if (Index == 5) ScoreSystem::RegisterAchievement(ScoreSystem::AC_UnlockedGame);
  if (Index == 10) ScoreSystem::RegisterAchievement(ScoreSystem::AC_HalfWay);
  if (Index == 15) ScoreSystem::RegisterAchievement(ScoreSystem::AC_PemmyFan);
  if (GameSession::game && std::find(std::begin(AdLevels), std::end(AdLevels), Index) != std::end(AdLevels)) {
    rt::Event ask(GameSession::ShowAddNotice);
    GameSession::game->dispatchEvent(ask);
  }
}

// ---- input -------------------------------------------------------------------------------

rt::Stage* BasicLevel::inputStage() {
  return GameSession::game && GameSession::game->stage() ? GameSession::game->stage() : rt::Stage::current();
}

void BasicLevel::mapInput() {
  stage_ = inputStage();
  if (!stage_) return;
  keyManager = std::make_shared<KeyManager>(*stage_);
  // A listener taken off during a dispatch still hears that dispatch: when a key's handler in
  // the same frame tick ends the level (Enter on the quit question), it must find it gone.
  const std::weak_ptr<bool> alive = alive_;
  const auto live = [alive] {
    const auto a = alive.lock();
    return a && *a;
  };
  throwListener_ = stage_->addEventListener(rt::events::MouseUp, [this, live](rt::Event& e) {
    if (!live() || std::exchange(swallowRelease_, false)) return;
    if (hero) hero->Throw(&e);
  });
  stopListener_ = stage_->addEventListener(rt::events::MouseUp, [this, live](rt::Event&) {
    if (!live()) return;
    mouseIsDown = false;
    if (boat) boat->Stop();
  });
  // (This one does not hear the press that skipped the overview: it is added during it.)
  downListener_ = stage_->addEventListener(rt::events::MouseDown, [this, live](rt::Event&) {
    if (!live()) return;
    mouseIsDown = true;
    swallowRelease_ = false;  // a fresh press: its release is a throw again
  });
  jumpListener_ = stage_->addEventListener(rt::events::DoubleClick, [this, live](rt::Event&) {
    if (live() && boat) boat->Jump();
  });
  steerListener_ = stage_->addEventListener(rt::events::EnterFrame, [this, live](rt::Event&) {
    if (live()) steer();
  });
  hero->arrow->visible(true);
}

void BasicLevel::steer() {
  if (!mouseIsDown || !boat || !stage_) return;
  const double pointerX = stage_->pointer().x;
  if (boat->x() - DeadZoneLeft > pointerX)
    boat->GoLeft();
  else if (boat->x() + DeadZoneRight < pointerX)
    boat->GoRight();
  else
    boat->Stop();
}

void BasicLevel::DisableInteraction() {
  // The quit question belongs to the play: it goes with it, answered "no" so that the camera
  // it paused runs again (the results may open under it when the finale ends).
  if (const auto question = ConfirmQuitToLevels::instance) question->No();
  if (boat) boat->Stop();
  if (keyManager) keyManager->Flush();
  keyManager.reset();
  if (quitBtninF && quitListener_) quitBtninF->removeEventListener(quitListener_);
  quitListener_ = 0;
  if (stage_) {
    for (rt::ListenerId* id :
         {&skipListener_, &throwListener_, &stopListener_, &downListener_, &jumpListener_, &steerListener_}) {
      if (*id) stage_->removeEventListener(*id);
      *id = 0;
    }
  }
  mouseIsDown = false;
}

// ---- spawners ----------------------------------------------------------------------------

void BasicLevel::spawnFish() {
  Camera2D* cam = GameSettings::Cam.get();
  if (!GameSession::currentLevel || !cam || cam->paused) return;
  fishThread->Interval(1000 + wholeMs(rt::random::next() * 1000));
  auto fish = fishes.Take();
  fish->EnableMouseInteractivity();
  if (!fish->OnClickHandler())  // a fish taken again keeps its handler
    fish->OnClickHandler([](rt::MouseEvent&) { ScoreSystem::RegisterAchievement(ScoreSystem::AC_Fisherman); });
  fish->Pos = {800 - rt::random::next() * 900, 570};
  fish->LayerDepth(5);
  cam->Add(fish, "Back");
  fish->Acceleration.y = GameConst::Gravity;
  fish->Velocity.x = rt::random::next() < 0.5 ? 1 : -1;
  fish->Velocity.y = -5 - rt::random::next() * 2;
  if (ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_BigFish) && rt::random::next() >= 0.5 &&
      GameSession::gameState == GameState::Playing && Index % 5 == 0) {
    ScoreSystem::RegisterAchievement(ScoreSystem::AC_BigFish);
    fish->Scale = {3, 3};
    fish->Velocity.y *= 1.5;
  }
  if (fish->Velocity.x > 0) fish->Scale.y = -fish->Scale.y;
  keepInList(fishBin, std::move(fish));
}

void BasicLevel::spawnSeagull() {
  Camera2D* cam = GameSettings::Cam.get();
  if (!GameSession::currentLevel || !cam || cam->paused) return;
  seagullThread->Interval(2500 + wholeMs(rt::random::next() * 1000));
  auto gull = seagulls.Take();
  const double side = rt::random::next() < 0.5 ? -1 : 1;
  gull->Velocity = {side * (rt::random::next() * 2 + 0.5), 0};
  gull->Shake = rt::random::next() * 0.2;
  const double w = gull->width();
  if (gull->Velocity.x > 0)
    gull->Pos = {-w, rt::random::next() * 400 - 500};
  else
    gull->Pos = {800 + w, rt::random::next() * 400 - 800};
  gull->LayerDepth(4);
  gull->UniformScale = 0.3 * rt::random::next() + 0.2;
  if (gull->Velocity.x < 0) gull->Scale.x = -gull->Scale.x;
  cam->Add(gull, "Back");
  keepInList(seagullBin, std::move(gull));
}

void BasicLevel::spawnPig() {
  Camera2D* cam = GameSettings::Cam.get();
  if (!GameSession::currentLevel || !cam) return;
  pigThread->Interval(4500 + wholeMs(rt::random::next() * 1500));
  auto pig = pigs.Take();
  pig->LayerDepth(30);
  cam->Add(pig, "Back");
  keepInList(pigBin, std::move(pig));
}

// ---- quitting and the end ----------------------------------------------------------------

void BasicLevel::ShowQuitDialog() {
  // Asked once: a second press (or Escape) while the question is up must not unpause.
  if (GameSession::gameState != GameState::Playing || !GameSettings::Cam || ConfirmQuitToLevels::Visible) return;
  GameSettings::Cam->TogglePause();
  ConfirmQuitToLevels::Show();
}

void BasicLevel::QuitToLevels() {
  Remove();
  SoundSystem::FadeAndStop(Sounds::snd_WaterAmb);
  SoundSystem::FadeAndStop(Sounds::music_InGame);
  SoundSystem::PlaySound(Sounds::music_IntroLevels);
  LevelsScreen::Show();
}

void BasicLevel::LadyBugHome() {
  if (FlowersGathered == TotalFlowers)
    Complete();
  else if (hero)
    hero->CanThrow(true);
}

void BasicLevel::Complete() {
  if (completed_) return;
  completed_ = true;
  if (hero) hero->CanThrow(false);  // no throw during the finale or on the results
  if (Index == GameConst::NUMBER_OF_LEVELS && ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_Fireworks)) {
    ScoreSystem::RegisterAchievement(ScoreSystem::AC_Fireworks);
    SoundSystem::PlaySound(Sounds::snd_Pemmy_GoodWork);
    SoundSystem::StopSound(Sounds::music_InGame);
    SoundSystem::PlaySound(Sounds::music_Overview);
    Explosions([index = Index] { ResultsScreen::Show(index); });
  } else {
    ResultsScreen::Show(Index);
  }
}

void BasicLevel::Explosions(std::function<void()> onEnd) {
  fireworks_ = std::make_unique<Fireworks>(*GameSettings::Cam);
  fireworks_->Start(std::move(onEnd));
}

void BasicLevel::removeCreatures() {
  // Removing a creature outside play takes it out of its list: walk a list already let go.
  if (fishThread) fishThread->Remove();
  fishThread.reset();
  for (const auto& fish : std::exchange(fishBin, {}))
    if (fish) fish->Remove();
  if (seagullThread) seagullThread->Remove();
  seagullThread.reset();
  for (const auto& gull : std::exchange(seagullBin, {}))
    if (gull) gull->Remove();
  if (pigThread) pigThread->Remove();
  pigThread.reset();
  for (const auto& pig : std::exchange(pigBin, {}))
    if (pig) pig->Remove();
}

void BasicLevel::Remove() {
  if (removed_) return;
  removed_ = true;
  *alive_ = false;
  stopOverview();
  SoundSystem::FadeAndStop(Sounds::snd_Reel);
  GameSession::gameState = GameState::Stopped;
  Camera2D* cam = GameSettings::Cam.get();
  if (cam) cam->Detach();
  DisableInteraction();
  if (fireworks_) fireworks_->Stop();
  removeCreatures();

  for (const auto& item : std::exchange(flowersBin, {}))
    if (item) item->Remove();
  for (const auto& creature : std::exchange(butterflyBin, {}))
    if (creature) creature->Remove();
  for (const auto& teleport : std::exchange(teleports, {}))
    if (teleport) teleport->Remove();
  for (const auto& strip : std::exchange(water, {}))
    if (strip) strip->Remove();

  if (cam) {
    cam->ClearLayer("Front");
    cam->ClearLayer("Back");
    if (Layer* front = cam->GetLayer("Front")) front->graphics().clear();
  }
  if (overviewUI_) overviewUI_->removeFromParent();
  overviewUI_.reset();
  basket.reset();
  hero.reset();
  heroF.reset();
  sky.reset();
  land.reset();
  clouds.reset();
  boat.reset();
  quitBtninF.reset();
  popups.reset();
  scoreDisplay.reset();
  fishes.Clear();
  seagulls.Clear();
  pigs.Clear();
  ladybugs.Clear();
  bigSplashes.Clear();
  smallSplashes.Clear();
  ParticleManager::getInstance().Clear();

  // The root's reference may be the last: keep the level until this teardown returns.
  const auto keep = GameSession::currentLevel.get() == this ? GameSession::currentLevel : nullptr;
  GameSession::currentLevel.reset();
  if (GameSession::game) {
    rt::Event rate(GameSession::ShowRateNotice);
    GameSession::game->dispatchEvent(rate);
  }
}
