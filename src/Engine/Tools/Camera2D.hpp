#pragma once
// The one camera of the game and the only main loop. It owns the display layers (stacked on
// the application root), refers to every registered game object and to a list of update
// hooks, and drives the frame: on every frame tick of the root it measures the time step,
// moves itself (follow an object, or travel to a point), runs the hooks, updates every object
// in registration order, maps each from its layer's coordinates to the screen, and lets every
// layer re-sort and cull.
//
// The game reaches the camera as GameSettings' Cam; the engine never includes game code, so
// objects reach it through their own Cam.
//
//   Camera2D cam(root);                       // layer "default" exists
//   cam.AddLayer(LayerDescriptor{.name = "Back", .zDistance = 1});
//   cam.Add(boat, "Back");
//   cam.AttachTo(boat);                       // follows from the next frame
//   cam.MoveTo(top, [] { /* arrived */ });    // travels while detached

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Tools/Layer.hpp"
#include "Engine/Tools/LayerDescriptor.hpp"
#include "Runtime/Core/Point.hpp"
#include "Runtime/Display/DisplayObjectContainer.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Events/EventDispatcher.hpp"
#include "Runtime/Time/Tween.hpp"

class fpsBox;

class Camera2D {
 public:
  /// A callable run every frame with the time step in ms.
  using UpdateHook = std::function<void(double step)>;
  /// Names a registered hook for RemoveUpdateHook; 0 is none.
  using HookId = std::uint64_t;
  /// The allowed rectangle for Pos.
  struct Constraints {
    double left = 0, top = 0, right = 0, down = 0;
  };
  /// Priority of the camera's frame tick listener: ahead of ordinary enterFrame handlers.
  static constexpr int FramePriority = 1000;

  /// Subscribes to the root's frame tick, adds the layer "default" (zDistance 1).
  explicit Camera2D(std::shared_ptr<rt::DisplayObjectContainer> root);
  ~Camera2D();
  Camera2D(const Camera2D&) = delete;
  Camera2D& operator=(const Camera2D&) = delete;

  // ---- frame loop data
  rt::Point Pos;                                       ///< world units; the view's top-left corner at zoom 1; (0, 0)
  double Zoom = 1;                                     ///< 1 shows the logical screen unscaled
  std::shared_ptr<rt::DisplayObjectContainer> Parent;  ///< the root, holds the layers
  std::vector<std::shared_ptr<Layer>> Layers;          ///< back to front
  unsigned LayersCount = 0;
  bool paused = false;                 ///< the frame loop only keeps time
  bool StaticGame = false;             ///< no drift by Velocity while detached; no constraints
  bool EnableParticleCulling = false;  ///< stop the effects of off-screen objects
  unsigned UpdateTime = 0;             ///< ms spent in the latest frame update

  // ---- camera motion data
  rt::Point Velocity;                          ///< world units per ms (not scaled by SpeedFactor); (0, 0)
  double Speed = 0.3;                          ///< MoveTo travel speed, units per ms
  std::function<void()> OnDestinationReached;  ///< called when a MoveTo arrives
  std::string Type = "Normal";                 ///< follow mode: "Normal" or "Spring"; anything else stays put
  double Mass = 40;                            ///< spring mass
  double stiffness = 0.02;                     ///< spring stiffness
  double damping = 0.005;                      ///< spring damping
  rt::Point desiredPositionOffset;             ///< offset of the followed view
  std::optional<Constraints> Constrains;       ///< allowed rectangle for Pos, or none
  bool Locked = false;                         ///< forces right and down of the constraints to 0
  bool LockedByConstrain = false;              ///< Pos lies on a bound of the constraints
  bool BypassConstrains = false;               ///< the constraints are not applied
  double ZoomRate = 0.01;                      ///< a zoom step; no camera operation reads it
  std::string State = "Still";                 ///< a free label; no camera operation reads it

  // ---- objects
  /// Registers the object in the named layer: with `takeDisplayValues` its Pos, Scale and
  /// Rotation come from its display; a Static layer locks it to the screen; it shows off screen
  /// (display x -1000000) until the next frame places it; then its AddedToCamera runs.
  /// A layer name that no layer has logs a warning and adds nothing.
  void Add(const std::shared_ptr<GameObject>& obj, std::string_view layer = "default", bool takeDisplayValues = false);
  /// Forgets the object: its slot empties (compacted next frame), its layer forgets it. The
  /// display is untouched; game code calls the object's own Remove instead.
  void Remove(GameObject& obj);
  HookId AddUpdateHook(UpdateHook hook);
  /// The hook's slot empties (compacted next frame); an unknown id changes nothing.
  void RemoveUpdateHook(HookId id);
  /// Places the object on screen from its Pos, Scale, UniformScale, Rotation and Z.
  void UpdateCamItemPos(GameObject& obj);

