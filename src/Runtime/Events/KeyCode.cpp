/*
 * Looks a key name up in a table of exact, case-sensitive names first, then takes a single
 * printable character as its own key.
 */
#include "Runtime/Events/KeyCode.hpp"

#include <cctype>

namespace rt::keys {

std::optional<Key> fromName(std::string_view name) {
  struct Named {
    std::string_view name;
    Key key;
  };
  static constexpr Named named[] = {
      {"Backspace", {Backspace, 8}}, {"Tab", {Tab, 9}},   {"Enter", {Enter, 13}}, {"Escape", {Escape, 27}},
      {"Space", {Space, 32}},        {"Left", {Left, 0}}, {"Up", {Up, 0}},        {"Right", {Right, 0}},
      {"Down", {Down, 0}},           {"F11", {F11, 0}},
  };
  for (const Named& n : named)
    if (n.name == name) return n.key;
  // Without the cast, a negative char would be undefined behaviour in isprint.
  if (name.size() == 1 && std::isprint(static_cast<unsigned char>(name[0]))) {
    const auto c = static_cast<unsigned char>(name[0]);
    // "m" gives code 77 and character 109.
    return Key{unsigned(std::toupper(c)), unsigned(c)};
  }
  return std::nullopt;
}

}  // namespace rt::keys
