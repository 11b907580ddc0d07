#pragma once
// A box of text in the bundled font: text, size, colour, alignment, bold, word wrap. The box is
// `boxWidth` x `boxHeight` from its origin; text is laid out in lines inside it.

#include <string>
#include <vector>

#include "Runtime/Display/DisplayObject.hpp"

namespace rt {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
  std::string font = "Comic Neue";
  double size = 12;
  Rgb color = 0x000000;
  bool bold = false;
  TextAlign align = TextAlign::Left;
  double leading = 0;  // extra space between lines
  bool operator==(const TextFormat&) const = default;
};

/// Measures text for layout. The renderer installs a real one (from the font); without it a
/// rough estimate is used so that layout still works in tests without fonts.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  [[nodiscard]] virtual double advance(std::string_view utf8, const TextFormat& f) const = 0;
  [[nodiscard]] virtual double ascent(const TextFormat& f) const = 0;
  [[nodiscard]] virtual double lineHeight(const TextFormat& f) const = 0;
  static void install(const TextMeasurer* m);
  static const TextMeasurer& current();
};

class TextField : public DisplayObject {
 public:
  TextField();

  [[nodiscard]] const std::string& text() const { return text_; }
  void text(std::string t);
  [[nodiscard]] const TextFormat& format() const { return format_; }
  void format(const TextFormat& f);
  [[nodiscard]] bool wordWrap() const { return wordWrap_; }
  void wordWrap(bool w);
  [[nodiscard]] double boxWidth() const { return localBounds().width; }
  [[nodiscard]] double boxHeight() const { return localBounds().height; }
  void setBox(double w, double h);
  /// Grows the box to fit the text (no wrapping) when true.
  void autoSize(bool a);
  [[nodiscard]] bool autoSize() const { return autoSize_; }

  struct Line {
    std::string text;
    double x;         // left of the line in the box (alignment applied)
    double baseline;  // baseline y in the box
    double width;
  };
  /// The laid-out lines (cached until the text, format or box changes).
  [[nodiscard]] const std::vector<Line>& lines() const;
  [[nodiscard]] double textWidth() const;
  [[nodiscard]] double textHeight() const;

  [[nodiscard]] Rect localBounds() const override {
    if (autoSize_) static_cast<void>(lines());  // the layout grows the box
    return {0, 0, boxWidth_, boxHeight_};
  }

 private:
  void relayout() const;
  std::string text_;
  TextFormat format_;
  bool wordWrap_ = false;
  bool autoSize_ = false;
  mutable double boxWidth_ = 100;  // grown by the layout when autoSize is on
  mutable double boxHeight_ = 100;
  mutable std::vector<Line> lines_;
  mutable bool layoutDirty_ = true;
};

}  // namespace rt
