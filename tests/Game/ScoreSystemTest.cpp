// Scores, the multiplier, best scores per level and the running total; the achievement table,
// unlocking with its notice and save, loading and resetting.

#include "Game/ScoreSystem.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Engine/Objects/GameObject.hpp"
#include "Kit/GameFixture.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Support/LogCapture.hpp"

namespace {

// A game object of any class name, as the level's flowers and presents are.
class Gathered : public GameObject {
 public:
  // Points are looked up by the name className() returns, so one class can stand in for flowers,
  // presents and names that have no points.
  explicit Gathered(std::string cls) : cls_(std::move(cls)) {}
  [[nodiscard]] std::string className() const override { return cls_; }

 private:
  std::string cls_;
};

// ScoreSystem keeps its state in statics, which outlive a test. Clearing them in the destructor
// keeps scores, best scores, unlocked achievements and loaded texts from leaking into the next
// test, even when an ASSERT ends this one early.
struct ScoreSystemTest : ::testing::Test {
  ~ScoreSystemTest() override { ScoreSystem::ResetEverything(); }
};

}  // namespace

TEST_F(ScoreSystemTest, GatheredObjectsScoreTheirClassPointsTimesTheMultiplier) {
  const struct {
    const char* cls;
    double multiplier;
    double points;
  } cases[] = {
      {"WhiteFlower", 1, 10},
      {"BlueFlower", 1, 15},
      {"OrangeFlower", 1, 20},
      {"PinkFlower", 1, 25},
      {"VioletFlower", 1, 30},
      {"SunFlower", 1, 35},
      {"ShineFlower", 1, 50},
      {"Present", 1, 200},
      {"BasketBallNet", 1, 300},
      {"ShineFlower", 1.4, 70},
      {"Present", 0.5, 100},
      // 1 + 0.2 + 0.2 + 0.2 is 1.5999999999999999 in 64-bit reals.
      {"WhiteFlower", 1 + GameConst::Multi_Butterfly + GameConst::Multi_Butterfly + GameConst::Multi_Butterfly,
       15.999999999999998},
      // Classes without a "Score_" constant score nothing, whatever the multiplier.
      {"Bird", 3, 0},
      {"HiddenCoin", 1, 0},
      {"", 1, 0},
  };
  for (const auto& c : cases) {
    // Reset has to come first: it sets the multiplier back to 1 as well as the score to 0, so the
    // other way round each row would score at a multiplier of 1.
    ScoreSystem::Reset();
    ScoreSystem::Multiplier = c.multiplier;
    ScoreSystem::Register(Gathered(c.cls));
    // The comparison is exact, with no tolerance, so the score must hold the unrounded product: 10
    // times 1.5999999999999999 is expected as 15.999999999999998 and not as 16.
    EXPECT_EQ(ScoreSystem::Score(), c.points) << c.cls << " x " << c.multiplier;
  }
}

TEST_F(ScoreSystemTest, PlainPointsAddUnmultipliedAndNonGameObjectsAreLogged) {
  ScoreSystem::Multiplier = 2;
  // A number passed to Register is added as it stands: with the multiplier at 2 the coin still
  // gives 1000, not 2000. This is also how a hidden coin scores at all, as its class name alone is
  // worth 0 in the table above.
  ScoreSystem::Register(GameConst::HiddenCoin);
  EXPECT_EQ(ScoreSystem::Score(), 1000);

  // The capture must exist before the call to catch its message. A display object that isn't a
  // GameObject leaves the score at 1000.
  testsupport::LogCapture logs;
  ScoreSystem::Register(rt::Sprite());
  EXPECT_EQ(ScoreSystem::Score(), 1000);
  EXPECT_NE(logs.text().find("Passing non-GameObject to Score System"), std::string::npos);
}

