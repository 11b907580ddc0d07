#pragma once
// A dialog of which at most one is on display: its class keeps the one shown in `instance`,
// with `Visible` true while it is up, and offers the static Hide. T is the dialog's own class,
// linked to the symbol of the same name.
//
//   class HelpScreen final : public ShownOverlay<HelpScreen> { ... };
//   if (!HelpScreen::Visible) HelpScreen::Show();
//   HelpScreen::Hide();   // safe when none is shown

#include <memory>
#include <string_view>
#include <utility>

#include "Game/Objects/GameArt.hpp"
#include "Game/UI/Overlay.hpp"

template <class T>
class ShownOverlay : public Overlay {
 public:
  /// The dialog on display, or none.
  static inline std::shared_ptr<T> instance;
  /// True while the dialog is on display.
  static inline bool Visible = false;

  /// Takes the dialog off the root and forgets it; nothing when none is shown.
  static void Hide() {
    if (!instance) return;
    Visible = false;
    std::exchange(instance, nullptr)->TakeOff();
  }

 protected:
  /// Makes the dialog from its symbol, puts it on top of the root and slides it in.
  static T& open(std::string_view symbol) {
    instance = GameArt::Make<T>(symbol);
    instance->SlideIn();
    Visible = true;
    return *instance;
  }
};
