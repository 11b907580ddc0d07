#pragma once
// The player's little boat on the water strip: it slides left and right at Speed, jumps, rocks
// gently, and splashes when it lands. The level installs its water-line hook (WaterLine) as the
// boat's update hook and steers it from the pointer.
//
//   auto boat = std::make_shared<Boat>();
//   cam.Add(boat, "Back");
//   boat->CreateUpdateObject().OnUpdate = [b = boat.get()] { b->WaterLine(); };
//   boat->GoLeft(); boat->Jump();

#include <string>

#include "Engine/Objects/GameObject.hpp"

class Boat : public GameObject {
 public:
  /// The line the boat floats on: it never sinks below this y.
  static constexpr double WaterLineY = 480;

  /// The boat with the art of the symbol "Boat".
  Boat();

  double Speed = 5;        ///< horizontal speed given by GoLeft and GoRight
  bool jumping = false;    ///< from a jump until the boat is back on the water line
  unsigned jumpCount = 0;  ///< jumps made by this boat (one boat per level)

  static constexpr int MaxJumpingPower = 10;  ///< upper bound of the jumping power
  static constexpr int MinJumpingPower = 10;  ///< lower bound, used for a power of 0 or less
  /// Upward speed of a jump, shared by every boat; saved with the progress.
  [[nodiscard]] static int JumpingPower() { return jumpingPower_; }
  /// Stores the power: MinJumpingPower for a value of 0 or less, MaxJumpingPower above it.
  static void JumpingPower(int power);

  void GoLeft() { Velocity.x = -Speed; }
  void GoRight() { Velocity.x = Speed; }
  void Stop() { Velocity.x = 0; }
  /// Up at JumpingPower, unless already jumping; the 15th jump wins "Olympics".
  void Jump();

  /// Keeps the boat between the side walls and on the water line, lands it from a jump (splash)
  /// and lets gravity pull it while it is above the line. The level's hook.
  void WaterLine();

  /// The base movement, then the rocking: Rotation = sin(now / 500) x 2.
  void Update(double step) override;
  /// Removes any ladybug hanging as a display child of the boat, then leaves the scene.
  void Remove() override;

  [[nodiscard]] std::string className() const override { return "Boat"; }

 private:
  static inline int jumpingPower_ = MinJumpingPower;
};
