/*
 * Exercises the helper singleton through its public calls: weighted random picks, text formatting,
 * interpolation and table trigonometry, map utilities, the class registry, throttled printing,
 * aiming and camera conversion. The fixture seeds the shared random source before a test and
 * resets the singleton after it, so random draws repeat from run to run and state such as a
 * running maximum does not leak into the next test. Random behaviour is judged by counting many
 * picks against wide bounds, while the deterministic helpers are compared with exact or near-exact
 * values.
 */
#include "Engine/Tools/HelpersUtils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Support/ExpectSingleton.hpp"
#include "Support/LogCapture.hpp"

namespace {

// The instance is fetched anew on each h() call, so no test holds a reference across the reset in
// TearDown. The fixed seed makes a statistical check pass or fail the same way each time.
struct HelpersUtilsTest : ::testing::Test {
  void SetUp() override { rt::random::seed(1234); }
  void TearDown() override { HelpersUtils::resetInstance(); }
  HelpersUtils& h() { return HelpersUtils::getInstance(); }
};

// An item's Priority member acts as its weight in the pickers. Items without such a member, like
// the strings and ints below, are picked with equal chance.
struct Weighted {
  double Priority;
  bool operator==(const Weighted& o) const = default;
};

// How often each index comes up in `n` picks.
template <class F>
std::vector<int> histogram(int size, int n, F pick) {
  std::vector<int> counts(static_cast<std::size_t>(size), 0);
  // The checked at() turns an index outside the list into an exception and so a failed test; a
  // negative pick becomes a huge size_t and is caught the same way.
  for (int i = 0; i < n; ++i) ++counts.at(static_cast<std::size_t>(pick()));
  return counts;
}

}  // namespace

TEST_F(HelpersUtilsTest, IsOneInstanceAndRefusesAnother) { testsupport::expectSingleton<HelpersUtils>("HelpersUtils"); }

TEST_F(HelpersUtilsTest, WeightedPicksFollowThePriorities) {
  // An empty list gives 0, which is also a valid index, so a caller must test for emptiness before
  // using the result.
  EXPECT_EQ(h().PickFromSet(std::vector<int>{}), 0);

  const std::vector<std::string> plain{"a", "b", "c"};
  auto thirds = histogram(3, 30000, [&] { return h().PickFromSet(plain); });
  // 30000 picks over 3 equal items average 10000 each with a standard deviation of about 82, so a
  // margin of 500 leaves plenty of room.
  for (int c : thirds) EXPECT_NEAR(c, 10000, 500);

  const std::vector<Weighted> weighted{{1}, {0}, {3}};
  auto counts = histogram(3, 40000, [&] { return h().PickFromSet(weighted); });
  // Weights 1, 0 and 3 sum to 4, so 40000 picks split into about 10000, none and 30000. Weight 0
  // excludes an item entirely.
  EXPECT_EQ(counts[1], 0);
  EXPECT_NEAR(double(counts[2]) / counts[0], 3.0, 0.2);

  // Through pointers, as sound banks hold their samples.
  const std::vector<std::shared_ptr<Weighted>> shared{std::make_shared<Weighted>(Weighted{0}),
                                                      std::make_shared<Weighted>(Weighted{2})};
  for (int i = 0; i < 200; ++i) ASSERT_EQ(h().PickFromSet(shared), 1);
}

TEST_F(HelpersUtilsTest, ASeededSourceRepeatsItsPicks) {
  const std::vector<Weighted> items{{1}, {2}, {3}, {4}};
  auto run = [&] {
    // Seeding inside the lambda puts both runs at the same starting state; without it the second
    // run would continue the first one's sequence.
    rt::random::seed(99);
    std::vector<int> picks;
    for (int i = 0; i < 50; ++i) picks.push_back(h().PickFromSet(items));
    return picks;
  };
  EXPECT_EQ(run(), run());
}

