#include "Game/UI/LevelsScreen.hpp"

#include <algorithm>
#include <any>
#include <cmath>

#include "Engine/EngineSettings.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Tools/HMathUtils.hpp"
#include "Engine/Tools/HelpersUtils.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Engine/Verlet/VerletPoint.hpp"
#include "Engine/Verlet/VerletStick.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameConst.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameSettings.hpp"
#include "Game/Objects/Bird.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/Butterfly.hpp"
#include "Game/Objects/GameArt.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/BasicButton.hpp"
#include "Game/UI/ComboNotif.hpp"
#include "Game/UI/ConfirmDlg.hpp"
#include "Game/UI/HelpScreen.hpp"
#include "Game/UI/MainMenu.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Events/Event.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

namespace {

constexpr int ClosedFrame = 1, DoneFrame = 2, NextFrame = 3;  // LevelButton
constexpr int HintClosedFrame = 2, HintNextFrame = 3;         // ScoreHint (it opens on frame 1, the score)
constexpr int RestDepth = 10, BirdDepth = 40, LiftedDepth = 41;
constexpr double LiftedScale = 1.3;
constexpr unsigned RollOverCheckMs = 250;
constexpr int RollOversForFun = 4;     // pointer-overs between two checks that win "Menu Fun"
constexpr int RollOverForget = 5;      // what each check takes off the count
constexpr double LetGoImpulse = 0.2;   // the push away from the pointer as it leaves a button
constexpr double StartImpulse = 0.05;  // the largest sideways push a hanging button starts with
// The sway of the columns: a hanging point keeps this share of its swing from frame to frame,
// so a push dies away within a few seconds.
constexpr double SwayDamping = 0.985;
const rt::Rect Screen{0, 0, 800, 600};
constexpr double StringWidth = 2.5;

int levelOf(const VerletPoint& p) { return std::any_cast<int>(p.UserData); }

rt::MovieClip* buttonOf(const VerletPoint& p) {
  return p.numChildren() ? dynamic_cast<rt::MovieClip*>(p.childPtrAt(0).get()) : nullptr;
}

bool completed(int level) {
  return std::find(GameSession::GameProgress.begin(), GameSession::GameProgress.end(), level) !=
         GameSession::GameProgress.end();
}

void takeHintAway() {
  if (!LevelsScreen::scoreHint) return;
  LevelsScreen::scoreHint->removeFromParent();
  LevelsScreen::scoreHint.reset();
}

}  // namespace

/// One hanging column: its bird and its points, top first. A fixed point is held at its pin:
/// the top one under the bird, a lifted one where the pointer found it.
struct LevelsScreen::Column {
  std::shared_ptr<Bird> bird;
  std::vector<std::shared_ptr<VerletPoint>> points;
  std::vector<rt::Point> pins;
};

LevelsScreen::LevelsScreen() = default;

LevelsScreen::~LevelsScreen() { stopLiving(); }

void LevelsScreen::timelineSet() {
  scoreLbl = rt::childAs<rt::TextField>(*this, "scoreLbl");
  mainBtn = rt::childAs<BasicButton>(*this, "mainBtn");
  helpBtn = rt::childAs<BasicButton>(*this, "helpBtn");
  clearBtn = rt::childAs<BasicButton>(*this, "clearBtn");
  moreBtn = rt::childAs<BasicButton>(*this, "moreBtn");
  sponsorBtn = rt::childAs<BasicButton>(*this, "sponsorBtn");
  submitBtn = rt::childAs<BasicButton>(*this, "submitBtn");
  notWorking = rt::childAs<rt::MovieClip>(*this, "notWorking");
  decorGuy = rt::childAs<Butterfly>(*this, "decorGuy");
}

// ---- showing and hiding ----------------------------------------------------------------

void LevelsScreen::Show() {
  if (instance) return;
  if (!GameSession::game || !GameSettings::Cam) {
    rt::log::warn("LevelsScreen: no game root to show the level selection on");
    return;
  }
  auto screen = GameArt::Make<LevelsScreen>(type);
  instance = screen;
  screen->build();
  screen->markProgress();
  // Beneath the camera's layers: the hanging columns are drawn over the bay.
  GameSession::game->addChildAt(screen, 0);
}

