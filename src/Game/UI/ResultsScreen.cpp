/*
 * Runs the end of a level, from booking the result to leaving for the level selection. Show books
 * the level first and then makes the screen, so build already reads the updated scores. build fits
 * the title to its band and hands it to DrawText, which prepares the letter clips and starts a
 * timer; each tick of that timer calls dropLetter. Next and Hide take it all down again, with the
 * static instance and Visible telling whether a screen is up.
 */
#include "Game/UI/ResultsScreen.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Tools/HelpersUtils.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameSettings.hpp"
#include "Game/GameState.hpp"
#include "Game/Objects/GameArt.hpp"
#include "Game/Objects/Hero.hpp"
#include "Game/Particles/FlowerExplosion.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/BasicButton.hpp"
#include "Game/UI/LevelsScreen.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Runtime/Time/Easing.hpp"
#include "Runtime/Time/Tween.hpp"

ResultsScreen::ResultsScreen() = default;
ResultsScreen::~ResultsScreen() = default;

void ResultsScreen::timelineSet() {
  // These are plain pointers to children placed in the art. build and DrawText use them without
  // checking, so a missing one has to fail here.
  nextBtn = rt::childAs<BasicButton>(*this, "nextBtn");
  scoreLbl = rt::childAs<rt::TextField>(*this, "scoreLbl");
  bestLbl = rt::childAs<rt::TextField>(*this, "bestLbl");
  totalLbl = rt::childAs<rt::TextField>(*this, "totalLbl");
  titleBand = getChildByName("titleBand");
  if (!nextBtn || !scoreLbl || !bestLbl || !totalLbl || !titleBand)
    throw std::runtime_error(
        "the symbol ResultsScreen needs the button nextBtn, the texts scoreLbl, bestLbl and totalLbl and the "
        "shape titleBand");
  nextBtn->OnClick = [this] { Next(); };
}

void ResultsScreen::Show(int level) {
  if (Visible) return;
  // Completion and score are registered before the save request and before build, so both the save
  // and the best and total labels include this play.
  GameSession::CompleteLevel(level);
  ScoreSystem::RegisterLevelScore(level);
  GameSession::RequestSave();
  BasicLevel* current = GameSession::currentLevel.get();
  if (current) current->DisableInteraction();

  instance = GameArt::Make<ResultsScreen>("ResultsScreen");
  if (GameSession::game) GameSession::game->addChild(instance);
  Visible = true;
  instance->build(level);

  GameSession::gameState = GameState::Results;
  if (current && current->hero) current->hero->CanThrow(false);
}

void ResultsScreen::build(int level) {
  // The title is spaced to fit its band, centred, on whole units (a letter between pixels
  // costs more to draw and looks soft).
  const std::string title = "Level Complete";
  const rt::Rect band = titleBand->getBounds(this);
  const double gaps = static_cast<double>(title.size() - 1);
  // Fourteen characters leave 13 gaps. A band 700 wide gives floor((700 - 24 - 46) / 13) = 48
  // units a step; one 800 wide would allow 56, so the limit of 54 applies.
  const double step = std::min(LetterStepX, std::floor((band.width - 2 * TitleMargin - LetterWidth) / gaps));
  const double x = std::round(band.x + (band.width - (gaps * step + LetterWidth)) / 2);
  DrawText(title, x, 80, step);

  scoreLbl->text(ScoreSystem::ScoreFormatted());
  const HelpersUtils& format = HelpersUtils::getInstance();
  // Levels count from 1 and the list from 0: level 3 reads entry 2. Without a list, or for a level
  // outside it such as the default 0, the label shows 0.
  const bool hasBest =
      ScoreSystem::MaxScores && level >= 1 && level <= static_cast<int>(ScoreSystem::MaxScores->size());
  bestLbl->text(format.FormatComma(hasBest ? (*ScoreSystem::MaxScores)[static_cast<std::size_t>(level - 1)] : 0.0));
  totalLbl->text(ScoreSystem::FinalScoreFormatted());
  SoundSystem::FadeAndStop(Sounds::snd_WaterAmb, 100);
  SoundSystem::PlaySound(Sounds::snd_Pemmy_LevelComplete);
  SoundSystem::FadeAndStop(Sounds::music_InGame, 100);
  SoundSystem::PlaySound(Sounds::music_IntroLevels);
}

void ResultsScreen::DrawText(const std::string& text, double x, double y, double step) {
  letters_.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    // The space gets no clip but still advances i, which leaves its gap in the title.
    if (c == ' ') continue;
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(GameArt::Library().instantiate(std::string("Letter") + c));
    if (!clip) throw std::runtime_error(std::string("the symbol Letter") + c + " is not a clip");
    clip->setPosition(x + step * static_cast<double>(i), y);
    letters_.push_back(std::move(clip));
  }

  anchor_ = std::make_shared<GameObject>();
  if (GameSettings::Cam) GameSettings::Cam->Add(anchor_, "default");

  // One tick for each clip, not for each character, so the index in dropLetter stays inside
  // letters_.
  letterTimer_ = std::make_unique<Thread>(LetterEveryMs, static_cast<int>(letters_.size()));
  letterTimer_->SetCallback([this] { dropLetter(); });
  letterTimer_->OnEnd([this] { letters_.clear(); });
  letterTimer_->Start();
}

void ResultsScreen::dropLetter() {
  // Counter is used as a count from 1, hence the k - 1 below.
  const int k = letterTimer_->Counter;
  const auto& clip = letters_.at(static_cast<std::size_t>(k - 1));
  addChild(clip);
  // The resting height must be read before the clip is moved above the top edge, as the tween
  // needs it as its end value.
  const double restY = clip->y();
  clip->y(-clip->height());
  drops_.push_back(rt::Tween::to(
      clip, [](rt::MovieClip& l, double v) { l.y(v); }, -clip->height(), restY, DropSeconds, true,
      rt::Easing::elasticOut));
  if (!anchor_->Cam) return;
  anchor_->Pos = {clip->x() + LetterWidth / 2, restY};  // the burst comes from the letter
  FlowerExplosion(anchor_).Start(false);
}

void ResultsScreen::Next() {
  // The local copy keeps the level alive while Remove runs. Hide may release this screen, so
  // nothing after it touches a member.
  if (const auto level = GameSession::currentLevel) level->Remove();
  Hide();
  LevelsScreen::Show();
}

void ResultsScreen::Hide() {
  if (!instance) return;
  // Clearing instance first makes a repeated call return at once, while the local pointer keeps
  // the screen alive until it has left its parent.
  const auto screen = std::exchange(instance, nullptr);
  if (screen->letterTimer_) screen->letterTimer_->Stop();
  if (GameSettings::Cam) GameSettings::Cam->ClearLayer("default");
  ParticleManager::getInstance().Flush(true);
  Visible = false;
  screen->removeFromParent();
}
