#pragma once
// The base of everything that lives in the scene (boat, hero, ladybug, flowers, creatures, water
// strips, particles, Verlet points, menu decorations): a timeline clip with a world position, a
// velocity and an acceleration that the camera integrates once per frame.
//
// Game code works with Pos, Scale, UniformScale and Rotation; the displayed position, scale and
// rotation are written by the camera only (Camera2D::UpdateCamItemPos). Behaviour is customised
// by overriding Update / Remove / AddedToCamera or through the callbacks of CreateUpdateObject().
//
//   auto flower = std::make_shared<Flower>();
//   cam.Add(flower, "Front");
//   flower->CreateUpdateObject().OnUpdate = [] { /* every frame, after integration */ };
//   ...
//   flower->Remove();   // leaves the camera, its layer and the display

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Objects/UpdateObjectStructure.hpp"
#include "Runtime/Core/Point.hpp"
#include "Runtime/Core/Rect.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Events/Event.hpp"
#include "Runtime/Events/EventDispatcher.hpp"

class Camera2D;
class Layer;

/// What an object needs of a particle effect attached to it: the effects follow the object's
/// pause, stop and restore. The particle effects of the game implement it.
class AttachedEffect {
 public:
  virtual ~AttachedEffect() = default;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  [[nodiscard]] virtual bool IsStarted() const = 0;
  /// Tells the effect's particle system to clean up after itself.
  virtual void CleanUp() = 0;
  /// Set when the effect was stopped because its object went off screen.
  bool Filtered = false;
};

class GameObject : public rt::MovieClip {
 public:
  /// A pointer handler (click, over, out); receives the input event, whose current target is
  /// the object.
  using InputHandler = std::function<void(rt::MouseEvent&)>;

  GameObject();
  ~GameObject() override;

  // ---- scene data
  rt::Point Pos;                                        ///< position in the layer's coordinates, logical units; (0, 0)
  rt::Point Shift;                                      ///< displacement of the latest Update; (0, 0)
  std::optional<std::string> layerName;                 ///< layer holding the object; set by Camera2D::Add
  rt::Point Scale{1, 1};                                ///< per-axis scale
  Camera2D* Cam = nullptr;                              ///< the camera the object is registered with; set by Add
  double Rotation = 0;                                  ///< degrees, clockwise, applied by the camera
  double Z = 1;                                         ///< own depth: the camera divides the zoom by it
  std::unique_ptr<UpdateObjectStructure> UpdateObject;  ///< none until CreateUpdateObject()
  bool StayOnTop = false;                               ///< re-appended to the top of its layer every frame
  std::any UserData;                                    ///< whatever game code keeps on the object
  double UniformScale = 1;                              ///< factor on both axes on top of Scale
  bool PosLock = false;                                 ///< shown at Pos on screen, ignoring camera and zoom
  bool RotLock = false;                                 ///< the camera never applies Rotation
  bool ScaleLock = false;                               ///< display scale recomputed only when an input changed
  std::shared_ptr<rt::Sprite> Render;                   ///< rasterized image, once rasterized
  std::optional<rt::Rect> FrameSize;                    ///< bounds of the image drawn in Render
  bool SmoothFrames = false;                            ///< rasterized images are drawn smoothed
  bool Placeholder = false;                             ///< multi-frame clip rasterized as one still image
  bool culled = false;                                  ///< the layer took it off the display (off screen)
  double R_OldRot = -1;                                 ///< rotation last applied to the display
  bool isPaused = false;                                ///< the camera does not call Update
  bool isFreezed = false;                               ///< becomes paused after its next update
  rt::Point Acceleration;                               ///< change of velocity per ms, times SpeedFactor
  rt::Point Velocity;                                   ///< change of position per ms, times SpeedFactor
  std::vector<std::shared_ptr<AttachedEffect>> particleEffects;  ///< effects following the object
  rt::Point R_OldPos{-1, -1};                                    ///< Pos last applied to the display
  rt::Point R_OldScale{-1, -1};                                  ///< Scale last applied to the display