TEST_F(HelpersUtilsTest, PickAndAvoidNeverGivesTheAvoidedIndex) {
  const std::vector<int> three{10, 20, 30};
  auto counts = histogram(3, 9000, [&] { return h().PickAndAvoid(1, three); });
  // With index 1 excluded the other two share 9000 picks, about 4500 each, so 3500 is a loose
  // lower bound.
  EXPECT_EQ(counts[1], 0);
  EXPECT_GT(counts[0], 3500);
  EXPECT_GT(counts[2], 3500);
  // A list of one item still yields index 0 although that is the one to avoid, so callers cannot
  // rely on avoidance there.
  EXPECT_EQ(h().PickAndAvoid(0, std::vector<int>{7}), 0);
  // An index outside the list excludes nothing; only the avoided item weighing anything still ends.
  auto outside = histogram(3, 3000, [&] { return h().PickAndAvoid(3, three); });
  for (int c : outside) EXPECT_GT(c, 800);
  // All the weight sits on the avoided index, so redrawing by weight until another index came up
  // would not end. Which of the other two comes back is left open.
  const std::vector<Weighted> onlyAvoided{{0}, {5}, {0}};
  for (int i = 0; i < 50; ++i) ASSERT_NE(h().PickAndAvoid(1, onlyAvoided), 1);
}

TEST_F(HelpersUtilsTest, PickDifferentGivesDistinctItemsOrReports) {
  // Four entries but three distinct values: distinctness is by value, not by position.
  const std::vector<std::string> items{"sky", "sea", "sun", "sea"};
  for (int round = 0; round < 20; ++round) {
    auto picks = h().PickDifferent(3, items);
    ASSERT_EQ(picks.size(), 3u);
    // The order of the picks is random, so they are sorted before the comparison.
    std::sort(picks.begin(), picks.end());
    EXPECT_EQ(picks, (std::vector<std::string>{"sea", "sky", "sun"}));
  }
  // Asking for 4 is within the list's length, so it is not refused; the result is simply shorter
  // than requested.
  EXPECT_EQ(h().PickDifferent(4, items).size(), 3u);  // only three distinct ones exist

  testsupport::LogCapture logs;
  EXPECT_TRUE(h().PickDifferent(5, items).empty());
  EXPECT_TRUE(h().PickDifferent(0, items).empty());
  EXPECT_TRUE(h().PickDifferent(-1, items).empty());
  // Three refused calls leave only two lines: the message about 0 appears once, so one of the last
  // two calls returns empty without logging.
  EXPECT_EQ(logs.text(),
            "GAME ENGINE : PickDifferent : Trying to pick more than available\n"
            "GAME ENGINE : You can't use mehtod PickDifferent passing 0\n");
}

TEST_F(HelpersUtilsTest, ShuffleKeepsTheItemsAndWorksInPlace) {
  std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
  auto& same = h().Shuffle(v);
  EXPECT_EQ(&same, &v);
  // Only the contents are compared. That the order changed is not asserted, since a shuffle may
  // legitimately produce the starting order.
  auto sorted = v;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<int> empty;
  EXPECT_TRUE(h().Shuffle(empty).empty());
}

