/*
 * Keeps the running score, the best score of each level and the achievements, all in static state
 * shared by the whole game. Points pass through Register into Score, which holds the total at zero
 * or above, and RegisterLevelScore then compares that total with the level's best. Each
 * achievement is a live static record reached through a table of pointers, while
 * UnlockedAchievements holds copies of the earned ones; the two are matched by id and have to
 * change together. Three resets differ in reach: the run's values, the achievements, or
 * everything.
 */
#include "Game/ScoreSystem.hpp"

#include <algorithm>
#include <cmath>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Tools/HelpersUtils.hpp"
#include "Game/GameConst.hpp"
#include "Game/GameSession.hpp"
#include "Game/UI/ComboNotif.hpp"
#include "Runtime/Core/Log.hpp"

// ---- the table

Achievement ScoreSystem::AC_FirstBug{"AC_FirstBug", 1, "First Airborne"};
Achievement ScoreSystem::AC_Overboard{"AC_Overboard", 1, "Overboard"};
Achievement ScoreSystem::AC_HalfWay{"AC_HalfWay", 1, "Half Way There"};
Achievement ScoreSystem::AC_Butterfly{"AC_Butterfly", 1, "Butterfly Owned"};
Achievement ScoreSystem::AC_Bird{"AC_Bird", 1, "Parrot Owned"};
Achievement ScoreSystem::AC_HitOnTheHead{"AC_HitOnTheHead", 1, "Heads Up"};
Achievement ScoreSystem::AC_HitPemmy{"AC_HitPemmy", 1, "Pemmy Hit"};
Achievement ScoreSystem::AC_BigFlower{"AC_BigFlower", 1, "Big Flower"};
Achievement ScoreSystem::AC_TheMatrix{"AC_TheMatrix", 1, "The Matrix"};
Achievement ScoreSystem::AC_Present{"AC_Present", 1, "Oh a Present"};
Achievement ScoreSystem::AC_Olympiics{"AC_Olympiics", 1, "Olympics"};
Achievement ScoreSystem::AC_BigFish{"AC_BigFish", 1, "Big Fish"};
Achievement ScoreSystem::AC_Fisherman{"AC_Fisherman", 1, "Fisherman"};
Achievement ScoreSystem::AC_Supermarket{"AC_Supermarket", 1, "Supermarket"};
Achievement ScoreSystem::AC_HiddenCoin{"AC_HiddenCoin", 1, "Hidden Coin"};
Achievement ScoreSystem::AC_Submarine{"AC_Submarine", 1, "Submarine"};
Achievement ScoreSystem::AC_Welcome{"AC_Welcome", 1, "Started the Game"};
Achievement ScoreSystem::AC_Help{"AC_Help", 1, "Looked for Help"};
Achievement ScoreSystem::AC_LevelsPlay{"AC_LevelsPlay", 1, "Menu Fun"};
Achievement ScoreSystem::AC_BigBird{"AC_BigBird", 1, "Big Bird"};
Achievement ScoreSystem::AC_PemmyFan{"AC_PemmyFan", 1, "PemmyPad Fan"};
Achievement ScoreSystem::AC_Credits{"AC_Credits", 1, "Read Credits"};
Achievement ScoreSystem::AC_BrokenButton{"AC_BrokenButton", 1, "Broken Button"};
Achievement ScoreSystem::AC_UnlockedGame{"AC_UnlockedGame", 1, "iPhone Game"};
Achievement ScoreSystem::AC_ClearScores{"AC_ClearScores", 1, "New Start"};
Achievement ScoreSystem::AC_WiseChoice{"AC_WiseChoice", 1, "Wise Move"};
Achievement ScoreSystem::AC_Overview{"AC_Overview", 1, "Your first overview"};
Achievement ScoreSystem::AC_AirTime{"AC_AirTime", 1, "Amazing Air time"};
Achievement ScoreSystem::AC_PemmyKiss{"AC_PemmyKiss", 1, "Charming"};
Achievement ScoreSystem::AC_Fireworks{"AC_Fireworks", 1, "Fireworks"};
Achievement ScoreSystem::AC_Completed{"AC_Completed", 1, "Beat the game!!!"};
Achievement ScoreSystem::AC_SecretSpeaker{"AC_SecretSpeaker", 1, "Secret Message"};
Achievement ScoreSystem::AC_Teleport{"AC_Teleport", 1, "Teleport found"};
Achievement ScoreSystem::AC_Sports{"AC_Sports", 1, "Sports Season"};
Achievement ScoreSystem::AC_ProPlayer{"AC_ProPlayer", 1, "Pro Player"};
Achievement ScoreSystem::AC_PigHit{"AC_PigHit", 1, "Help from Ormund"};
Achievement ScoreSystem::AC_OrmundScores{"AC_OrmundScores", 1, "Ormund Scored"};

