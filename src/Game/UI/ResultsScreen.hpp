#pragma once
// The results of a completed level, over the level: "Level Complete" dropped in letter by
// letter (one clip "Letter" + capital each, a flower burst as each one comes) inside the
// card's title band, the level's score, its best and the total, and the next button that leaves the level for the level
// selection. Opening it marks the level completed, records its score and saves, so the progress holds even if the
// player closes the game on it.
//
//   ResultsScreen::Show(level->Index);   // the hero's completion check, or after the finale
//   ...
//   ResultsScreen::Hide();               // the next button does this after the teardown

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Display/MovieClip.hpp"

class BasicButton;
class GameObject;
class Thread;
namespace rt {
class TextField;
class Tween;
}  // namespace rt

class ResultsScreen final : public rt::MovieClip {
 public:
  static constexpr double LetterStepX = 54;       ///< between the left edges of two letters, at most
  static constexpr double LetterWidth = 46;       ///< a letter tile
  static constexpr double TitleMargin = 12;       ///< kept clear inside each end of the title band
  static constexpr unsigned LetterEveryMs = 100;  ///< one letter starts to drop every 100 ms
  static constexpr double DropSeconds = 1;        ///< each drop, elastic ease-out

  /// The screen shown last, or none.
  static inline std::shared_ptr<ResultsScreen> instance;
  /// True while the screen is shown.
  static inline bool Visible = false;

  /// Completes `level`: opens it (if new), records its score, saves, ends the level's input,
  /// shows the screen on top of the root; the game state becomes Results and the hero may no
  /// longer throw. Nothing while the screen is already shown.
  static void Show(int level = 0);
  /// Stops the letters, clears the bursts and takes the screen off; nothing when none is shown.
  static void Hide();

  /// Drops `text` in as letter clips from (x, y), one every 100 ms, `step` units apart; a
  /// space keeps its place. Each character must have its "Letter" + capital symbol.
  void DrawText(const std::string& text, double x, double y, double step = LetterStepX);
  /// The next button: the level's teardown, Hide, the level selection.
  void Next();

  BasicButton* nextBtn = nullptr;          ///< placed in the art
  rt::TextField* scoreLbl = nullptr;       ///< placed in the art
  rt::TextField* bestLbl = nullptr;        ///< placed in the art: the level's best score
  rt::TextField* totalLbl = nullptr;       ///< placed in the art: the total of every level's best
  rt::DisplayObject* titleBand = nullptr;  ///< placed in the art: where the title goes

  /// Letter clips still to drop (none once the last has started).
  [[nodiscard]] const std::vector<std::shared_ptr<rt::MovieClip>>& Letters() const { return letters_; }
  /// The letter timer (null before DrawText).
  [[nodiscard]] const Thread* LetterTimer() const { return letterTimer_.get(); }

  ResultsScreen();
  ~ResultsScreen() override;
  [[nodiscard]] std::string className() const override { return "ResultsScreen"; }

 protected:
  void timelineSet() override;

 private:
  void build(int level);
  void dropLetter();

  std::vector<std::shared_ptr<rt::MovieClip>> letters_;
  std::vector<std::shared_ptr<rt::Tween>> drops_;  // held until the screen goes
  std::unique_ptr<Thread> letterTimer_;
  std::shared_ptr<GameObject> anchor_;  // where the bursts start, in "default"
};