// The floor holds on both ways in: setting a negative score directly, and adding negative points,
// where 40 - 100 would give -60 but reads 0.
TEST_F(ScoreSystemTest, TheScoreNeverGoesBelowZero) {
  ScoreSystem::Score(-5);
  EXPECT_EQ(ScoreSystem::Score(), 0);
  ScoreSystem::Register(40);
  ScoreSystem::Register(-100);
  EXPECT_EQ(ScoreSystem::Score(), 0);
}

// The two scores drop their fractions differently. The level score is cut when formatted, so
// 10500.9 shows 10,500, while the total is rounded to the nearest whole number.
TEST_F(ScoreSystemTest, ScoresAreFormattedWithCommasBetweenThousands) {
  const struct {
    double score;
    const char* shown;
  } cases[] = {{0, "0"},
               {15.999999999999998, "15"},
               {999, "999"},
               {1000, "1,000"},
               {10500.9, "10,500"},
               {999999, "999,999"},
               {1234567.8, "1,234,567"}};
  for (const auto& c : cases) {
    ScoreSystem::Score(c.score);
    EXPECT_EQ(ScoreSystem::ScoreFormatted(), c.shown) << c.score;
  }
  // The total is rounded first: 15.5 reads 16.
  const struct {
    double total, read;
    const char* shown;
  } totals[] = {{15.5, 16, "16"}, {15.4, 15, "15"}, {1499.5, 1500, "1,500"}, {0, 0, "0"}};
  for (const auto& t : totals) {
    ScoreSystem::FinalScore(t.total);
    // The rounding shows in the number read back, not just in the text: 1499.5 reads as 1500, and
    // that then formats as 1,500.
    EXPECT_EQ(ScoreSystem::FinalScore(), t.read) << t.total;
    EXPECT_EQ(ScoreSystem::FinalScoreFormatted(), t.shown) << t.total;
  }
}

TEST_F(ScoreSystemTest, ALevelScoreCountsOnlyWhenItBeatsTheBestAndThenCountsWhole) {
  const struct {
    const char* what;
    // An empty optional leaves MaxScores unset, which is a different starting point from a list of
    // zeros: RegisterLevelScore then has to create the list itself.
    std::optional<double> earlierBest;  // of level 4; none: no best scores at all yet
    double score;
    double best, total;  // level 4's best and the total afterwards (which was 500)
  } cases[] = {
      {"no best scores yet", std::nullopt, 120, 120, 620},
      {"beats the best", 100, 250, 250, 750},  // the whole 250, not the 150 it gained
      {"below the best", 300, 250, 300, 500},
      {"equal to the best", 250, 250, 250, 500},
      {"a zero score", std::nullopt, 0, 0, 500},
  };
  for (const auto& c : cases) {
    // The rows share static state, so each starts from nothing. The total is set after the reset,
    // which would otherwise wipe the 500.
    ScoreSystem::ResetEverything();
    ScoreSystem::FinalScore(500);
    if (c.earlierBest) {
      // The list is created full size with zeros before one entry is written. Levels count from 1
      // and the list from 0, so level 4 is at index 3.
      ScoreSystem::MaxScores.emplace(GameConst::NUMBER_OF_LEVELS, 0.0);
      (*ScoreSystem::MaxScores)[3] = *c.earlierBest;
    }
    ScoreSystem::Score(c.score);
    // RegisterLevelScore takes the level's number and reads the current score, so the score must
    // be set first. For 250 against a best of 100 the best becomes 250 and the total 500 + 250 =
    // 750; against 300 or an equal 250 both stay as they were.
    ScoreSystem::RegisterLevelScore(4);
    // Even a zero score on an empty start must leave a list behind. The asserts stop the test
    // before the entries below are read from a missing or short one.
    ASSERT_TRUE(ScoreSystem::MaxScores) << c.what;
    ASSERT_EQ(ScoreSystem::MaxScores->size(), 30u) << c.what;
    EXPECT_EQ((*ScoreSystem::MaxScores)[3], c.best) << c.what;
    EXPECT_EQ(ScoreSystem::FinalScore(), c.total) << c.what;
    // Registering one level must leave the other 29 at zero.
    for (std::size_t i = 0; i < 30; ++i)
      if (i != 3) {
        EXPECT_EQ((*ScoreSystem::MaxScores)[i], 0) << c.what << ", level " << i + 1;
      }
  }
  testsupport::LogCapture quiet{testsupport::LogCapture::QuietOnly{}};
  ScoreSystem::RegisterLevelScore(31);  // no such level: nothing changes
  EXPECT_EQ(ScoreSystem::FinalScore(), 500);
}

