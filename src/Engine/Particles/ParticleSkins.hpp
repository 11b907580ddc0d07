#pragma once
// Where particle skins come from: the symbol library's art, every frame of a skin symbol drawn
// once into bitmaps, kept for the run and shared by every particle that wears it. Each frame is
// drawn at CaptureScale pixels per unit and then at half that, a quarter and an eighth, so that
// a particle always has a drawing close to its size on screen. Particles grow to twice their
// art's size at most, so the largest drawing is twice the art's size by default.
//
// The registry (ParticleManager) holds the one cache of the program.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Engine/Particles/ParticleSkin.hpp"

namespace rt {
class SymbolLibrary;
}

class ParticleSkins {
 public:
  double CaptureScale = 2;  ///< pixels per art unit of the largest drawings
  int Sizes = 4;            ///< drawings of each frame, each half the size of the one before
  double PixelScale = 0;    ///< frame pixels per logical unit; 0: as the runtime shows its stage

  /// The frame pixels per logical unit particles are shown at: PixelScale, else the runtime's
  /// (EngineServices; the larger of its two axes), else 1.
  [[nodiscard]] double PixelsPerUnit() const;

  /// The library skins are taken from; none (the default) means the runtime's (EngineServices).
  void Library(const rt::SymbolLibrary* library) { library_ = library; }
  /// The library in use, or null when neither is there.
  [[nodiscard]] const rt::SymbolLibrary* Library() const;

  /// The art of a symbol, drawn on its first use. Throws std::runtime_error for a symbol the
  /// library does not have, or when there is no library.
  const std::shared_ptr<const ParticleSkin::Art>& Get(const std::string& symbol);
  /// Skins drawn so far.
  [[nodiscard]] std::size_t Count() const { return arts_.size(); }
  /// Forgets every drawn skin (particles wearing one keep it).
  void Clear() { arts_.clear(); }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  [[nodiscard]] std::shared_ptr<const ParticleSkin::Art> draw(const std::string& symbol) const;

  const rt::SymbolLibrary* library_ = nullptr;
  std::unordered_map<std::string, std::shared_ptr<const ParticleSkin::Art>, NameHash, std::equal_to<>> arts_;
};
