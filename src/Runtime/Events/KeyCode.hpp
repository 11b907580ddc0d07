#pragma once
// Key codes the runtime delivers in KeyboardEvent::keyCode: letters as their upper-case ASCII
// code, digits as ASCII, and the usual codes for the named keys. Both backends map their own
// keys onto these, and input scripts name keys by the names below.

#include <optional>
#include <string_view>

namespace rt::keys {

inline constexpr unsigned Backspace = 8;
inline constexpr unsigned Tab = 9;
inline constexpr unsigned Enter = 13;
inline constexpr unsigned Escape = 27;
inline constexpr unsigned Space = 32;
inline constexpr unsigned Left = 37;
inline constexpr unsigned Up = 38;
inline constexpr unsigned Right = 39;
inline constexpr unsigned Down = 40;
inline constexpr unsigned F11 = 122;

/// The key code and typed character of a script key ("m", "Escape", "F11"); none if unknown.
struct Key {
  unsigned code;
  unsigned charCode;
};
std::optional<Key> fromName(std::string_view name);

}  // namespace rt::keys