void LevelsScreen::Hide() {
  const auto screen = instance;
  if (!screen) return;
  instance.reset();
  screen->stopLiving();
  takeHintAway();
  if (GameSettings::Cam)
    if (Layer* layer = GameSettings::Cam->GetLayer("default")) layer->Clear();
  screen->removeFromParent();
  if (GameSettings::Cam)
    if (Layer* layer = GameSettings::Cam->GetLayer("default")) layer->graphics().clear();
  Levels.clear();
  screen->columns_.clear();
}

void LevelsScreen::Reset() {
  // With the root and the camera gone the display is gone too: only forget.
  if (GameSession::game && GameSettings::Cam) Hide();
  instance.reset();
  Levels.clear();
  scoreHint.reset();
  type = "LevelsScreen";
  LevelMarker = 0;
  LevelPlayed = false;
}

bool LevelsScreen::CheckProgress(int level) {
  std::vector<int>& progress = GameSession::GameProgress;
  std::sort(progress.begin(), progress.end());
  return progress.empty() || !(progress.back() + 1 < level);
}

// ---- construction ----------------------------------------------------------------------

void LevelsScreen::build() {
  Camera2D& cam = *GameSettings::Cam;
  if (Layer* front = cam.GetLayer("Front")) front->graphics().clear();
  BasicLevel::SpeedFactor = GameConst::Game_NormalSpeed;

  // Coming back from a level before the fifth is done makes the boat jump higher (within the
  // boat's own limits).
  if (LevelPlayed && !GameSession::GameProgress.empty() && !completed(5)) {
    if (Boat::JumpingPower() < Boat::MaxJumpingPower) ComboNotif::Show("Jumping Power Up");
    Boat::JumpingPower(Boat::JumpingPower() + 2);
  }
  cam.SetPos({0, 0});

  if (scoreLbl)
    scoreLbl->text(std::round(ScoreSystem::FinalScore()) == 0 ? "NO SCORES" : ScoreSystem::FinalScoreFormatted());
  if (completed(GameConst::NUMBER_OF_LEVELS)) ScoreSystem::RegisterAchievement(ScoreSystem::AC_Completed);
  wireButtons();

  Levels.clear();
  levelCounter_ = 0;
  const int perColumn = GameConst::LEVEL_SCREEN_LEVELS_PER_COLUMN;
  const int columns = (GameConst::NUMBER_OF_LEVELS + perColumn - 1) / perColumn;
  columns_.reserve(std::size_t(columns));
  for (int i = 0; i < columns; ++i) CreateColumn(ColumnX + ColumnGap * i, ColumnY, perColumn);
  if (const auto& palette = GameArt::Library().palette(); palette.contains("outline"))
    stringColor_ = palette.at("outline");
  swayHook_ = cam.AddUpdateHook([this](double step) { sway(step); });

  if (notWorking && ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_BrokenButton)) {
    notWorking->addEventListener(rt::events::Click,
                                 [](rt::Event&) { ScoreSystem::RegisterAchievement(ScoreSystem::AC_BrokenButton); });
  }
  if (ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_LevelsPlay)) {
    rollOverCheck_ = std::make_unique<Thread>(RollOverCheckMs, 0);
    rollOverCheck_->SetCallback([this] { checkRollOvers(); });
    rollOverCheck_->Start();
  }
  if (decorGuy) {
    decorGuy->EnableMouseInteractivity();
    decorGuy->buttonMode = true;
    decorGuy->OnClickHandler([](rt::MouseEvent&) {
      if (!SoundSystem::IsPlaying(Sounds::snd_Blooper)) SoundSystem::PlaySound(Sounds::snd_Blooper);
      ScoreSystem::RegisterAchievement(ScoreSystem::AC_SecretSpeaker);
    });
  }
}

void LevelsScreen::wireButtons() {
  const auto moreGames = MainMenu::OpenMoreGames;
  if (moreBtn) {
    moreBtn->visible(GameConst::SHOW_MORE_GAMES_BUTTON);
    moreBtn->OnClick = moreGames;
  }
  if (sponsorBtn) {
    sponsorBtn->visible(GameConst::SHOW_SPONSOR_BUTTON);
    sponsorBtn->buttonMode = true;
    sponsorBtn->OnClick = moreGames;
  }
  if (submitBtn) {
    submitBtn->visible(GameConst::SHOW_SCORE_SUBMIT_BUTTON);
    submitBtn->OnClick = [] { ScoreSystem::Submit(); };
  }
  if (clearBtn) clearBtn->OnClick = [] { ConfirmDlg::Show(); };
  if (mainBtn)
    mainBtn->OnClick = [] {
      Hide();
      MainMenu::Show();
    };
  if (helpBtn) helpBtn->OnClick = [] { HelpScreen::Show(); };
}

