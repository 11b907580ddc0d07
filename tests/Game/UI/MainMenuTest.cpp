// The main menu: shown at start beneath the camera's layers, its buttons, the medium quality a
// second later and the welcome two seconds later (once per profile), the music that goes on,
// and the living bay: three strips lighter far away, the boat and the bird with its present
// sailing round between the last two strips, the pigs bobbing in place, all gone with the menu.

#include "Game/UI/MainMenu.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Simulations/Water/Water2D.hpp"
#include "Engine/Sound/SoundBank.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/GraphicsSettings.hpp"
#include "Game/Objects/Bird.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/Pig.hpp"
#include "Game/Objects/Present.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/BasicButton.hpp"
#include "Game/UI/WaterTemplate.hpp"
#include "Kit/GameFixture.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Services/FriendlyCard.hpp"
#include "Support/LogCapture.hpp"

namespace {

struct MainMenuTest : ::testing::Test {
  gametest::Game game{"main-menu"};
  Main& root = game.start();

  MainMenu& menu() { return *MainMenu::instance; }
  template <class T>
  std::vector<T*> childrenOf() {
    std::vector<T*> out;
    for (const auto& c : menu().children())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  int indexOf(const rt::DisplayObject& d) { return menu().getChildIndex(d); }
  void click(const BasicButton& b) {
    const rt::Point p = b.localToGlobal({0, 0});
    game.app->stage().pointerDown(p.x, p.y);
    game.app->stage().pointerUp(p.x, p.y);
  }
};

}  // namespace

TEST_F(MainMenuTest, TheGameOpensOnTheMenuBeneathTheLayersWithItsButtonsAndMusic) {
  ASSERT_TRUE(MainMenu::instance);
  EXPECT_EQ(root.getChildIndex(menu()), 0) << "beneath the camera's layers";
  EXPECT_EQ(game.app->state()["screen"], "MainMenu");
  for (BasicButton* b : {menu().playBtn, menu().helpBtn, menu().moreBtn, menu().sponsorBtn}) ASSERT_NE(b, nullptr);
  EXPECT_TRUE(menu().moreBtn->visible());
  EXPECT_FALSE(menu().sponsorBtn->visible());
  EXPECT_TRUE(menu().sponsorBtn->buttonMode) << "the sponsor button shows a hand";
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::music_IntroLevels));

  // A second Show changes nothing.
  MainMenu* first = MainMenu::instance.get();
  MainMenu::Show();
  EXPECT_EQ(MainMenu::instance.get(), first);
  int menus = 0;
  for (const auto& c : root.children()) menus += dynamic_cast<MainMenu*>(c.get()) != nullptr;
  EXPECT_EQ(menus, 1);
}

TEST_F(MainMenuTest, QualityRisesAfterASecondAndTheWelcomeComesOnceAfterTwo) {
  ASSERT_TRUE(GameSettings::Graphics);
  game.run(950);
  EXPECT_EQ(GameSettings::Graphics->Quality(), GraphicsSettings::LOW);
  game.run(100);
  EXPECT_EQ(GameSettings::Graphics->Quality(), GraphicsSettings::MEDIUM);

  EXPECT_TRUE(gametest::notices(root).empty());
  game.run(900);
  EXPECT_TRUE(gametest::notices(root).empty()) << "not before 2 s";
  game.run(100);
  ASSERT_EQ(gametest::notices(root).size(), 1u);
  EXPECT_EQ(gametest::notices(root)[0]->comboLbl->text(), "Started the Game");

  // Back to the menu later in the same profile: no second notice.
  game.run(7000);
  ASSERT_TRUE(gametest::notices(root).empty());
  MainMenu::Hide();
  MainMenu::Show();
  game.run(3000);
  EXPECT_TRUE(gametest::notices(root).empty());
}

