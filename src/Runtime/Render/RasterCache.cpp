/*
 * Keeps rasters by object, kind, quality and scale bucket, and decides how long they live. Callers
 * bracket drawing with beginPass and endPass; in between, visit finds or makes an entry and tracks
 * how its content changes, and the caller redraws a stale raster and reports it through
 * rasterised. Eviction goes by the pass number each visit stamps.
 */
#include "Runtime/Render/RasterCache.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

// Zero, negative and NaN scales share INT32_MIN; the clamp keeps the rest within -2048 to 2048.
// Scale 2 gives 32, scale 1.5 gives 19.
std::int32_t RasterKey::bucketOf(double scale) {
  if (!(scale > 0)) return INT32_MIN;
  return std::int32_t(std::lround(std::clamp(std::log2(scale), -64.0, 64.0) * 32.0));
}

std::size_t RasterCache::KeyHash::operator()(const RasterKey& k) const {
  std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(k.object));
  h ^= (std::uint64_t(k.kind) << 8 | std::uint64_t(k.quality)) * 0x9E3779B97F4A7C15ull;
  h ^= (std::uint64_t(std::uint32_t(k.bucketX)) << 32 | std::uint32_t(k.bucketY)) * 0xC2B2AE3D27D4EB4Full;
  return std::size_t(h ^ (h >> 29));
}

std::size_t RasterCache::Entry::bytes() const {
  return std::size_t(raster.pixels.width()) * std::size_t(raster.pixels.height()) * 4;
}

RasterCache::RasterCache(std::size_t capacityBytes, std::uint64_t maxIdlePasses)
    : capacity_(capacityBytes), maxIdle_(maxIdlePasses) {}

void RasterCache::beginPass() { ++pass_; }

RasterCache::Entry& RasterCache::visit(const RasterKey& key, const DisplayObject& owner, std::uint64_t version) {
  Entry& e = entries_[key];
  if (e.owner.expired()) {
    // New, or left by a dead object whose address was reused.
    if (e.lastPass != 0) ++stats_.evictions;
    e = Entry{};
    e.owner = owner.weak_from_this();
    e.seenVersion = version;
  } else if (e.seenVersion != version) {
    // Changes in passes 7, 8 and 9 count 1, 2, 3; after a skipped pass the count restarts at 1.
    e.changeStreak = e.lastPass + 1 == pass_ ? e.changeStreak + 1 : 1;
    e.seenVersion = version;
  } else if (e.lastPass != pass_) {
    e.changeStreak = 0;
  }
  e.lastPass = pass_;
  if (e.holds(version)) ++stats_.hits;
  return e;
}

void RasterCache::rasterised(Entry& e, std::uint64_t version) {
  e.rasterVersion = version;
  ++stats_.rasterisations;
}

void RasterCache::endPass() {
  // Summed afresh, since callers resize rasters through the references visit returns.
  bytes_ = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With a limit of 200, an entry last visited in pass 10 goes at the end of pass 211.
    if (it->second.owner.expired() || pass_ - it->second.lastPass > maxIdle_) {
      it = entries_.erase(it);
      ++stats_.evictions;
    } else {
      bytes_ += it->second.bytes();
      ++it;
    }
  }
  if (bytes_ <= capacity_) return;
  // Over the cap: the least recently used go first; what this pass drew stays.
  byAge_.clear();
  for (const auto& [key, e] : entries_)
    if (e.lastPass != pass_) byAge_.emplace_back(e.lastPass, key);
  std::sort(byAge_.begin(), byAge_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [age, key] : byAge_) {
    if (bytes_ <= capacity_) break;
    const auto it = entries_.find(key);
    bytes_ -= it->second.bytes();
    entries_.erase(it);
    ++stats_.evictions;
  }
}

void RasterCache::clear() {
  entries_.clear();
  bytes_ = 0;
}

RasterCache::Stats RasterCache::stats() const {
  Stats s = stats_;
  s.entries = entries_.size();
  // Rasters may have grown since endPass last set bytes_, so their sizes are added up here.
  for (const auto& [key, e] : entries_) s.bytes += e.bytes();
  return s;
}

void RasterCache::resetStats() { stats_ = {}; }

}  // namespace rt
