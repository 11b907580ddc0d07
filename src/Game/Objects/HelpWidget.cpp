/*
 * Defines the looping "tap" state and selects it after the base camera handling.
 */
#include "Game/Objects/HelpWidget.hpp"

void HelpWidget::InitAnimStates() { AnimStates["tap"] = {.Speed = TapSpeed, .Loop = true}; }

void HelpWidget::AddedToCamera() {
  Actor::AddedToCamera();
  SetAnimState("tap");
}