// Three resets with different reach: ResetMultiplier touches the multiplier alone, Reset clears
// what belongs to one level's play but keeps MaxCombo and the total, and ResetFinalScore clears
// the total.
TEST_F(ScoreSystemTest, ResetsClearTheirOwnFieldsOnly) {
  ScoreSystem::Score(70);
  ScoreSystem::Multiplier = 1.8;
  ScoreSystem::HitsOnTheHead = 4;
  ScoreSystem::MaxCombo = 6;
  ScoreSystem::FinalScore(900);
  ScoreSystem::ResetMultiplier();
  EXPECT_EQ(ScoreSystem::Multiplier, 1);
  EXPECT_EQ(ScoreSystem::Score(), 70);
  // The multiplier is raised again because ResetMultiplier has already put it to 1; without this
  // the check after Reset would pass whatever Reset did.
  ScoreSystem::Multiplier = 1.8;
  ScoreSystem::Reset();
  EXPECT_EQ(ScoreSystem::Score(), 0);
  EXPECT_EQ(ScoreSystem::Multiplier, 1);
  EXPECT_EQ(ScoreSystem::HitsOnTheHead, 0);
  EXPECT_EQ(ScoreSystem::MaxCombo, 6);
  EXPECT_EQ(ScoreSystem::FinalScore(), 900);
  ScoreSystem::ResetFinalScore();
  EXPECT_EQ(ScoreSystem::FinalScore(), 0);
}

