#pragma once
// The help screen, opened by the help buttons of the main menu and the level selection: the
// clip `help` holds the pages that teach the game, one per frame, and under the frame label
// "credits" the credits. Next and previous go round the pages; close (or Escape) returns to the
// screen beneath, which has gone on running.
//
//   HelpScreen::Show();      // page 1; "Looked for Help"; nothing while help is up
//   HelpScreen::instance->NextPage();
//
// A page shows the game's own art where the artist placed a "HelpPicture" (a soft shadow to
// stand on) named "pic_" + symbol (for example "pic_Boat"): the symbol's drawing, its first
// frame or the frame of the label after a second "__" ("pic_Hero__throw_Start"), without the
// game object the symbol makes in a level.

#include <string>

#include "Game/UI/ShownOverlay.hpp"

class BasicButton;

class HelpScreen final : public ShownOverlay<HelpScreen> {
 public:
  /// Opens help on page 1 on top of everything and wins "Looked for Help", unless help is up.
  static void Show();

  /// Shows page n (1-based) of `help`.
  void ShowPage(int n = 1);
  /// The next page; after the last, page 1.
  void NextPage();
  /// The previous page; before page 1, the last.
  void PrevPage();
  /// The page shown.
  [[nodiscard]] int Page() const;
  /// Pages in `help`, credits included.
  [[nodiscard]] int Pages() const;

  bool Cancel() override;

  rt::MovieClip* help = nullptr;    ///< the pages, placed in the art
  BasicButton* closeBtn = nullptr;  ///< placed in the art
  BasicButton* nextBtn = nullptr;   ///< placed in the art
  BasicButton* prevBtn = nullptr;   ///< placed in the art

  [[nodiscard]] std::string className() const override { return "HelpScreen"; }

 protected:
  void timelineSet() override;

 private:
  void pageShown();
  void drawPictures();
};
