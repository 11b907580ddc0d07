#pragma once
// How deeply a JSON text nests its lists and records, found by one pass over the bytes before
// anything is parsed. The readers of the game's files (saves, settings, levels, symbols) refuse
// a text nested deeper than kMaxJsonDepth: a tree that deep would overflow the stack when it is
// later copied or compared, and no file the game writes comes near it.

#include <cstddef>
#include <string_view>

namespace rt {

inline constexpr std::size_t kMaxJsonDepth = 256;

/// The deepest nesting of '[' and '{' outside strings; stops counting once past `limit`.
std::size_t jsonDepth(std::string_view text, std::size_t limit = kMaxJsonDepth);

/// True when `text` nests deeper than kMaxJsonDepth.
inline bool jsonTooDeep(std::string_view text) { return jsonDepth(text) > kMaxJsonDepth; }

}  // namespace rt
