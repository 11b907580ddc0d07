#pragma once
// The two display settings the game changes while it runs, the frame rate and the rendering
// quality, each applied to the stage the moment it is set. Made once at start-up, which also
// makes the stage stretch the 800 x 600 logical screen over the whole window.
//
//   GraphicsSettings graphics(root);          // quality "HIGH", exact-fit scaling
//   graphics.FrameRate(40);
//   graphics.Quality(GraphicsSettings::LOW);

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class DisplayObjectContainer;
class Stage;
}  // namespace rt

class GraphicsSettings {
 public:
  /// Quality names, from the least anti-aliasing to the most.
  static constexpr std::string_view LOW = "LOW";
  static constexpr std::string_view MEDIUM = "MEDIUM";
  static constexpr std::string_view HIGH = "HIGH";
  static constexpr std::string_view BEST = "BEST";

  /// Quality HIGH, particles "ON", and the stage stretches the logical screen to the window.
  explicit GraphicsSettings(std::shared_ptr<rt::DisplayObjectContainer> hostgame);

  std::shared_ptr<rt::DisplayObjectContainer> Hostgame;  ///< the root, through which the stage is reached

  [[nodiscard]] const std::string& Quality() const { return quality_; }
  /// Stores the name and sets the stage's rendering quality to it at once (a name that is not
  /// one of the four is stored and logged, and leaves the stage as it is).
  void Quality(std::string_view name);
  /// Frames per second; none until written.
  [[nodiscard]] std::optional<int> FrameRate() const { return frameRate_; }
  /// Stores the rate and sets the stage's frame rate to it at once.
  void FrameRate(int fps);
  /// Stored only; nothing else reads it. "ON" by default.
  [[nodiscard]] const std::string& Particles() const { return particles_; }
  void Particles(std::string value) { particles_ = std::move(value); }
  /// Stored only; nothing else reads it. None by default.
  [[nodiscard]] const std::optional<std::map<std::string, std::string>>& Preset() const { return preset_; }
  void Preset(std::optional<std::map<std::string, std::string>> preset) { preset_ = std::move(preset); }
  /// Does nothing: the game has no presets.
  void InitPresets() {}

 private:
  [[nodiscard]] rt::Stage* stage() const;

  std::string quality_;
  std::string particles_ = "ON";
  std::optional<std::map<std::string, std::string>> preset_;
  std::optional<int> frameRate_;
};
