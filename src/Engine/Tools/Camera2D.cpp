#include "Engine/Tools/Camera2D.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/EngineSettings.hpp"
#include "Engine/Tools/fpsBox.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Time/Clock.hpp"

namespace {
// Where a freshly added object waits until the camera's next frame places it.
constexpr double OffScreenX = -1000000;
}  // namespace

Camera2D::Camera2D(std::shared_ptr<rt::DisplayObjectContainer> root) : Parent(std::move(root)) {
  if (const rt::Stage* s = Parent->stage()) resolution_ = {s->stageWidth(), s->stageHeight()};
  frameListener_ = Parent->addEventListener(
      rt::events::EnterFrame, [this](rt::Event&) { UpdateCam(); }, false, FramePriority);
  buildFpsBox();
  previousTick_ = rt::clock::now();
  AddLayer(LayerDescriptor{.name = "default", .zDistance = 1});
}

Camera2D::~Camera2D() {
  Parent->removeEventListener(frameListener_);
  for (const auto& t : {zoomTween_, shotTween_})
    if (t) t->stop();
  HideFPS();
  // The objects outlive their camera only in tests and at shutdown: leave them nothing to call.
  for (GameObject* o : objects_) {
    if (!o) continue;
    o->registered_ = false;
    o->Cam = nullptr;
    o->layer_ = nullptr;
  }
  released_.clear();
  for (const auto& l : Layers) l->removeFromParent();
}

// ---- objects

void Camera2D::Add(const std::shared_ptr<GameObject>& obj, std::string_view layerName, bool takeDisplayValues) {
  Layer* layer = GetLayer(layerName);
  if (!layer) {
    rt::log::warn("Camera2D: no layer named \"{}\"; {} not added", layerName, obj->SelfClass());
    return;
  }
  GameObject& o = *obj;
  if (takeDisplayValues) {
    o.Pos = {o.x(), o.y()};
    o.Scale = {o.scaleX(), o.scaleY()};
    o.Rotation = o.rotation();
  }
  if (layer->Static) o.PosLock = o.ScaleLock = o.RotLock = true;
  if (o.layer_ && o.layer_ != layer) o.layer_->clearChild(o);
  o.layer_ = layer;
  layer->addChild(obj);
  o.layerName = layer->name();
  o.x(OffScreenX);
  o.Cam = this;
  // Forget the last applied position so that the next frame places the object wherever its
  // Pos is (even where it was before, after MoveToLayer).
  o.R_OldPos = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  if (!o.registered_) {
    o.registered_ = true;
    o.camSlot_ = objects_.size();
    objects_.push_back(&o);
    // Room for every object to be released in one frame, so that removal never allocates.
    if (released_.capacity() < objects_.capacity()) {
      released_.reserve(objects_.capacity());
      releasing_.reserve(objects_.capacity());
    }
  }
  o.AddedToCamera();
}

void Camera2D::Remove(GameObject& obj) {
  if (!obj.registered_ || obj.Cam != this) return;
  obj.registered_ = false;
  objects_[obj.camSlot_] = nullptr;
  if (auto keep = obj.weak_from_this().lock())
    released_.push_back(std::static_pointer_cast<GameObject>(std::move(keep)));
  if (obj.layer_) obj.layer_->clearChild(obj);
}

Camera2D::HookId Camera2D::AddUpdateHook(UpdateHook hook) {
  const HookId id = nextHookId_++;
  updateHooks.push_back({id, std::make_shared<UpdateHook>(std::move(hook))});
  return id;
}

void Camera2D::RemoveUpdateHook(HookId id) {
  if (id == 0) return;
  // Only the id goes now: the hook may be running this very moment.
  for (auto& h : updateHooks)
    if (h.id == id) h.id = 0;
}

void Camera2D::UpdateCamItemPos(GameObject& o) {
  const double zd = o.layer_ ? o.layer_->zDistance : 1;
  if (!o.RotLock && o.Rotation != o.R_OldRot) {
    o.rotation(o.Rotation);
    o.R_OldRot = o.Rotation;
  }
  if (!o.ScaleLock || o.Scale != o.R_OldScale || Zoom != lastZoom_ || o.UniformScale != o.Scale.x ||
      o.UniformScale != o.Scale.y) {
    const double k = o.UniformScale * Zoom / o.Z;
    o.scaleX(o.Scale.x * k);
    o.scaleY(o.Scale.y * k);
    lastZoom_ = Zoom;
    o.R_OldScale = o.Scale;
  }
  if (o.PosLock) {
    o.setPosition(o.Pos.x, o.Pos.y);
    o.R_OldPos = o.Pos;
    return;
  }
  if (o.Pos != o.R_OldPos || Pos != lastCamPos_) {
    const double k = Zoom / o.Z;
    o.setPosition((o.Pos.x - Pos.x / zd) * k + (1 - k) * resolution_.x / 2,
                  (o.Pos.y - Pos.y / zd) * k + (1 - k) * resolution_.y / 2);
    o.R_OldPos = o.Pos;
  }
}

