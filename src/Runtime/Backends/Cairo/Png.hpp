#pragma once
// PNG files in and out of bitmaps (screenshots, reference images, previews). Pixels in memory
// stay premultiplied; the file holds straight alpha, as PNG wants.

#include <memory>
#include <string>

#include "Runtime/Display/BitmapData.hpp"

namespace rt::cairo {

/// Writes `bitmap` to `path`. False, with the reason in `error` when given, if it cannot.
bool writePng(const BitmapData& bitmap, const std::string& path, std::string* error = nullptr);
/// Reads a PNG file into a new bitmap; null, with the reason in `error` when given, if it cannot.
[[nodiscard]] std::shared_ptr<BitmapData> readPng(const std::string& path, std::string* error = nullptr);

}  // namespace rt::cairo