TEST_F(HelpersUtilsTest, FormatsNumbersRanksAndClockTimes) {
  const std::pair<std::int32_t, const char*> commas[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {100000, "100,000"}, {1234567, "1,234,567"}, {-45000, "-45,000"},
  };
  for (const auto& [value, text] : commas) EXPECT_EQ(h().FormatComma(value), text);
  // The fraction is cut off, not rounded: rounding would give 2,000.
  EXPECT_EQ(h().FormatComma(1999.9), "1,999");

  const std::pair<int, const char*> ranks[] = {{0, "0th"},   {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                               {11, "11th"}, {12, "12th"}, {21, "21th"}, {22, "22th"}, {23, "23th"}};
  for (const auto& [n, text] : ranks) EXPECT_EQ(h().ConstructRank(n), text);

  struct Clock {
    std::int64_t ms;
    const char* format;
    const char* text;
  };
  // 61500 ms is 1 minute, 1 second and 500 ms. Minutes are unpadded, seconds take two digits and
  // milliseconds three. A unit absent from the format is dropped, not carried down, so "s" gives
  // 01 and not 61. Hours are not split off: 3725042 ms is 3725 s, which is 62 minutes and 5
  // seconds.
  const Clock clocks[] = {
      {61500, "m:s:ms", "1:01:500"}, {61500, "m:s", "1:01"},    {61500, "s:ms", "01:500"},        {61500, "s", "01"},
      {5, "m:s:ms", "0:00:005"},     {59999, "s:ms", "59:999"}, {3725042, "m:s:ms", "62:05:042"},
  };
  for (const Clock& c : clocks) EXPECT_EQ(h().clockTime(c.ms, c.format), c.text) << c.ms << " " << c.format;
  // An unsupported format is reported as nullopt, distinct from any formatted text.
  EXPECT_EQ(h().clockTime(61500, "h:m"), std::nullopt);

  EXPECT_EQ(HelpersUtils::Text_ConvertToVertical("BAY"), "B\nA\nY\n");
  // In UTF-8 é takes two bytes, so the split has to go by character; a newline between the bytes
  // would break it. The last character gets a newline too.
  EXPECT_EQ(HelpersUtils::Text_ConvertToVertical("é!"), "é\n!\n");
  EXPECT_EQ(HelpersUtils::Text_ConvertToVertical(""), "");
}

TEST_F(HelpersUtilsTest, LerpAndTableTrigonometry) {
  // The arguments work as from + (to - from) * step / steps. Here 0 + 10 * 15 / 10 = 15, so the
  // result is not clamped at the end value; the next line gives 2 + 2 * 1 / 4 = 2.5.
  EXPECT_DOUBLE_EQ(h().Lerp(0, 10, 15, 10), 15);
  EXPECT_DOUBLE_EQ(h().Lerp(2, 4, 1, 4), 2.5);
  // Zero steps is a floating-point division by zero, giving infinity instead of an error.
  EXPECT_TRUE(std::isinf(h().Lerp(0, 1, 1, 0)));

  EXPECT_DOUBLE_EQ(h().sin(90), 1);
  // Angles are in degrees and rounded to a whole one, so 359.6 becomes 360 and must wrap round to
  // the entry for 0.
  EXPECT_DOUBLE_EQ(h().cos(359.6), h().cos(0));
  EXPECT_DOUBLE_EQ(h().cos(0), 1);
  EXPECT_DOUBLE_EQ(h().sin(30.5), std::sin(31 * M_PI / 180));
  EXPECT_DOUBLE_EQ(h().sin(30.4), std::sin(30 * M_PI / 180));
  // More than a full turn wraps as well: 450 - 360 = 90.
  EXPECT_DOUBLE_EQ(h().sin(450), 1);
}

TEST_F(HelpersUtilsTest, MapChores) {
  const std::vector<std::string> words{"fly", "wave", "idle"};
  auto byValue = h().ArrayToDictionary(words);
  EXPECT_EQ(h().DictionaryLength(byValue), 3);
  EXPECT_EQ(byValue.at("wave"), "wave");
  // The ByIndex tag switches the keys from the words themselves to their positions.
  auto byIndex = h().ArrayToDictionary(words, HelpersUtils::ByIndex{});
  EXPECT_EQ(byIndex.at(2), "idle");

  // In a map of values keyed by themselves, the dictionary pick is the picked value.
  for (int i = 0; i < 20; ++i) {
    auto picked = h().PickFromSetDict(byValue);
    ASSERT_TRUE(picked);
    EXPECT_EQ(byValue.count(*picked), 1u);
  }
  // Unlike PickFromSet, which gives 0, an empty map gives nullopt, as there is no key to name.
  EXPECT_EQ(h().PickFromSetDict(std::map<std::string, std::string>{}), std::nullopt);

  struct Score {
    std::string who;
    int points;
  };
  const std::map<std::string, Score> scores{{"a", {"Ann", 30}}, {"b", {"Bob", 10}}, {"c", {"Cid", 20}}};
  // The member pointer chooses the sort key and the order is ascending unless told otherwise: 10,
  // 20, 30 gives Bob, Cid, Ann.
  auto up = h().DictionaryToOrderedArray(scores, &Score::points);
  auto down = h().DictionaryToOrderedArray(scores, &Score::points, HelpersUtils::Descending);
  std::vector<std::string> upNames, downNames;
  for (auto& s : up) upNames.push_back(s.who);
  for (auto& s : down) downNames.push_back(s.who);
  EXPECT_EQ(upNames, (std::vector<std::string>{"Bob", "Cid", "Ann"}));
  EXPECT_EQ(downNames, (std::vector<std::string>{"Ann", "Cid", "Bob"}));

  struct Removable {
    // A pointer to an outside counter, because make_shared copies the struct and the copies must
    // count into the same place.
    int* removed;
    void Remove() { ++*removed; }
  };
  int removed = 0;
  std::map<int, std::shared_ptr<Removable>> objects{{1, std::make_shared<Removable>(Removable{&removed})},
                                                    {2, std::make_shared<Removable>(Removable{&removed})}};
  auto copy = h().CopyDictionary(objects);
  EXPECT_EQ(copy.at(1), objects.at(1));  // values shared
  // Clearing calls Remove on the values as well as emptying the map. The copy made above still
  // shares both objects and is not itself emptied.
  h().ClearDictionary(objects);
  EXPECT_TRUE(objects.empty());
  EXPECT_EQ(removed, 2);
}

TEST_F(HelpersUtilsTest, ClassNamesAndTheRegistry) {
  struct Daisy : rt::MovieClip {};
  EXPECT_EQ(HelpersUtils::ClassToString<rt::MovieClip>(), "MovieClip");
  // Cast by name and Clone find only registered classes, so this has to come first.
  HelpersUtils::RegisterClass<Daisy>();
  const Daisy d;
  const auto* byName = h().Cast(HelpersUtils::ClassToString<Daisy>());
  ASSERT_NE(byName, nullptr);
  // Comparing pointers shows that the name and the object lead to the same registry entry.
  EXPECT_EQ(byName, h().Cast(d));
  auto clone = h().Clone(d);
  ASSERT_NE(clone, nullptr);
  // The clone must have the derived type, not just that of the MovieClip base.
  EXPECT_NE(dynamic_cast<Daisy*>(clone.get()), nullptr);
  EXPECT_EQ(h().Cast("NoSuchClass"), nullptr);
  EXPECT_EQ(h().Clone(rt::MovieClip()), nullptr);  // not registered
}

TEST_F(HelpersUtilsTest, ThrottledDiagnostics) {
  testsupport::LogCapture logs;
  EXPECT_EQ(h().PrintOnlyMax(3, "speed"), "Max of speed  : 3");
  // A value below the running maximum gives an empty string and logs nothing; 4.5 then raises the
  // maximum and prints again.
  EXPECT_EQ(h().PrintOnlyMax(2, "speed"), "");
  EXPECT_EQ(h().PrintOnlyMax(4.5, "speed"), "Max of speed  : 4.5");
  EXPECT_EQ(h().j, 4.5);
  EXPECT_EQ(logs.text(), "Max of speed  : 3\nMax of speed  : 4.5\n");

  int shown = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string s = h().PrintSometimes(7, "fish");
    if (!s.empty()) {
      ++shown;
      ASSERT_EQ(s, "Value of fish  : 7");
    }
  }
  // 4000 / 20 = 200 with a standard deviation of about 14, so 50 is more than three deviations.
  EXPECT_NEAR(shown, 200, 50);  // one call in 20
}