namespace {

// Holds pointers, not copies, so a change made through the table or FindAchievement is seen by
// code that names the static record directly. A new achievement needs its record above, an entry
// here and a larger AchievementCount; without the entry it cannot be found by id, loaded or reset.
const std::array<Achievement*, ScoreSystem::AchievementCount> table = {
    &ScoreSystem::AC_FirstBug,     &ScoreSystem::AC_Overboard,     &ScoreSystem::AC_HalfWay,
    &ScoreSystem::AC_Butterfly,    &ScoreSystem::AC_Bird,          &ScoreSystem::AC_HitOnTheHead,
    &ScoreSystem::AC_HitPemmy,     &ScoreSystem::AC_BigFlower,     &ScoreSystem::AC_TheMatrix,
    &ScoreSystem::AC_Present,      &ScoreSystem::AC_Olympiics,     &ScoreSystem::AC_BigFish,
    &ScoreSystem::AC_Fisherman,    &ScoreSystem::AC_Supermarket,   &ScoreSystem::AC_HiddenCoin,
    &ScoreSystem::AC_Submarine,    &ScoreSystem::AC_Welcome,       &ScoreSystem::AC_Help,
    &ScoreSystem::AC_LevelsPlay,   &ScoreSystem::AC_BigBird,       &ScoreSystem::AC_PemmyFan,
    &ScoreSystem::AC_Credits,      &ScoreSystem::AC_BrokenButton,  &ScoreSystem::AC_UnlockedGame,
    &ScoreSystem::AC_ClearScores,  &ScoreSystem::AC_WiseChoice,    &ScoreSystem::AC_Overview,
    &ScoreSystem::AC_AirTime,      &ScoreSystem::AC_PemmyKiss,     &ScoreSystem::AC_Fireworks,
    &ScoreSystem::AC_Completed,    &ScoreSystem::AC_SecretSpeaker, &ScoreSystem::AC_Teleport,
    &ScoreSystem::AC_Sports,       &ScoreSystem::AC_ProPlayer,     &ScoreSystem::AC_PigHit,
    &ScoreSystem::AC_OrmundScores,
};

// The table as the game starts, taken right after the records above are made (same file, so
// in order), for ResetEverything.
const std::vector<Achievement> startingTable = [] {
  // Copies by value in table order, so entry i here is the starting state of *table[i], whatever
  // happens to the live record later.
  std::vector<Achievement> copy;
  for (const Achievement* a : table) copy.push_back(*a);
  return copy;
}();

// Compares ids only; a listed copy whose text differs from the live record still counts as
// unlocked.
bool isUnlocked(std::string_view id) {
  return std::any_of(ScoreSystem::UnlockedAchievements.begin(), ScoreSystem::UnlockedAchievements.end(),
                     [id](const Achievement& u) { return u.id == id; });
}

}  // namespace

// ---- scores

void ScoreSystem::Score(double value) { score_ = value < 0 ? 0 : value; }

// Going through Score applies the floor to deductions as well: at 50, registering -80 leaves 0,
// not -30.
void ScoreSystem::Register(double points) { Score(score_ + points); }

void ScoreSystem::Register(const rt::DisplayObject& object) {
  // The cast fails for a display object that is no GameObject, which has no class to look a score
  // up by; it is logged and scores nothing.
  const auto* obj = dynamic_cast<const GameObject*>(&object);
  if (!obj) {
    rt::log::warn("Passing non-GameObject to Score System");
    return;
  }
  // The class name picks the base value, and the multiplier is the one in force now: a class worth
  // 200 at a Multiplier of 3 adds 600.
  Register(GameConst::ClassScore(obj->SelfClass()) * Multiplier);
}

