#include "Engine/Tools/KeyCodes.hpp"

namespace {

struct Named {
  std::string_view name;
  int code;
};

// Every named key but the letters, digits, numpad digits and function keys, which follow a
// pattern. "F10" is taken by the desktop for its menu bar and matches no key.
constexpr Named named[] = {
    {"Multiply", 106},   {"Add", 107},
    {"Subtract", 109},   {"Decimal", 110},
    {"Divide", 111},     {"Enter", 13},
    {"F10", -2},         {"Backspace", 8},
    {"Tab", 9},          {"Shift", 16},
    {"Control", 17},     {"Caps Lock", 20},
    {"Esc", 27},         {"Spacebar", 32},
    {"Page Up", 33},     {"Page Down", 34},
    {"End", 35},         {"Home", 36},
    {"Left Arrow", 37},  {"Up Arrow", 38},
    {"Right Arrow", 39}, {"Down Arrow", 40},
    {"Insert", 45},      {"Delete", 46},
    {"Num Lock", 144},   {"ScrLk", 145},
    {"Pause/Break", 19}, {";", 186},
    {"=", 187},          {",", 188},
    {"-", 189},          {".", 190},
    {"/", 191},          {"ForwardSlash", 191},
    {"`", 192},          {"[", 219},
    {"BackSlash", 220},  {"]", 221},
    {"'", 222},
};

// The number that `text` spells in decimal, if it is one from `low` to `high`.
int numberIn(std::string_view text, int low, int high) {
  if (text.empty() || text.size() > 2 || (text[0] == '0' && text.size() > 1)) return -1;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n >= low && n <= high ? n : -1;
}

}  // namespace

int KeyCodes::Match(std::string_view name) {
  for (const Named& n : named)
    if (n.name == name) return n.code;
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= '0' && c <= '9') return c;
  }
  constexpr std::string_view numpad = "Numpad ";
  if (name.starts_with(numpad) && name.size() == numpad.size() + 1) {
    const char c = name.back();
    if (c >= '0' && c <= '9') return 96 + (c - '0');
  }
  if (name.size() >= 2 && name[0] == 'F') {
    const int f = numberIn(name.substr(1), 1, 15);  // F10 was matched by the table
    if (f > 0) return 111 + f;
  }
  return -1;
}