TEST_F(HelpersUtilsTest, AimsAtObjects) {
  GameObject shooter, target;
  shooter.Pos = {100, 100};
  target.Pos = {400, 500};
  const rt::Point v = h().ShootTarget(shooter, target, 14);
  // The offset (300, 400) is 500 long; scaled to 14 it becomes (8.4, 11.2), which keeps the 3 to 4
  // ratio.
  EXPECT_NEAR(v.length(), 14, 1e-9);
  EXPECT_NEAR(v.x / v.y, 300.0 / 400.0, 1e-12);
  // From a given start, with both velocities folded in before the length is restored.
  target.Velocity = {0, -20};
  // The explicit start replaces the shooter's position. It shares the target's x, so the
  // horizontal part must come out as zero.
  const rt::Point w = h().ShootTarget(shooter, target, 10, rt::Point{400, 0});
  EXPECT_NEAR(w.length(), 10, 1e-9);
  EXPECT_NEAR(w.x, 0, 1e-12);
  EXPECT_LT(w.y, 0);  // 10 down plus 20 up

  // Under gravity: where the launch velocity and the projectile's acceleration meet a still
  // target after 2000 time units.
  GameObject bug;
  bug.Acceleration = {0, 0.0005};
  target.Velocity = {};
  // Solving start + v * T + a * T * T / 2 = target for T = 2000 gives x = 300 / 2000 = 0.15 and y
  // = (400 - 1000) / 2000 = -0.3: the shot leaves upwards although the target is below.
  const rt::Point g = h().ShootTargetGravity(shooter, bug, target, 0);
  constexpr double T = 2000;
  EXPECT_NEAR(shooter.Pos.x + g.x * T + 0.5 * bug.Acceleration.x * T * T, target.Pos.x, 1e-9);
  EXPECT_NEAR(shooter.Pos.y + g.y * T + 0.5 * bug.Acceleration.y * T * T, target.Pos.y, 1e-9);
}

