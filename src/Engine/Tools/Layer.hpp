#pragma once
// One display plane of the scene. The camera creates the layers, stacks them on the root and
// hands every registered game object to exactly one of them. A layer draws its objects in
// LayerDepth order (or, optionally, by screen y), takes objects that left the screen off the
// display and puts them back when they return, and can remove all its objects at once. Its own
// drawing surface (graphics()) lies beneath its children: fishing lines, Verlet sticks.

#include <memory>
#include <string>
#include <vector>

#include "Engine/Tools/LayerDescriptor.hpp"
#include "Runtime/Core/Point.hpp"
#include "Runtime/Display/Sprite.hpp"

class GameObject;

class Layer : public rt::Sprite {
 public:
  /// A layer with the descriptor's (completed) values; `resolution` is the camera's game
  /// resolution, read by Cull.
  Layer(const LayerDescriptor& d, const rt::Point* resolution);
  ~Layer() override;

  double zDistance = 1;            ///< parallax divisor of the camera offset
  bool dontSortDepth = false;      ///< objects stay in the order they were appended
  bool sortByYPos = false;         ///< re-order by display y every SortingFrequency ms
  int SortingFrequency = 100;      ///< ms, least time between two vertical sorts
  bool Static = false;             ///< objects added become screen-fixed
  bool AutoClearGraphics = false;  ///< a mark for whoever draws on the layer; no layer code reads it

  /// Displayed game objects; after a sort, in drawing order from the bottom.
  std::vector<GameObject*> gameObjects;
  /// Every game object registered in the layer, displayed or culled, in registration order.
  /// The layer keeps them alive while they are in the scene.
  std::vector<std::shared_ptr<GameObject>> objBin;

  // ---- child management (game objects are registered; other children are only displayed)
  /// Adds on top; a child already in the layer is moved on top (and the depth order restored).
  rt::DisplayObject& addChild(rt::DisplayObjectPtr child);
  rt::DisplayObject& addChildAt(rt::DisplayObjectPtr child, std::size_t index);
  /// The node leaves gameObjects and objBin; the display is not touched. Unknown: nothing.
  void clearChild(const rt::DisplayObject& node);
  /// Removes every registered object (culled ones too) through its own Remove. With `flush`
  /// both lists are dropped afterwards: the layer is not used again.
  void Clear(bool flush = false);

  // ---- ordering and culling
  /// Sorts the displayed game objects by LayerDepth (smallest at the bottom), beneath every
  /// other child. Nothing when dontSortDepth.
  void SortObjectsDepth();
  /// With sortByYPos, once more than SortingFrequency ms have gathered: sorts by display y.
  void SortObjectsByYPos(double step);
  /// Takes objects that lie off the screen band off the display and brings back those that
  /// returned.
  void Cull();

 private:
  void sortBy(bool byY);
  void registerAdded(rt::Event& e);
  void forgetRemoved(rt::Event& e);

  double timeSinceSort_ = 0;
  const rt::Point* resolution_;
  std::vector<GameObject*> sortScratch_;
};
