#include "Runtime/Render/RowSpans.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using rt::BitmapData;
using rt::RowSpan;

/// A bitmap from rows of characters: '.' clear, 's' soft, '#' opaque.
BitmapData fromRows(const std::vector<std::string>& rows) {
  BitmapData b(int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      const char c = rows[std::size_t(y)][std::size_t(x)];
      b.setPixel32(x, y, c == '#' ? 0xFF336699u : c == 's' ? 0x80102030u : 0);
    }
  return b;
}

TEST(RowSpans, FindTheDrawnRunAndItsLongestOpaqueRunPerRow) {
  const BitmapData b = fromRows({
      "..........",  // nothing drawn
      "##########",  // opaque from edge to edge
      "..s####s..",  // a sprite's row: clear, soft, solid, soft, clear
      ".s#s###s..",  // two opaque runs: the longer one counts
      "...ss.s...",  // drawn, nothing opaque
      ".........#",  // one opaque pixel at the far edge
  });
  rt::RowSpans spans;
  spans.measure(b);
  ASSERT_TRUE(spans.fits(b));
  const RowSpan want[] = {{0, 0, 0, 0}, {0, 10, 0, 10}, {2, 8, 3, 7}, {1, 8, 4, 7}, {3, 7, 0, 0}, {9, 10, 9, 10}};
  for (int y = 0; y < b.height(); ++y) {
    const RowSpan& r = spans.row(y);
    EXPECT_EQ(r.begin >= r.end ? RowSpan{} : r, want[y]) << "row " << y;
  }
}

TEST(RowSpans, TellWhetherTheBorderIsClear) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool clear;
  };
  const Case cases[] = {
      {"padded", {".....", ".s#s.", ".....", "....."}, true}, {"nothing drawn", {"...", "..."}, true},
      {"top row", {"..s..", ".s#s.", "....."}, false},        {"bottom row", {".....", ".s#s.", ".#..."}, false},
      {"left column", {".....", "s##..", "....."}, false},    {"right column", {".....", "..##s", "....."}, false}};
  rt::RowSpans spans;
  for (const Case& c : cases) {
    spans.measure(fromRows(c.rows));
    EXPECT_EQ(spans.clearBorder(), c.clear) << c.what;
  }
  spans.clear();
  EXPECT_FALSE(spans.clearBorder());
}

TEST(RowSpans, FitOnlyABitmapOfTheSizeMeasured) {
  rt::RowSpans spans;
  BitmapData b(6, 4);
  EXPECT_FALSE(spans.fits(b));  // never measured
  spans.measure(b);
  EXPECT_TRUE(spans.fits(b));
  EXPECT_FALSE(spans.fits(BitmapData(6, 5)));
  EXPECT_FALSE(spans.fits(BitmapData(7, 4)));
  spans.clear();
  EXPECT_FALSE(spans.fits(b));
}

}  // namespace
