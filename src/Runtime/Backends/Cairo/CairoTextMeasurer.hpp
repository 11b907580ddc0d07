#pragma once
// Text layout measured from the real font: advances, ascent and line height of the bundled
// faces at any size, with the same unhinted metrics the canvas draws with.

#include <map>
#include <utility>

#include "Runtime/Display/TextField.hpp"

struct _cairo_scaled_font;

namespace rt::cairo {

class FontSet;

class CairoTextMeasurer final : public TextMeasurer {
 public:
  /// `fonts` must outlive the measurer.
  explicit CairoTextMeasurer(const FontSet& fonts);
  ~CairoTextMeasurer() override;
  CairoTextMeasurer(const CairoTextMeasurer&) = delete;
  CairoTextMeasurer& operator=(const CairoTextMeasurer&) = delete;

  [[nodiscard]] double advance(std::string_view utf8, const TextFormat& f) const override;
  [[nodiscard]] double ascent(const TextFormat& f) const override;
  [[nodiscard]] double lineHeight(const TextFormat& f) const override;

 private:
  /// The face at the format's size, made on first use (layout is not on the frame path).
  _cairo_scaled_font* font(const TextFormat& f) const;
  const FontSet& fonts_;
  mutable std::map<std::pair<bool, double>, _cairo_scaled_font*> bySize_;
};

}  // namespace rt::cairo
