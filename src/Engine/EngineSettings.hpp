#pragma once
// The engine's identity and the tuning values that the engine itself reads. Static: no
// instances.

#include <string>

struct EngineSettings {
  EngineSettings() = delete;

  // ---- identity
  static constexpr int EngineMajorVersion = 1;
  static constexpr int EngineMinorVersion = 1;
  /// The major number, a point and the minor number: "1.1".
  static inline const std::string EngineVersion =
      std::to_string(EngineMajorVersion) + "." + std::to_string(EngineMinorVersion);
  /// Build kinds: a release build or a developer build.
  static constexpr int Ver_Release = 0;
  static constexpr int Ver_Developer = 1;

  // ---- defaults
  /// Default least time between two vertical sorts of a layer, in ms.
  static constexpr int Layers_LayerSortingFrequency = 100;

  /// The level's time scale: object velocities and accelerations are multiplied by it, so a
  /// velocity of 1 moves an object 1 unit every 10 ms. The game's level keeps it at 0.1 and
  /// reads it from here (the engine must not reach into game code).
  static inline double SpeedFactor = 0.1;

  /// The longest time step, in ms, handed to object updates, update hooks and camera motion.
  /// After a stall a raw step of seconds would throw moving objects through walls.
  static constexpr double MaxTimeStep = 100;

  /// Puts the values that game code may change back to their defaults (for tests).
  static void Reset();
};
