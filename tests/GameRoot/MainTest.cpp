// The application root: its start-up, the saved progress with its read-back rules, clearing,
// the interstitial poll, the rating prompt, the background and the state dump.

#include "Main.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <BuildSettings.hpp>

#include "Engine/Tools/Camera2D.hpp"
#include "Kit/GameFixture.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Services/Advertising.hpp"
#include "Runtime/Services/CardDialog.hpp"
#include "Runtime/Services/FriendlyCard.hpp"
#include "Runtime/Services/RatePrompt.hpp"
#include "Support/LogCapture.hpp"
#include "Support/ReadJson.hpp"

using nlohmann::json;

namespace {

// The ids in the order they are held, so comparing with a list checks the order as well.
std::vector<std::string> unlockedIds() {
  std::vector<std::string> ids;
  for (const Achievement& a : ScoreSystem::UnlockedAchievements) ids.push_back(a.id);
  return ids;
}

// One achievement as the save stores it. A won one has `available` 0, which is what the tests pass
// for achievements the player already owns.
json record(const char* id, int available, const char* text) {
  return {{"id", id}, {"available", available}, {"text", text}};
}

// A best-score list with the same score for every level. The default of 30 is the full length;
// scores(5, 29) is one level short.
std::vector<double> scores(double each, std::size_t n = 30) { return std::vector<double>(n, each); }

/// The cards (interstitial, rate prompt) on the stage.
std::vector<rt::CardDialog*> cards(rt::Stage& stage) {
  // Only the stage's direct children are searched. The pointers are borrowed from the stage, so
  // they must not be used after a card has been closed.
  std::vector<rt::CardDialog*> out;
  for (const auto& c : stage.children())
    if (auto* d = dynamic_cast<rt::CardDialog*>(c.get())) out.push_back(d);
  return out;
}

// Sends the root a request as an event, so the prompts can be tested without playing a level. The
// event lives only for the call.
void notify(Main& root, std::string_view name) {
  rt::Event e(name);
  root.dispatchEvent(e);
}

}  // namespace

// Starts with no stored record and checks the statics, the root's own fields and the state dump
// against each other: the dump must tell the same defaults in its own form, such as 6 for
// GameState::Initialized and null for unset best scores.
TEST(MainTest, StartsInOrderAndAFirstRunHasEveryDefault) {
  gametest::Game game("main-first-run");
  Main& root = game.start();

  EXPECT_EQ(GameSession::game, &root);
  EXPECT_EQ(GameSession::currentLevel, nullptr);
  EXPECT_EQ(GameSession::gameState, GameState::Initialized);
  EXPECT_EQ(GameSession::GameProgress, std::vector<int>{0});
  EXPECT_FALSE(ScoreSystem::MaxScores);
  EXPECT_EQ(ScoreSystem::FinalScore(), 0);
  EXPECT_TRUE(ScoreSystem::UnlockedAchievements.empty());
  EXPECT_FALSE(std::filesystem::exists(game.storeFile())) << "loading writes nothing";

  // Settings came before the first screen: the menu's place is beneath the camera's layers.
  ASSERT_TRUE(GameSettings::Cam);
  ASSERT_GE(root.numChildren(), 4u);
  // Index 1 leaves exactly one child of the root below the camera's first layer.
  EXPECT_EQ(root.getChildIndex(*GameSettings::Cam->Layers[0]), 1);

  // The first frame set up advertising (preloading), the rating prompt and the stage.
  ASSERT_NE(root.Ads(), nullptr);
  ASSERT_NE(root.Rate(), nullptr);
  EXPECT_EQ(root.adUnitId, buildsettings::AdUnitId);
  EXPECT_EQ(root.ratePromptAllowed, 1);
  EXPECT_FALSE(root.ratePromptShown);
  EXPECT_FALSE(root.ifAddStillLoading);
  EXPECT_FALSE(root.wasAppMinimized);
  EXPECT_EQ(game.app->stage().scaleMode(), rt::ScaleMode::ExactFit);

  const json s = game.app->state();
  EXPECT_EQ(s["gameState"], 6);
  EXPECT_EQ(s["score"], 0);
  EXPECT_EQ(s["multiplier"], 1);
  EXPECT_EQ(s["finalScore"], 0);
  EXPECT_EQ(s["progress"], json::array({0}));
  EXPECT_TRUE(s["maxScores"].is_null());
  EXPECT_EQ(s["achievements"], json::array());
  EXPECT_EQ(s["muted"], false);
}

