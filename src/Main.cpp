#include "Main.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <BuildSettings.hpp>
#include <nlohmann/json.hpp>

#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameClasses.hpp"
#include "Game/GameConst.hpp"
#include "Game/GameSettings.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/LadyBug.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/LevelsScreen.hpp"
#include "Game/UI/LogoScreen.hpp"
#include "Game/UI/MainMenu.hpp"
#include "Game/UI/MuteBadge.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Services/Advertising.hpp"
#include "Runtime/Services/FriendlyCard.hpp"
#include "Runtime/Services/RatePrompt.hpp"
#include "Runtime/Store/DataDir.hpp"

using nlohmann::json;

// ---- reading the saved progress ---------------------------------------------------------
namespace {

json position(const rt::Point& p) { return {{"x", p.x}, {"y", p.y}}; }

/// The level's part of the state dump: which level, the flowers still to gather, where the
/// ladybug, the boat and the camera are.
void levelFields(json& s) {
  const BasicLevel* level = GameSession::currentLevel.get();
  s["level"] = level ? json(level->Index) : json(nullptr);
  s["flowersLeft"] = level ? json(level->TotalFlowers - level->FlowersGathered) : json(nullptr);
  std::shared_ptr<LadyBug> bug;
  if (GameSettings::Cam)
    for (const auto& b : GameSettings::Cam->GetGameObjects<LadyBug>()) bug = b;
  s["ladybug"] = bug ? position(bug->Pos) : json(nullptr);
  s["boat"] = level && level->boat ? position(level->boat->Pos) : json(nullptr);
  s["camera"] = GameSettings::Cam ? position(GameSettings::Cam->Pos) : json(nullptr);
}

/// The screens and dialogs, by the class names they report: whichever of them is topmost on
/// the root is the screen the player sees.
constexpr std::string_view kScreens[] = {"LogoScreen", "MainMenu",   "LevelsScreen",       "ResultsScreen",
                                         "ConfirmDlg", "HelpScreen", "ConfirmQuitToLevels"};

/// The state dump's "screen": the topmost screen or dialog on the root, else "Level" while a
/// level is being played, else null.
json screenField() {
  if (GameSession::game) {
    const auto& kids = GameSession::game->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      const std::string name = (*it)->className();
      if (std::find(std::begin(kScreens), std::end(kScreens), name) != std::end(kScreens)) return name;
    }
  }
  return GameSession::currentLevel ? json("Level") : json(nullptr);
}

bool isCount(const json& v, int lo, int hi) {
  if (!v.is_number_integer()) return false;
  const auto n = v.get<std::int64_t>();
  return n >= lo && n <= hi;
}

bool isScore(const json& v) { return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0; }

void badKey(std::string_view key, const json& v, std::string_view expected) {
  rt::log::warn("saved progress: \"{}\" holds {}, expected {}; using its default", key, v.dump(), expected);
}

/// The stored list of level numbers, or none for a value of another shape. A bad entry is
/// dropped alone (and logged): every good level number is kept, so the next save, which writes
/// the list back, loses no completed level.
std::optional<std::vector<int>> readProgress(const json& v) {
  if (!v.is_array()) return std::nullopt;
  std::vector<int> out;
  for (const json& n : v) {
    if (isCount(n, 0, GameConst::NUMBER_OF_LEVELS))
      out.push_back(n.get<int>());
    else
      rt::log::warn("saved progress: \"progress\" holds {}, not a level number 0 to {}; dropped it", n.dump(),
                    GameConst::NUMBER_OF_LEVELS);
  }
  return out;
}

/// The stored best scores: none for null; false for a value of another shape. A bad score
/// counts as 0 and a list of the wrong length is cut or filled with 0 to one per level: the
/// good scores are kept where they stand.
bool readMaxScores(const json& v, std::optional<std::vector<double>>& out) {
  if (v.is_null()) {
    out.reset();
    return true;
  }
  if (!v.is_array()) return false;
  if (v.size() != GameConst::NUMBER_OF_LEVELS)
    rt::log::warn("saved progress: \"maxScores\" holds {} scores, not {}; kept the first ones", v.size(),
                  GameConst::NUMBER_OF_LEVELS);
  std::vector<double> scores(GameConst::NUMBER_OF_LEVELS, 0.0);
  for (std::size_t i = 0; i < v.size() && i < scores.size(); ++i) {
    if (isScore(v[i]))
      scores[i] = v[i].get<double>();
    else
      rt::log::warn("saved progress: \"maxScores\" holds {} for level {}, not a score of 0 or more; counted as 0",
                    v[i].dump(), i + 1);
  }
  out = std::move(scores);
  return true;
}

