#pragma once
// The ladybug, the one projectile of the game. The hero throws it; the camera follows it. It
// falls under gravity, bounces off the side walls, off the boat (less each time) and, once
// each from level 6 on, off the basket and the heroine; a flying pig may grab and re-throw it;
// it gathers what it touches on its way; and each throw ends in the water, where it puts on its
// life belt and floats until Pemmy reels it to her basket, where it fades out.
//
//   auto bug = level.ladybugs.Take();         // idle, gravity, no belt
//   bug->Pos = hero->Pos; bug->Velocity = direction; bug->SetAnimState("fly");
//   cam.Add(bug, "Back");

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Objects/Actor.hpp"
#include "Game/Achievement.hpp"
#include "Game/LadyBugStep.hpp"
#include "Runtime/Core/Point.hpp"
#include "Runtime/Time/Timer.hpp"

class LadyBug : public Actor {
 public:
  /// The hand-over to the heroine comes this long after the first splash, in ms.
  static constexpr unsigned HandOverMs = 1000;

  /// Belt off, gravity on, state "idle".
  LadyBug();
  ~LadyBug() override;

  rt::DisplayObject* safeBelt = nullptr;             ///< the life belt of the art; its visibility is WaterSafeBelt
  bool beingPicked = false;                          ///< the heroine's line is attached
  std::optional<rt::Point> oldPos;                   ///< position at the end of the previous update
  double flyTime = 0;                                ///< ms since the throw, not counting time carried by a pig
  rt::Timer animThread{250, 0};                      ///< the floating animation: "wave" or "idle" every 250 ms
  double bounceRate = LadyBugStep::BounceStart;      ///< current boat-bounce factor
  double bounceStep = LadyBugStep::BounceStep;       ///< decrease per boat bounce
  double bounceThreshold = LadyBugStep::BounceLast;  ///< final factor: the boat no longer bounces it
  int flowerThisThrow = 0;                           ///< flowers gathered in this throw
  bool transported = false;                          ///< a pig carries it
  bool thrownByPig = false;                          ///< the current flight was thrown by a pig

  /// False while flying, true once the throw has ended in the water (the belt shows).
  [[nodiscard]] bool WaterSafeBelt() const;
  void WaterSafeBelt(bool on);

  /// "idle" 30 ms a frame, "wave" 100 ms, "fly" 50 ms looping.
  void InitAnimStates() override;
  /// The per-frame update in its fixed order: state check, flight time, movement, pig grab,
  /// hero icon, air time, bumps, hits, basket arrival, walls, water and floating.
  void Update(double step) override;
  /// The first entry into the water: splash, combo notice, belt on, hand-over 1 s later.
  void WaterBehavior();
  /// Fades out over 50 x 20 ms, then is removed.
  void Disappear();
  /// Stops the floating animation, the hand-over and the fades, then the actor's removal. Safe
  /// to repeat.
  void Remove() override;
  /// As made, for the next throw: belt off, gravity on, "idle", every count back at its start.
  void Revive() override;

  [[nodiscard]] std::string className() const override { return "LadyBug"; }

 private:
  void bumps();
  void bumpOnce(GameObject& other, double factor, Achievement& achievement);
  void bumpBoat();

  bool beltShown_ = false;  // the belt's state when the art has no belt
  // The fades under way. Rising through the basket starts one every frame until the first ends
  // a second later (40 at the stage's 40 frames a second); they live inside the ladybug, so
  // that starting one allocates nothing. Further ones would change nothing that can be seen.
  static constexpr std::size_t MaxFades = 64;
  std::array<std::optional<rt::Timer>, MaxFades> fades_;
  std::size_t fadeCount_ = 0;
  rt::Timer handOver_{HandOverMs, 1};  // from the first splash to Pemmy's cast
};
