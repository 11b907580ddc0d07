#include "Runtime/Display/Shape.hpp"

#include "Runtime/Display/Sprite.hpp"

namespace rt {

namespace {
// A pointer hits a vector drawing when it is inside the bounds of one of its paths.
bool hitsPaths(const Graphics& g, const Point& p) {
  if (!g.bounds().contains(p.x, p.y)) return false;
  for (const GraphicsPath& path : g.paths())
    if (Graphics::pathBounds(path, path.stroke).contains(p.x, p.y)) return true;
  return false;
}
}  // namespace

bool Shape::hitsLocal(const Point& p, bool shapeFlag) const {
  return shapeFlag ? hitsPaths(graphics_, p) : graphics_.bounds().contains(p.x, p.y);
}

bool Sprite::ownHit(const Point& p) const { return hitsPaths(graphics_, p); }

}  // namespace rt
