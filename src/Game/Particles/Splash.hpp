#pragma once
// A water splash: not particles but a short animated actor that plays its one state, "start"
// (50 ms a frame, once), where it was added, and removes itself at the end, or at once when the
// game is neither playing nor showing results. SplashBig and SplashMed differ in their art and
// size. It gives itself depth 6 when added, so it shows in front of the boat and the front water.
//
//   Splash::At<SplashBig>(*boat, {boat->Pos.x, 540});          // the boat lands from a jump
//   Splash::At<SplashMed>(*fish, {fish->Pos.x, 530}, movingLeft);
//
// The art comes from the library the particle skins come from (ParticleSkins::Library).

#include <memory>
#include <string_view>

#include "Engine/Objects/Actor.hpp"
#include "Engine/Objects/Recycler.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Core/Point.hpp"
#include "Runtime/Display/Timeline.hpp"

class Splash : public Actor {
 public:
  /// The depth a splash takes in its layer.
  static constexpr int Depth = 6;

  /// Declares "start": Speed 50, no loop.
  void InitAnimStates() override;
  /// Depth 6 (whatever was set before), then "start" plays and its end removes the splash.
  void AddedToCamera() override;
  /// Removed as soon as the game is neither playing nor showing results; then the actor's update.
  void Update(double step) override;

  /// A splash of class T at `at`, in the camera and layer of `near`, facing left when
  /// `mirrored`: one that has played out taken again from `from` when given, else a new one.
  /// Null when `near` is in no camera.
  template <class T>
  static std::shared_ptr<T> At(const GameObject& near, const rt::Point& at, bool mirrored = false,
                               Recycler<T>* from = nullptr);

 protected:
  /// The actor with the art of `symbol`.
  explicit Splash(std::string_view symbol);
  /// The timeline of `symbol` from the particle art's library.
  static std::shared_ptr<const rt::Timeline> artOf(std::string_view symbol);
};

/// The boat landing, the ladybug falling in, a big fish.
class SplashBig : public Splash {
 public:
  SplashBig() : Splash("SplashBig") {}
};

/// A small fish falling back in: shown at 0.8 of its art's size.
class SplashMed : public Splash {
 public:
  SplashMed() : Splash("SplashMed") {}
  /// UniformScale 0.8, then as every splash.
  void AddedToCamera() override;
};

template <class T>
std::shared_ptr<T> Splash::At(const GameObject& near, const rt::Point& at, bool mirrored, Recycler<T>* from) {
  if (!near.Cam) return nullptr;
  auto s = from ? from->Take() : std::make_shared<T>();
  s->Pos = at;
  if (mirrored) s->Scale.x = -1;
  near.Cam->Add(s, near.layerName.value_or("default"));
  return s;
}
