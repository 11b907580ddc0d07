#pragma once
// Reading a decimal number out of a text file (input scripts), the same on every machine.

#include <string_view>

namespace rt {

/// The whole of `s` as a finite number: an optional '-', digits with an optional '.' among or
/// after them (".5" and "5." too), then an optional exponent ("e", "E", an optional sign,
/// digits). No '+' in front, no spaces, no hex, no "inf" or "nan", and nothing after. False too
/// when the number is beyond the range of double or so small that it would read as 0; numbers
/// below the normal range but above that are kept. The decimal point is always '.', whatever
/// the locale. On false `out` is left as it was.
bool parseDouble(std::string_view s, double& out);

}  // namespace rt
