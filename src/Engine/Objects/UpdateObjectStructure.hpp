#pragma once
// Callbacks attached to a game object without subclassing it: OnUpdate runs at the end of
// every Update, OnRemove when the object is removed.

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

class GameObject;

/// A callback of an update record. It receives the record's target, or nullptr when the record
/// has no target; a callable that takes no argument may be stored too and is simply called.
class ObjectCallback {
 public:
  ObjectCallback() = default;
  ObjectCallback(std::nullptr_t) {}
  template <class F>
  requires std::invocable<F&, GameObject*> ObjectCallback(F f) : fn_(std::move(f)) {}
  template <class F>
  requires(std::invocable<F&> && !std::invocable<F&, GameObject*>) ObjectCallback(F f)
      : fn_([g = std::move(f)](GameObject*) mutable { g(); }) {}

  [[nodiscard]] explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(GameObject* target) const { fn_(target); }

 private:
  std::function<void(GameObject*)> fn_;
};

struct UpdateObjectStructure {
  /// Called by Remove of the object. None at creation.
  ObjectCallback OnRemove;
  /// Called at the end of every Update of the object. None at creation.
  ObjectCallback OnUpdate;
  /// When set, both callbacks receive it; when none (or gone), they receive nullptr.
  std::weak_ptr<GameObject> target;
};
