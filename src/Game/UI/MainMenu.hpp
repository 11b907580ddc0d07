#pragma once
// The first screen of the game and the one the level selection returns to: the symbol
// "MainMenu" with its title, four buttons and a small living bay beneath them. Its
// WaterTemplate placeholders become live strips of water (lighter far away), a boat drifts
// across between the last two, a bird carries a present over the bay, and the pigs placed
// in the art bob where they hang. The scene runs on the camera's update hooks and goes when
// the menu leaves the display.
//
//   MainMenu::Show();   // beneath the camera's layers; quality goes up to medium 1 s later
//   MainMenu::Hide();

#include <memory>
#include <string>
#include <vector>

#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Display/MovieClip.hpp"

class BasicButton;
class Bird;
class Boat;
class GameObject;
class Present;

class MainMenu : public rt::MovieClip {
 public:
  static constexpr int WaterSamples = 41;      ///< samples of each live strip
  static constexpr int WaterSampleWidth = 20;  ///< 41 x 20 spans the 800-unit screen
  static constexpr int WaterDepth = 90;
  static constexpr int WaterModulation = 10;
  static constexpr int WaterWaveAmp = 5;
  static constexpr int WaterColour = 0x2DCAF3;
  static constexpr int WaterStepRate = 150;
  static constexpr double WaterDarkening = 0.1;  ///< each strip nearer the front is 10 % darker
  static constexpr double BoatSink = 15;         ///< the boat's keel sits this far below the third strip's top
  static constexpr double BoatSpeed = 1;
  static constexpr double BirdSpeed = 1.5;
  static constexpr double BirdTop = 100;  ///< the bird flies between y 100 and 200
  static constexpr double BirdBand = 100;
  static constexpr double PresentDrop = 30;    ///< the present hangs this far below the bird
  static constexpr double ReentryReach = 150;  ///< boat and bird come back up to this far beyond the left edge
  static constexpr unsigned QualityDelayMs = 1000;
  static constexpr unsigned WelcomeDelayMs = 2000;

  /// The menu on display, or none.
  static inline std::shared_ptr<MainMenu> instance;
  /// The symbol Show makes the menu from (linked to this class).
  static inline std::string type = "MainMenu";

  /// Shows the menu at the bottom of the game root unless one is on display.
  static void Show();
  /// Clears the camera's "default" layer and takes the menu off the root (its scene goes).
  static void Hide();
  /// The page of our other games (the more-games and sponsor buttons, here and on the level
  /// selection), or a friendly card when this build has no address for it.
  static void OpenMoreGames();

  BasicButton* playBtn = nullptr;
  BasicButton* helpBtn = nullptr;
  BasicButton* moreBtn = nullptr;
  BasicButton* sponsorBtn = nullptr;

  /// The scene's live objects, back to front as built (for the level of detail tests need).
  [[nodiscard]] const std::vector<std::shared_ptr<GameObject>>& SceneObjects() const { return scene_; }
  [[nodiscard]] Boat* SceneBoat() const { return boat_.get(); }
  [[nodiscard]] Bird* SceneBird() const { return bird_.get(); }
  [[nodiscard]] Present* ScenePresent() const { return present_.get(); }

  [[nodiscard]] std::string className() const override { return "MainMenu"; }

 protected:
  /// Music, buttons, the living scene and the welcome, once the art is in place.
  void timelineSet() override;

 private:
  void wireButtons();
  void buildScene(const std::shared_ptr<Camera2D>& camera);
  /// Puts the boat, the bird and its present behind the front strip at `index`.
  void launchSailors(const std::shared_ptr<Camera2D>& camera, std::size_t index, double stripTop);
  /// Runs the object's Update, then `follow`, on the camera's hooks and places the object on
  /// screen after each; its removal takes the hook off again.
  void animate(const std::shared_ptr<Camera2D>& camera, const std::shared_ptr<GameObject>& obj,
               std::function<void()> follow = nullptr);
  /// The removal callback that takes `hook` off the camera, if the camera is still there.
  static ObjectCallback unhook(const std::shared_ptr<Camera2D>& camera, Camera2D::HookId hook);
  /// A new x beyond the left edge for something `width` wide that has left on the right.
  static double reentryX(double width);
  void tearDown();

  std::vector<std::shared_ptr<GameObject>> scene_;
  std::shared_ptr<Boat> boat_;
  std::shared_ptr<Bird> bird_;
  std::shared_ptr<Present> present_;
};