TEST_F(MainMenuTest, ReturningToTheMenuLetsTheMusicGoOn) {
  SoundBank* music = SoundSystem::Bank(Sounds::music_IntroLevels);
  ASSERT_NE(music, nullptr);
  ASSERT_EQ(music->ActiveInstances, 1);
  game.run(500);
  MainMenu::Hide();
  MainMenu::Show();
  EXPECT_EQ(music->ActiveInstances, 1) << "not started a second time";

  // Once the music has stopped (a level), the next menu starts it again.
  MainMenu::Hide();
  SoundSystem::StopSound(Sounds::music_IntroLevels);
  ASSERT_FALSE(SoundSystem::IsPlaying(Sounds::music_IntroLevels));
  MainMenu::Show();
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::music_IntroLevels));
}

TEST_F(MainMenuTest, ThePlaceholdersBecomeThreeStripsLighterFarAway) {
  EXPECT_TRUE(childrenOf<WaterTemplate>().empty()) << "every placeholder replaced";
  const auto strips = childrenOf<Water2D>();
  ASSERT_EQ(strips.size(), 3u);
  const rt::Rgb expected[] = {0x2DCAF3, 0x28B5DA, 0x24A1C2};  // x 1.0, 0.9, 0.8 per channel
  for (std::size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const Water2D& w = *strips[n];
    EXPECT_EQ(w.WaterColor, expected[n]);
    EXPECT_EQ(w.WaterSamples.size(), 41u);
    EXPECT_EQ(w.SampleWidth, 20);
    EXPECT_EQ(w.WaterDepth, 90);
    EXPECT_DOUBLE_EQ(w.fixedTimeStep, 1000.0 / 150);
    EXPECT_EQ(w.x(), w.Pos.x);
    EXPECT_EQ(w.y(), w.Pos.y) << "where its placeholder was";
    EXPECT_TRUE(w.WavesThread && w.WavesThread->Running);
  }
  EXPECT_LT(strips[0]->Pos.y, strips[1]->Pos.y);
  EXPECT_LT(strips[1]->Pos.y, strips[2]->Pos.y);

  // The strips move: some sample has left its resting line after a second of ripples.
  game.run(1000);
  bool moved = false;
  for (const auto& s : strips[2]->WaterSamples) moved = moved || s->y() != strips[2]->Pos.y;
  EXPECT_TRUE(moved);
}

TEST_F(MainMenuTest, BoatAndBirdSailBetweenTheLastTwoStripsAndComeRoundAgain) {
  const auto strips = childrenOf<Water2D>();
  ASSERT_EQ(strips.size(), 3u);
  Boat* boat = menu().SceneBoat();
  Bird* bird = menu().SceneBird();
  Present* present = menu().ScenePresent();
  ASSERT_TRUE(boat && bird && present);
  for (const rt::DisplayObject* d : {static_cast<rt::DisplayObject*>(boat), static_cast<rt::DisplayObject*>(bird),
                                     static_cast<rt::DisplayObject*>(present)}) {
    EXPECT_GT(indexOf(*d), indexOf(*strips[1]));
    EXPECT_LT(indexOf(*d), indexOf(*strips[2])) << "behind the front strip";
  }
  EXPECT_LT(indexOf(*present), indexOf(*bird)) << "the present hangs behind the bird";
  // The first frame has run: one step of 25 ms at 1 and 1.5 units per 10 ms.
  EXPECT_DOUBLE_EQ(boat->Pos.x, 2.5);
  EXPECT_DOUBLE_EQ(boat->Pos.y + boat->localBounds().bottom(), strips[2]->Pos.y + 15) << "keel 15 below the strip";
  EXPECT_NEAR(bird->Pos.x, -bird->width() + 3.75, 10) << "the bird's width changes as it flaps";
  EXPECT_GE(bird->Pos.y, 100);
  EXPECT_LT(bird->Pos.y, 200);

  // A second at 1 and 1.5 (units per 10 ms).
  const rt::Point boatStart = boat->Pos, birdStart = bird->Pos;
  game.run(1000);
  EXPECT_NEAR(boat->Pos.x - boatStart.x, 100, 3);
  EXPECT_NEAR(bird->Pos.x - birdStart.x, 150, 4);
  EXPECT_DOUBLE_EQ(present->Pos.x, bird->Pos.x);
  EXPECT_DOUBLE_EQ(present->Pos.y, bird->Pos.y + 30);
  EXPECT_NEAR(boat->x(), boat->Pos.x - GameSettings::Cam->Pos.x, 1e-9) << "placed on screen each frame";

  // Beyond the right edge, each comes back from the left, up to 150 beyond the edge.
  for (int round = 0; round < 20; ++round) {
    boat->Pos.x = 800 + boat->width() + 0.5;
    bird->Pos.x = 800 + bird->width() + 20;
    game.frame();
    EXPECT_LE(boat->Pos.x, -boat->width() + 0.5);
    EXPECT_GE(boat->Pos.x, -boat->width() - 150);
    EXPECT_LE(bird->Pos.x, -bird->width() + 20);
    EXPECT_GE(bird->Pos.x, -bird->width() - 150 - 20);
    EXPECT_GE(bird->Pos.y, 100 - 1);
    EXPECT_LT(bird->Pos.y, 200 + 1);
  }
}

