#include "Engine/Objects/Actor.hpp"

#include <stdexcept>
#include <utility>

#include "Engine/Tools/AnimManager.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Time/LentHandler.hpp"

namespace {

// Runs a callback held in a field. The callback may set a new one in its place (or the same
// state again, with new callbacks), or clear the field: it runs lent out of the field, and goes
// back only if the field was left alone. Lending allocates nothing.
void callField(std::function<void()>& field) {
  if (!field) return;
  rt::LentHandler lent(field);
  lent();
  lent.giveBack();
}

}  // namespace

Actor::Actor() {
  Stepper.onTick = [this] { frameAdvance(); };
}

Actor::Actor(std::shared_ptr<const rt::Timeline> timeline) : Actor() {
  inBaseConstructor_ = true;
  setTimeline(std::move(timeline));
  inBaseConstructor_ = false;
}

Actor::~Actor() = default;

void Actor::timelineSet() {
  if (!inBaseConstructor_) InitActor();
}

void Actor::InitActor() {
  InitAnimStates();
  for (auto& [name, s] : AnimStates) {
    gotoAndStop(name + "_Start");
    s.StartFrame = currentFrame();
    gotoAndStop(name + "_End");
    s.EndFrame = currentFrame();
    s.Duration = s.EndFrame - s.StartFrame;
  }
  frameCache_ = &AnimManager::getInstance();
  initialised_ = true;
}

void Actor::InitAnimStates() {}

void Actor::ensureInit() {
  if (!initialised_) InitActor();
}

void Actor::AnimState(const std::string& name) {
  ensureInit();
  setState(name);
}

void Actor::SetAnimState(const std::string& name, bool force) {
  if (name != stateName_ || force) AnimState(name);
}

void Actor::setState(const std::string& name) {
  const auto it = AnimStates.find(name);
  if (it == AnimStates.end()) throw std::logic_error("Actor " + SelfClass() + " has no animation state '" + name + "'");
  AnimStateRecord& s = it->second;
  Stepper.reset();
  cursor_ = 0;
  stateName_ = name;
  ShowFrame(s.StartFrame);
  marker_ = static_cast<unsigned>(s.StartFrame);
  state_ = &s;
  Stepper.setDelay(s.Delay() * animMod_);
  callField(s.OnSet);
  Stepper.start();
}

void Actor::AnimMod(double factor) {
  animMod_ = factor;
  if (state_) Stepper.setDelay(state_->Delay() * animMod_);
}

void Actor::ShowFrame(int frame) {
  shownFrame_ = frame;
  if (!CacheAnims()) {
    gotoAndStop(frame);
    return;
  }
  cachedFrame_ = frame;
  const FrameData& f = frameCache_->GetFrame(selfClass_, frame);
  Render->setPosition(f.size.x, f.size.y);
  // The bitmap holds the bounds at the render scale of its capture: drawn back to the bounds' size.
  const double sx = f.frame->width() > 0 ? f.size.width / f.frame->width() : 1;
  const double sy = f.frame->height() > 0 ? f.size.height / f.frame->height() : 1;
  if (cachedView_->bitmapData() != f.frame) cachedView_->bitmapData(f.frame);
  cachedView_->scaleX(sx > 0 ? sx : 1);
  cachedView_->scaleY(sy > 0 ? sy : 1);
  cachedView_->smoothing(SmoothFrames);
}

void Actor::moveChildClips(int frame) {
  for (std::size_t i = 0; i < numChildren(); ++i)
    if (rt::MovieClip* clip = getChildAt(i)->asMovieClip()) clip->gotoAndStop(frame);
}

void Actor::frameAdvance() {
  if (totalFrames() <= 1) {
    Stepper.stop();
    return;
  }
  if (Cam && Cam->paused) return;
  if (!state_) return;
  // OnEnd may drop the last owner of this actor: it lives until the tick is over.
  const auto keep = weak_from_this().lock();
  const int f = static_cast<int>(marker_ + cursor_);
  ShowFrame(f);
  moveChildClips(f);
  AnimStateRecord& s = *state_;
  if (f != s.EndFrame) {
    ++cursor_;
    return;
  }
  if (s.Loop) {
    cursor_ = 0;
    if (!Stepper.running()) Stepper.start();
    return;
  }
  Stepper.reset();
  if (!CacheAnims())
    for (std::size_t i = 0; i < numChildren(); ++i)
      if (rt::MovieClip* clip = getChildAt(i)->asMovieClip()) clip->stop();
  cursor_ = 0;
  callField(s.OnEnd);
}

void Actor::Remove() {
  Stepper.reset();
  Stepper.onTick = nullptr;
  GameObject::Remove();
}

void Actor::Revive() {
  GameObject::Revive();
  Stepper.reset();
  Stepper.onTick = [this] { frameAdvance(); };
  stateName_ = "initialState";
  state_ = nullptr;
  cursor_ = marker_ = 0;
}

void Actor::clearChildren() {
  for (std::size_t i = numChildren(); i-- > 0;)
    if (getChildAt(i) != Render.get()) removeChildAt(i);
}

void Actor::Rasterize(bool smoothing) {
  if (totalFrames() <= 1) {
    GameObject::Rasterize(smoothing);
    return;
  }
  ensureInit();
  // Taken here, not at construction: inside a base class's constructor the class is not yet
  // the object's own.
  selfClass_ = SelfClass();
  const int shown = shownFrame_;
  gotoAndStop(1);
  const bool capture = !frameCache_->ExistsInCache(selfClass_);
  if (capture)
    captureFrames();
  else
    clearChildren();
  if (!Render) {
    GameObject::Rasterize(true);
    cachedView_ = std::make_shared<rt::Bitmap>();
    Render->addChild(cachedView_);
  }
  // A running (or finished) state keeps its frame on screen; every state frame is cached.
  if (state_) ShowFrame(shown);
  // Told once Render is in place, so that the callback may set a state at once.
  if (capture) callField(OnRasterize);
}

void Actor::captureFrames() {
  CacheAnims(false);
  for (const auto& [name, s] : AnimStates) {
    for (int f = s.StartFrame; f <= s.EndFrame; ++f) {
      ShowFrame(f);
      if (UseNestedAnims) {
        ShowFrame(f);
        for (std::size_t i = 0; i < numChildren(); ++i) {
          rt::DisplayObject* child = getChildAt(i);
          rt::MovieClip* clip = child->asMovieClip();
          if (!clip || child->name().find("NA_") == std::string::npos) continue;
          clip->gotoAndStop(FragmentedAnimSource ? s.Duration - s.EndFrame + f : f);
          FrameSize = frameCache_->PixelAligned(clip->localBounds());
          frameCache_->PutFrame(selfClass_, f, frameCache_->Capture(*clip, *FrameSize), *FrameSize);
        }
      } else {
        FrameSize = frameCache_->PixelAligned(localBounds());
        frameCache_->PutFrame(selfClass_, f, frameCache_->Capture(*this, *FrameSize), *FrameSize);
      }
    }
  }
  clearChildren();
  CacheAnims(true);
}
