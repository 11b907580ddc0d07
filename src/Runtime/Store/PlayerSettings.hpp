#pragma once
// What the player sets, kept in DATA_DIR/settings.json: the volumes, mute, and how the window
// opens. Keys the game does not know (written by a newer version, or by hand) are kept and
// written back unchanged. A value of the wrong type or out of range falls back to its default
// with a log line naming the key and the value; a damaged file is set aside like a store's
// (see JsonFile) and the defaults are used.
//
//   rt::PlayerSettings settings = rt::PlayerSettings::load(dataDir);
//   settings.muted = !settings.muted;
//   settings.save();

#include "Runtime/Store/JsonFile.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace rt {

class PlayerSettings {
 public:
  enum class WindowMode { Windowed, Fullscreen };  // "windowed" | "fullscreen" in the file

  double musicVolume = 0.45;   // 0..1
  double effectsVolume = 0.5;  // 0..1
  bool muted = false;
  WindowMode windowMode = WindowMode::Windowed;
  int windowWidth = 800;   // pixels, 320..7680
  int windowHeight = 600;  // pixels, 240..4320

  /// Reads DATA_DIR/settings.json (creating the directory if needed); a missing file gives the
  /// defaults without a word.
  static PlayerSettings load(const std::filesystem::path& dataDir);

  /// Writes the settings back, with every unknown key. Returns false (logged, the previous
  /// file kept) on failure.
  bool save();

  [[nodiscard]] const std::filesystem::path& file() const { return file_.path(); }

 private:
  explicit PlayerSettings(JsonFile file);

  JsonFile file_;
  nlohmann::json record_ = nlohmann::json::object();  // the file as read: unknown keys live on here
};

}  // namespace rt
