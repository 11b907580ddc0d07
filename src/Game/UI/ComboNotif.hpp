#pragma once
// The small notice that slides in from the right edge of the screen to announce an
// achievement, a combo ("Combo x 3") or another event, rests, and slides back out: a rounded
// card with an icon and the text field comboLbl, drawn as the symbol "ComboNotif". Notices
// stack in 10 rows from the top; with all 10 taken a new one shares the first row.
//
//   ComboNotif::Show("Heads Up");

#include <array>
#include <memory>
#include <string>

#include "Runtime/Display/MovieClip.hpp"

namespace rt {
class TextField;
}

class ComboNotif : public rt::MovieClip {
 public:
  static constexpr std::size_t SlotCount = 10;
  static constexpr double OffscreenX = 801;  ///< just beyond the right edge of the 800-unit screen
  static constexpr double FirstRowY = 50;    ///< y of row 0; row n is n notice heights lower
  static constexpr double SlideSeconds = 2;  ///< each slide, elastic ease-out
  static constexpr unsigned ShownMs = 4000;  ///< from the notice's creation to its slide out

  /// The rows: 0 free, 1 taken. A row is taken from a notice's creation until its slide out
  /// begins (the notice itself is gone about 2 s later).
  static inline std::array<int, SlotCount> notifSlot{};

  /// Makes a notice with this text in the first free row (row 0 when none is free), on top of
  /// the game root, and slides it in. Null, with a log line, when there is no game root.
  static std::shared_ptr<ComboNotif> Show(const std::string& text);
  /// Frees every row (tests).
  static void Reset() { notifSlot.fill(0); }

  rt::TextField* comboLbl = nullptr;  ///< the text, placed in the art
  /// The row this notice took.
  [[nodiscard]] std::size_t Slot() const { return slot_; }

  [[nodiscard]] std::string className() const override { return "ComboNotif"; }

 protected:
  void timelineSet() override;

 private:
  std::size_t slot_ = 0;
};
