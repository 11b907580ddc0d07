#include "Game/UI/BasicButton.hpp"

#include <utility>

#include "Engine/Sound/SoundSystem.hpp"
#include "Game/Sounds.hpp"
#include "Runtime/Display/Stage.hpp"

BasicButton::BasicButton() {
  buttonMode = false;
  // The button is the target of the pointer as a whole: its label and highlights must not
  // take the pointer from it (an over on the label would read as the pointer leaving).
  mouseChildren(false);
  listeners_ = {
      addEventListener(rt::events::MouseOver,
                       [this](rt::Event&) {
                         show(rt::Stage::current() && rt::Stage::current()->pointerIsDown() ? "down" : "over");
                         if (OnOver) OnOver();
                       }),
      addEventListener(rt::events::MouseOut,
                       [this](rt::Event&) {
                         show("up");
                         if (OnOut) OnOut();
                       }),
      addEventListener(rt::events::MouseDown, [this](rt::Event&) { show("down"); }),
      addEventListener(rt::events::MouseUp, [this](rt::Event&) { show("over"); }),
      addEventListener(rt::events::Click, [this](rt::Event&) { ProcessClick(); }),
  };
}

void BasicButton::timelineSet() { show("up"); }

void BasicButton::show(std::string_view label) {
  if (hasLabel(label)) gotoAndStop(label);
}

void BasicButton::ProcessClick() {
  if (rt::Stage* s = stage()) s->focus(nullptr);
  // Held by value: the action may Remove this button, which clears OnClick while it runs.
  if (auto action = OnClick) action();
  SoundSystem::PlaySound(Sounds::snd_Hit_1);
}

void BasicButton::Remove() {
  OnOver = nullptr;
  OnOut = nullptr;
  OnClick = nullptr;
  for (rt::ListenerId& id : listeners_) {
    removeEventListener(id);
    id = 0;
  }
}
