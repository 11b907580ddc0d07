#pragma once
// The running program's runtime: the stage and its frame loop, the command line's options,
// where assets and saves live, the renderer, and the state dump. The game builds its root on
// the stage; a backend (headless or desktop) moves the clock, feeds input and shows frames.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/App/CommandLine.hpp"
#include "Runtime/App/FrameLog.hpp"
#include "Runtime/App/InputScript.hpp"
#include "Runtime/Audio/AudioDevice.hpp"
#include "Runtime/Audio/AudioMixer.hpp"
#include "Runtime/Audio/SoundLibrary.hpp"
#include "Runtime/Core/Matrix.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/FrameLoop.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Render/Painter.hpp"
#include "Runtime/Services/RuntimeServices.hpp"
#include "Runtime/Store/PlayerSettings.hpp"

namespace rt {

class SymbolLibrary;

class App {
 public:
  /// Sets up the runtime for these options: finds the assets, has the backend's painter made
  /// for them (renderer and fonts), loads the symbol library. Throws std::runtime_error when
  /// the assets are unusable.
  App(Options options, const PainterMaker& makePainter);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// The running app (null when none).
  static App* current();

  [[nodiscard]] const Options& options() const { return options_; }
  [[nodiscard]] Stage& stage() { return *stage_; }
  [[nodiscard]] FrameLoop& loop() { return loop_; }
  [[nodiscard]] SymbolLibrary& symbols() { return *symbols_; }
  [[nodiscard]] const std::filesystem::path& assetsDir() const { return assetsDir_; }
  /// Where saves and settings live (--data-dir, else $XDG_DATA_HOME/ladybug-bay).
  [[nodiscard]] const std::filesystem::path& dataDir() const { return dataDir_; }
  /// What the player set (volumes, mute, window), from settings.json in the data directory.
  [[nodiscard]] PlayerSettings& settings() { return settings_; }
  /// What the engine and the game use of this app, for the root to hand them at start-up.
  [[nodiscard]] RuntimeServices services();

  // ---- sound
  /// The mixer every sound plays through (44.1 kHz stereo).
  [[nodiscard]] AudioMixer& mixer() { return mixer_; }
  /// Sound assets by type name, from the assets' sounds folder.
  [[nodiscard]] SoundLibrary& sounds() { return sounds_; }
  /// The backend's sound output: an SDL device on the desktop, the clock-driven mixer
  /// headless. Each frame and timer pass brings it up to the clock, then sound notices are
  /// delivered on this thread.
  /// A device handed in while the game is in the background starts paused.
  void setAudioDevice(std::unique_ptr<AudioDevice> device);
  static constexpr int kSampleRate = 44100;

  /// Pixel size the frame is shown at (the window's, or --window's, or 800 x 600).
  [[nodiscard]] int pixelWidth() const { return pixelWidth_; }
  [[nodiscard]] int pixelHeight() const { return pixelHeight_; }
  void setPixelSize(int w, int h);
  /// How the picture meets the window: Letterbox (4:3 kept, centred between bars) unless
  /// --stretch lets the stage's own scale mode decide.
  [[nodiscard]] ScaleMode fit() const;
  /// Logical stage units to frame pixels under that fit; the pointer maps back through it.
  [[nodiscard]] Matrix stageToPixels() const;
  /// Draws the current frame at the pixel size into `target` (resized to fit).
  void paint(BitmapData& target);
  /// Writes the current frame as a PNG; false (logged) when it cannot.
  bool screenshot(const std::string& path);

  /// The run's pacing record (--frame-log); one that writes nothing unless the option was given.
  [[nodiscard]] FrameLog& frameLog() { return frameLog_; }
  void setFrameLog(FrameLog log) { frameLog_ = std::move(log); }

  /// Ends the run after the current frame.
  void quit() { quitRequested_ = true; }
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }

  /// The application was sent to the background (false) or brought back (true): the stage
  /// hears "deactivate" / "activate", and the game pauses meanwhile. Paused, game time stands
  /// still (every timer, tween, camera step and particle with it), the sound device stops
  /// pulling, and backends run no frames; brought back, everything goes on where it stood.
  void setActive(bool active);
  [[nodiscard]] bool active() const { return active_; }

  /// Another player on the input path (the bot of --autoplay), asked before every frame: the
  /// events it appends are played to the stage, and recorded, exactly as a script's are.
  std::function<void(double nowMs, std::vector<InputEvent>& events)> autoPlayer;

  /// The game adds its fields to the state dump through this.
  std::function<void(nlohmann::json&)> stateFields;
  /// The state dump: time, frames, and whatever the game adds (unknown fields stay null).
  [[nodiscard]] nlohmann::json state() const;
  bool writeState(const std::string& path) const;

 private:
  void pauseTime();
  void resumeTime();

  Options options_;
  std::filesystem::path assetsDir_;
  std::filesystem::path dataDir_;
  PlayerSettings settings_;
  std::shared_ptr<Stage> stage_;
  FrameLoop loop_;
  std::unique_ptr<SymbolLibrary> symbols_;
  std::unique_ptr<Painter> painter_;
  AudioMixer mixer_;
  SoundLibrary sounds_;
  std::unique_ptr<AudioDevice> device_;  // after the mixer: it stops before the mixer goes
  BitmapData shot_;
  FrameLog frameLog_;
  int pixelWidth_ = 800;
  int pixelHeight_ = 600;
  bool quitRequested_ = false;
  bool active_ = true;
};

}  // namespace rt
