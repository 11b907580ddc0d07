#pragma once
// The renderer's memory of what it has rasterised: vector content (a shape's or sprite's
// graphics, a text field, a cached or glowing subtree) kept as pixels per object, content
// version, scale bucket and quality, so that an unchanged symbol is drawn once and then only
// blitted. Rotation and translation never need a new raster; a change of scale beyond the
// bucket does.
//
// Entries die with their objects (checked through a weak reference every pass), when they go
// unused for a while, and oldest first when the cache outgrows its memory cap.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/DisplayObject.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Render/RowSpans.hpp"

namespace rt {

/// What of an object a raster holds.
enum class RasterKind : std::uint8_t {
  Graphics,  // the object's own vector drawing (Shape, Sprite)
  Text,      // a text field's lines
  Subtree,   // the object with all its children (cacheAsBitmap, glow)
};

struct RasterKey {
  const DisplayObject* object = nullptr;
  RasterKind kind = RasterKind::Graphics;
  Quality quality = Quality::High;
  std::int32_t bucketX = 0, bucketY = 0;  // quantised log2 of the absolute scale, see bucketOf
  constexpr bool operator==(const RasterKey&) const = default;

  /// Scale buckets are 1/32 of an octave (about 2.2 %): finer than the eye notices in a blit.
  static std::int32_t bucketOf(double scale);
};

/// Pixels of an object's content at one scale: raster pixel (i, j) shows the point
/// ((originX + i) / scaleX, (originY + j) / scaleY) of the object's own space.
struct Raster {
  BitmapData pixels;
  RowSpans rows;  // measured when the pixels are drawn
  int originX = 0, originY = 0;
  double scaleX = 1, scaleY = 1;
};

class RasterCache {
 public:
  struct Entry {
    std::weak_ptr<const DisplayObject> owner;
    Raster raster;
    std::uint64_t rasterVersion = 0;  // the content version the pixels show; 0 = none
    std::uint64_t seenVersion = 0;    // the content version at the last visit
    std::uint64_t lastPass = 0;
    int changeStreak = 0;  // consecutive passes in which the content changed
    /// True when the raster shows `version`.
    [[nodiscard]] bool holds(std::uint64_t version) const { return rasterVersion == version; }
    /// Content that changes pass after pass (a surface redrawn every frame) gains nothing from
    /// a raster: it is cheaper drawn straight.
    [[nodiscard]] bool isVolatile() const { return changeStreak >= 3; }
    [[nodiscard]] std::size_t bytes() const;
  };

  struct Stats {
    std::uint64_t rasterisations = 0;  // rasters (re)drawn since the cache was made or reset
    std::uint64_t hits = 0;            // visits that found their raster current
    std::uint64_t evictions = 0;
    std::size_t entries = 0;
    std::size_t bytes = 0;
  };

  /// Memory cap, default 64 MiB; entries unused for `maxIdlePasses` passes (default 200,
  /// 5 s at 40 frames a second) are dropped even below the cap.
  explicit RasterCache(std::size_t capacityBytes = std::size_t(64) << 20, std::uint64_t maxIdlePasses = 200);

  /// Starts a render pass: what is visited from now on is safe until endPass.
  void beginPass();
  /// The entry for `key`, made on first use (a dead object's stale entry at the same address
  /// is cleared first). Records that `owner` showed content `version` in this pass.
  Entry& visit(const RasterKey& key, const DisplayObject& owner, std::uint64_t version);
  /// Counts a finished (re)rasterisation of `e` showing `version`.
  void rasterised(Entry& e, std::uint64_t version);
  /// Evicts dead owners' entries, idle entries, then the least recently used beyond the cap.
  void endPass();
  void clear();

  [[nodiscard]] Stats stats() const;
  void resetStats();
  void capacity(std::size_t bytes) { capacity_ = bytes; }
  [[nodiscard]] std::size_t capacity() const { return capacity_; }

 private:
  struct KeyHash {
    std::size_t operator()(const RasterKey& k) const;
  };
  std::unordered_map<RasterKey, Entry, KeyHash> entries_;
  std::vector<std::pair<std::uint64_t, RasterKey>> byAge_;  // reused by endPass
  std::size_t capacity_;
  std::uint64_t maxIdle_;
  std::uint64_t pass_ = 0;
  std::size_t bytes_ = 0;
  Stats stats_;
};

}  // namespace rt
