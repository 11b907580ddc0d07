/*
 * Moves game objects, takes them through removal and reuse, and turns their artwork into bitmaps.
 * Update integrates the motion and then runs the update hook; Remove mutes input, stops effects
 * and leaves the camera and the display tree, while Revive resets the same object for another
 * life. Registration with the camera is the state they share: layer moves and depth sorting act
 * only on a registered object. Rasterize puts the image into Render, which Actor fills itself when
 * it has several frames.
 */
#include "Engine/Objects/GameObject.hpp"

#include <algorithm>
#include <cmath>

#include "Engine/EngineSettings.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Tools/Layer.hpp"

GameObject::GameObject() { DisableMouseInteractivity(); }

GameObject::~GameObject() {
  // A registered object is kept alive by its layer, so it only dies registered when the camera
  // itself goes; never leave the camera a dangling entry all the same.
  if (registered_ && Cam) Cam->Remove(*this);
}

void GameObject::AddedToCamera() {}

void GameObject::Update(double step) {
  // With a step of 20 ms and the factor at 0.1, k is 2: Velocity 3 and Acceleration 1 give
  // Velocity 5 and a Shift of 10.
  const double k = step * EngineSettings::SpeedFactor;
  // Velocity first: an object at rest with an acceleration moves in its very first update.
  Velocity.x += Acceleration.x * k;
  Velocity.y += Acceleration.y * k;
  Shift.x = Velocity.x * k;
  Shift.y = Velocity.y * k;
  Pos += Shift;
  if (UpdateObject && UpdateObject->OnUpdate) {
    // The target is held weakly: locking keeps it alive through the callback, which gets null once
    // the target is gone.
    const auto target = UpdateObject->target.lock();
    UpdateObject->OnUpdate(target.get());
  }
}

void GameObject::Remove() {
  // The callbacks below may drop the last owners of this object.
  const auto keep = weak_from_this().lock();
  // The listeners stay subscribed and are only muted, so Revive can bring the same handlers back
  // by clearing the flags.
  click_.quiet = over_.quiet = out_.quiet = true;
  StopActiveParticles(false);
  if (UpdateObject && UpdateObject->OnRemove) {
    const auto target = UpdateObject->target.lock();
    UpdateObject->OnRemove(target.get());
  }
  if (Cam && registered_) Cam->Remove(*this);
  removeFromParent();
}

void GameObject::Revive() {
  Pos = Shift = Acceleration = Velocity = {};
  Scale = {1, 1};
  Rotation = 0;
  Z = 1;
  UniformScale = 1;
  // Emptied in place, so references handed out by CreateUpdateObject stay valid.
  if (UpdateObject) *UpdateObject = {};
  StayOnTop = PosLock = RotLock = ScaleLock = false;
  culled = false;
  isPaused = isFreezed = false;
  particleEffects.clear();
  R_OldRot = -1;
  R_OldPos = R_OldScale = {-1, -1};
  layerDepth_ = 0;
  // The display as made, too: code reads its size (width, height) before the camera places it.
  x(0);
  y(0);
  scaleX(1);
  scaleY(1);
  rotation(0);
  alpha(1);
  visible(true);
  gotoAndPlay(1);
  click_.quiet = over_.quiet = out_.quiet = false;
}

void GameObject::Pause() {
  for (const auto& e : particleEffects) e->Pause();
  isPaused = true;
}

void GameObject::UnPause() {
  for (const auto& e : particleEffects) e->Resume();
  isPaused = false;
}

UpdateObjectStructure& GameObject::CreateUpdateObject() {
  if (!UpdateObject) UpdateObject = std::make_unique<UpdateObjectStructure>();
  return *UpdateObject;
}

// ---- input

void GameObject::EnableMouseInteractivity() {
  mouseEnabled(true);
  mouseChildren(true);
}

void GameObject::DisableMouseInteractivity() {
  mouseEnabled(false);
  mouseChildren(false);
}

void GameObject::unsubscribe(HandlerSlot& slot) {
  if (slot.id) removeEventListener(slot.id);
  slot.id = 0;
}