// Each case plants a store, starts a game on it and compares every loaded value, not only the one
// the case is about. That is how a bad key is shown to leave its neighbours alone.
TEST(MainTest, TheStoredRecordIsReadBackKeyByKey) {
  const json board = scores(0);
  json someBest = board;
  // The third level's best score has a fraction on purpose: best scores are read back unrounded,
  // while a total of 15.5 is read as 16.
  someBest[2] = 470.5;
  struct Case {
    const char* what;
    json stored;
    std::vector<int> progress;
    // nullopt means no best scores at all, which differs from a list of 30 zeros.
    std::optional<std::vector<double>> maxScores;
    double finalScore;
    std::vector<std::string> unlocked;
    // Text the log must contain. With "" the log must not mention the saved progress at all.
    const char* logged;  // "" for a clean read
  };
  const std::vector<Case> cases = {
      {"an empty store", json::object(), {0}, std::nullopt, 0, {}, ""},
      {"everything stored",
       {{"progress", {0, 1, 2}},
        {"maxScores", someBest},
        {"finalScore", 870},
        {"achievements", {record("AC_FirstBug", 0, "First Airborne"), record("AC_Bird", 0, "Parrot Owned")}},
        {"JumpingPower", 10}},
       {0, 1, 2},
       someBest.get<std::vector<double>>(),
       870,
       {"AC_FirstBug", "AC_Bird"},
       ""},
      {"an empty progress list counts as stored", {{"progress", json::array()}}, {}, std::nullopt, 0, {}, ""},
      {"a finalScore of 0", {{"finalScore", 0}}, {0}, std::nullopt, 0, {}, ""},
      {"a fractional total", {{"finalScore", 15.5}}, {0}, std::nullopt, 16, {}, ""},
      {"a maxScores of null", {{"maxScores", nullptr}}, {0}, std::nullopt, 0, {}, ""},
      {"any JumpingPower", {{"JumpingPower", 3}}, {0}, std::nullopt, 0, {}, ""},
      // Wrong shapes: that key takes its default, the others still load.
      {"progress as text", {{"progress", "0,1,2"}, {"finalScore", 40}}, {0}, std::nullopt, 40, {}, "\"progress\""},
      {"a negative level", {{"progress", {0, -1}}, {"finalScore", 40}}, {0}, std::nullopt, 40, {}, "\"progress\""},
      {"a level past 30", {{"progress", {0, 31}}}, {0}, std::nullopt, 0, {}, "\"progress\""},
      {"a fractional level", {{"progress", {0, 1.5}}}, {0}, std::nullopt, 0, {}, "\"progress\""},
      {"29 best scores",
       {{"maxScores", scores(5, 29)}, {"progress", {0, 1}}},
       {0, 1},
       [] {
         // The 29 good scores stay and the missing last one counts as 0.
         auto b = scores(5, 29);
         b.push_back(0);
         return b;
       }(),
       0,
       {},
       "\"maxScores\""},
      {"31 best scores", {{"maxScores", scores(5, 31)}}, {0}, scores(5), 0, {}, "\"maxScores\""},
      {"a negative best score",
       {{"maxScores",
         [&] {
           // This entry was 0 already, so the refused -1 reads as 0 and the expected list is
           // someBest unchanged.
           json b = someBest;
           b[7] = -1;
           return b;
         }()}},
       {0},
       someBest.get<std::vector<double>>(),
       0,
       {},
       "\"maxScores\""},
      {"a best score as text",
       {{"maxScores",
         [&] {
           // The text is not converted to 12. The entry falls back to 0, its value in someBest.
           json b = someBest;
           b[0] = "12";
           return b;
         }()}},
       {0},
       someBest.get<std::vector<double>>(),
       0,
       {},
       "\"maxScores\""},
      {"maxScores as a record", {{"maxScores", {{"1", 20}}}}, {0}, std::nullopt, 0, {}, "\"maxScores\""},
      {"a negative total",
       {{"finalScore", -3}, {"maxScores", board}},
       {0},
       board.get<std::vector<double>>(),
       0,
       {},
       "\"finalScore\""},
      {"a total as text", {{"finalScore", "870"}}, {0}, std::nullopt, 0, {}, "\"finalScore\""},
      {"achievements as text",
       {{"achievements", "AC_Bird"}, {"finalScore", 9}},
       {0},
       std::nullopt,
       9,
       {},
       "\"achievements\""},
      {"an unknown achievement is skipped alone",
       {{"achievements", {record("AC_Moon", 0, "To the Moon"), record("AC_Bird", 0, "Parrot Owned")}}},
       {0},
       std::nullopt,
       0,
       {"AC_Bird"},
       "AC_Moon"},
      {"an achievement that is not a record",
       {{"achievements", {"AC_Bird", record("AC_Help", 0, "Looked for Help")}}},
       {0},
       std::nullopt,
       0,
       {"AC_Help"},
       "not an achievement record"},
      {"an achievement with a bad field",
       {{"achievements", {json{{"id", "AC_Bird"}, {"available", "0"}, {"text", "x"}}, record("AC_Help", 0, "y")}}},
       {0},
       std::nullopt,
       0,
       {"AC_Help"},
       "not an achievement record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each case, gone at the end of the round. The values checked below are static,
    // so anything carried over from the case before would show as a mismatch.
    gametest::Game game("main-read-back");
    // Must come before start(), which reads the store.
    game.writeStore(c.stored);
    // Set up before start() so that it catches what the loading logs.
    testsupport::LogCapture logs;
    game.start();
    const std::string log = logs.text();
    EXPECT_EQ(GameSession::GameProgress, c.progress);
    // Both sides are optional: two unset ones are equal, and an unset one never equals a list, not
    // even one of zeros.
    EXPECT_EQ(ScoreSystem::MaxScores, c.maxScores);
    EXPECT_EQ(ScoreSystem::FinalScore(), c.finalScore);
    EXPECT_EQ(unlockedIds(), c.unlocked);
    // Being on the unlocked list is not enough: the achievement must also be marked as taken, or
    // the player could win it a second time.
    for (const std::string& id : c.unlocked)
      EXPECT_FALSE(ScoreSystem::IsAchievementAvailabe(*ScoreSystem::FindAchievement(id)));
    if (*c.logged)
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    else
      EXPECT_EQ(log.find("saved progress"), std::string::npos) << log;
  }
}

TEST(MainTest, ASaveWritesTheFiveKeysButLeavesABareProgressListAlone) {
  {
    // A fresh save: "progress" holding just 0 is not written.
    gametest::Game game("main-save-fresh");
    Main& root = game.start();
    // The fraction shows the rounding: 1234.6 is stored as 1235, and as a JSON integer rather than
    // as 1235.0.
    ScoreSystem::FinalScore(1234.6);
    root.SaveProgress();
    const json saved = game.readStore();
    EXPECT_FALSE(saved.contains("progress"));
    EXPECT_TRUE(saved["maxScores"].is_null());
    EXPECT_EQ(saved["finalScore"], 1235);
    EXPECT_TRUE(saved["finalScore"].is_number_integer());
    EXPECT_EQ(saved["achievements"], json::array());
    // Nothing here sets the power; a save writes 10 by itself.
    EXPECT_EQ(saved["JumpingPower"], 10);
  }
  {
    // A stored list stays as it was while GameProgress holds one element; two or more are written.
    gametest::Game game("main-save-kept");
    // The 4 differs from the 10 a save writes, so the check below can tell a rewritten key from an
    // untouched one.
    game.writeStore({{"progress", {0, 1, 2}}, {"JumpingPower", 4}});
    Main& root = game.start();
    // Shortens the list in memory only. The store still holds three levels, and a save must not
    // replace them with this single 0.
    GameSession::GameProgress = {0};
    root.SaveProgress();
    EXPECT_EQ(game.readStore()["progress"], json::array({0, 1, 2}));
    EXPECT_EQ(game.readStore()["JumpingPower"], 10) << "the stored power is never read back";
    GameSession::GameProgress = {0, 1, 2, 3};
    ScoreSystem::Score(300);
    // Level 3 has the index 2 in the list, as levels count from 1 here. With no earlier best score
    // the whole 300 goes into the total.
    ScoreSystem::RegisterLevelScore(3);
    root.SaveProgress();
    const json saved = game.readStore();
    EXPECT_EQ(saved["progress"], json::array({0, 1, 2, 3}));
    ASSERT_EQ(saved["maxScores"].size(), 30u);
    EXPECT_EQ(saved["maxScores"][2], 300);
    EXPECT_EQ(saved["finalScore"], 300);
  }
}

TEST(MainTest, TheGameAsksAndTheRootSavesOnceAfterTheFrameAndAtItsEnd) {
  gametest::Game game("main-save-asked");
  game.start();
  // The count is not tied to one store, so the checks compare with its value at this point instead
  // of expecting fixed numbers.
  const auto saves = rt::JsonFile::savesCompleted;
  const std::uint64_t before = saves();

  // However often a frame asks, one save follows it, holding what the last ask saw.
  const rt::ListenerId asker = game.app->stage().addEventListener(rt::events::EnterFrame, [](rt::Event&) {
    // Three totals and three requests within one frame. Saving on every request would raise the
    // count by 3, and saving on the first would store 100.
    for (double points : {100, 200, 300}) {
      ScoreSystem::FinalScore(points);
      GameSession::RequestSave();
    }
  });
  game.frame();
  EXPECT_EQ(saves(), before + 1);
  EXPECT_EQ(game.readStore()["finalScore"], 300);
  game.frame();
  EXPECT_EQ(saves(), before + 2) << "the listener asks again on the next frame";

  // Asked for after the last frame, the save is written as the root goes.
  game.app->stage().removeEventListener(asker);
  // No earlier save held 870, so the file can have it only from the save made while the root is
  // destroyed.
  ScoreSystem::FinalScore(870);
  GameSession::RequestSave();
  // The request alone writes nothing; it waits for the end of a frame or of the root.
  EXPECT_EQ(saves(), before + 2);
  // A weak pointer does not keep the root alive, so expired() below proves that its last owner has
  // let go and the destructor has run.
  const std::weak_ptr<Main> root = game.root;
  // The camera kept by GameSettings has its layers among the root's children, so it is let go
  // while the root still exists.
  GameSettings::Reset();  // the program's end, in its order
  // The parent owns the root too. Without this step the reset below would leave it alive and the
  // final save would not happen.
  game.root->removeFromParent();
  game.root.reset();
  ASSERT_TRUE(root.expired());
  EXPECT_EQ(testsupport::readJson(game.storeFile())["finalScore"], 870);
}

// Clearing has to reach three places: the values in memory, the achievements that can be won, and
// the stored record. The backup then tells how many saves it took.
TEST(MainTest, ClearingSavesOnceAndLeavesOnlyANewStart) {
  gametest::Game game("main-clear");
  const json before = {
      {"progress", {0, 1, 2, 3}},
      {"maxScores", scores(100)},
      {"finalScore", 3000},
      {"achievements", {record("AC_Bird", 0, "Parrot Owned"), record("AC_Help", 0, "Looked for Help")}},
      {"JumpingPower", 10}};
  game.writeStore(before);
  Main& root = game.start();
  // Makes sure the record was loaded; otherwise the checks after the clear would pass with nothing
  // to clear.
  ASSERT_EQ(GameSession::GameProgress.size(), 4u);
  // These three are values of the current play, absent from the stored record, and the clear must
  // reset them as well.
  ScoreSystem::Score(77);
  ScoreSystem::Multiplier = 1.6;
  ScoreSystem::HitsOnTheHead = 3;

  root.ClearProgress();

  EXPECT_EQ(GameSession::GameProgress, std::vector<int>{0});
  EXPECT_FALSE(ScoreSystem::MaxScores);
  EXPECT_EQ(ScoreSystem::Score(), 0);
  EXPECT_EQ(ScoreSystem::Multiplier, 1);
  EXPECT_EQ(ScoreSystem::HitsOnTheHead, 0);
  EXPECT_EQ(ScoreSystem::FinalScore(), 0);
  // Clearing wins an achievement of its own. It comes after the old ones are taken away, so it is
  // the only one left.
  EXPECT_EQ(unlockedIds(), std::vector<std::string>{"AC_ClearScores"});
  // The lost achievements can be won again.
  EXPECT_TRUE(ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_Bird));
  EXPECT_TRUE(ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_Help));
  ASSERT_EQ(gametest::notices(root).size(), 1u);
  EXPECT_EQ(gametest::textsUnder(*gametest::notices(root)[0]), std::vector<std::string>{"New Start"});

  // There is no "progress" key: the list is back to {0}, which a save leaves out, and the clear
  // removed the stored one.
  const json expected = {{"maxScores", nullptr},
                         {"finalScore", 0},
                         {"achievements", {record("AC_ClearScores", 0, "New Start")}},
                         {"JumpingPower", 10}};
  // Comparing the whole record also catches a key that should have gone.
  EXPECT_EQ(game.readStore(), expected);
  // One save: the one "New Start" asks for is folded into the clear's own, so the backup is
  // the record from before the clear.
  game.frame();
  // A save moves the previous record to the backup. A second one would have put the cleared record
  // there, and the frame above gave a waiting request its chance to run.
  EXPECT_EQ(testsupport::readJson(game.storeFile().string() + ".bak"), before);
}

