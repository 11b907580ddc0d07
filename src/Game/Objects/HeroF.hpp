#pragma once
// Pemmy, the heroine on the shore. After every throw, once the ladybug floats, she casts her
// fishing line to it, reels it towards the shore, picks it up and sends it into her basket;
// when her pick is over and the boat floats, she gives the camera and the throw back to the
// hero. Her eyes follow the pointer. She draws her line on the "Front" layer's surface, which
// she owns during a level (cleared every frame).
//
//   heroF->Throw(ladybug);   // the ladybug calls this 1 s after its splash

#include <memory>
#include <string>

#include "Engine/Objects/Actor.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Runtime/Core/Point.hpp"
#include "Runtime/Display/Graphics.hpp"
#include "Runtime/Time/Timer.hpp"

class LadyBug;
namespace rt {
class MovieClip;
}

class HeroF : public Actor {
 public:
  /// The cast begins this long after the hand-over, in ms.
  static constexpr unsigned CastDelayMs = 400;
  /// Within this distance of her she picks the ladybug up.
  static constexpr double PickDistance = 170;
  /// Within this distance of the ladybug the line end hooks it.
  static constexpr double HookDistance = 60;
  static constexpr double LineSpeed = 10;  ///< the line flying out
  static constexpr double ReelSpeed = 4;   ///< the hooked ladybug pulled to the shore
  static constexpr double CarrySpeed = 7;  ///< the picked ladybug flying to the basket
  /// The hand-back polls for the boat to float this often, in ms.
  static constexpr unsigned HandBackPollMs = 25;

  /// "spot" hidden; state "idle".
  HeroF();
  ~HeroF() override;

  rt::MovieClip* eyes = nullptr;       ///< her eyes (may be absent)
  rt::DisplayObject* spot = nullptr;   ///< the tip of her rod, in her own coordinates
  std::shared_ptr<LadyBug> Target;     ///< the ladybug being fetched
  std::shared_ptr<GameObject> string;  ///< the free end of the line, in "Back"

  /// "idle" 30 ms a frame, "throw" 100 ms, "pick" 100 ms; none loops.
  void InitAnimStates() override;
  /// Fetches `target`: 400 ms later she casts ("throw"); at its end the reel sound starts and
  /// the line flies out.
  void Throw(const std::shared_ptr<LadyBug>& target);
  /// Picks the ladybug up: the line on it, the reel quiet, "pick"; its end gives the hero back
  /// the camera and the throw once the boat floats.
  void Pick();
  /// Actor update, eyes, the line, the pick trigger, the carry to the basket.
  void Update(double step) override;
  /// The hand-back poll stops, then the actor's removal.
  void Remove() override;

  /// The rod's tip in scene coordinates.
  [[nodiscard]] rt::Point RodTip() const;

  [[nodiscard]] std::string className() const override { return "HeroF"; }

 private:
  void setUpRod();
  void lineStep(GameObject& end);
  void pickEnded();
  void drawLine();

  Thread handBack_{HandBackPollMs};
  rt::Timer cast_{CastDelayMs, 1};       // from the hand-over to the cast
  std::shared_ptr<GameObject> lineEnd_;  // the line end of every cast, made once
  std::weak_ptr<LadyBug> casting_;       // the ladybug handed over, until the cast
  rt::GraphicsPath line_;                // the one path of the line, redrawn in place
  bool lineShown_ = false;
};
