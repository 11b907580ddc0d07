#pragma once
// A symbol drawn as a square icon: the program's icons in the desktop's icon theme and the
// window's icon are the same picture, made by the same renderer from the same art.

#include <string_view>

#include "Runtime/Display/BitmapData.hpp"

namespace rt {

class SymbolLibrary;

/// Frame 1 of the symbol's own timeline (never its linked class: an icon runs no game code),
/// scaled to fit a `size` x `size` transparent square with a small margin, centred. Throws
/// std::runtime_error for an unknown symbol. Needs the renderer installed, like any capture.
[[nodiscard]] BitmapData drawSymbolIcon(const SymbolLibrary& library, std::string_view name, int size);

}  // namespace rt