  // ---- layers
  /// Completes the descriptor's defaults (written back), creates the layer, stacks it.
  Layer& AddLayer(LayerDescriptor& d);
  Layer& AddLayer(LayerDescriptor&& d) { return AddLayer(d); }
  /// The first layer with the name, or null.
  [[nodiscard]] Layer* GetLayer(std::string_view name) const;
  void RemoveLayer(std::string_view name, bool flush = false);
  void ClearLayer(std::string_view name, bool flush = false);
  void ClearLayers(bool flush = false);
  /// Removes every object and every layer; afterwards only an empty "default" layer remains.
  void Flush();

  // ---- queries
  /// Every registered object of class T (or a subclass), in registration order.
  template <class T = GameObject>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetGameObjects() const;
  /// Those of GetGameObjects<T> whose Pos lies within `radius` of `p` (the radius included).
  template <class T = GameObject>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetGameObjectsInRange(const rt::Point& p, double radius) const;
  /// The registered object of class T nearest to `p`, or null.
  template <class T = GameObject>
  [[nodiscard]] std::shared_ptr<T> GetClosestGameObject(const rt::Point& p) const;
  /// Length of the object list, empty slots not yet compacted included.
  [[nodiscard]] std::size_t ObjectCount() const { return objects_.size(); }
  /// The point of the target layer shown at the same screen place as `p` of the source layer.
  [[nodiscard]] rt::Point translatePos(const rt::Point& p, double srcDepth, std::string_view srcLayer, double dstDepth,
                                       std::string_view dstLayer) const;

  [[nodiscard]] const rt::Point& GameResolution() const { return resolution_; }
  void GameResolution(const rt::Point& r) { resolution_ = r; }
  void SetResolution(double w, double h) { resolution_ = {w, h}; }
  /// The step between the two latest frame ticks, in ms, as measured (not capped).
  [[nodiscard]] double TimeStep() const { return timeStep_; }

  // ---- pause and freeze
  void TogglePause();
  void PauseObjects();
  void UnPauseObjects();
  void ToggleFreeze();
  void FreezeObjects();
  void UnFreezeObjects();

  // ---- performance overlay
  /// Shows the FPS box on top of Parent and starts its counter; the first call's position is
  /// remembered and later ones ignored.
  void ShowFPS(const rt::Point& at = {0, 0});
  /// Takes the box off Parent; the counter keeps counting.
  void HideFPS();
  [[nodiscard]] bool FPSVisible() const { return fpsVisible_; }

  // ---- the frame
  /// One frame of the scene; subscribed to the root's frame tick.
  void UpdateCam();

  // ---- camera motion
  /// Follows the object from the next frame.
  void AttachTo(const std::shared_ptr<GameObject>& obj);
  [[nodiscard]] std::shared_ptr<GameObject> GetAttachedObject() const { return attached_.lock(); }
  /// Follows nothing; Velocity becomes (0, 0).
  void Detach();
  /// Travels to `target` (clamped into the constraints, in place) at Speed; on arrival (within
  /// 10 units) Velocity becomes (0, 0) and the callback runs. Without a callback an earlier
  /// one stays.
  void MoveTo(rt::Point& target, std::function<void()> onArrival = nullptr);
  void MoveTo(rt::Point&& target, std::function<void()> onArrival = nullptr) { MoveTo(target, std::move(onArrival)); }
  [[nodiscard]] bool IsMovingTo() const { return movingTo_; }
  /// Ends a MoveTo under way where the camera is: it never arrives, its callback is dropped
  /// and Velocity becomes (0, 0).
  void CancelMoveTo();
  /// Clamps the point itself into the constraints, which must be set.
  void ValidateCoord(rt::Point& p) const;
  void SetPos(const rt::Point& p) { Pos = p; }
  /// Velocity becomes (0, 0).
  void Reset() { Velocity = {}; }
  void Hold() { Velocity = {}; }
  /// Velocity (0, 0), Pos (0, 0), Zoom 1, detached.
  void DefaultParameters();
  /// Aims Velocity from the screen centre (400, 300) toward the screen point, at most Speed.
  void Follow(const rt::Point& screenPoint);
  /// Travels (Speed 13) to keep both objects in view while they are more than 15 apart.
  void FollowGroup(const GameObject& a, const GameObject& b, const rt::Point& offset = {});
  /// A circular drift of `radius` over `period`; meant to be called every frame.
  void Wander(double radius, double period);
  /// Does nothing (kept for game code that asks for a shake).
  void Shake(int, int, int) {}
  /// Tweens Zoom up (or down) by `amount` over `seconds`, easing out strongly.
  void ZoomIn(double amount, double seconds);
  void ZoomOut(double amount, double seconds);
  /// A recoil kick: Pos.y jumps up by `power` and eases back over `frames` frame ticks; then
  /// `onEnd` runs (the shooter clears its Shooting flag there).
  void ShotSim(double power, int frames, std::function<void()> onEnd);

