#pragma once
// One floating reward over the sky: "+25" where a flower was gathered, "× 1.4" by the bird that
// raised the multiplier. It rises and fades over RiseMs with a gentle ease-out, a touch larger
// at first, then rests hidden until it is launched again. Made once and reused for the whole
// level (ScorePopups): a launch writes into its one text field and allocates nothing.

#include <memory>
#include <string_view>

#include "Engine/Objects/GameObject.hpp"
#include "Runtime/Core/Color.hpp"
#include "Runtime/Display/TextField.hpp"

class ScorePopup : public GameObject {
 public:
  static constexpr double RiseMs = 800;  ///< from launch to gone
  static constexpr double RiseBy = 56;   ///< units it climbs over that time
  static constexpr double FontSize = 28;
  static constexpr double BoxWidth = 160, BoxHeight = 40;

  ScorePopup();

  /// Shows `text` (short: it is copied without allocating) centred on `at`, filled with
  /// `colour`, from the start of its rise.
  void Launch(const rt::Point& at, std::string_view text, rt::Rgb colour);
  /// Between a launch and the end of its rise.
  [[nodiscard]] bool Rising() const { return rising_; }
  /// ms since its launch.
  [[nodiscard]] double Age() const { return age_; }
  [[nodiscard]] const rt::TextField& Label() const { return *label_; }

  /// Rises and fades by `step` ms of the frame; no motion of its own otherwise.
  void Update(double step) override;

 private:
  std::shared_ptr<rt::TextField> label_;
  rt::Point from_;
  double age_ = 0;
  bool rising_ = false;
};