// ---- layers

Layer& Camera2D::AddLayer(LayerDescriptor& d) {
  d.CompleteDefaults(Layers.size());
  auto layer = std::make_shared<Layer>(d, &resolution_);
  Layers.push_back(layer);
  Parent->addChild(layer);
  orderLayers();
  ++LayersCount;
  return *layer;
}

Layer* Camera2D::GetLayer(std::string_view name) const {
  for (const auto& l : Layers)
    if (l->name() == name) return l.get();
  return nullptr;
}

void Camera2D::orderLayers() {
  // Farther layers first; equal distances keep the order they were added in.
  std::stable_sort(Layers.begin(), Layers.end(),
                   [](const auto& a, const auto& b) { return a->zDistance > b->zDistance; });
  // Raising each in turn to the top leaves them, in order, above every other child of the root.
  for (const auto& l : Layers)
    if (Parent->numChildren() > 0) Parent->setChildIndex(*l, Parent->numChildren() - 1);
}

void Camera2D::RemoveLayer(std::string_view name, bool flush) {
  const auto it = std::find_if(Layers.begin(), Layers.end(), [&](const auto& l) { return l->name() == name; });
  if (it == Layers.end()) return;
  const std::shared_ptr<Layer> layer = *it;  // alive until the end, even if a frame walks it
  layer->Clear(flush);
  Layers.erase(std::find(Layers.begin(), Layers.end(), layer));
  layer->removeFromParent();
  --LayersCount;
  if (!flush) orderLayers();
}

void Camera2D::ClearLayer(std::string_view name, bool flush) {
  if (Layer* l = GetLayer(name)) l->Clear(flush);
}

void Camera2D::ClearLayers(bool flush) {
  for (std::size_t i = 0; i < Layers.size(); ++i) {
    const auto keep = Layers[i];
    keep->Clear(flush);
  }
}

void Camera2D::Flush() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i];
    if (!o) continue;
    const auto keep = o->weak_from_this().lock();
    o->Remove();
    // An override of Remove that skips the base still leaves the scene here.
    if (o->registered_) Remove(*o);
  }
  while (!Layers.empty()) RemoveLayer(std::string(Layers.front()->name()), true);
  AddLayer(LayerDescriptor{.name = "default", .zDistance = 1});
}

// ---- queries

rt::Point Camera2D::translatePos(const rt::Point& p, double srcDepth, std::string_view srcLayer, double dstDepth,
                                 std::string_view dstLayer) const {
  const Layer* from = GetLayer(srcLayer);
  const Layer* to = GetLayer(dstLayer);
  const double zd1 = from ? from->zDistance : 1, zd2 = to ? to->zDistance : 1;
  const double k1 = Zoom / srcDepth, k2 = Zoom / dstDepth;
  const rt::Point screen{(p.x - Pos.x / zd1) * k1 + (1 - k1) * resolution_.x / 2,
                         (p.y - Pos.y / zd1) * k1 + (1 - k1) * resolution_.y / 2};
  return {(screen.x - (1 - k2) * resolution_.x / 2) / k2 + Pos.x / zd2,
          (screen.y - (1 - k2) * resolution_.y / 2) / k2 + Pos.y / zd2};
}

// ---- pause and freeze

template <class F>
static void forEachObject(const std::vector<GameObject*>& objects, F f) {
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (GameObject* o = objects[i]) f(*o);
}

void Camera2D::TogglePause() {
  paused = !paused;
  paused ? PauseObjects() : UnPauseObjects();
}
void Camera2D::PauseObjects() {
  forEachObject(objects_, [](GameObject& o) { o.Pause(); });
}
void Camera2D::UnPauseObjects() {
  forEachObject(objects_, [](GameObject& o) { o.UnPause(); });
}

void Camera2D::ToggleFreeze() {
  objectsFrozen_ = !objectsFrozen_;
  objectsFrozen_ ? FreezeObjects() : UnFreezeObjects();
}
void Camera2D::FreezeObjects() {
  forEachObject(objects_, [](GameObject& o) { o.Freeze(); });
}
void Camera2D::UnFreezeObjects() {
  forEachObject(objects_, [](GameObject& o) { o.Unfreeze(); });
}

// ---- performance overlay