std::string ScoreSystem::ScoreFormatted() { return HelpersUtils::getInstance().FormatComma(score_); }

void ScoreSystem::RegisterLevelScore(int level) {
  // Levels count from 1. The check must come before the indexing below, where level 0 would wrap
  // round to a huge index.
  if (level < 1 || level > GameConst::NUMBER_OF_LEVELS) {
    rt::log::warn("ScoreSystem: no level {} to record a score for", level);
    return;
  }
  // The list is made at the first recorded level, with 0 for every level, so an empty MaxScores
  // means that nothing has been recorded.
  if (!MaxScores) MaxScores.emplace(GameConst::NUMBER_OF_LEVELS, 0.0);
  double& best = (*MaxScores)[static_cast<std::size_t>(level - 1)];
  // Strictly less, so equalling the best changes nothing, and neither does a score of 0 on a level
  // not yet scored.
  if (best < score_) {
    best = score_;
    finalScore_ += score_;
  }
}

// Rounds only what is handed out; finalScore_ itself keeps its fraction, so rounding errors do not
// add up.
double ScoreSystem::FinalScore() { return std::round(finalScore_); }

std::string ScoreSystem::FinalScoreFormatted() { return HelpersUtils::getInstance().FormatComma(FinalScore()); }

// Clears only the values of one run. MaxCombo, the level bests, the final score and the
// achievements stay.
void ScoreSystem::Reset() {
  score_ = 0;
  Multiplier = 1;
  HitsOnTheHead = 0;
}

void ScoreSystem::Submit(const std::function<void()>&) {}

// ---- achievements

void ScoreSystem::RegisterAchievement(Achievement& a) {
  // An achievement already earned returns here, so repeated triggers show no second notice and ask
  // for no second save.
  if (a.available == 0) return;
  // Cleared before the copy below is taken, so the listed copy also says 0, and loading that copy
  // later keeps the achievement earned.
  a.available = 0;
  if (!isUnlocked(a.id)) UnlockedAchievements.push_back(a);
  ComboNotif::Show(a.text);
  GameSession::RequestSave();
}

void ScoreSystem::ResetAchievements() {
  // Works from the unlocked list, so it must run before the list is emptied. Only `available` is
  // put back; a text changed by LoadAchievements stays.
  for (const Achievement& u : UnlockedAchievements)
    if (Achievement* a = FindAchievement(u.id)) a->available = 1;
  UnlockedAchievements = {};
}

// Merges saved records into the live ones by id, without the notice or the save request that
// earning one brings. An unknown id is logged and skipped, and the rest still load.
void ScoreSystem::LoadAchievements(const std::vector<Achievement>& saved) {
  for (const Achievement& r : saved) {
    Achievement* a = FindAchievement(r.id);
    if (!a) {
      rt::log::warn("saved progress: no achievement '{}'; skipped", r.id);
      continue;
    }
    a->available = r.available;
    a->text = r.text;
    // If an id occurs twice in the saved list, the later record overwrites the live fields, but
    // the unlocked list keeps only the first.
    if (!isUnlocked(r.id)) UnlockedAchievements.push_back(r);
  }
}

// A linear search that returns the live record for changing in place, or null for an unknown id,
// which callers have to check.
Achievement* ScoreSystem::FindAchievement(std::string_view id) {
  for (Achievement* a : table)
    if (a->id == id) return a;
  return nullptr;
}

const std::array<Achievement*, ScoreSystem::AchievementCount>& ScoreSystem::Achievements() { return table; }

void ScoreSystem::ResetEverything() {
  Reset();
  MaxCombo = 0;
  MaxScores.reset();
  finalScore_ = 0;
  UnlockedAchievements = {};
  // Assigns through the pointers, so the records keep their addresses and existing references stay
  // valid. Unlike ResetAchievements this covers every record, listed as unlocked or not, and
  // restores the texts too.
  for (std::size_t i = 0; i < table.size(); ++i) *table[i] = startingTable[i];
}