/// A total score as the save keeps it: a whole number while a double holds it exactly (up to
/// 2^53), else the double itself, so that no total ever comes back negative or wrapped.
json scoreJson(double score) {
  constexpr double kExact = 9007199254740992.0;  // 2^53
  if (score >= 0 && score <= kExact) return static_cast<std::int64_t>(score);
  return score;
}

/// A saved achievement record, or none when it is not one of a known id.
std::optional<Achievement> readAchievement(const json& r) {
  if (!r.is_object()) return std::nullopt;
  const auto id = r.find("id"), available = r.find("available"), text = r.find("text");
  if (id == r.end() || !id->is_string() || !ScoreSystem::FindAchievement(id->get<std::string>())) return std::nullopt;
  if (available == r.end() || !isCount(*available, 0, 1)) return std::nullopt;
  if (text == r.end() || !text->is_string()) return std::nullopt;
  return Achievement{id->get<std::string>(), available->get<int>(), text->get<std::string>()};
}

json toJson(const Achievement& a) { return {{"id", a.id}, {"available", a.available}, {"text", a.text}}; }

/// What one save writes, copied on the frame as plain values: turning them into the store's
/// record is left to the save worker.
struct ProgressSnapshot {
  std::uint64_t clears = 0;                  // ClearProgress calls before it
  std::optional<std::vector<int>> progress;  // none: the stored list stays as it is
  std::optional<std::vector<double>> maxScores;
  double finalScore = 0;
  std::vector<Achievement> achievements;
  int jumpingPower = 0;
};

/// The worker's part of a save: the snapshot into the store, the store onto the disk.
bool writeProgress(rt::LocalStore& store, const ProgressSnapshot& s, std::uint64_t& clearsWritten) {
  // A clear whose own save was dropped for a newer one still wipes the store, here.
  if (s.clears != clearsWritten) {
    store.clear();
    clearsWritten = s.clears;
  }
  if (s.progress) store.set("progress", *s.progress);
  store.set("maxScores", s.maxScores ? json(*s.maxScores) : json(nullptr));
  store.set("finalScore", scoreJson(s.finalScore));
  json achievements = json::array();
  for (const Achievement& a : s.achievements) achievements.push_back(toJson(a));
  store.set("achievements", std::move(achievements));
  store.set("JumpingPower", s.jumpingPower);
  return store.flush();
}

}  // namespace

// ---- start-up ----------------------------------------------------------------------------

Main::Main() {
  name("Main");
  addedListener_ = addEventListener(rt::events::AddedToStage, [this](rt::Event&) { Init(); });
  frameListener_ = addEventListener(rt::events::EnterFrame, [this](rt::Event&) {
    if (!initialised_) return;
    removeEventListener(frameListener_);
    frameListener_ = 0;
    firstFrame();
  });
  addEventListener(GameSession::ShowAddNotice, [this](rt::Event&) { showAdd(); });
  addEventListener(GameSession::ShowRateNotice, [this](rt::Event&) { showRate(); });
  adPoll_.onTick = [this] { pollAd(); };
}

Main::~Main() {
  if (muteBadge_) muteBadge_->removeFromParent();
  if (auto stage = stage_.lock()) {
    stage->removeEventListener(deactivateListener_);
    stage->removeEventListener(activateListener_);
  }
  FlushSaves();
  if (GameSession::game == this) GameSession::game = nullptr;
  if (GameSession::root == this) GameSession::root = nullptr;
}