TEST_F(HelpersUtilsTest, AnArchedFlightStartsAtTheAttackerAndReachesTheTargetAtItsHundredthUpdate) {
  const rt::Point from{100, 500}, to{700, 450};
  auto shot = h().ShootBesier(from, to);
  EXPECT_EQ(shot->Pos, from);
  // y grows downwards, so the highest point of the flight is the smallest y.
  double highest = from.y;
  for (int i = 0; i < 100; ++i) {
    shot->Update(25);
    highest = std::min(highest, shot->Pos.y);
  }
  EXPECT_NEAR(shot->Pos.x, to.x, 1e-6);
  EXPECT_NEAR(shot->Pos.y, to.y, 1e-6);
  EXPECT_LT(highest, 450 - 300);  // it arched well above both ends
  // The pointer form of any_cast returns null on a type mismatch instead of throwing, so the next
  // line can report it.
  const auto* flight = std::any_cast<HelpersUtils::BesierFlight>(&shot->UserData);
  ASSERT_NE(flight, nullptr);
  EXPECT_TRUE(flight->aimed);
  EXPECT_NEAR(flight->u, 1, 1e-9);
  shot->Update(25);  // and flies on past the target
  EXPECT_GT(shot->Pos.y, to.y);
}

TEST_F(HelpersUtilsTest, WorldToCameraAndScreen) {
  auto root = std::make_shared<rt::Sprite>();
  Camera2D cam(root);
  cam.Pos = {10, -200};
  cam.Zoom = 2;
  // To camera space the camera position is added before zooming: (400 + 10) * 2 = 820 and (300 -
  // 200) * 2 = 200.
  EXPECT_EQ(h().WTC({400, 300}, cam), rt::Point(820, 200));
  // To the screen it is subtracted: (400 - 10) * 2 = 780 and (300 + 200) * 2 = 1000.
  EXPECT_EQ(h().WTS({400, 300}, cam), rt::Point(780, 1000));
  // The last argument divides the camera offset, so distant planes scroll less: (400 - 10 / 2) * 2
  // = 790 and (300 + 200 / 2) * 2 = 800.
  EXPECT_EQ(h().WTS({400, 300}, cam, 2), rt::Point(790, 800));
}