 private:
  struct HookSlot {
    HookId id = 0;
    std::shared_ptr<UpdateHook> fn;  // shared: a running hook stays alive if the list grows
  };
  void compact();
  void motionStep(double step);
  void constraintStep();
  void orderLayers();
  void objectStep(GameObject& obj, double step);
  void cullParticles(GameObject& obj);
  void buildFpsBox();

  std::vector<GameObject*> objects_;  // registration order; null = removed, compacted next frame
  // Objects removed since the last compaction, kept alive until then: an object that removes
  // itself inside its own update may be dropping its last owner.
  std::vector<std::shared_ptr<GameObject>> released_;
  std::vector<std::shared_ptr<GameObject>> releasing_;  // the batch being let go right now
  std::vector<HookSlot> updateHooks;                    // id 0 = removed, compacted next frame
  HookId nextHookId_ = 1;
  rt::ListenerId frameListener_ = 0;
  rt::Point resolution_{800, 600};
  bool objectsFrozen_ = false;
  double previousTick_ = 0;
  double timeStep_ = 0;
  rt::Point lastCamPos_{-1, -1};
  double lastZoom_ = 0;

  // camera motion
  rt::Point destination_;
  bool movingTo_ = false;
  std::weak_ptr<GameObject> attached_;
  rt::Point chasePos_, desiredPos_;
  rt::Point groupOffset_;
  std::shared_ptr<rt::Tween> zoomTween_, shotTween_;  // stopped when the camera goes

  // performance overlay: a black bar holding the frame counter
  std::shared_ptr<rt::Sprite> fpsBoxBar_;
  std::shared_ptr<fpsBox> fpsCounter_;
  bool fpsVisible_ = false;
  std::optional<rt::Point> fpsPos_;
  std::optional<rt::Point> fpsDrag_;  // grip offset while the bar is dragged
  rt::ListenerId fpsMoveListener_ = 0, fpsUpListener_ = 0;
};

// ---- queries

template <class T>
std::vector<std::shared_ptr<T>> Camera2D::GetGameObjects() const {
  std::vector<std::shared_ptr<T>> out;
  for (GameObject* o : objects_)
    if (auto* t = dynamic_cast<T*>(o)) out.push_back(std::static_pointer_cast<T>(t->shared_from_this()));
  return out;
}

template <class T>
std::vector<std::shared_ptr<T>> Camera2D::GetGameObjectsInRange(const rt::Point& p, double radius) const {
  std::vector<std::shared_ptr<T>> out;
  for (auto& o : GetGameObjects<T>())
    if (rt::Point::distance(o->Pos, p) <= radius) out.push_back(std::move(o));
  return out;
}

template <class T>
std::shared_ptr<T> Camera2D::GetClosestGameObject(const rt::Point& p) const {
  // Walks the list itself: a pig looking for a flower in play builds no list.
  T* best = nullptr;
  double bestDistance = 0;
  for (GameObject* o : objects_) {
    auto* t = dynamic_cast<T*>(o);
    if (!t) continue;
    const double d = rt::Point::distance(t->Pos, p);
    if (!best || d < bestDistance) {
      best = t;
      bestDistance = d;
    }
  }
  return best ? std::static_pointer_cast<T>(best->shared_from_this()) : nullptr;
}