// A save that is still waiting can be replaced by a newer one. The wipe must survive that, because
// the newer save alone does not remove a stored list.
TEST(MainTest, AClearFoldedIntoALaterSaveStillWipesTheStore) {
  gametest::Game game("main-clear-folded");
  // "oldKey" is none of the five keys a save writes, so it goes only if the store is really wiped.
  game.writeStore({{"progress", {0, 1, 2, 3}}, {"oldKey", 1}});
  Main& root = game.start();
  root.WaitForEachSave = false;  // saves pile up behind the worker as they would on the desktop
  // The clear's save may still wait when the next one comes and be dropped for it: whichever
  // runs, the store ends wiped.
  for (int round = 0; round < 20; ++round) {
    // Stores a long list again in every round. After the clear the list is {0}, which the last
    // save does not write, so a lost wipe would leave 0 to 3 in the file.
    GameSession::GameProgress = {0, 1, 2, 3};
    root.SaveProgress();
    root.ClearProgress();
    // The round's number marks the last save, so the check below can tell that its total reached
    // the file and not one from an earlier round.
    ScoreSystem::FinalScore(round);
    root.SaveProgress();
    const json saved = game.readStore();
    SCOPED_TRACE(round);
    EXPECT_FALSE(saved.contains("progress")) << saved.dump();
    EXPECT_FALSE(saved.contains("oldKey"));
    EXPECT_EQ(saved["finalScore"], round);
  }
}

