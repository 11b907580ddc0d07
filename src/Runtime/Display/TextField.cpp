/*
 * Holds text, format and box settings, and turns them into positioned lines only when someone asks
 * for them. The setters mark the layout dirty and report the change; `lines()` then rebuilds the
 * cache once through `relayout()`, however many setters ran before. Widths and heights come from
 * the one measurer shared by all fields, which is the estimate until another is installed. With
 * auto-size on, the layout also writes the box, so reading the box size can trigger it.
 */
#include "Runtime/Display/TextField.hpp"

#include <algorithm>

namespace rt {

namespace {
// Used until the renderer installs a measurer that knows the font: an average advance of
// about half the size per character, which is close for the bundled rounded font.
class EstimateMeasurer : public TextMeasurer {
 public:
  double advance(std::string_view s, const TextFormat& f) const override {
    std::size_t chars = 0;
    for (unsigned char c : s) chars += (c & 0xC0) != 0x80;  // count UTF-8 code points
    return double(chars) * f.size * (f.bold ? 0.56 : 0.52);
  }
  double ascent(const TextFormat& f) const override { return f.size * 0.9; }
  double lineHeight(const TextFormat& f) const override { return f.size * 1.2; }
};

const TextMeasurer*& installed() {
  static const TextMeasurer* m = nullptr;
  return m;
}
}  // namespace

// Only the pointer is kept, so the measurer must outlive its use here; null brings the estimate
// back.
void TextMeasurer::install(const TextMeasurer* m) { installed() = m; }

const TextMeasurer& TextMeasurer::current() {
  static EstimateMeasurer estimate;
  return installed() ? *installed() : estimate;
}

TextField::TextField() = default;

void TextField::text(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  layoutDirty_ = true;
  contentChanged();
}

void TextField::format(const TextFormat& f) {
  if (f == format_) return;
  format_ = f;
  layoutDirty_ = true;
  contentChanged();
}

void TextField::wordWrap(bool w) {
  wordWrap_ = w;
  layoutDirty_ = true;
  contentChanged();
}

void TextField::setBox(double w, double h) {
  boxWidth_ = std::max(w, 0.0);
  boxHeight_ = std::max(h, 0.0);
  layoutDirty_ = true;
  contentChanged();
}

// Turning this off does not bring back the size given to `setBox` if a layout has overwritten it.
void TextField::autoSize(bool a) {
  autoSize_ = a;
  layoutDirty_ = true;
  contentChanged();
}

const std::vector<TextField::Line>& TextField::lines() const {
  if (layoutDirty_) relayout();
  return lines_;
}

double TextField::textWidth() const {
  double w = 0;
  for (const Line& l : lines()) w = std::max(w, l.width);
  return w;
}

double TextField::textHeight() const {
  const TextMeasurer& m = TextMeasurer::current();
  return double(lines().size()) * (m.lineHeight(format_) + format_.leading);
}

void TextField::relayout() const {
  layoutDirty_ = false;
  lines_.clear();
  const TextMeasurer& m = TextMeasurer::current();
  // Auto-size overrides word wrap. The 4 is a margin of 2 on each side, and 1e300 means no limit.
  const double maxWidth = wordWrap_ && !autoSize_ ? boxWidth_ - 4 : 1e300;
  std::vector<std::string> raw;
  // Hard breaks first, then greedy word wrap inside each paragraph.
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = text_.find_first_of("\n\r", start);
    std::string para = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (maxWidth >= 1e299 || m.advance(para, format_) <= maxWidth) {
      raw.push_back(std::move(para));
    } else {
      std::string line;
      std::size_t i = 0;
      // `<=` lets an empty paragraph or a trailing space yield one last empty word. With room for
      // 40 and 5.2 per character, "aaa bbb ccc" keeps "aaa bbb" (36.4) and moves "ccc" down, as
      // the trial is 57.2. A single word that is too wide stays whole and overflows.
      while (i <= para.size()) {
        const std::size_t sp = std::min(para.find(' ', i), para.size());
        std::string word = para.substr(i, sp - i);
        std::string trial = line.empty() ? word : line + " " + word;
        if (!line.empty() && m.advance(trial, format_) > maxWidth) {
          raw.push_back(line);
          line = word;
        } else {
          line = std::move(trial);
        }
        i = sp + 1;
      }
      raw.push_back(line);
    }
    // Checked after the push, so empty text still gives one line.
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  const double lh = m.lineHeight(format_) + format_.leading;
  double y = 2 + m.ascent(format_);
  double widest = 0;
  for (std::string& s : raw) {
    const double w = m.advance(s, format_);
    widest = std::max(widest, w);
    lines_.push_back({std::move(s), 0, y, w});
    y += lh;
  }
  // Must precede alignment, which reads the new width: with a widest line of 52 the box is 56, and
  // a right-aligned line of 26 starts at 28.
  if (autoSize_) {
    boxWidth_ = widest + 4;
    boxHeight_ = double(lines_.size()) * lh + 4;
  }
  for (Line& l : lines_) {
    switch (format_.align) {
      case TextAlign::Left: l.x = 2; break;
      case TextAlign::Center: l.x = (boxWidth_ - l.width) / 2; break;
      case TextAlign::Right: l.x = boxWidth_ - 2 - l.width; break;
    }
  }
}

}  // namespace rt
