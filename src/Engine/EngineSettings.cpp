/*
 * Restores the time scale, the one setting that can change.
 */
#include "Engine/EngineSettings.hpp"

void EngineSettings::Reset() { SpeedFactor = 0.1; }
