/*
 * Builds a modal card from vector graphics and text fields, laid out once in the constructor for
 * the given screen size. Each button is a child sprite whose click looks up its handler in
 * buttons_ by index, and pressDefault() runs the first handler without a click. The dialog must be
 * owned by a shared_ptr before a press, because both paths call shared_from_this().
 */
#include "Runtime/Services/CardDialog.hpp"

#include "Runtime/Display/TextField.hpp"
#include "Runtime/Events/Event.hpp"

namespace rt {

namespace {
// The game's palette: deep sea blue shade, warm cream card, coral buttons, dark warm ink.
constexpr Rgb kShade = 0x0B2A4A;
constexpr Rgb kCard = 0xFFF6E0;
constexpr Rgb kCardEdge = 0xE8B04B;
constexpr Rgb kInk = 0x4A2C1A;
constexpr Rgb kButton = 0xF26B5B;
constexpr Rgb kButtonLight = 0xFF9A7A;

std::shared_ptr<TextField> label(const std::string& text, double x, double y, double w, double h, double size,
                                 Rgb color, bool bold) {
  auto t = std::make_shared<TextField>();
  TextFormat f;
  f.size = size;
  f.color = color;
  f.bold = bold;
  f.align = TextAlign::Center;
  t->format(f);
  t->wordWrap(true);
  t->setBox(w, h);
  t->text(text);
  t->setPosition(x, y);
  t->mouseEnabled(false);
  return t;
}
}  // namespace

// The click listeners capture a bare `this`, since no shared_ptr owns the dialog yet while it is
// being constructed.
CardDialog::CardDialog(double width, double height, const std::string& title, const std::string& message,
                       std::vector<Button> buttons)
    : buttons_(std::move(buttons)) {
  Graphics& g = graphics();
  g.beginFill(kShade, 0.55);
  g.drawRect(0, 0, width, height);
  g.endFill();

  // The card has a fixed size and is centred: on an 800 x 600 screen its corner is at (180, 170).
  const double cw = 440, ch = 260, cx = (width - cw) / 2, cy = (height - ch) / 2;
  g.lineStyle(4, kCardEdge);
  Paint cardPaint;
  cardPaint.kind = Paint::Kind::Linear;
  cardPaint.x0 = 0;
  cardPaint.y0 = cy;
  cardPaint.x1 = 0;
  cardPaint.y1 = cy + ch;
  cardPaint.stops = {{0, 0xFFFDF5}, {1, kCard}};
  g.beginPaintFill(cardPaint);
  g.drawRoundRect(cx, cy, cw, ch, 28);
  g.endFill();
  g.noLine();

  addChild(label(title, cx + 20, cy + 22, cw - 40, 50, 32, kInk, true));
  addChild(label(message, cx + 30, cy + 80, cw - 60, 90, 20, kInk, false));

  const double bw = 150, bh = 50, gap = 30;
  // Two buttons take 2 * 150 + 30 = 330, so at width 800 they start at 235 and 415. The size is
  // unsigned, so without the test an empty list would wrap at size() - 1.
  const double total = double(buttons_.size()) * bw + double(buttons_.size() > 0 ? buttons_.size() - 1 : 0) * gap;
  double bx = (width - total) / 2;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    auto b = std::make_shared<Sprite>();
    b->name("button" + std::to_string(i));
    b->buttonMode = true;
    Paint p;
    p.kind = Paint::Kind::Linear;
    p.y1 = bh;
    p.stops = {{0, kButtonLight}, {1, kButton}};
    b->graphics().lineStyle(3, 0xC0483C);
    b->graphics().beginPaintFill(p);
    b->graphics().drawRoundRect(0, 0, bw, bh, 25);
    b->graphics().endFill();
    b->addChild(label(buttons_[i].label, 0, 8, bw, bh, 24, 0xFFFFFF, true));
    b->mouseChildren(false);
    // The button's top is at cy + 186, 16 below the message box, which ends at cy + 170.
    b->setPosition(bx, cy + ch - bh - 24);
    const std::size_t index = i;
    b->addEventListener(events::Click, [this, index](Event&) {
      auto keep = shared_from_this();  // the press may close the card
      if (buttons_[index].onPress) buttons_[index].onPress();
    });
    addChild(b);
    buttonSprites_.push_back(b);
    bx += bw + gap;
  }

  // The card is modal: a press on it (even the one that closes it) must not also reach the
  // screen beneath, where the stage's listeners would take a release for a throw.
  for (std::string_view type : {events::MouseDown, events::MouseUp, events::Click, events::DoubleClick})
    addEventListener(type, [](Event& e) { e.stopPropagation(); });
}

void CardDialog::pressDefault() {
  if (buttons_.empty()) return;
  // The handler may drop the last outside reference to the card, and this one keeps buttons_ alive
  // until it returns.
  auto keep = shared_from_this();
  if (buttons_[0].onPress) buttons_[0].onPress();
}

}  // namespace rt
