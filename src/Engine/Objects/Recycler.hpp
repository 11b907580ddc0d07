#pragma once
// Game objects of one kind that are made once and handed out again after they have left the
// scene, so that what keeps coming and going during play (fish, seagulls, pigs, splashes, the
// ladybug) stops allocating once as many have been made as are ever in the scene at once.
//
//   Recycler<Fish> fish([] { return GameArt::Make<Fish>("Fish"); });
//   auto f = fish.Take();      // a removed one, revived, or a new one
//   cam.Add(f, "Back");
//   ...
//   f->Remove();               // free to be taken again
//
// An object is free once it is in no camera and no display list, that is once it has been
// removed; whoever still holds it after that must not use it as a live object. Taking one
// calls its Revive(), which puts it back as it was made.

#include <functional>
#include <memory>
#include <vector>

#include "Engine/Objects/GameObject.hpp"

template <class T>
class Recycler {
 public:
  using Maker = std::function<std::shared_ptr<T>()>;

  explicit Recycler(Maker make) : make_(std::move(make)) {}

  /// A free object revived, or else a new one from the maker.
  [[nodiscard]] std::shared_ptr<T> Take() {
    for (const auto& o : made_)
      if (!o->InCamera() && !o->parent()) {
        o->Revive();
        return o;
      }
    made_.push_back(make_());
    return made_.back();
  }
  /// Makes objects until it holds `count`, so that play need not make any (the level does this
  /// as it is built, for as many of each as can be in the scene at once).
  void Reserve(std::size_t count) {
    made_.reserve(count);
    while (made_.size() < count) made_.push_back(make_());
  }
  /// How many it holds, free or in use.
  [[nodiscard]] std::size_t Made() const { return made_.size(); }
  /// Lets go of every object it made (those still in use live on with their other owners).
  void Clear() { made_.clear(); }

 private:
  Maker make_;
  std::vector<std::shared_ptr<T>> made_;
};
