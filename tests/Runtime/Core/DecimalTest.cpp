/*
 * Pins down which texts parseDouble takes as a number and which double it gives for them. One
 * table holds accepted texts with their values, the other refused texts, and the tests walk both:
 * once against the expected results and, where the standard library can read doubles, once against
 * std::from_chars. A last test repeats a read under a locale that writes decimals with a comma.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Core/Decimal.hpp"

using rt::parseDouble;

namespace {

constexpr double kUnread = -12345.0;  // what `out` holds before each read
// The smallest positive double, about 4.94e-324. Half of it is about 2.47e-324, so 2.5e-324 rounds
// up to it and is accepted, while 2.4e-324 rounds to zero and is refused as an underflow.
constexpr double kTiniest = std::numeric_limits<double>::denorm_min();

struct Good {
  std::string_view text;
  double value;
};

const std::vector<Good> kGood = {
    {"0", 0.0},
    {"-0", -0.0},
    {"12", 12.0},
    {"-12.5", -12.5},
    {".5", 0.5},
    {"5.", 5.0},
    {"-.5", -0.5},
    {"00012", 12.0},
    {"0.1", 0.1},
    {"1e5", 1e5},
    {"1E5", 1e5},
    {"1e+5", 1e5},
    {"1e-5", 1e-5},
    {"1.e2", 100.0},
    {"1e0001", 10.0},
    {"1e-0", 1.0},
    {"123456789012345678901234567890", 123456789012345678901234567890.0},
    {"1.0000000000000000000000000000000000000001", 1.0},
    {"1.7976931348623157e308", std::numeric_limits<double>::max()},
    {"1e-310", 1e-310},  // below the normal range, still a number
    {"4.9e-324", kTiniest},
    {"2.5e-324", kTiniest},
    {"-4.9e-324", -kTiniest},
    {"0e-400", 0.0},  // a zero is no underflow, however it is written
    {"0.0e999", 0.0},
    {"0e99999999999999999999", 0.0},
};

// The last two entries pass their length explicitly, because a string_view built from a plain
// literal would stop at the zero byte and turn them into a valid "1".
const std::vector<std::string_view> kBad = {
    "",
    "-",
    ".",
    "-.",
    "+1",
    " 1",
    "1 ",
    "e5",
    ".e1",
    "-e1",
    "--1",
    "1e",
    "1e+",
    "1.2.3",
    "1,5",
    "1_0",
    "1d",
    "1f",
    "0x10",
    "inf",
    "-inf",
    "infinity",
    "nan",
    "1e400",
    "-1e400",
    "1.7976931348623159e308",
    "1e99999999999999999999",
    "1e-400",
    "2.4e-324",
    "-2.4e-324",
    "1e-99999999999999999999",
    "0.0000000000000000000000000000000000000000000000000000000000001e-300",
    std::string_view("1\0", 2),
    std::string_view("1\0"
                     "5",
                     3),
};

// 0.0 == -0.0 holds for doubles, so the sign bit is compared as well; otherwise "-0" could lose
// its sign unnoticed.
void expectSame(std::string_view text, double got, double want) {
  EXPECT_EQ(got, want) << "'" << text << "'";
  EXPECT_EQ(std::signbit(got), std::signbit(want)) << "'" << text << "'";
}

}  // namespace

TEST(DecimalTest, ReadsWholeFiniteNumbers) {
  for (const Good& c : kGood) {
    double out = kUnread;
    EXPECT_TRUE(parseDouble(c.text, out)) << "'" << c.text << "'";
    expectSame(c.text, out, c.value);
  }
}

TEST(DecimalTest, RefusesAnythingElseAndLeavesTheResultAlone) {
  for (std::string_view text : kBad) {
    double out = kUnread;
    EXPECT_FALSE(parseDouble(text, out)) << "'" << std::string(text) << "'";
    // A refused read must not write even a partial value, such as the 1 at the front of "1.2.3".
    EXPECT_EQ(out, kUnread) << "'" << std::string(text) << "'";
  }
}

#if defined(__cpp_lib_to_chars)
// Where the library can read doubles itself, it takes the same numbers to the same values.
TEST(DecimalTest, AgreesWithTheLibraryReader) {
  auto library = [](std::string_view s, double& out) {
    // from_chars stops at the first character it cannot use and also reads "inf" and "nan", so the
    // whole text must be consumed and the value be finite to match parseDouble's rules.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
  };
  std::vector<std::string_view> all(kBad);
  for (const Good& c : kGood) all.push_back(c.text);
  for (std::string_view text : all) {
    double ours = kUnread, theirs = kUnread;
    const bool took = parseDouble(text, ours);
    EXPECT_EQ(took, library(text, theirs)) << "'" << std::string(text) << "'";
    // Values are compared only for accepted texts: after "1d" the library has already stored 1 in
    // theirs, while ours still holds kUnread.
    if (took) expectSame(text, ours, theirs);
  }
}
#endif

TEST(DecimalTest, DecimalPointIsADotWhateverTheLocale) {
  // Copied into a string because a later setlocale call may overwrite the text it returned.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
    if ((comma = std::setlocale(LC_NUMERIC, name))) break;
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma on this machine";
  double dot = kUnread, decimalComma = kUnread;
  const bool tookDot = parseDouble("2.5", dot);
  const bool tookComma = parseDouble("2,5", decimalComma);
  // The locale belongs to the whole process, so it is put back before the results are checked and
  // before other tests run.
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_TRUE(tookDot);
  EXPECT_EQ(dot, 2.5);
  EXPECT_FALSE(tookComma);
}
