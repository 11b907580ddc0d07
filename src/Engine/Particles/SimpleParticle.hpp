#pragma once
// One short-lived sprite of a particle system, and the template it is made from. A template is
// a SimpleParticle that is never shown: an effect fills in its fields, and its system copies
// them into every particle it makes from it. A live particle moves by a fixed step on each of
// its system's 30 ms ticks, places itself on screen by its camera, grows, fades and turns from
// its birth values to its end values over its life, and dies once its age, measured on the
// runtime clock (so the game's speed factor does not touch it), passes its life time.
//
//   auto star = std::make_shared<SimpleParticle>();
//   star->SkinClass = "P_Star";
//   star->Life = 1000;
//   star->SpawnSize = 1;  star->MaxSize = 1;
//   star->StartAcceleration({-5, -5});   // also sets the end value ...
//   star->EndAcceleration = {0, 0};      // ... so a different end comes after it
//
// Particles are not camera objects: no layer holds them, nothing sorts or culls them, and they
// take no pointer input.

#include <optional>
#include <string>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Particles/ParticleSkin.hpp"
#include "Runtime/Core/Point.hpp"

class ParticleSystem;

class SimpleParticle : public GameObject {
 public:
  SimpleParticle();

  // ---- template fields (each particle gets its own copy at birth)
  std::string SkinClass;            ///< the art symbol its skin shows; required
  double Priority = 1;              ///< weight when a system picks among several templates
  int Life = 100;                   ///< life time, ms
  double SpawnSize = 0;             ///< scale at birth (after its random factor, for a particle)
  double MaxSize = 0;               ///< scale at the end of life
  double SSRand = 0;                ///< 0: SpawnSize as it is; else SpawnSize times random x SSRand
  double ESRand = 0;                ///< the same for MaxSize
  double StartAlpha = 1;            ///< opacity at birth
  double EndAlpha = 1;              ///< opacity at the end of life
  double SAlphaRand = 0;            ///< random factor of StartAlpha, as SSRand
  double EAlphaRand = 0;            ///< random factor of EndAlpha, as SSRand
  double EndRotation = 0;           ///< degrees turned by the end of life, before RotRand
  double RotRand = 1;               ///< 0: EndRotation + 1; else EndRotation + random x RotRand
  double Spin = 0;                  ///< degrees per tick; not 0: turns steadily instead
  rt::Point EndAcceleration;        ///< drift term at the end of life; (0, 0)
  double Gravity = 0;               ///< added to Velocity.y every tick
  rt::Point VelocityMod{1, 1};      ///< on an object: birth velocity = -object Velocity times this
  double PosRand = 0;               ///< on an object: scatter of the birth position, units
  rt::Point PosOffset;              ///< added to the birth position
  bool Noise = false;               ///< jitters the birth position by up to 5 units
  std::string BlendFX = "normal";   ///< blend mode by name: normal, add, multiply, screen, layer
  bool RandomizeAnimLabel = false;  ///< the skin stops at a random frame
  bool FollowRotation = false;      ///< carried along; nothing reads it
  int ZPos = 0;                     ///< carried along; nothing reads it
  std::optional<double> RadMod;     ///< carried along; nothing reads it (Rotation likewise)

  /// The drift term at birth: (0, 0). Setting it sets EndAcceleration and myAcceleration to
  /// the same value too.
  [[nodiscard]] const rt::Point& StartAcceleration() const { return startAcceleration_; }
  void StartAcceleration(const rt::Point& a);

  // ---- a live particle
  double Age = 0;                          ///< ms lived, paused time not counted
  double ZDistance = 1;                    ///< parallax distance of its object's layer, from birth
  rt::Point myAcceleration;                ///< the current drift term
  double Turn = 0;                         ///< degrees turned so far
  ParticleSystem* ParentSystem = nullptr;  ///< the system it belongs to while it lives
  ParticleSkin* Skin = nullptr;            ///< its skin while it lives (its only child)
  // Cam (of GameObject) is the camera it places itself by.

  /// Puts on a skin of `artClass` (taken off any other first). An empty name throws
  /// std::invalid_argument "Null Source Ski was passeed. Check the par definition.".
  void SetSkin(const std::string& artClass);
  /// One tick of motion and looks: drift, velocity, gravity, screen place, scale, opacity, turn.
  void UpdateLife();
  /// Adds the time since the previous reading to Age; false once Age has passed Life (for good).
  bool CheckLife();
  /// Restarts its clock: time paused until now does not count toward Age.
  void UnPause() override;
  /// Out of its system's live list and off the display; Cam and Skin are cleared. (The skin
  /// object itself stays with the particle, for its next life from the pool.)
  void Remove() override;

  /// Makes this particle a newborn copy of `source`'s template fields (no random factors yet).
  void CopyTemplate(const SimpleParticle& source);
  /// The clock reading that Age counts from.
  [[nodiscard]] double LastReading() const { return lastReading_; }

 private:
  friend class ParticlePool;
  rt::Point startAcceleration_;
  double lastReading_ = 0;
  bool dead_ = false;
  bool pooled_ = false;                     // idle in the pool
  std::shared_ptr<ParticleSkin> skinView_;  // kept across lives, so a new life allocates nothing
};
