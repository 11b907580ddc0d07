/*
 * Loads two font files into cairo faces, substitutes a toy face for each one that fails, and
 * builds the font options that go with them. The FreeType library is started on the first load and
 * shared by later ones. Each FreeType face is tied to its cairo face, so dropping the last cairo
 * reference also frees it; the set's destructor gives up only its own references.
 */
#include "Runtime/Backends/Cairo/FontSet.hpp"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Log.hpp"

namespace rt::cairo {

namespace {

// One FreeType library for the process: cairo's font cache may hold faces until exit, so the
// library must outlive every font set.
FT_Library freetype() {
  // Runs once; a failed start is remembered as null, and each later load then fails too.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      log::error("fonts: FreeType could not start");
      return FT_Library(nullptr);
    }
    return l;
  }();
  return lib;
}

const cairo_user_data_key_t kFaceKey{};

cairo_font_face_t* loadFace(const std::filesystem::path& file) {
  FT_Library lib = freetype();
  FT_Face ft = nullptr;
  if (!lib || FT_New_Face(lib, file.c_str(), 0, &ft) != 0) {
    log::warn("fonts: cannot load {}", file.string());
    return nullptr;
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
  // The FreeType face lives as long as cairo keeps the font face.
  if (cairo_font_face_set_user_data(face, &kFaceKey, ft, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); }) !=
      CAIRO_STATUS_SUCCESS) {
    // The callback was not attached, so the FreeType face must be freed by hand, after the cairo
    // face that refers to it.
    cairo_font_face_destroy(face);
    FT_Done_Face(ft);
    return nullptr;
  }
  return face;
}

}  // namespace

FontSet::FontSet(const std::filesystem::path& fontsDir) {
  regular_ = loadFace(fontsDir / "ComicNeue-Regular.otf");
  bold_ = loadFace(fontsDir / "ComicNeue-Bold.otf");
  // Taken before the fallbacks below, which fill both pointers and would hide a failed load.
  loaded_ = regular_ && bold_;
  if (!regular_) regular_ = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  if (!bold_) bold_ = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  options_ = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
  if (!loaded_) log::warn("fonts: the bundled font is missing from {}; text uses a default face", fontsDir.string());
}

FontSet::~FontSet() {
  cairo_font_face_destroy(regular_);
  cairo_font_face_destroy(bold_);
  cairo_font_options_destroy(options_);
}

}  // namespace rt::cairo