TEST_F(MainMenuTest, PigsHangWhereTheyArePlacedAndBob) {
  const auto pigs = childrenOf<Pig>();
  ASSERT_GE(pigs.size(), 1u);
  std::vector<rt::Point> placed;
  for (Pig* p : pigs) {
    EXPECT_EQ(p->layerName, "default");
    EXPECT_EQ(p->Velocity.x, 0);
    placed.push_back(p->Pos);
  }
  double farthest = 0;
  for (int i = 0; i < 200; ++i) {
    game.frame();
    for (std::size_t k = 0; k < pigs.size(); ++k) {
      EXPECT_EQ(pigs[k]->Pos.x, placed[k].x);
      farthest = std::max(farthest, std::abs(pigs[k]->Pos.y - placed[k].y));
    }
  }
  EXPECT_GT(farthest, 0.5) << "they bob";
  EXPECT_LT(farthest, 20) << "and stay where they hang";
}

TEST_F(MainMenuTest, HidingTakesTheSceneOffTheCamera) {
  std::vector<std::shared_ptr<GameObject>> scene = menu().SceneObjects();
  ASSERT_GE(scene.size(), 6u);  // three strips, boat, present, bird (and the pigs)
  std::weak_ptr<MainMenu> gone = MainMenu::instance;
  MainMenu::Hide();
  EXPECT_FALSE(MainMenu::instance);
  EXPECT_TRUE(gone.expired());
  EXPECT_NE(game.app->state()["screen"], "MainMenu");

  std::vector<rt::Point> where;
  for (const auto& o : scene) {
    EXPECT_EQ(o->parent(), nullptr);
    where.push_back(o->Pos);
    if (auto* w = dynamic_cast<Water2D*>(o.get())) {
      EXPECT_FALSE(w->WavesThread && w->WavesThread->Running);
      EXPECT_TRUE(w->WaterSamples.empty());
    }
  }
  game.run(500);
  for (std::size_t i = 0; i < scene.size(); ++i) EXPECT_EQ(scene[i]->Pos, where[i]) << "no longer updated";
  MainMenu::Hide();  // a second Hide changes nothing
}

TEST_F(MainMenuTest, TheButtonsPlayAndOpenOurOtherGames) {
  ::setenv("LB_NO_BROWSER", "1", 1);
  testsupport::LogCapture logs;
  click(*menu().moreBtn);
  const std::string logged = logs.text();
  auto* card = game.app->stage().getChildByName(rt::kFriendlyCardName);
  if (GameConst::MoreGames.empty()) {
    // A build without the page's address says so on a card rather than open a placeholder.
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(logged.find("open"), std::string::npos) << logged;
    card->removeFromParent();
  } else {
    EXPECT_NE(logged.find(std::string("would open ") + std::string(GameConst::MoreGames)), std::string::npos) << logged;
    EXPECT_EQ(card, nullptr);
  }

  click(*menu().playBtn);
  EXPECT_FALSE(MainMenu::instance) << "play leaves the menu";
}
