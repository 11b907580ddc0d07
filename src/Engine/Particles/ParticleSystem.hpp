#pragma once
// A particle system: makes short-lived sprites (SimpleParticle) from one or more templates,
// puts them on top of a display container above the camera's layers, and moves, scales, fades
// and turns them on a 30 ms timer of its own until each one's life time has passed.
//
// Two timers drive it: the emitter, with the interval and repeat count given at construction,
// emits a batch of EmitterStrength particles on each tick (Emit); the update timer advances
// and retires the live particles every 30 ms (ReCalc). Particles are born at a point or on a
// game object (scattered around it, carried off against its velocity, at the parallax
// distance of its layer).
//
//   auto sys = std::make_shared<ParticleSystem>(100, 0, cam.Parent, ParticleManager::getInstance());
//   sys->EmitterStrength = 4;
//   sys->UpdateDetails(&cam, {spark}, rt::Point{400, 300});
//   sys->Start();     // registered; 4 sparks every 100 ms until Stop
//   ...
//   sys->Stop();      // no more sparks; the live ones play out, then the registry drops it
//
// Systems are made with std::make_shared: the registry shares them, and an effect may too.
// Once finished (no live particle and stopped, or cleared) a system marks itself RemoveReady
// and the registry drops it on its next sweep; a system that is let go ends its live
// particles, so nothing stays frozen on the screen.
//
// Particles come from the registry's pool and go back to it when they die: once a system is
// running its ticks allocate nothing. A system made for a recipe (Kind) goes, once finished, to
// the registry's spares instead of being let go, and the next burst of that recipe takes it
// back (Renew): a burst after the first few makes no trip to the heap either.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Particles/SimpleParticle.hpp"
#include "Runtime/Core/Color.hpp"
#include "Runtime/Core/Point.hpp"
#include "Runtime/Display/DisplayObjectContainer.hpp"
#include "Runtime/Time/Timer.hpp"

class Camera2D;
class ParticleManager;

class ParticleSystem : public std::enable_shared_from_this<ParticleSystem> {
 public:
  /// Where particles are born: nowhere yet, at a point, or on a game object (held weakly: an
  /// object that is gone is treated as one that left the display).
  using Attachment = std::variant<std::monostate, rt::Point, std::weak_ptr<GameObject>>;
  using Templates = std::vector<std::shared_ptr<SimpleParticle>>;

  static constexpr int Frequency = 30;  ///< ms between two update ticks

  /// Both timers made, neither running; hidden, inactive, not registered. `container` is where
  /// particles are placed (the game passes the camera's parent, the application root).
  ParticleSystem(int emitterInterval, int emitterRepeatCount, std::shared_ptr<rt::DisplayObjectContainer> container,
                 ParticleManager& registry);
  virtual ~ParticleSystem();
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  // ---- data
  Templates m_particles;                               ///< the templates to pick from
  Templates m_ActiveParts;                             ///< live particles, oldest first
  Attachment m_Attach;                                 ///< where particles are born; none
  Camera2D* m_GameCamera = nullptr;                    ///< the camera particles place themselves by
  std::shared_ptr<rt::DisplayObjectContainer> stage1;  ///< where particles are shown
  rt::Timer m_emitter;                                 ///< each tick emits a batch
  rt::Timer updateTimer;                               ///< every Frequency ms: advance and retire particles
  int EmitterStrength = 1;                             ///< particles per emitter tick
  int MaxParticles = 100000;                           ///< cap on live particles
  bool DisableOnEnd = false;                           ///< Stop once a batch brings the live count to EmitterStrength
  std::string AnimationLabel;                          ///< not empty: every new skin stops at this label
  std::optional<rt::GlowFilter> Effects;               ///< the display filter given to every new particle; none
  rt::ColorTransform Tint;                             ///< the colour transform of every new particle; identity
  bool Active = false;                                 ///< between Start and Stop
  bool ActiveInManager = false;                        ///< registered with the registry
  bool CanStart = true;                                ///< set by Start and Stop; nothing else reads it
  bool CleanUp = false;                                ///< Remove the system when its last particle dies
  bool RemoveReady = false;                            ///< the registry may drop it
  bool m_cleared = false;                              ///< set by Clear
  int SourceIndex = 0;                                 ///< template of the latest particle
  std::function<void()> OnStop;                        ///< called by Stop
  const void* Kind = nullptr;  ///< the recipe it was made for; set: kept for reuse once finished

  /// A hidden system emits nothing and keeps its particles invisible. Hidden until Start.
  [[nodiscard]] bool Hidden() const { return hidden_; }
  /// The attachment point (the point where the latest point-born particle came out).
  [[nodiscard]] rt::Point Pos() const { return pos_; }
  /// Makes the system point-attached, at `p`.
  void Pos(const rt::Point& p);
  [[nodiscard]] double x() const { return pos_.x; }
  [[nodiscard]] double y() const { return pos_.y; }
  /// Replaces the attachment by a point with this x (and the current y); likewise y.
  void x(double v) { Pos({v, pos_.y}); }
  void y(double v) { Pos({pos_.x, v}); }

  // ---- lifecycle
  /// The camera, the templates and the attachment. A system given its own templates again keeps
  /// them as they are.
  void UpdateDetails(Camera2D* camera, const Templates& templates, Attachment attachment);
  /// With `disableOnEnd`, DisableOnEnd and CanStart become true. Then, unless the emitter is
  /// running already: shown, registered (unless it is or `skipRegistry`), emitter and update
  /// timer started, Active.
  void Start(bool disableOnEnd = false, bool skipRegistry = false);
  /// The emitter stops, Active = false, OnStop runs (an std::invalid_argument from it is
  /// logged). The update timer goes on: live particles play out their lives.
  void Stop();
  /// Emitting and updating hold; the timers keep counting.
  void Pause();
  /// Templates and live particles restart their clocks (paused time does not age them), then
  /// emitting and updating resume.
  void UnPause();
  void Hide();
  void Show();
  /// Marks the system cleared and takes every live particle off the screen at once.
  void Clear();
  /// Stops the update timer and forgets the attachment and the position.
  void Remove();
  /// Back to the state of a system just made, for its next burst: live particles ended, timers
  /// stopped and counted from 0, hidden, inactive, unregistered, no camera, container,
  /// attachment or OnStop. What it was made with stays: its templates, emission numbers and Kind.
  void Renew();

  // ---- ticks
  /// The emitter tick: one batch (see the header comment of the .cpp for the steps). A template
  /// without SkinClass throws std::invalid_argument; the particles made before stay.
  void Emit();
  /// The update tick: RemoveDeadParticles, then Update.
  virtual void ReCalc();
  /// Every live particle, oldest first: a tick of motion, shown unless hidden, retired when its
  /// life is over. Then, with none left and CleanUp set, Remove.
  void RemoveDeadParticles();
  /// Sets RemoveReady once no particle lives and the system is stopped, or once it was cleared.
  void Update();
  void StopReCalc() { updateTimer.stop(); }
  void RestoreReCalc() { updateTimer.start(); }
  /// Called for every new particle once placed, before it is shown. Does nothing here.
  virtual void ExternalMods(SimpleParticle& particle);

  /// A particle that was removed by other code leaves the live list (called by its Remove).
  void Forget(SimpleParticle& particle);

 private:
  void retire(std::size_t index);
  void setVisibleAll(bool visible);

  ParticleManager& registry_;
  rt::Point pos_;
  bool hidden_ = true;
  bool emitSubscribed_ = false;
  bool recalcSubscribed_ = false;
  bool walking_ = false;  // inside RemoveDeadParticles: a forgotten particle only empties its slot
};
