/*
 * Sets the shore's rotation and scale locks once, at construction.
 */
#include "Game/Decors/Land.hpp"

Land::Land() {
  RotLock = true;
  ScaleLock = true;
}