void Main::Init() {
  if (initialised_) return;
  removeEventListener(addedListener_);
  addedListener_ = 0;
  initialised_ = true;
  GameSession::game = this;
  GameSession::root = this;
  GameSettings::Init(std::static_pointer_cast<rt::DisplayObjectContainer>(self()));
  LoadProgress();
  rt::App* app = rt::App::current();
  if (app) {
    WaitForEachSave = app->options().headless;
    // After the stage's tick and the timers: what the frame asked to save is saved once.
    app->loop().addNoticePump([root = std::weak_ptr<Main>(std::static_pointer_cast<Main>(self()))] {
      if (const auto r = root.lock()) r->saveBetweenFrames();
    });
  }
  if (app && app->options().unlockAll) UnlockAll();
  // The screens' and the levels' symbols become their classes before the first screen is made.
  if (app) RegisterGameObjectClasses(app->symbols());
  if (app) {
    app->stateFields = [](json& s) {
      s["gameState"] = GameSession::gameState;
      s["score"] = ScoreSystem::Score();
      s["multiplier"] = ScoreSystem::Multiplier;
      s["finalScore"] = ScoreSystem::FinalScore();
      s["progress"] = GameSession::GameProgress;
      s["maxScores"] = ScoreSystem::MaxScores ? json(*ScoreSystem::MaxScores) : json(nullptr);
      json ids = json::array();
      for (const Achievement& a : ScoreSystem::UnlockedAchievements) ids.push_back(a.id);
      s["achievements"] = std::move(ids);
      s["muted"] = SoundSystem::Mixer && SoundSystem::Mixer->Mute() == 1;
      // Paused in the background (the runtime's field) or by the quit question (the camera).
      s["paused"] = s["paused"] == true || (GameSettings::Cam && GameSettings::Cam->paused);
      const auto* root = dynamic_cast<const Main*>(GameSession::game);
      s["interstitial"] = root && root->Ads() && root->Ads()->showing();
      levelFields(s);
      s["screen"] = screenField();
    };
  }
  showFirstScreen();
}

void Main::showFirstScreen() {
  // --start-level skips the menus, into a level the saved progress has opened.
  const rt::App* app = rt::App::current();
  if (app && app->options().startLevel) {
    const int level = *app->options().startLevel;
    if (level == 1 || !BasicLevel::IsLevelLocked(level - 1)) {
      GameSession::LoadLevel(level);
      return;
    }
    rt::log::warn("level {} is still locked (finish level {} first, or use --unlock-all); showing the menu", level,
                  level - 1);
  }
  // The logo comes first when the build has it switched on, or --logo asks for it.
  if (GameConst::SHOW_LOGO_SCEREN || (app && app->options().logo))
    LogoScreen::Show([] { MainMenu::Show(); });
  else
    MainMenu::Show();
}

void Main::firstFrame() {
  ifAddStillLoading = false;
  wasAppMinimized = false;
  adUnitId = buildsettings::AdUnitId;
  rt::Stage* stage = this->stage();
  if (!stage) return;
  stage->scaleMode(rt::ScaleMode::ExactFit);

  ads_ = std::make_unique<rt::Advertising>(*stage, rt::Advertising::providerFromName(buildsettings::AdProvider));
  ads_->init(adUnitId);
  ads_->onDismissed = [this] { ads_->loadInterstitial(); };
  ads_->loadInterstitial();

  stage_ = stage->weak_from_this();
  deactivateListener_ = stage->addEventListener(rt::events::Deactivate, [this](rt::Event&) { handleDeactivate(); });
  activateListener_ = stage->addEventListener(rt::events::Activate, [this](rt::Event&) { handleActivate(); });

  rate_ = std::make_unique<rt::RatePrompt>(*stage, buildsettings::RateAddress);
  muteBadge_ = MuteBadge::Attach(*stage);
  ratePromptAllowed = 1;
  ratePromptShown.reset();
}

// ---- saved progress ----------------------------------------------------------------------

rt::LocalStore* Main::Store() {
  if (!store_) {
    std::filesystem::path dir = DataDir;
    if (dir.empty()) dir = rt::App::current() ? rt::App::current()->dataDir() : rt::defaultDataDir();
    store_ = rt::LocalStore::open(dir, so_name);
  }
  return store_ ? &*store_ : nullptr;
}

void Main::RequestSave() { saveRequested_ = true; }

void Main::saveBetweenFrames() {
  if (saveRequested_) SaveProgress();
  if (saves_ && WaitForEachSave) saves_->wait();
  tellIfUnsaved();
}

void Main::WaitForSaves() {
  if (saves_) saves_->wait();
}

void Main::FlushSaves() {
  if (saveRequested_) SaveProgress();
  WaitForSaves();
}

void Main::SaveProgress() {
  saveRequested_ = false;
  rt::LocalStore* store = Store();
  if (!store) return;
  // A run with every level opened for it (--unlock-all) keeps the player's own progress.
  const std::vector<int>& progress = GameSession::OwnProgress ? *GameSession::OwnProgress : GameSession::GameProgress;
  ProgressSnapshot snapshot{.clears = clears_,
                            .progress = progress.size() != 1 ? std::optional(progress) : std::nullopt,
                            .maxScores = ScoreSystem::MaxScores,
                            .finalScore = ScoreSystem::FinalScore(),
                            .achievements = ScoreSystem::UnlockedAchievements,
                            .jumpingPower = Boat::JumpingPower()};
  // From the first save on, only the worker touches the store.
  if (!saves_) saves_.emplace();
  saves_->submit([store, &written = clearsWritten_, snapshot = std::move(snapshot)] {
    return writeProgress(*store, snapshot, written);
  });
}