void LevelsScreen::CreateColumn(double x, double y, int items) {
  Camera2D& cam = *GameSettings::Cam;
  auto& math = HMathUtils::getInstance();
  Column column;
  for (int i = 0; i < items; ++i) {
    auto point = std::make_shared<VerletPoint>(x, y + ItemHeight * i);
    point->EnableMouseInteractivity();
    point->name(std::to_string(i));
    point->Constrain = Screen;
    point->Acceleration.y = GameConst::Gravity * 0.25;

    auto button = std::dynamic_pointer_cast<rt::MovieClip>(GameArt::Library().instantiate("LevelButton"));
    if (!button) throw std::runtime_error("the symbol 'LevelButton' is not a clip");
    button->gotoAndStop(ClosedFrame);
    // The point takes the pointer for its button: neither the art nor its number may claim it.
    button->mouseEnabled(false);
    button->mouseChildren(false);
    ++levelCounter_;
    if (auto* label = rt::childAs<rt::TextField>(*button, "level")) label->text(std::to_string(levelCounter_));
    point->addChildAt(button, 0);
    point->UserData = levelCounter_;

    VerletPoint* p = point.get();
    point->OnOver([this, p](rt::MouseEvent&) { levelOver(*p); });
    point->OnOut([this, p](rt::MouseEvent& e) { levelOut(*p, e); });
    point->OnClickHandler([this, p](rt::MouseEvent&) { levelClick(*p); });

    if (i == 0) {
      auto bird = GameArt::Make<Bird>("Bird");
      bird->Pos = {x, y - BirdAbove};
      bird->LayerDepth(BirdDepth);
      bird->SetAnimState("fly");
      cam.Add(bird, "default");
      column.bird = bird;
      point->isFixed = true;
      point->Acceleration.y = 0;
    } else {
      auto stick = std::make_shared<VerletStick>(column.points.back(), point);
      stick->EnableDebugRender = false;
      cam.Add(stick, "default");
      point->ApplyImpulse(math.MinusPlusOneRand() * rt::random::next() * StartImpulse, 0);
    }
    point->LayerDepth(RestDepth);
    cam.Add(point, "default");
    Levels.push_back(point);
    column.pins.push_back(point->Pos);
    column.points.push_back(std::move(point));
  }
  columns_.push_back(std::move(column));
}

void LevelsScreen::markProgress() {
  const auto frame = [](int level, int f) {
    if (level < 1 || level > int(Levels.size())) return;
    if (auto* b = buttonOf(*Levels[std::size_t(level - 1)])) b->gotoAndStop(f);
  };
  bool first = true;
  for (const int v : GameSession::GameProgress) {
    if (!first) frame(v, DoneFrame);
    if (first || v < GameConst::NUMBER_OF_LEVELS) frame(v + 1, NextFrame);
    LevelMarker = v;
    first = false;
  }
}

// ---- living: the roll-over check and the sway ------------------------------------------

void LevelsScreen::checkRollOvers() {
  if (rollOverHits >= RollOversForFun) {
    ScoreSystem::RegisterAchievement(ScoreSystem::AC_LevelsPlay);
    rollOverCheck_->Stop();
  }
  rollOverHits = std::max(0, rollOverHits - RollOverForget);
}

void LevelsScreen::sway(double step) {
  // The engine's points never move by themselves; here the hanging ones swing on what they
  // keep: their implied velocity (Pos against the previous position), the push in Velocity
  // (which the sticks wear down) and the pull of Acceleration. The sticks then hold the
  // column together. A fixed point stays at its pin; a column's pin follows its bobbing bird.
  const double k = step * EngineSettings::SpeedFactor;
  for (Column& c : columns_) {
    c.pins[0] = c.bird->Pos + rt::Point{0, BirdAbove};
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      VerletPoint& p = *c.points[i];
      if (p.isFixed) {
        p.Pos = c.pins[i];
        p._oldX = p.Pos.x;
        p._oldY = p.Pos.y;
        continue;
      }
      const double vx = p.vx() * SwayDamping + p.Velocity.x * k + p.Acceleration.x * k * k;
      const double vy = p.vy() * SwayDamping + p.Velocity.y * k + p.Acceleration.y * k * k;
      p._oldX = p.Pos.x;
      p._oldY = p.Pos.y;
      p.Pos += rt::Point{vx, vy};
      if (p.Constrain) p.constrain(*p.Constrain);
    }
  }
  drawStrings();
}

