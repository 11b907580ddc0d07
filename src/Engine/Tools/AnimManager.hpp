#pragma once
// The shared frame cache: pre-drawn frame images filed by class name and frame number, so
// that a rasterized actor draws its frames as bitmaps instead of from its vector timeline. A
// class's frames are captured once, by the first of its actors to be rasterized, at the render
// scale of that moment; every later actor of the class draws from the same bitmaps.
//
//   auto& cache = AnimManager::getInstance();
//   cache.PutFrame("Bird", 3, bitmap, bounds);
//   const FrameData& f = cache.GetFrame("Bird", 3);   // throws if frame 3 was never stored
//
// No object of the game is rasterized in play, so the cache stays empty there; it serves
// whoever turns rasterizing on.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Runtime/Core/Rect.hpp"
#include "Runtime/Display/BitmapData.hpp"

class Actor;

/// One cached frame: the image, and the bounds (logical units, in the captured object's own
/// coordinates) it was taken from.
struct FrameData {
  std::shared_ptr<rt::BitmapData> frame;
  rt::Rect size;
};

class AnimManager {
  struct SingletonBlocker {
    explicit SingletonBlocker() = default;
  };

 public:
  /// Makes one actor of a class, for Preload.
  using ActorFactory = std::function<std::shared_ptr<Actor>()>;

  /// The one instance, created on the first call.
  static AnimManager& getInstance();
  /// Refused: throws std::logic_error "Error: Instantiation failed: Use
  /// AnimManager.getInstance() instead of new.".
  AnimManager();
  explicit AnimManager(SingletonBlocker) {}
  AnimManager(const AnimManager&) = delete;
  AnimManager& operator=(const AnimManager&) = delete;
  /// Empties the cache and puts the settings back, in place (actors keep their reference), for tests.
  static void resetInstance();

  int maxFrames = 1000;                   ///< upper limit when a class's frames are dropped
  std::function<void()> OnPreloadFinish;  ///< called when a preload has finished
  /// Pixels per logical unit that frames are captured at: the scale the screen is drawn at, so
  /// that a cached frame is blitted one pixel to one pixel. 1 by default.
  double RenderScale = 1;

  /// Stores a frame unless the key has one already (the first stays: false). The class joins
  /// the cached classes either way. A null bitmap throws std::invalid_argument "Put Frame tried
  /// to store NULL frame data.".
  bool PutFrame(const std::string& className, int frame, std::shared_ptr<rt::BitmapData> bitmap,
                const rt::Rect& bounds);
  /// The stored frame; a missing one throws std::out_of_range "Animation Manager : FrameData
  /// is empty for " and the key (class name, "_", frame number).
  [[nodiscard]] const FrameData& GetFrame(std::string_view className, int frame) const;
  /// Whether the class is among the cached classes.
  [[nodiscard]] bool ExistsInCache(std::string_view className) const;
  /// Drops one frame.
  void RemoveFrame(std::string_view className, int frame);
  /// Drops the class's frames 1, 2, 3 ... up to the first missing one (or maxFrames), and the
  /// class from the cached classes.
  void RemoveObjectAnims(std::string_view className);
  /// The number of frames in the cache.
  [[nodiscard]] int CachedFrames() const;
  /// The cached classes, in the order they came.
  [[nodiscard]] const std::vector<std::string>& CachedClasses() const { return cachedClasses_; }
  /// The key a frame is filed under: "Bird_3".
  [[nodiscard]] static std::string Key(std::string_view className, int frame);

  /// Makes one actor of each class and rasterizes it, so that every class's frames are cached
  /// up front; each actor is removed once its frames are in, and OnPreloadFinish runs when the
  /// last one with more than one frame has reported (at once if there is none).
  void Preload(std::vector<ActorFactory> classes);

  /// `bounds` grown outward to whole pixels at RenderScale, so that a frame captured over them
  /// is drawn back one pixel to one pixel, without resampling.
  [[nodiscard]] rt::Rect PixelAligned(const rt::Rect& bounds) const;
  /// Draws `node` (its bounds in its own coordinates, `bounds`) into a new transparent bitmap
  /// at RenderScale pixels per unit, at least 1 x 1.
  [[nodiscard]] std::shared_ptr<rt::BitmapData> Capture(const rt::DisplayObject& node, const rt::Rect& bounds) const;

 private:
  // Filed by (class, frame) rather than by the key text, so that looking a frame up on the
  // frame path builds no string.
  using FrameKey = std::pair<std::string, int>;
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::string_view(a.first) < std::string_view(b.first) ||
             (std::string_view(a.first) == std::string_view(b.first) && a.second < b.second);
    }
  };
  std::map<FrameKey, FrameData, KeyLess> frames_;
  std::vector<std::string> cachedClasses_;
};
