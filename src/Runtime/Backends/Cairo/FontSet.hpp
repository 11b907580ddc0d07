#pragma once
// The game's bundled font, Comic Neue regular and bold, loaded from the assets folder through
// FreeType for cairo. Without the files, text falls back to cairo's default sans face (logged).

#include <filesystem>

struct _cairo_font_face;
struct _cairo_font_options;

namespace rt::cairo {

class FontSet {
 public:
  /// Loads ComicNeue-Regular.otf and ComicNeue-Bold.otf from `fontsDir`.
  explicit FontSet(const std::filesystem::path& fontsDir);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  /// True when both faces came from the bundled files.
  [[nodiscard]] bool loaded() const { return loaded_; }
  /// The face for regular or bold text (a cairo_font_face_t, owned by the set).
  [[nodiscard]] _cairo_font_face* face(bool bold) const { return bold ? bold_ : regular_; }
  /// How glyphs are rasterised and measured (a cairo_font_options_t): unhinted metrics, so that
  /// advances scale exactly with the size and layout matches drawing at every scale.
  [[nodiscard]] const _cairo_font_options* options() const { return options_; }

 private:
  _cairo_font_face* regular_ = nullptr;
  _cairo_font_face* bold_ = nullptr;
  _cairo_font_options* options_ = nullptr;
  bool loaded_ = false;
};

}  // namespace rt::cairo
