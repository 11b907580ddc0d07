#pragma once
// A game object whose timeline holds several named animations, its animation states, and which
// plays one of them at a time on a frame timer of its own (the Stepper), independent of the
// frame tick. Each state is the stretch of the timeline between the labels NAME_Start and
// NAME_End, with a frame delay and a loop switch, and may call back when a non-looping run ends.
// The hero, the heroine, the ladybug, birds, butterflies and the water splashes are actors.
//
//   class Hero : public Actor {
//    public:
//     Hero() { setTimeline(library.timeline("Hero")); }   // or the library gives it one
//     void InitAnimStates() override {
//       AnimStates["idle"] = {.Speed = 30};
//       AnimStates["throw"] = {.Speed = 100};
//     }
//   };
//   hero->SetAnimState("throw");
//   hero->AnimStates["throw"].OnEnd = [&] { hero->SetAnimState("idle"); };
//
// Timing: with a state of frames S..E and delay d, S shows when the state is set and again at
// the first tick, S+1..E follow one a tick, so E shows n x d after setting (n = E - S + 1). A
// looping run shows S again at tick n + 1; a non-looping one stays on E and calls OnEnd at
// tick n, after its Stepper has stopped (so OnEnd may set another state, or the same again).
// While the actor's camera is paused its frame holds.
//
// Rasterized (Rasterize), an actor draws its frames from the shared frame cache (AnimManager):
// the first actor of a class captures every frame of every state; later ones only draw.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Objects/AnimStateRecord.hpp"
#include "Engine/Objects/GameObject.hpp"
#include "Runtime/Display/Bitmap.hpp"
#include "Runtime/Display/Timeline.hpp"
#include "Runtime/Time/Timer.hpp"

class AnimManager;

class Actor : public GameObject {
 public:
  /// The base construction: no state ("initialState"), an idle Stepper of 400 ms, factor 1.
  Actor();
  /// The same, given its timeline at once. A subclass's InitAnimStates cannot be reached from
  /// here, so the rest of the construction (InitActor) waits for the first state set or the
  /// rasterizing; a subclass that wants its labels checked at construction calls InitActor.
  explicit Actor(std::shared_ptr<const rt::Timeline> timeline);
  ~Actor() override;

  /// The rest of the construction, run as soon as the actor is given its timeline (by its own
  /// constructor or by the symbol library, which makes an object before it gives it frames):
  /// InitAnimStates, then the label check (every state's StartFrame, EndFrame and Duration
  /// from its labels; a missing label throws std::invalid_argument naming it and the actor),
  /// then the frame cache. An actor that never got a timeline runs it when its first state is
  /// set or when it is rasterized.
  void InitActor();
  /// Fills AnimStates with the states' Speed and Loop. Empty here.
  virtual void InitAnimStates();

  rt::Timer Stepper{400, 0};                                       ///< advances the frames; unlimited
  std::map<std::string, AnimStateRecord, std::less<>> AnimStates;  ///< the states by name
  bool UseNestedAnims = true;         ///< caching captures the "NA_" children, not the whole actor
  bool FragmentedAnimSource = false;  ///< nested clips number their frames from the state's start
  std::function<void()> OnRasterize;  ///< when the actor's frames have been cached

  /// The current state's name; "initialState" until one is set.
  [[nodiscard]] const std::string& AnimState() const { return stateName_; }
  /// Sets the state (see SetAnimState; this always restarts it). An unknown name throws
  /// std::logic_error.
  void AnimState(const std::string& name);
  /// Sets the state unless it is the current one (a running animation is not restarted) or
  /// `force` is set.
  void SetAnimState(const std::string& name, bool force = false);
  /// The current state's record, or null before any state is set.
  [[nodiscard]] AnimStateRecord* CurrentState() const { return state_; }

  /// The animation factor (1): multiplies every frame delay, so 2 plays at half speed.
  [[nodiscard]] double AnimMod() const { return animMod_; }
  /// Stores the factor; a running state's Stepper takes the new delay at once.
  void AnimMod(double factor);

  /// Shows a frame: from the timeline, or, while CacheAnims, from the frame cache.
  void ShowFrame(int frame);
  void ShowFrame(std::string_view label) { ShowFrame(frameOfLabel(label)); }
  /// The frame drawn from the cache (0 until one is).
  [[nodiscard]] int CurrentCachedFrame() const { return cachedFrame_; }
  /// Frames advanced within the current run.
  [[nodiscard]] unsigned PlayCursor() const { return cursor_; }
  /// The current state's first frame.
  [[nodiscard]] unsigned StateMarker() const { return marker_; }

  /// The Stepper stops for good, then the object leaves the scene.
  void Remove() override;
  /// The base's revival, and no state: the next SetAnimState starts one afresh.
  void Revive() override;
  /// A single-frame actor becomes a still image; any other captures its frames into the cache
  /// (the first of its class) or clears its children, then draws from the cache (always
  /// smoothed, whatever the flag).
  void Rasterize(bool smoothing = false) override;

 protected:
  /// The timeline is in place: InitActor (unless given to the base constructor).
  void timelineSet() override;

 private:
  void setState(const std::string& name);
  void frameAdvance();
  void captureFrames();
  void moveChildClips(int frame);
  void clearChildren();
  void ensureInit();

  std::string stateName_ = "initialState";
  AnimStateRecord* state_ = nullptr;
  double animMod_ = 1;
  unsigned cursor_ = 0;
  unsigned marker_ = 0;
  int cachedFrame_ = 0;
  int shownFrame_ = 1;  // the frame last shown through ShowFrame
  AnimManager* frameCache_ = nullptr;
  std::string selfClass_;                   // SelfClass, kept so the frame path builds no string
  std::shared_ptr<rt::Bitmap> cachedView_;  // inside Render: shows the cached frame
  bool initialised_ = false;
  bool inBaseConstructor_ = false;
};
