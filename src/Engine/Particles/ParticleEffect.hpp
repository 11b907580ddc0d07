#pragma once
// A particle effect bound to one game object: it builds its templates and its particle system
// when it is made, and when started attaches the system either to the object itself (the
// particles are born on it wherever it goes) or to the point where the object stands at that
// moment (the burst stays there even if the object moves on). The game's bursts are effects;
// the object's list of effects (GameObject::particleEffects) pauses, stops and restores them.
//
//   class Sparks : public ParticleEffect {
//    public:
//     explicit Sparks(std::shared_ptr<GameObject> o) : ParticleEffect(std::move(o)) { InitParticles(); }
//     void InitParticles() override { /* fill sourceParticles, make psys */ }
//   };
//   Sparks(hero).Start(false);   // a burst where the hero stands; the effect need not be kept
//
// The object must be in a camera when the effect is made: the effect takes the camera and the
// camera's parent container (the application root) then. Each effect calls its own
// InitParticles at the end of its constructor (a virtual call from this constructor would not
// reach it). The system lives on in the registry after the effect is gone.

#include <memory>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Particles/ParticleSystem.hpp"
#include "Runtime/Display/DisplayObjectContainer.hpp"

class Camera2D;
class ParticleManager;

class ParticleEffect : public AttachedEffect {
 public:
  /// Stores the object and takes its camera and the camera's parent container; an object in
  /// no camera gives an effect without a system (logged).
  explicit ParticleEffect(const std::shared_ptr<GameObject>& obj);
  ~ParticleEffect() override;

  /// The registry every effect registers its system with.
  static ParticleManager& Particle_Manager();

  std::weak_ptr<GameObject> gameObj;     ///< the object the effect belongs to
  std::shared_ptr<ParticleSystem> psys;  ///< the effect's system; none here
  /// The effect's templates; empty when its system is a spare that came with them.
  ParticleSystem::Templates sourceParticles;

  /// Builds the templates and the system. Does nothing here.
  virtual void InitParticles();
  /// The system's details: the object's camera, the templates, and as attachment the object
  /// itself (`onObject`) or a copy of its Pos.
  void AttachPSys(const ParticleSystem::Templates& templates, ParticleSystem& system, bool onObject = true);

  /// With a system: attaches it (see AttachPSys, with the system's own templates when the effect
  /// has none) and starts it, registered unless Filtered.
  /// Then Started.
  virtual void Start(bool onObject);
  /// Start on the object itself.
  void Start() override { Start(true); }
  /// Stops the system (its live particles play out); no longer Started.
  void Stop() override;
  void Pause() override;
  void UnPause();
  void Resume() override { UnPause(); }

  [[nodiscard]] bool Started() const { return started_; }
  [[nodiscard]] bool IsStarted() const override { return started_; }
  /// The system is between Start and Stop.
  [[nodiscard]] bool Active() const;
  /// The system removes itself when its last particle dies.
  void CleanUp(bool cleanUp);
  void CleanUp() override { CleanUp(true); }

 protected:
  /// The object's camera and the container particles go into, as taken at construction.
  [[nodiscard]] Camera2D* camera() const { return cam_; }
  [[nodiscard]] const std::shared_ptr<rt::DisplayObjectContainer>& container() const { return container_; }

 private:
  Camera2D* cam_ = nullptr;
  std::shared_ptr<rt::DisplayObjectContainer> container_;
  bool started_ = false;
};
