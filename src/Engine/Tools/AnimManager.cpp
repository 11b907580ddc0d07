/*
 * Keeps captured frames in one shared map, next to a list of the class names that have had frames
 * stored. PixelAligned and Capture prepare the images, and both fall back to a scale of 1 when
 * RenderScale is not positive. Preload drives new actors through Rasterize and learns through
 * their OnRasterize callbacks when the work is done. Nothing here locks, so callers must not use
 * the cache from several threads at once.
 */
#include "Engine/Tools/AnimManager.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Engine/Objects/Actor.hpp"
#include "Engine/Tools/HelpersUtils.hpp"
#include "Runtime/Core/Matrix.hpp"

namespace {
using FrameRef = std::pair<std::string_view, int>;
}  // namespace

AnimManager& AnimManager::getInstance() {
  static AnimManager instance{SingletonBlocker{}};
  return instance;
}

AnimManager::AnimManager() {
  throw std::logic_error("Error: Instantiation failed: Use AnimManager.getInstance() instead of new.");
}

void AnimManager::resetInstance() {
  AnimManager& m = getInstance();
  m.frames_.clear();
  m.cachedClasses_.clear();
  m.maxFrames = 1000;
  m.OnPreloadFinish = nullptr;
  m.RenderScale = 1;
}

std::string AnimManager::Key(std::string_view className, int frame) {
  return std::string(className) + "_" + std::to_string(frame);
}

bool AnimManager::PutFrame(const std::string& className, int frame, std::shared_ptr<rt::BitmapData> bitmap,
                           const rt::Rect& bounds) {
  if (!ExistsInCache(className)) cachedClasses_.push_back(className);
  if (!bitmap) throw std::invalid_argument("Put Frame tried to store NULL frame data.");
  return frames_.try_emplace(FrameKey{className, frame}, FrameData{std::move(bitmap), bounds}).second;
}

// Map nodes do not move, so the returned reference outlives later PutFrame calls and ends only
// when its frame is erased.
const FrameData& AnimManager::GetFrame(std::string_view className, int frame) const {
  const auto it = frames_.find(FrameRef{className, frame});
  if (it == frames_.end())
    throw std::out_of_range("Animation Manager : FrameData is empty for " + Key(className, frame));
  return it->second;
}

bool AnimManager::ExistsInCache(std::string_view className) const {
  return std::find(cachedClasses_.begin(), cachedClasses_.end(), className) != cachedClasses_.end();
}

// The class stays in cachedClasses_ even when its last frame goes, so ExistsInCache still answers
// true.
void AnimManager::RemoveFrame(std::string_view className, int frame) {
  const auto it = frames_.find(FrameRef{className, frame});
  if (it != frames_.end()) frames_.erase(it);
}

void AnimManager::RemoveObjectAnims(std::string_view className) {
  for (int f = 1; f < maxFrames; ++f) {
    const auto it = frames_.find(FrameRef{className, f});
    // With frames 1, 2 and 4 stored, the walk drops 1 and 2, stops at 3 and leaves 4.
    if (it == frames_.end()) break;
    frames_.erase(it);
  }
  std::erase(cachedClasses_, className);
}

int AnimManager::CachedFrames() const { return HelpersUtils::getInstance().DictionaryLength(frames_); }

rt::Rect AnimManager::PixelAligned(const rt::Rect& bounds) const {
  const double s = RenderScale > 0 ? RenderScale : 1;
  // Each edge is rounded on its own. At scale 2, edges 0.3 and 10.3 become 0 and 10.5, which
  // Capture turns into exactly 21 pixels.
  const double left = std::floor(bounds.x * s) / s, top = std::floor(bounds.y * s) / s;
  const double right = std::ceil(bounds.right() * s) / s, bottom = std::ceil(bounds.bottom() * s) / s;
  return {left, top, right - left, bottom - top};
}

std::shared_ptr<rt::BitmapData> AnimManager::Capture(const rt::DisplayObject& node, const rt::Rect& bounds) const {
  const double s = RenderScale > 0 ? RenderScale : 1;
  const int w = std::max(1, static_cast<int>(std::ceil(bounds.width * s)));
  const int h = std::max(1, static_cast<int>(std::ceil(bounds.height * s)));
  auto bitmap = std::make_shared<rt::BitmapData>(w, h, 0u);
  // The shift is in logical units, so it has to act before the scaling: at scale 2 with bounds.x
  // 3, a point at x 5 belongs in pixel column 4.
  bitmap->draw(node, rt::Matrix::scaling(s, s) * rt::Matrix::translation(-bounds.x, -bounds.y));
  return bitmap;
}

void AnimManager::Preload(std::vector<ActorFactory> classes) {
  std::vector<std::shared_ptr<Actor>> actors;
  for (const ActorFactory& make : classes)
    if (make)
      if (auto a = make()) actors.push_back(std::move(a));
  // Count first: an actor reports as soon as its capture is done, inside Rasterize.
  int pending = 0;
  for (const auto& a : actors)
    if (a->totalFrames() > 1) ++pending;
  if (pending == 0 && OnPreloadFinish) OnPreloadFinish();
  for (const auto& a : actors) {
    if (a->totalFrames() <= 1) {
      a->Rasterize(true);
      continue;
    }
    Actor* actor = a.get();
    // The raw pointer avoids a cycle, since an actor's own callback holding a shared_ptr to it
    // would keep it alive; the actors vector owns it through this loop, even after Remove.
    actor->OnRasterize = [this, actor, &pending] {
      actor->Remove();
      if (--pending == 0 && OnPreloadFinish) OnPreloadFinish();
    };
    actor->Rasterize(true);
    actor->OnRasterize = nullptr;  // it counted on this call's `pending`
  }
}