TEST_F(ScoreSystemTest, TheTableHoldsEveryAchievementWithItsIdAndText) {
  // Rows must stand in the same order as Achievements(), as the loop compares the two by position.
  // A new achievement needs its row at the matching place. The ids are also what saved records are
  // matched by, so changing one's spelling would make older saves of it unknown.
  const std::pair<const Achievement*, std::pair<const char*, const char*>> table[] = {
      {&ScoreSystem::AC_FirstBug, {"AC_FirstBug", "First Airborne"}},
      {&ScoreSystem::AC_Overboard, {"AC_Overboard", "Overboard"}},
      {&ScoreSystem::AC_HalfWay, {"AC_HalfWay", "Half Way There"}},
      {&ScoreSystem::AC_Butterfly, {"AC_Butterfly", "Butterfly Owned"}},
      {&ScoreSystem::AC_Bird, {"AC_Bird", "Parrot Owned"}},
      {&ScoreSystem::AC_HitOnTheHead, {"AC_HitOnTheHead", "Heads Up"}},
      {&ScoreSystem::AC_HitPemmy, {"AC_HitPemmy", "Pemmy Hit"}},
      {&ScoreSystem::AC_BigFlower, {"AC_BigFlower", "Big Flower"}},
      {&ScoreSystem::AC_TheMatrix, {"AC_TheMatrix", "The Matrix"}},
      {&ScoreSystem::AC_Present, {"AC_Present", "Oh a Present"}},
      {&ScoreSystem::AC_Olympiics, {"AC_Olympiics", "Olympics"}},
      {&ScoreSystem::AC_BigFish, {"AC_BigFish", "Big Fish"}},
      {&ScoreSystem::AC_Fisherman, {"AC_Fisherman", "Fisherman"}},
      {&ScoreSystem::AC_Supermarket, {"AC_Supermarket", "Supermarket"}},
      {&ScoreSystem::AC_HiddenCoin, {"AC_HiddenCoin", "Hidden Coin"}},
      {&ScoreSystem::AC_Submarine, {"AC_Submarine", "Submarine"}},
      {&ScoreSystem::AC_Welcome, {"AC_Welcome", "Started the Game"}},
      {&ScoreSystem::AC_Help, {"AC_Help", "Looked for Help"}},
      {&ScoreSystem::AC_LevelsPlay, {"AC_LevelsPlay", "Menu Fun"}},
      {&ScoreSystem::AC_BigBird, {"AC_BigBird", "Big Bird"}},
      {&ScoreSystem::AC_PemmyFan, {"AC_PemmyFan", "PemmyPad Fan"}},
      {&ScoreSystem::AC_Credits, {"AC_Credits", "Read Credits"}},
      {&ScoreSystem::AC_BrokenButton, {"AC_BrokenButton", "Broken Button"}},
      {&ScoreSystem::AC_UnlockedGame, {"AC_UnlockedGame", "iPhone Game"}},
      {&ScoreSystem::AC_ClearScores, {"AC_ClearScores", "New Start"}},
      {&ScoreSystem::AC_WiseChoice, {"AC_WiseChoice", "Wise Move"}},
      {&ScoreSystem::AC_Overview, {"AC_Overview", "Your first overview"}},
      {&ScoreSystem::AC_AirTime, {"AC_AirTime", "Amazing Air time"}},
      {&ScoreSystem::AC_PemmyKiss, {"AC_PemmyKiss", "Charming"}},
      {&ScoreSystem::AC_Fireworks, {"AC_Fireworks", "Fireworks"}},
      {&ScoreSystem::AC_Completed, {"AC_Completed", "Beat the game!!!"}},
      {&ScoreSystem::AC_SecretSpeaker, {"AC_SecretSpeaker", "Secret Message"}},
      {&ScoreSystem::AC_Teleport, {"AC_Teleport", "Teleport found"}},
      {&ScoreSystem::AC_Sports, {"AC_Sports", "Sports Season"}},
      {&ScoreSystem::AC_ProPlayer, {"AC_ProPlayer", "Pro Player"}},
      {&ScoreSystem::AC_PigHit, {"AC_PigHit", "Help from Ormund"}},
      {&ScoreSystem::AC_OrmundScores, {"AC_OrmundScores", "Ormund Scored"}},
  };
  // The counts must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(std::size(table), ScoreSystem::AchievementCount);
  const auto& all = ScoreSystem::Achievements();
  for (std::size_t i = 0; i < std::size(table); ++i) {
    const auto& [record, expected] = table[i];
    EXPECT_EQ(record->id, expected.first);
    EXPECT_EQ(record->text, expected.second) << expected.first;
    EXPECT_EQ(record->available, 1) << expected.first;
    // Pointers are compared, here and in the lookup below: both must give the static record
    // itself, not a copy, since unlocking and loading change that record in place.
    EXPECT_EQ(all[i], record) << "the table's order, at " << expected.first;
    EXPECT_EQ(ScoreSystem::FindAchievement(expected.first), record);
  }
  EXPECT_EQ(ScoreSystem::FindAchievement("AC_Nothing"), nullptr);
}