void Camera2D::buildFpsBox() {
  fpsBoxBar_ = std::make_shared<rt::Sprite>();
  auto& g = fpsBoxBar_->graphics();
  g.beginFill(0x000000);
  g.drawRect(0, 0, 530, 20);
  g.endFill();
  // The counter counts the stage's frames when the root is on it, else the root's own.
  rt::DisplayObject& counted = Parent->stage() ? static_cast<rt::DisplayObject&>(*Parent->stage()) : *Parent;
  fpsCounter_ = std::make_shared<fpsBox>(counted, this);
  fpsBoxBar_->addChild(fpsCounter_);
  // Dragging: a press picks the bar up, the pointer carries it anywhere on the stage, a
  // release drops it.
  fpsBoxBar_->addEventListener(rt::events::MouseDown, [this](rt::Event& e) {
    rt::Stage* stage = fpsBoxBar_->stage();
    if (!stage || fpsDrag_) return;
    const auto& m = static_cast<rt::MouseEvent&>(e);
    fpsDrag_ = rt::Point{m.stage.x - fpsBoxBar_->x(), m.stage.y - fpsBoxBar_->y()};
    fpsMoveListener_ = stage->addEventListener(rt::events::MouseMove, [this](rt::Event& ev) {
      const auto& mv = static_cast<rt::MouseEvent&>(ev);
      if (fpsDrag_) fpsBoxBar_->setPosition(mv.stage.x - fpsDrag_->x, mv.stage.y - fpsDrag_->y);
    });
    fpsUpListener_ = stage->addEventListener(rt::events::MouseUp, [this, stage](rt::Event&) {
      stage->removeEventListener(fpsMoveListener_);
      stage->removeEventListener(fpsUpListener_);
      fpsDrag_.reset();
    });
  });
}

void Camera2D::ShowFPS(const rt::Point& at) {
  if (fpsVisible_) return;
  if (!fpsPos_) fpsPos_ = at;
  fpsBoxBar_->setPosition(fpsPos_->x, fpsPos_->y);
  Parent->addChild(fpsBoxBar_);
  fpsVisible_ = true;
  fpsCounter_->Enable();
}

void Camera2D::HideFPS() {
  if (!fpsVisible_) return;
  fpsBoxBar_->removeFromParent();
  fpsVisible_ = false;
}

// ---- the frame

void Camera2D::UpdateCam() {
  const double start = rt::clock::now();
  // Time is kept while paused too, so the first step after a pause is one frame long.
  timeStep_ = start - previousTick_;
  previousTick_ = start;
  if (!paused) {
    // Measured, but capped for everything that moves: after a stall nothing jumps through walls.
    const double step = std::clamp(timeStep_, 0.0, EngineSettings::MaxTimeStep);
    motionStep(step);
    compact();
    if (!StaticGame) constraintStep();
    // Hooks added during the walk start with the next frame; removed ones are skipped.
    for (std::size_t i = 0, n = updateHooks.size(); i < n; ++i) {
      if (updateHooks[i].id == 0) continue;
      const auto hook = updateHooks[i].fn;  // the list may grow while the hook runs
      (*hook)(step);
    }
    // The object pass runs to the list's current end: an object added by a callback during
    // the pass is updated and placed in this same frame; removed ones are skipped.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      if (GameObject* o = objects_[i]) objectStep(*o, step);
    }
    for (std::size_t i = 0; i < Layers.size(); ++i) {
      const auto layer = Layers[i];
      layer->SortObjectsByYPos(step);
      layer->Cull();
    }
    lastCamPos_ = Pos;
  }
  UpdateTime = unsigned(std::max(0.0, rt::clock::now() - start));
}

void Camera2D::compact() {
  // Let go through a second list: a dying object's destructor may remove others.
  releasing_.swap(released_);
  releasing_.clear();
  if (std::find(objects_.begin(), objects_.end(), nullptr) != objects_.end()) {
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->camSlot_ = i;
  }
  std::erase_if(updateHooks, [](const HookSlot& h) { return h.id == 0; });
}

void Camera2D::objectStep(GameObject& o, double step) {
  if (!o.isPaused) {
    o.Update(step);
    if (o.isFreezed) o.isPaused = true;
    if (!o.registered_) return;  // it left the scene in its own update
  }
  UpdateCamItemPos(o);
  if (o.StayOnTop && o.layer_ && o.parent() == o.layer_)
    o.layer_->addChild(std::static_pointer_cast<GameObject>(o.shared_from_this()));
  if (EnableParticleCulling) cullParticles(o);
}

void Camera2D::cullParticles(GameObject& o) {
  const double zd = o.layer_ ? o.layer_->zDistance : 1;
  const rt::Rect view{-100, -100, resolution_.x + 100, resolution_.y + 100};
  const rt::Rect box{o.x(), o.y(), o.width() * Zoom / zd, o.height() * Zoom / zd};
  if (!view.intersects(box))
    o.StopActiveParticles(true);
  else
    o.RestoreActiveParticles();
}