void LevelsScreen::drawStrings() {
  // Each column's string runs from its bird through the centres of its buttons, drawn on the
  // layer's surface beneath them, so only the bits between the buttons show.
  Layer* layer = GameSettings::Cam ? GameSettings::Cam->GetLayer("default") : nullptr;
  if (!layer) return;
  rt::Graphics& g = layer->graphics();
  g.clear();
  g.lineStyle(StringWidth, stringColor_);
  for (const Column& c : columns_) {
    g.moveTo(c.bird->Pos.x, c.bird->Pos.y);
    for (const auto& p : c.points) g.lineTo(p->Pos.x, p->Pos.y);
  }
  g.noLine();
}

void LevelsScreen::stopLiving() {
  if (rollOverCheck_) rollOverCheck_->Remove();
  rollOverCheck_.reset();
  if (swayHook_ && GameSettings::Cam) GameSettings::Cam->RemoveUpdateHook(swayHook_);
  swayHook_ = 0;
}

// ---- the pointer on a level ------------------------------------------------------------

void LevelsScreen::levelOver(VerletPoint& point) {
  SoundSystem::PlaySound(Sounds::snd_Flowers);
  ++rollOverHits;
  point.isFixed = true;
  for (Column& c : columns_)
    for (std::size_t i = 0; i < c.points.size(); ++i)
      if (c.points[i].get() == &point) c.pins[i] = point.Pos;
  point.glow(rt::GlowFilter{.color = 0x000000, .alpha = 1, .blurX = 2, .blurY = 2, .strength = 2});
  point.Scale = {LiftedScale, LiftedScale};
  point.LayerDepth(LiftedDepth);

  takeHintAway();
  auto hint = std::dynamic_pointer_cast<rt::MovieClip>(GameArt::Library().instantiate("ScoreHint"));
  if (!hint) throw std::runtime_error("the symbol 'ScoreHint' is not a clip");
  const int level = levelOf(point);
  if (ScoreSystem::MaxScores)
    if (auto* label = rt::childAs<rt::TextField>(*hint, "scoreLbl"))
      label->text(HelpersUtils::getInstance().FormatComma((*ScoreSystem::MaxScores)[std::size_t(level - 1)]));
  if (BasicLevel::IsLevelLocked(level)) hint->gotoAndStop(HintClosedFrame);
  if (level == LevelMarker + 1) hint->gotoAndStop(HintNextFrame);
  hint->setPosition(point.Pos.x - 87, point.Pos.y + 4);
  // The bubble covers the next level down its column: the pointer must reach that one.
  hint->pointerTransparent(true);
  if (auto* layer = dynamic_cast<rt::DisplayObjectContainer*>(point.parent()))
    layer->addChildAt(hint, layer->numChildren() ? layer->numChildren() - 1 : 0);
  scoreHint = std::move(hint);
}

void LevelsScreen::levelOut(VerletPoint& point, const rt::MouseEvent& e) {
  point.Scale = {1, 1};
  point.glow(std::nullopt);
  takeHintAway();
  if (instance.get() != this) return;
  point.LayerDepth(RestDepth);
  if (point.name() == "0") return;
  point.isFixed = false;
  rt::Point push = point.Pos - e.stage;
  if (push.length() > 0) {
    push.normalize(LetGoImpulse);
    point.ApplyImpulse(push.x, push.y);
  }
}

void LevelsScreen::levelClick(VerletPoint& point) {
  LevelPlayed = true;
  const int level = levelOf(point);
  if (scoreHint && !BasicLevel::IsLevelLocked(level)) takeHintAway();
  // A level already on its way in takes no second one.
  if (GameSession::currentLevel) return;
  if (CheckProgress(level) || level == 1) {
    SoundSystem::FadeAndStop(Sounds::snd_Blooper, 100);
    SoundSystem::PlaySound(Sounds::snd_TestBell);
    if (auto* b = buttonOf(point)) b->gotoAndStop(DoneFrame);
    GameSession::LoadLevel(level, [] { Hide(); });
  } else {
    SoundSystem::PlaySound(Sounds::snd_Hit_2);
  }
}
