#pragma once
// The level selection: the 30 levels as five columns of six level buttons, each column hanging
// from a bird on a chain of Verlet points and sticks, over an editor-drawn bay with the total
// score and a row of buttons. Done levels show a check, the next one glows, closed ones carry a
// lock; pointing at a level lifts it and shows its best score in a bubble; choosing an open
// level starts it. A button that is let go swings away from the pointer and the column sways
// back under its bird.
//
//   LevelsScreen::Show();              // from the menu's play button, a quit or finished level
//   ...                                // a click on level 3: GameSession::LoadLevel(3, LevelsScreen::Hide)
//   LevelsScreen::Hide();              // points, sticks and birds leave the camera's "default"
//
// The screen is the symbol "LevelsScreen"; the code relies on its placed children scoreLbl,
// mainBtn, helpBtn, clearBtn, moreBtn, sponsorBtn, submitBtn, notWorking and decorGuy. A level
// point's UserData holds its level number (int).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Color.hpp"
#include "Runtime/Display/MovieClip.hpp"

class BasicButton;
class Bird;
class Butterfly;
class Thread;
class VerletPoint;
namespace rt {
class MouseEvent;
class TextField;
}  // namespace rt

class LevelsScreen : public rt::MovieClip {
 public:
  /// The vertical distance between two level points of a column, scene units.
  static constexpr double ItemHeight = 50;
  /// Where the columns hang: column i's top point at (ColumnX + ColumnGap * i, ColumnY).
  static constexpr double ColumnX = 90, ColumnGap = 150, ColumnY = 180;
  /// How far above its column's top point the holder bird flies.
  static constexpr double BirdAbove = 60;

  /// The screen on display, or none.
  static inline std::shared_ptr<LevelsScreen> instance;
  /// The symbol Show instantiates; it is linked to this class.
  static inline std::string type = "LevelsScreen";
  /// The 30 level points, level 1 first; empty while no screen is shown.
  static inline std::vector<std::shared_ptr<VerletPoint>> Levels;
  /// The best-score bubble on display, or none.
  static inline std::shared_ptr<rt::MovieClip> scoreHint;
  /// The last entry of the progress list marked by Show: the highest completed level, 0 for none.
  static inline int LevelMarker = 0;
  /// A level button was pressed since the start of the run or the latest clearing of progress.
  static inline bool LevelPlayed = false;

  /// Builds the screen, marks the level buttons from GameSession::GameProgress and puts the screen at
  /// the bottom of the root, beneath the camera's layers. Nothing when one is shown already.
  static void Show();
  /// Clears the camera's "default" layer (points, sticks, birds), takes the screen off the
  /// root and forgets it. Nothing when none is shown.
  static void Hide();
  /// Whether `level` may be started: not beyond the level after the highest completed one.
  /// Sorts GameSession::GameProgress in place.
  static bool CheckProgress(int level);
  /// Every static of the screen back to its start-up value (tests, the end of the run).
  static void Reset();

  LevelsScreen();
  ~LevelsScreen() override;

  /// One column of `items` level points hanging from a bird whose top point is at (x, y).
  void CreateColumn(double x, double y, int items = 5);

  // ---- placed children (null when the art lacks them)
  rt::TextField* scoreLbl = nullptr;
  BasicButton* mainBtn = nullptr;
  BasicButton* helpBtn = nullptr;
  BasicButton* clearBtn = nullptr;
  BasicButton* moreBtn = nullptr;
  BasicButton* sponsorBtn = nullptr;
  BasicButton* submitBtn = nullptr;
  rt::MovieClip* notWorking = nullptr;  ///< looks like a button, does nothing but an achievement
  Butterfly* decorGuy = nullptr;        ///< the butterfly that tells a secret when clicked

  int rollOverHits = 0;  ///< pointer-overs of level points since the roll-over check last looked

  [[nodiscard]] std::string className() const override { return "LevelsScreen"; }

 protected:
  void timelineSet() override;

 private:
  struct Column;
  void build();
  void wireButtons();
  void markProgress();
  void checkRollOvers();
  void levelOver(VerletPoint& point);
  void levelOut(VerletPoint& point, const rt::MouseEvent& e);
  void levelClick(VerletPoint& point);
  void sway(double step);
  void drawStrings();
  void stopLiving();

  int levelCounter_ = 0;
  std::vector<Column> columns_;
  std::unique_ptr<Thread> rollOverCheck_;
  std::uint64_t swayHook_ = 0;      // the camera hook that swings the columns; 0 none
  rt::Rgb stringColor_ = 0x4a2c2a;  // the strings, in the palette's outline
};
