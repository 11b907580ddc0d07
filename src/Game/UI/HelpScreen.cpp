/*
 * Runs a help overlay whose pages are the frames of the clip help. Show opens it on page 1, and
 * the next and previous buttons step through the frames in a circle. Each page change goes through
 * ShowPage, which moves the clip first and then fills the picture placeholders found on that
 * frame. Opening the screen and stepping onto the credits page each register an achievement.
 */
#include "Game/UI/HelpScreen.hpp"

#include <stdexcept>
#include <string_view>

#include "Game/Objects/GameArt.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/UI/BasicButton.hpp"
#include "Runtime/Display/DisplayObjectContainer.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

namespace {

constexpr std::string_view PicturePrefix = "pic_";
constexpr std::string_view LabelMark = "__";
constexpr std::string_view ArtName = "art";  // the drawing put into a picture

/// The drawing of `symbol` as a still clip: its timeline only, so that a symbol linked to a
/// gameplay class shows its art without becoming a live object of a level.
std::shared_ptr<rt::MovieClip> still(const std::string& symbol, const std::string& label) {
  // A plain MovieClip is made here instead of instantiating the symbol, so no linked class
  // constructor runs.
  auto clip = std::make_shared<rt::MovieClip>();
  clip->setTimeline(GameArt::Timeline(symbol));
  if (label.empty())
    clip->gotoAndStop(1);
  else
    clip->gotoAndStop(label);
  return clip;
}

}  // namespace

void HelpScreen::Show() {
  if (Visible) return;
  HelpScreen& screen = open("HelpScreen");
  screen.ShowPage(1);
  ScoreSystem::RegisterAchievement(ScoreSystem::AC_Help);
}

void HelpScreen::timelineSet() {
  help = rt::childAs<rt::MovieClip>(*this, "help");
  closeBtn = rt::childAs<BasicButton>(*this, "closeBtn");
  nextBtn = rt::childAs<BasicButton>(*this, "nextBtn");
  prevBtn = rt::childAs<BasicButton>(*this, "prevBtn");
  if (!help || !closeBtn || !nextBtn || !prevBtn)
    throw std::runtime_error("the symbol HelpScreen needs the clip help and the buttons closeBtn, nextBtn, prevBtn");
  closeBtn->OnClick = [] { Hide(); };
  nextBtn->OnClick = [this] { NextPage(); };
  prevBtn->OnClick = [this] { PrevPage(); };
}

int HelpScreen::Page() const { return help->currentFrame(); }
int HelpScreen::Pages() const { return help->totalFrames(); }

void HelpScreen::ShowPage(int n) {
  help->gotoAndStop(n);
  drawPictures();
}

void HelpScreen::NextPage() {
  // Wraps at the end: with 5 pages, page 5 leads to 1, and PrevPage leads from 1 back to 5.
  ShowPage(Page() == Pages() ? 1 : Page() + 1);
  pageShown();
}

void HelpScreen::PrevPage() {
  ShowPage(Page() == 1 ? Pages() : Page() - 1);
  pageShown();
}

bool HelpScreen::Cancel() {
  Hide();
  return true;
}

void HelpScreen::pageShown() {
  // Called only by the two paging methods, so the page set by Show does not count as reached.
  if (help->currentLabel() == "credits") ScoreSystem::RegisterAchievement(ScoreSystem::AC_Credits);
}

void HelpScreen::drawPictures() {
  for (const auto& child : help->children()) {
    auto* frame = child->asContainer();
    const std::string& name = child->name();
    // A placeholder that already holds a child named "art" is skipped, so drawing the same frame
    // again does not stack a second picture.
    if (!frame || !name.starts_with(PicturePrefix) || frame->getChildByName(ArtName)) continue;
    const std::string picture = name.substr(PicturePrefix.size());
    // The name "pic_Bird__fly" leaves "Bird__fly", which splits into symbol "Bird" and label
    // "fly". Without the mark, find gives npos, the whole rest is the symbol, and the empty label
    // selects frame 1.
    const auto mark = picture.find(LabelMark);
    const std::string symbol = picture.substr(0, mark);
    const std::string label = mark == std::string::npos ? "" : picture.substr(mark + LabelMark.size());
    auto art = still(symbol, label);
    art->name(std::string(ArtName));
    // The art goes into the placeholder and not into help, so the child list being looped over
    // does not change.
    frame->addChild(std::move(art));
  }
}
