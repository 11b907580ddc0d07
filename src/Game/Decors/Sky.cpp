/*
 * Pins the backdrop through its three locks, then freezes it.
 */
#include "Game/Decors/Sky.hpp"

Sky::Sky() {
  PosLock = true;
  RotLock = true;
  ScaleLock = true;
  Freeze();
}
