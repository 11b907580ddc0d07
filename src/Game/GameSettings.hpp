#pragma once
// The three engine services the whole game shares, made and configured once at start-up by
// the application root: the audio settings (with the sound catalogue built on them), the
// graphics settings and the one camera; and the run-long key binding "m" for mute. Static: no
// instances.
//
//   GameSettings::Init(root);                        // the application root does this first
//   GameSettings::Cam->Add(boat, "Back");
//   GameSettings::Graphics->Quality(GraphicsSettings::MEDIUM);

#include <memory>

class AudioSettings;
class Camera2D;
class GraphicsSettings;
class KeyManager;

namespace rt {
class DisplayObjectContainer;
}

class GameSettings {
 public:
  GameSettings() = delete;

  /// Channel volumes (music 0.45, effects 0.5 unless the player set others), mute state and
  /// distance factor; the sound catalogue's mixer is built on it. None before Init.
  static inline std::shared_ptr<AudioSettings> Audio;
  /// Frame rate (40) and rendering quality ("LOW" at start-up). None before Init.
  static inline std::shared_ptr<GraphicsSettings> Graphics;
  /// The one camera, with the layers "default", "Back" and "Front" bottom to top on an
  /// 800 x 600 screen, its x held at 1 and its y between -1000 and 1. None before Init.
  static inline std::shared_ptr<Camera2D> Cam;
  /// The key bindings that last the whole run: "Mute" on the key "m". None before Init.
  static inline std::shared_ptr<KeyManager> Keys;

  /// Builds, in this order: the audio settings, the sound catalogue (SoundSystem with Sounds),
  /// the graphics settings, the camera with its layers, the mute key.
  static void Init(const std::shared_ptr<rt::DisplayObjectContainer>& root);
  /// Lets go of every service, the sound catalogue included (tests, and the end of the run,
  /// while the runtime still stands).
  static void Reset();
};
