// The start-up settings: audio before the catalogue, graphics, the camera with its layers and
// constraints, and the mute key for the whole run.

#include "Game/GameSettings.hpp"

#include <gtest/gtest.h>

#include "Engine/Sound/AudioSettings.hpp"
#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Tools/GraphicsSettings.hpp"
#include "Engine/Tools/KeyCodes.hpp"
#include "Game/Sounds.hpp"
#include "Kit/GameFixture.hpp"
#include "Runtime/Display/Stage.hpp"

TEST(GameSettingsTest, InitBuildsTheCameraLayersGraphicsAndAudio) {
  gametest::Game game("settings-init");
  game.start();

  // Asserted rather than expected, because the lines below dereference these pointers; the layer
  // count is asserted for the same reason before indexes 0 to 2 are read.
  ASSERT_TRUE(GameSettings::Cam && GameSettings::Graphics && GameSettings::Audio && GameSettings::Keys);
  Camera2D& cam = *GameSettings::Cam;
  ASSERT_EQ(cam.Layers.size(), 3u);
  const char* names[] = {"default", "Back", "Front"};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(cam.Layers[i]->name(), names[i]) << i;
  // The layers are stacked on the root in that order, bottom to top.
  EXPECT_LT(game.root->getChildIndex(*cam.Layers[0]), game.root->getChildIndex(*cam.Layers[1]));
  EXPECT_LT(game.root->getChildIndex(*cam.Layers[1]), game.root->getChildIndex(*cam.Layers[2]));
  EXPECT_TRUE(cam.GetLayer("Front")->AutoClearGraphics);
  EXPECT_TRUE(cam.GetLayer("default")->AutoClearGraphics);
  EXPECT_FALSE(cam.GetLayer("Back")->AutoClearGraphics);
  EXPECT_EQ(cam.GameResolution(), rt::Point(800, 600));

  // 40 frames a second is 25 ms a frame, the step the fixture's frame() takes by default. The rate
  // and the quality are read from both the settings and the stage, to show that the settings
  // reached it.
  EXPECT_EQ(GameSettings::Graphics->FrameRate(), 40);
  EXPECT_EQ(game.app->stage().frameRate(), 40);
  EXPECT_EQ(GameSettings::Graphics->Quality(), GraphicsSettings::LOW);
  EXPECT_EQ(game.app->stage().quality(), rt::Quality::Low);

  // The catalogue is built on the game's audio settings: effects at 0.5, music at 0.45.
  EXPECT_EQ(SoundSystem::Settings, GameSettings::Audio);
  EXPECT_DOUBLE_EQ(GameSettings::Audio->DistanceFactor, 0.5);
  ASSERT_TRUE(Sounds::SFXChannel && Sounds::MusicChannel);
  EXPECT_DOUBLE_EQ(Sounds::SFXChannel->Volume(), 0.5);
  EXPECT_DOUBLE_EQ(Sounds::MusicChannel->Volume(), 0.45);
  EXPECT_EQ(SoundSystem::Mixer->Mute(), 0);
}

// Each case pairs the position asked for with the one held after a frame. X ends at 1 whether
// asked for 0, 300 or -50. Y passes unchanged inside its range (0 and -400), while -5000 is held
// at -1000 and 200 at 1.
TEST(GameSettingsTest, TheCameraKeepsItsXAtOneAndItsYBetweenMinusThousandAndOne) {
  gametest::Game game("settings-constraints");
  game.start();
  Camera2D& cam = *GameSettings::Cam;
  const struct {
    rt::Point asked, held;
  } cases[] = {{{0, 0}, {1, 0}}, {{300, -400}, {1, -400}}, {{-50, -5000}, {1, -1000}}, {{1, 200}, {1, 1}}};
  for (const auto& c : cases) {
    // The camera is detached before each request, so that every case starts from the same free
    // state and the held position answers to the asked one alone.
    cam.Detach();
    cam.SetPos(c.asked);
    game.frame();
    EXPECT_EQ(cam.Pos, c.held) << c.asked.x << ", " << c.asked.y;
  }
}

TEST(GameSettingsTest, TheMKeyTogglesTheMixersMuteOncePerPress) {
  gametest::Game game("settings-mute");
  game.start();
  rt::Stage& stage = game.app->stage();
  const unsigned m = static_cast<unsigned>(KeyCodes::Match("m"));
  // Three presses, muted, unmuted, muted again: the third shows that the toggle still works after
  // a full cycle, and leaves the game muted for the state check after the loop.
  for (int expected : {1, 0, 1}) {
    stage.keyDown(m, 'm');
    game.frame();
    stage.keyDown(m, 'm');  // a held key repeats: still one press
    game.frame();
    // The release ends the press, so the next round's keyDown counts as a new one. The mute is
    // read after the release, which shows that letting go does not toggle it back.
    stage.keyUp(m, 'm');
    game.frame();
    EXPECT_EQ(SoundSystem::Mixer->Mute(), expected);
    EXPECT_EQ(Sounds::SFXChannel->Mute(), expected);
    EXPECT_EQ(Sounds::MusicChannel->Mute(), expected);
  }
  EXPECT_EQ(game.app->state()["muted"], true);
}

TEST(GameSettingsTest, TheMuteOptionStartsTheRunMuted) {
  rt::Options options;
  // Set before the fixture is built, since its constructor hands the options to the app. The
  // fixture overrides only headless and dataDir, so the mute gets through.
  options.mute = true;
  gametest::Game game("settings-start-muted", options);
  game.start();
  EXPECT_EQ(SoundSystem::Mixer->Mute(), 1);
  EXPECT_EQ(game.app->state()["muted"], true);
}
