#pragma once
// A little bay to watch the game's bursts and splashes in, without a level: a sky, the two
// water strips of a level and, round and round, a big splash, a medium splash (mirrored every
// other time), stars, a flower burst, red dots, feathers off a drifting bird's place, and every
// fifteen seconds the last level's fireworks finale. A caption names what just went off.
//
// The program shows it instead of the game's screens (`--sandbox particles`):
//
//   particlesSandbox(app);       // a root on the stage, the performance bar on
//   ...
//   particlesSandboxStop();      // before the runtime goes

namespace rt {
class App;
}

/// Builds the scene on the app's stage; it runs until particlesSandboxStop.
void particlesSandbox(rt::App& app);
/// Takes the scene down: its timers stop, its particles leave, its root leaves the stage.
void particlesSandboxStop();