  // ---- overridable operations
  /// Called by the camera as the last step of its Add. Does nothing here.
  virtual void AddedToCamera();
  /// Replaces the vector artwork by a bitmap (or marks a multi-frame clip for the frame cache).
  virtual void Rasterize(bool smoothing = false);
  /// Takes the object out of the scene: handlers quiet, particles stopped, OnRemove, the camera
  /// forgets it, off its display parent. Cam and layerName keep their values. Safe to repeat.
  virtual void Remove();
  /// Integrates motion over `step` ms (scaled by EngineSettings::SpeedFactor), then OnUpdate.
  virtual void Update(double step);
  /// Pauses every attached effect, then isPaused = true.
  virtual void Pause();
  /// Resumes every attached effect, then isPaused = false.
  virtual void UnPause();
  /// Makes a removed object as it was when it was made, to be added to a camera again (see
  /// Recycler): scene data, depth, opacity and visibility back to their start, its timeline
  /// from frame 1, its input handlers heard again. Subclasses put their own fields back too.
  virtual void Revive();

  // ---- callbacks
  /// The update record, created on the first call; the same one afterwards.
  UpdateObjectStructure& CreateUpdateObject();

  // ---- input (objects start with input disabled; setting a handler does not enable it)
  void EnableMouseInteractivity();
  void DisableMouseInteractivity();
  [[nodiscard]] const InputHandler& OnClickHandler() const { return click_.handler; }
  /// Stores the handler and subscribes it to click; an earlier click handler is unsubscribed.
  void OnClickHandler(InputHandler h);
  [[nodiscard]] const InputHandler& OnOver() const { return over_.handler; }
  void OnOver(InputHandler h);
  [[nodiscard]] const InputHandler& OnOut() const { return out_.handler; }
  void OnOut(InputHandler h);

  // ---- layer bookkeeping
  [[nodiscard]] int LayerDepth() const { return layerDepth_; }
  /// Stores the depth; in a layer, the layer re-sorts by depth at once.
  void LayerDepth(int depth);
  /// Leaves the current layer for the named one, keeping the same place on screen. The camera
  /// keeps its one update entry. The current layer's name changes nothing.
  void MoveToLayer(const std::string& name);

  /// The name of the object's concrete class without namespace ("Flower").
  [[nodiscard]] std::string SelfClass() const { return className(); }
  /// True when the object's frames are drawn from the shared frame cache.
  [[nodiscard]] bool CacheAnims() const { return cacheAnims_; }
  void CacheAnims(bool v) { cacheAnims_ = v; }

  // ---- pause and freeze
  /// isFreezed = true: the object is updated once more, then paused.
  void Freeze();
  /// isFreezed = isPaused = false.
  void Unfreeze();

  // ---- attached effects
  void addParticleEffect(std::shared_ptr<AttachedEffect> effect);
  void removeParticleEffect(const AttachedEffect& effect);
  /// For each effect: with `cleanUp`, its particle system cleans up; a started effect is stopped
  /// and its Filtered flag set to `filtered`.
  void StopActiveParticles(bool filtered = false, bool cleanUp = false);
  /// Each effect that is stopped and Filtered is started again and its flag cleared.
  void RestoreActiveParticles();

  /// Draws `node` (its bounds in its own coordinates) into a new transparent bitmap of at least
  /// 1 x 1, shifted by minus the bounds' top-left corner.
  static std::shared_ptr<rt::BitmapData> getBitmapDataByDisplay(const rt::DisplayObject& node);

  /// The layer that holds the object (set by the camera with layerName), or null.
  [[nodiscard]] Layer* layer() const { return layer_; }
  /// Between Camera2D::Add and Remove: the camera updates it.
  [[nodiscard]] bool InCamera() const { return registered_; }

 private:
  friend class Camera2D;
  friend class Layer;
  struct HandlerSlot {
    InputHandler handler;
    rt::ListenerId id = 0;
    // Set by Remove: the listener stays subscribed (so that reviving the object costs no new
    // one) but hears nothing until the object is revived or the handler set again.
    bool quiet = false;
  };
  void setHandler(HandlerSlot& slot, std::string_view type, InputHandler h);
  void unsubscribe(HandlerSlot& slot);

  int layerDepth_ = 0;
  bool cacheAnims_ = false;
  Layer* layer_ = nullptr;   // the camera's layer for layerName, for the per-frame placement
  bool registered_ = false;  // in the camera's object list (between Add and Remove)
  std::size_t camSlot_ = 0;  // index in the camera's object list, for constant-time removal
  HandlerSlot click_, over_, out_;
};
