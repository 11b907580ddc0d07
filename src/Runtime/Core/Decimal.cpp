#include "Runtime/Core/Decimal.hpp"

#include <locale.h>
#include <cmath>
#include <cstdlib>
#include <string>

namespace rt {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The "C" locale, so that the decimal point is '.' even when the program's locale says ','.
locale_t cLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

}  // namespace

bool parseDouble(std::string_view s, double& out) {
  // The syntax first, by hand: strtod alone would take spaces, '+', hex, "inf" and "nan".
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  std::size_t digits = 0;
  bool nonZero = false;
  auto digitRun = [&] {
    for (; i < s.size() && isDigit(s[i]); ++i) {
      ++digits;
      nonZero = nonZero || s[i] != '0';
    }
  };
  digitRun();
  if (i < s.size() && s[i] == '.') {
    ++i;
    digitRun();
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exponentStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    if (i == exponentStart) return false;
  }
  if (i != s.size()) return false;

  const std::string text(s);  // strtod reads up to a terminating 0
  char* end = nullptr;
  const locale_t c = cLocale();
  const double v = c ? strtod_l(text.c_str(), &end, c) : std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  // Too small to be anything but 0; errno cannot tell this apart from a number below the
  // normal range, which is kept.
  if (v == 0 && nonZero) return false;
  out = v;
  return true;
}

}  // namespace rt
