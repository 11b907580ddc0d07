// The sliding notices: in from the right edge on an elastic ease, a row each, the row freed
// after 4 s while the notice slides out, and rows shared once all 10 are taken.

#include "Game/UI/ComboNotif.hpp"

#include <gtest/gtest.h>

#include "Kit/GameFixture.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Time/Easing.hpp"

namespace {

struct ComboNotifTest : ::testing::Test {
  gametest::Game game{"combo-notif"};
  Main& root = game.start();
};

}  // namespace

TEST_F(ComboNotifTest, ANoticeSlidesInRestsAndSlidesOutThenLeaves) {
  auto n = ComboNotif::Show("Combo x 3");
  ASSERT_TRUE(n);
  ASSERT_NE(n->comboLbl, nullptr);
  EXPECT_EQ(n->comboLbl->text(), "Combo x 3");
  EXPECT_EQ(root.getChildIndex(*n), static_cast<int>(root.numChildren()) - 1) << "on top of everything";
  EXPECT_EQ(n->x(), ComboNotif::OffscreenX);
  EXPECT_EQ(n->y(), ComboNotif::FirstRowY);
  const double w = n->width();
  EXPECT_GT(w, 100);

  // Half-way in, the notice is where the elastic curve says; at 2 s it rests fully shown.
  game.run(1000);
  EXPECT_NEAR(n->x(), rt::Easing::elasticOut(1.0, 801, -w, 2.0), 1e-6);
  game.run(1000);
  EXPECT_DOUBLE_EQ(n->x(), 801 - w);
  game.run(1975);
  EXPECT_DOUBLE_EQ(n->x(), 801 - w);
  EXPECT_EQ(ComboNotif::notifSlot[0], 1);

  // At 4 s its row is free, though it is still on screen, sliding out.
  game.run(50);
  EXPECT_EQ(ComboNotif::notifSlot[0], 0);
  EXPECT_EQ(n->parent(), &root);
  game.run(1000);
  EXPECT_GT(n->x(), 801 - w);
  EXPECT_EQ(n->parent(), &root);
  game.run(1100);
  EXPECT_EQ(n->parent(), nullptr) << "gone once it is back beyond the edge";
  EXPECT_EQ(n->x(), ComboNotif::OffscreenX);
}

TEST_F(ComboNotifTest, TenRowsStackFromTheTopAndTheEleventhSharesTheFirst) {
  std::vector<std::shared_ptr<ComboNotif>> shown;
  for (int i = 0; i < 11; ++i) shown.push_back(ComboNotif::Show("Notice " + std::to_string(i)));
  const double h = shown[0]->height();
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(shown[i]->Slot(), i);
    EXPECT_DOUBLE_EQ(shown[i]->y(), ComboNotif::FirstRowY + h * static_cast<double>(i)) << i;
  }
  EXPECT_EQ(shown[10]->Slot(), 0u);
  EXPECT_DOUBLE_EQ(shown[10]->y(), shown[0]->y());
  EXPECT_EQ(shown[0]->parent(), &root) << "the first is still shown";
  EXPECT_LE(ComboNotif::FirstRowY + 10 * h, 600) << "ten rows fit on the screen";

  // Rows free up as their notices' 4 s pass; a new notice takes the first free one.
  game.run(2000);
  auto later = ComboNotif::Show("Later");
  EXPECT_EQ(later->Slot(), 0u) << "row 0 is taken twice, then every row again";
  game.run(2050);
  for (std::size_t i = 1; i < 10; ++i) EXPECT_EQ(ComboNotif::notifSlot[i], 0) << i;
  auto next = ComboNotif::Show("Next");
  EXPECT_EQ(next->Slot(), 0u) << "the first two notices freed row 0 at 4 s, though 'Later' still shows there";
}