TEST(MainTest, UnlockAllAndResetProgressChangeTheListWithoutSaving) {
  gametest::Game game("main-unlock-all");
  Main& root = game.start();
  root.UnlockAll();
  ASSERT_EQ(GameSession::GameProgress.size(), 30u);
  // The levels are numbered from 0 to 29 and stand in that order.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(GameSession::GameProgress[static_cast<std::size_t>(i)], i);
  root.ResetProgress();
  // ResetProgress leaves the list empty, whereas ClearProgress leaves {0}.
  EXPECT_TRUE(GameSession::GameProgress.empty());
  EXPECT_FALSE(std::filesystem::exists(game.storeFile()));

  rt::Options options;
  options.unlockAll = true;
  // The list was emptied just above, so the 30 levels found after this start can come only from
  // the option.
  gametest::Game other("main-unlock-all-option", options);
  other.start();
  EXPECT_EQ(GameSession::GameProgress.size(), 30u) << "--unlock-all opens every level at start-up";
}

// One prompt in a run is the limit, whether or not the player has closed it.
TEST(MainTest, TheRatingPromptShowsOnTheFirstRequestOfARunOnly) {
  gametest::Game game("main-rate");
  Main& root = game.start();
  rt::Stage& stage = game.app->stage();
  EXPECT_TRUE(cards(stage).empty());

  notify(root, GameSession::ShowRateNotice);  // the first level teardown
  ASSERT_EQ(cards(stage).size(), 1u);
  EXPECT_EQ(root.ratePromptShown, 1);
  const auto texts = gametest::textsUnder(*cards(stage)[0]);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Rate This App"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Please rate my app if you like it!"), texts.end());

  // Closes the first prompt so that any card found later would have to be a new one.
  root.Rate()->close();
  for (int teardown = 0; teardown < 3; ++teardown) {
    notify(root, GameSession::ShowRateNotice);
    // Gives a prompt that opens with a delay the time to appear.
    game.run(100);
  }
  EXPECT_TRUE(cards(stage).empty());
}

