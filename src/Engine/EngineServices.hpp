#pragma once
// The runtime's services as the engine and the game reach them: handed in once by the program's
// root when the app is up (Use), let go before the app goes (Reset). Until then every field is
// empty, and code that needs one fails soft or says what is missing. Static: no instances.
//
//   rt::App app(options, rt::cairo::makePainter);
//   EngineServices::Use(app.services());

#include "Runtime/Services/RuntimeServices.hpp"

struct EngineServices {
  EngineServices() = delete;

  /// From now on the engine plays, draws and reads settings through `services`.
  static void Use(rt::RuntimeServices services);
  /// What was handed in (all empty when nothing was).
  [[nodiscard]] static const rt::RuntimeServices& Get();
  /// Forgets what was handed in (before the app goes, and between tests).
  static void Reset();
};