// An empty handler just unsubscribes. The listener holds the slot by reference and reads it at
// each event, so muting works without resubscribing.
void GameObject::setHandler(HandlerSlot& slot, std::string_view type, InputHandler h) {
  unsubscribe(slot);
  slot.handler = std::move(h);
  slot.quiet = false;
  if (!slot.handler) return;
  slot.id = addEventListener(type, [&slot](rt::Event& e) {
    if (auto* m = dynamic_cast<rt::MouseEvent*>(&e); m && slot.handler && !slot.quiet) slot.handler(*m);
  });
}

void GameObject::OnClickHandler(InputHandler h) { setHandler(click_, rt::events::Click, std::move(h)); }
void GameObject::OnOver(InputHandler h) { setHandler(over_, rt::events::MouseOver, std::move(h)); }
void GameObject::OnOut(InputHandler h) { setHandler(out_, rt::events::MouseOut, std::move(h)); }

// ---- layer bookkeeping

void GameObject::LayerDepth(int depth) {
  layerDepth_ = depth;
  if (layerName && Cam && registered_ && layer_) layer_->SortObjectsDepth();
}

void GameObject::MoveToLayer(const std::string& name) {
  if (!Cam || !registered_ || (layerName && *layerName == name)) return;
  Camera2D& cam = *Cam;
  if (!cam.GetLayer(name)) return;
  // Leaving the old layer may drop the last other owner, so the object holds itself until Add is
  // done.
  const auto keep = std::static_pointer_cast<GameObject>(shared_from_this());
  if (layer_) {
    layer_->clearChild(*this);
    removeFromParent();
  }
  Pos = cam.translatePos(Pos, Z, layerName.value_or(""), Z, name);
  // Already in the camera's object list: Add must not make a second entry.
  cam.Add(keep, name);
}

// ---- pause and freeze

void GameObject::Freeze() { isFreezed = true; }

void GameObject::Unfreeze() {
  isFreezed = false;
  isPaused = false;
}

// ---- attached effects

void GameObject::addParticleEffect(std::shared_ptr<AttachedEffect> effect) {
  particleEffects.push_back(std::move(effect));
}

void GameObject::removeParticleEffect(const AttachedEffect& effect) {
  std::erase_if(particleEffects, [&](const auto& e) { return e.get() == &effect; });
}

// Only effects running now take the mark. With three effects of which two run, a filtered stop
// marks those two, and RestoreActiveParticles can start them again.
void GameObject::StopActiveParticles(bool filtered, bool cleanUp) {
  for (const auto& e : particleEffects) {
    if (cleanUp) e->CleanUp();
    if (e->IsStarted()) {
      e->Stop();
      e->Filtered = filtered;
    }
  }
}

void GameObject::RestoreActiveParticles() {
  for (const auto& e : particleEffects) {
    if (!e->IsStarted() && e->Filtered) {
      e->Start();
      e->Filtered = false;
    }
  }
}

// ---- rasterizing

std::shared_ptr<rt::BitmapData> GameObject::getBitmapDataByDisplay(const rt::DisplayObject& node) {
  const rt::Rect b = node.localBounds();
  // Rounded up so that no edge is cut, and at least 1 so that an empty node still gets a bitmap:
  // 40.2 wide gives 41.
  const int w = std::max(1, int(std::ceil(b.width)));
  const int h = std::max(1, int(std::ceil(b.height)));
  auto bmp = std::make_shared<rt::BitmapData>(w, h, 0u);
  // Moves the bounds' corner to (0, 0); artwork left of or above the origin would otherwise fall
  // outside the bitmap.
  bmp->draw(node, rt::Matrix::translation(-b.x, -b.y));
  return bmp;
}

void GameObject::Rasterize(bool smoothing) {
  if (Render) return;
  Render = std::make_shared<rt::Sprite>();
  FrameSize = rt::Rect{};
  SmoothFrames = smoothing;
  if (totalFrames() > 1 && !Placeholder) {
    CacheAnims(true);
  } else {
    auto bmp = getBitmapDataByDisplay(*this);
    const double w = bmp->width(), h = bmp->height();
    // The artwork is centred on the object's origin.
    auto& g = Render->graphics();
    g.beginBitmapFill(bmp, rt::Matrix::translation(-w / 2, -h / 2), false, smoothing);
    g.drawRect(-w / 2, -h / 2, w, h);
    g.endFill();
    // After the capture, which draws the children, and before Render is added, which would
    // otherwise be removed with them.
    removeChildren();
  }
  addChild(Render);
}
