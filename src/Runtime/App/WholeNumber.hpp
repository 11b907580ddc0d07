#pragma once
// Reading a whole decimal number from the command line or an input script.

#include <charconv>
#include <string_view>

namespace rt {

/// Digits only: no sign, no spaces, nothing after them, and within the range of T. On false
/// `out` is unspecified.
template <class T>
bool parseWhole(std::string_view s, T& out) {
  if (s.empty() || s.front() < '0' || s.front() > '9') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace rt