void Main::tellIfUnsaved() {
  // The log has the reason; the player hears once a run, on screen, that this play will be lost.
  if (toldUnsaved_ || !saves_ || saves_->failed() == 0) return;
  toldUnsaved_ = true;
  if (rt::Stage* stage = this->stage())
    rt::showFriendlyCard(*stage, "Not saved",
                         "Your progress cannot be saved on this computer, so it will be gone when the game closes.");
}

void Main::LoadProgress() {
  rt::LocalStore* store = Store();
  if (!store) return;

  if (const json* v = store->get("progress")) {
    if (auto progress = readProgress(*v))
      GameSession::GameProgress = std::move(*progress);
    else
      badKey("progress", *v, "a list of level numbers 0 to 30");
  }

  if (const json* v = store->get("maxScores"); v && !readMaxScores(*v, ScoreSystem::MaxScores))
    badKey("maxScores", *v, "a list of 30 scores of 0 or more, or null");

  double finalScore = 0;
  if (const json* v = store->get("finalScore"); v && !(v->is_number() && v->get<double>() == 0)) {
    if (isScore(*v))
      finalScore = v->get<double>();
    else
      badKey("finalScore", *v, "a score of 0 or more");
  }
  ScoreSystem::FinalScore(finalScore);

  if (const json* v = store->get("achievements")) {
    if (v->is_array()) {
      std::vector<Achievement> saved;
      for (const json& r : *v) {
        if (auto a = readAchievement(r))
          saved.push_back(std::move(*a));
        else
          rt::log::warn("saved progress: {} is not an achievement record of a known id; skipped", r.dump());
      }
      ScoreSystem::LoadAchievements(saved);
    } else {
      badKey("achievements", *v, "a list of achievement records");
    }
  }
  // "JumpingPower" is never read: the boat starts every run at its maximum.
}

void Main::ClearProgress() {
  ++clears_;  // the next save wipes the store before it writes
  GameSession::GameProgress = {0};
  ScoreSystem::MaxScores.reset();
  ScoreSystem::Reset();
  ScoreSystem::ResetAchievements();
  ScoreSystem::ResetFinalScore();
  ScoreSystem::RegisterAchievement(ScoreSystem::AC_ClearScores);
  Boat::JumpingPower(Boat::MaxJumpingPower);
  LevelsScreen::LevelPlayed = false;
  SaveProgress();
}

void Main::UnlockAll() {
  std::vector<int>& progress = GameSession::GameProgress;
  if (!GameSession::OwnProgress) GameSession::OwnProgress = progress;
  progress.clear();
  for (int level = 0; level < GameConst::NUMBER_OF_LEVELS; ++level) progress.push_back(level);
}

void Main::ResetProgress() { GameSession::GameProgress.clear(); }

// ---- advertising and the rating prompt ---------------------------------------------------

void Main::showAdd() {
  if (ifAddStillLoading) return;
  ifAddStillLoading = true;
  adPoll_.reset();
  adPoll_.start();
}

void Main::pollAd() {
  // No time limit: the poll goes on until an interstitial is ready while the game is in front.
  if (!ads_ || !ads_->isInterstitialReady() || wasAppMinimized) return;
  adPoll_.stop();
  ifAddStillLoading = false;
  ads_->showInterstitial();
}

void Main::showRate() {
  if (ratePromptAllowed != 1 || ratePromptShown || !rate_) return;
  rate_->create("", "Rate My App", "If you like this app, please rate it 5 stars!");
  ratePromptShown = 1;
  rate_->show("Rate This App", "Please rate my app if you like it!");
}

// ---- background and foreground -----------------------------------------------------------

void Main::handleDeactivate() {
  wasAppMinimized = true;
  if (rt::App* app = rt::App::current()) app->mixer().setMasterVolume(0);
}

void Main::handleActivate() {
  wasAppMinimized = false;
  if (rt::App* app = rt::App::current()) app->mixer().setMasterVolume(1);
}

// ---- tests and the end of the run --------------------------------------------------------

void Main::Reset() {
  LevelsScreen::Reset();
  GameSession::Reset();
  MainMenu::instance.reset();
  LogoScreen::Reset();
}
