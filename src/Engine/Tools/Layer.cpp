#include "Engine/Tools/Layer.hpp"

#include <algorithm>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Tools/Camera2D.hpp"

Layer::Layer(const LayerDescriptor& d, const rt::Point* resolution)
    : zDistance(d.zDistance),
      dontSortDepth(d.dontSortDepth),
      sortByYPos(d.sortByYPos),
      SortingFrequency(d.SortingFrequency),
      Static(d.Static),
      resolution_(resolution) {
  name(d.name);
  // The plane itself takes no pointer input; the objects on it may.
  mouseEnabled(false);
  // Registration follows the display itself, whichever way a child arrives or leaves.
  addEventListener(rt::events::Added, [this](rt::Event& e) { registerAdded(e); });
  addEventListener(rt::events::Removed, [this](rt::Event& e) { forgetRemoved(e); });
}

Layer::~Layer() = default;

// ---- child management

rt::DisplayObject& Layer::addChild(rt::DisplayObjectPtr child) { return addChildAt(std::move(child), numChildren()); }

rt::DisplayObject& Layer::addChildAt(rt::DisplayObjectPtr child, std::size_t index) {
  rt::DisplayObject& c = *child;
  const bool already = c.parent() == this;
  rt::Sprite::addChildAt(std::move(child), index);
  // A child that was already here only moved (no "added" notice): restore the depth order.
  if (already && dynamic_cast<GameObject*>(&c)) SortObjectsDepth();
  return c;
}

void Layer::registerAdded(rt::Event& e) {
  auto* node = dynamic_cast<rt::DisplayObject*>(e.target());
  if (!node || node->parent() != this) return;
  auto* obj = dynamic_cast<GameObject*>(node);
  if (!obj) return;
  if (std::find(gameObjects.begin(), gameObjects.end(), obj) == gameObjects.end()) gameObjects.push_back(obj);
  SortObjectsDepth();
  const bool known = std::any_of(objBin.begin(), objBin.end(), [obj](const auto& o) { return o.get() == obj; });
  if (!known) objBin.push_back(std::static_pointer_cast<GameObject>(obj->shared_from_this()));
}

void Layer::forgetRemoved(rt::Event& e) {
  auto* node = dynamic_cast<rt::DisplayObject*>(e.target());
  if (!node || node->parent() != this) return;
  std::erase(gameObjects, static_cast<GameObject*>(dynamic_cast<GameObject*>(node)));
}

void Layer::clearChild(const rt::DisplayObject& node) {
  std::erase_if(gameObjects, [&](const GameObject* o) { return o == &node; });
  const auto it = std::find_if(objBin.begin(), objBin.end(), [&](const auto& o) { return o.get() == &node; });
  if (it == objBin.end()) return;
  // The bin may hold the last owner: let the object go only once the list is consistent.
  const auto keep = std::move(*it);
  objBin.erase(it);
}

void Layer::Clear(bool flush) {
  while (!objBin.empty()) {
    const auto first = objBin.front();
    first->Remove();
    // An override of Remove that skipped the base must not keep the layer spinning.
    if (!objBin.empty() && objBin.front() == first) {
      if (first->Cam && first->registered_)
        first->Cam->Remove(*first);
      else
        clearChild(*first);
    }
  }
  if (flush) {
    gameObjects.clear();
    objBin.clear();
  }
}

// ---- ordering and culling

void Layer::sortBy(bool byY) {
  // Insertion sort: stable (objects of equal key keep their drawing order), allocation-free,
  // and linear on the nearly sorted lists a layer keeps from frame to frame.
  const auto key = [byY](const GameObject* o) { return byY ? o->y() : double(o->LayerDepth()); };
  for (std::size_t i = 1; i < gameObjects.size(); ++i) {
    GameObject* o = gameObjects[i];
    const double k = key(o);
    std::size_t j = i;
    for (; j > 0 && key(gameObjects[j - 1]) > k; --j) gameObjects[j] = gameObjects[j - 1];
    gameObjects[j] = o;
  }
  for (std::size_t i = 0; i < gameObjects.size(); ++i)
    if (getChildAt(i) != gameObjects[i]) setChildIndex(*gameObjects[i], i);
}

void Layer::SortObjectsDepth() {
  if (!dontSortDepth) sortBy(false);
}

void Layer::SortObjectsByYPos(double step) {
  if (!sortByYPos) return;
  timeSinceSort_ += step;
  if (timeSinceSort_ > SortingFrequency) {
    sortBy(true);
    timeSinceSort_ = 0;
  }
}

void Layer::Cull() {
  const rt::Point r = resolution_ ? *resolution_ : rt::Point{800, 600};
  for (std::size_t i = 0; i < objBin.size(); ++i) {
    GameObject& o = *objBin[i];
    // The display size, as width() and height() give it, from one bounds computation.
    const rt::Rect size = o.matrix().applyToRect(o.localBounds());
    const double w = size.width, h = size.height, x = o.x(), y = o.y();
    const bool outside = x < -w || x > w + r.x || y > h + r.y || y < -h;
    const bool shown = o.parent() == this;
    if (outside && shown && !o.culled) {
      removeChild(o);
      o.culled = true;
    } else if (!outside && !shown && o.culled) {
      addChild(objBin[i]);
      o.culled = false;
    }
  }
}
