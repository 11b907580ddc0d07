/*
 * Counts bracket nesting in one pass over the text, skipping strings, without checking that it is
 * valid JSON.
 */
#include "Runtime/Core/JsonDepth.hpp"

namespace rt {

std::size_t jsonDepth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With limit 2, "[[[" returns 3 at the third bracket and leaves the rest unread.
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Unmatched closers at depth 0 are skipped, as the unsigned count would wrap.
      --depth;
    }
  }
  return deepest;
}

}  // namespace rt