TEST_F(ScoreSystemTest, LoadedRecordsTakeTheirSavedStateAndTextWhichOutlivesAReset) {
  // A record is id, available and text, where available 0 means already unlocked. Four go in and
  // two stay, in the order they first appear.
  ScoreSystem::LoadAchievements({{"AC_Bird", 0, "Parrot Pwned"},
                                 {"AC_Nothing", 0, "from a newer game"},
                                 {"AC_Present", 0, "Oh a Present"},
                                 {"AC_Bird", 0, "Parrot Pwned"}});
  ASSERT_EQ(ScoreSystem::UnlockedAchievements.size(), 2u) << "the unknown id is skipped, the repeat joins once";
  EXPECT_EQ(ScoreSystem::UnlockedAchievements[0].id, "AC_Bird");
  EXPECT_EQ(ScoreSystem::UnlockedAchievements[1].id, "AC_Present");
  EXPECT_FALSE(ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_Bird));
  // Loading overwrites the text of the built-in record, and not just of the unlocked copy.
  EXPECT_EQ(ScoreSystem::AC_Bird.text, "Parrot Pwned");
  EXPECT_TRUE(ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_Butterfly));

  // ResetAchievements makes the records available again but keeps the loaded text; only
  // ResetEverything, further down, brings back the built-in one.
  ScoreSystem::ResetAchievements();
  EXPECT_TRUE(ScoreSystem::UnlockedAchievements.empty());
  EXPECT_TRUE(ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_Bird));
  EXPECT_TRUE(ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_Present));
  EXPECT_EQ(ScoreSystem::AC_Bird.text, "Parrot Pwned");

  ScoreSystem::ResetEverything();
  EXPECT_EQ(ScoreSystem::AC_Bird.text, "Parrot Owned");
}

// ---- unlocking: the notice and the save, through the game root

TEST(ScoreSystemUnlockTest, AnAchievementUnlocksOnceWithOneNoticeAndOneSave) {
  // Notices and saves go through the game root, so these tests start a whole game instead of using
  // the fixture above.
  gametest::Game game("score-unlock");
  Main& root = game.start();
  ScoreSystem::RegisterAchievement(ScoreSystem::AC_HitOnTheHead);

  EXPECT_FALSE(ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_HitOnTheHead));
  ASSERT_EQ(ScoreSystem::UnlockedAchievements.size(), 1u);
  // The unlocked list holds the record as it is after the change, with available already 0. That
  // is also the form written to the store.
  EXPECT_EQ(ScoreSystem::UnlockedAchievements[0], (Achievement{"AC_HitOnTheHead", 0, "Heads Up"}));
  auto shown = gametest::notices(root);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(gametest::textsUnder(*shown[0]), std::vector<std::string>{"Heads Up"});
  // The unlock asks for the save; the root makes it after the frame.
  EXPECT_FALSE(std::filesystem::exists(game.storeFile())) << "nothing written inside the unlock";
  // One frame lets the root carry out the save that was asked for.
  game.frame();
  const auto saved = game.readStore();
  EXPECT_EQ(saved["achievements"],
            nlohmann::json::parse(R"([{"id":"AC_HitOnTheHead","available":0,"text":"Heads Up"}])"));

  // Again: no notice, no save (the store file, taken away, does not come back).
  std::filesystem::remove(game.storeFile());
  // The record is no longer available, so this call must do nothing. The count of one below is the
  // first notice, still on show.
  ScoreSystem::RegisterAchievement(ScoreSystem::AC_HitOnTheHead);
  game.frame();
  EXPECT_EQ(gametest::notices(root).size(), 1u);
  EXPECT_EQ(ScoreSystem::UnlockedAchievements.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(game.storeFile()));
}

TEST(ScoreSystemUnlockTest, ASavedTextIsShownWhenTheAchievementIsWonAgainAfterAReset) {
  gametest::Game game("score-saved-text");
  Main& root = game.start();
  ScoreSystem::LoadAchievements({{"AC_Teleport", 0, "Beam me up"}});
  // The reset makes the achievement available again, without which registering it would be ignored
  // as a repeat. The loaded text survives, so the notice and the save both carry it in place of
  // the built-in "Teleport found".
  ScoreSystem::ResetAchievements();
  ScoreSystem::RegisterAchievement(ScoreSystem::AC_Teleport);
  auto shown = gametest::notices(root);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(gametest::textsUnder(*shown[0]), std::vector<std::string>{"Beam me up"});
  game.frame();
  EXPECT_EQ(game.readStore()["achievements"][0]["text"], "Beam me up");
}