// A request starts a poll that ticks every 1000 ms and shows the interstitial once it is ready and
// the program is in front. ifAddStillLoading stays true from the request until the showing.
TEST(MainTest, AnInterstitialAskedForInTheBackgroundShowsOnlyAfterTheReturn) {
  // The steps below rely on the house provider's preloading time, so a build with another provider
  // skips them.
  if (std::string_view(buildsettings::AdProvider) != "house") GTEST_SKIP() << "this build has no house ads";
  gametest::Game game("main-ads");
  Main& root = game.start();
  game.run(2000);  // the preloaded interstitial is ready
  ASSERT_TRUE(root.Ads()->isInterstitialReady());

  // In front: the first poll tick, 1000 ms after the request, shows it.
  notify(root, GameSession::ShowAddNotice);
  notify(root, GameSession::ShowAddNotice);  // a second request while the poll runs starts no other
  EXPECT_TRUE(root.ifAddStillLoading);
  // 975 ms stop just short of the first tick; the 25 ms that follow complete the 1000.
  game.run(975);
  EXPECT_FALSE(root.Ads()->showing());
  game.run(25);
  EXPECT_TRUE(root.Ads()->showing());
  EXPECT_FALSE(root.ifAddStillLoading);
  root.Ads()->dismiss();  // which preloads the next one
  game.run(2000);
  // Ready before the program leaves the front, so only the background can be what holds the next
  // one back.
  ASSERT_TRUE(root.Ads()->isInterstitialReady());

  // In the background: ready, but the poll waits for the return.
  game.app->setActive(false);
  notify(root, GameSession::ShowAddNotice);
  // Ten ticks pass without a showing, and the poll neither gives up nor forgets the request.
  game.run(10000);
  EXPECT_FALSE(root.Ads()->showing());
  EXPECT_TRUE(root.ifAddStillLoading);
  game.app->setActive(true);
  // One tick's length is enough, because the poll was still running during the absence.
  game.run(1000);
  EXPECT_TRUE(root.Ads()->showing());
  EXPECT_FALSE(root.ifAddStillLoading);
  EXPECT_EQ(cards(game.app->stage()).size(), 1u) << "one interstitial for two requests";
}

