#pragma once
// Ormund's flying pig. Pigs cross the level from the left, high above the water; one that the
// flying ladybug touches (its colArea, the ladybug's grab test) grabs it, carries it sideways
// to above the nearest flower, stops there and, 500 ms later, throws it at that flower; a
// second later it climbs away. A pig grabs once.
//
//   pig->target = ladybug;   // the ladybug's grab test
//   pig->Goto();             // off to the nearest flower

#include <memory>
#include <optional>

#include "Engine/Objects/GameObject.hpp"
#include "Runtime/Core/Point.hpp"
#include "Runtime/Time/Timer.hpp"

class LadyBug;

class Pig : public GameObject {
 public:
  static constexpr double CarrySpeed = 2.5;       ///< horizontal speed towards the destination
  static constexpr double ThrowSpeed = 14;        ///< speed of the ladybug thrown at the flower
  static constexpr double CarryOffset = 109;      ///< the ladybug hangs this far below the pig
  static constexpr double DropWithin = 10;        ///< drops the ladybug this close to the destination
  static constexpr unsigned ThrowDelayMs = 500;   ///< from stopping to the throw
  static constexpr unsigned ClimbDelayMs = 1000;  ///< from the throw to climbing away

  rt::DisplayObject* colArea = nullptr;  ///< the grab zone, the editor-placed child "colArea"
  std::optional<rt::Point> destination;  ///< above the flower it carries the ladybug to
  bool droppingBug = false;              ///< it has let go (or is about to); never clears
  std::shared_ptr<LadyBug> target;       ///< the ladybug it carries, or none

  /// At (-100, -500), flying right at 2.
  Pig();
  ~Pig() override;
  /// Base movement and a bob; drops the ladybug within 10 of the destination; carries it
  /// 109 below itself (dropping it past x 790 or before x 10); removed beyond the right edge or
  /// above y -1200.
  void Update(double step) override;
  /// Once: snd_BugIdle, and off to the nearest Flower of the camera (to x 400 at its own height
  /// when there is none) at 2.5 sideways.
  void Goto();
  /// Leaves the scene (its throw and climb called off); outside play also the level's list.
  void Remove() override;
  /// As made: at (-100, -500) flying right at 2, no destination, carrying nothing.
  void Revive() override;

 protected:
  void timelineSet() override;

 private:
  void dropBug();
  void throwBug();
  rt::Timer throw_{ThrowDelayMs, 1};  // from stopping to the throw
  rt::Timer climb_{ClimbDelayMs, 1};  // from the throw to climbing away
};
