#include "Runtime/Symbols/SymbolIcon.hpp"

#include <algorithm>
#include <memory>

#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

namespace rt {

BitmapData drawSymbolIcon(const SymbolLibrary& library, std::string_view name, int size) {
  auto clip = std::make_shared<MovieClip>();
  clip->setTimeline(library.timeline(name));
  clip->gotoAndStop(1);
  const Rect bounds = clip->getBounds(clip.get());
  BitmapData icon(size, size, 0);
  if (bounds.width <= 0 || bounds.height <= 0) return icon;
  // A sixteenth of the side on each edge keeps outlines off the border at every size.
  const double room = size * (1 - 2.0 / 16);
  const double scale = room / std::max(bounds.width, bounds.height);
  const double left = (size - bounds.width * scale) / 2 - bounds.x * scale;
  const double top = (size - bounds.height * scale) / 2 - bounds.y * scale;
  icon.draw(*clip, Matrix{scale, 0, 0, scale, left, top});
  return icon;
}

}  // namespace rt