TEST(MainTest, TheBackgroundSilencesEverySoundAtOnce) {
  gametest::Game game("main-background");
  Main& root = game.start();
  rt::AudioMixer& mixer = game.app->mixer();
  EXPECT_EQ(mixer.masterVolume(), 1.0f);
  // No frame runs between the change and the checks: the silence must not wait for a frame that
  // may not come in the background.
  game.app->setActive(false);
  EXPECT_TRUE(root.wasAppMinimized);
  EXPECT_EQ(mixer.masterVolume(), 0.0f);
  game.app->setActive(true);
  EXPECT_FALSE(root.wasAppMinimized);
  EXPECT_EQ(mixer.masterVolume(), 1.0f);
}

// The waits meet the limit from both sides: nothing at 99 ms, one call at 100 ms.
TEST(MainTest, LoadLevelRunsItsCallbackOnce100MsLater) {
  gametest::Game game("main-load-level");
  game.start();
  int called = 0;
  testsupport::LogCapture quiet{testsupport::LogCapture::QuietOnly{}};
  GameSession::LoadLevel(3, [&] { ++called; });
  game.wait(99);
  EXPECT_EQ(called, 0);
  game.wait(1);
  EXPECT_EQ(called, 1);
  // Ten times the delay again, to show that the timer fires once and does not repeat.
  game.wait(1000);
  EXPECT_EQ(called, 1);
}

TEST(MainTest, ProgressThatCannotBeSavedIsToldOnceARunOnScreen) {
  gametest::Game game("main-unsaved");
  // A file where the data directory should be: the store works in memory, every flush fails.
  std::filesystem::remove_all(game.dataDir);
  std::ofstream(game.dataDir) << "not a folder";
  testsupport::LogCapture quiet{testsupport::LogCapture::QuietOnly{}};
  Main& root = game.start();
  rt::Stage& stage = game.app->stage();
  EXPECT_EQ(stage.getChildByName(rt::kFriendlyCardName), nullptr) << "nothing to tell before a save";

  game.run(2500);  // the menu's welcome wins "Started the Game", which is saved at once
  // A missing child and a child of another type both end as null here, and the next line stops the
  // test for either.
  auto* card = dynamic_cast<rt::CardDialog*>(stage.getChildByName(rt::kFriendlyCardName));
  ASSERT_NE(card, nullptr);
  const auto texts = gametest::textsUnder(*card);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Not saved"), texts.end());
  // Closes the notice so that a second one would be noticed below.
  card->pressDefault();
  EXPECT_EQ(stage.getChildByName(rt::kFriendlyCardName), nullptr);

  // Two more saves that fail like the first, by the two ways that the root offers.
  root.SaveProgress();
  root.ClearProgress();
  game.run(100);
  EXPECT_EQ(stage.getChildByName(rt::kFriendlyCardName), nullptr) << "once a run is enough";
  // Looks for cards under any name, so a notice that came back differently named would be found
  // too.
  EXPECT_TRUE(cards(stage).empty());
}
