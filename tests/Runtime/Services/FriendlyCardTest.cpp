// The friendly card: a button whose address the build left unset explains itself on a card
// instead of opening anything; a set address still opens (and only if it is http or https).

#include "Runtime/Services/FriendlyCard.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Services/CardDialog.hpp"
#include "Runtime/Services/RatePrompt.hpp"
#include "Support/LogCapture.hpp"
#include "Support/VirtualTime.hpp"

using namespace rt;

namespace {

// Null covers both a missing child of that name and a child that is not a CardDialog.
CardDialog* friendlyCard(Stage& stage) { return dynamic_cast<CardDialog*>(stage.getChildByName(kFriendlyCardName)); }

// Aims 10 units in from the button's own origin, converted to stage coordinates, so the press
// travels through the stage as a pointer's would. The point is worked out first because the
// release may close the card and take the button with it.
void press(Stage& stage, const DisplayObject& button) {
  const Point p = button.localToGlobal({10, 10});
  stage.pointerDown(p.x, p.y);
  stage.pointerUp(p.x, p.y);
}

}  // namespace

TEST(FriendlyCardTest, AnUnsetAddressShowsOneCardThatOkCloses) {
  testsupport::VirtualTime vt;
  ::setenv("LB_NO_BROWSER", "1", 1);
  testsupport::LogCapture logs;
  openAddressOrCard(*vt.stage, "", "More games", "Soon!");
  openAddressOrCard(*vt.stage, "", "More games", "Soon!");  // a second press while it is up
  // Both log forms, "would open" and "refused to open", contain this word, so one search rules out
  // either.
  EXPECT_EQ(logs.text().find("open"), std::string::npos) << "nothing is opened, nothing refused";
  CardDialog* card = friendlyCard(*vt.stage);
  ASSERT_NE(card, nullptr);
  int cards = 0;
  // Counts by type and not by name, so a second card under another name would show up too.
  for (const auto& c : vt.stage->children()) cards += dynamic_cast<CardDialog*>(c.get()) != nullptr;
  EXPECT_EQ(cards, 1);
  ASSERT_EQ(card->buttons().size(), 1u);
  press(*vt.stage, *card->buttons()[0]);
  EXPECT_EQ(friendlyCard(*vt.stage), nullptr) << "OK closes it";

  // Showing again after a close also checks that the first card left nothing behind that blocks a
  // new one.
  showFriendlyCard(*vt.stage, "Not saved", "Gone when the game closes.");
  friendlyCard(*vt.stage)->pressDefault();
  EXPECT_EQ(friendlyCard(*vt.stage), nullptr) << "so does the default key";
}

TEST(FriendlyCardTest, ASetAddressOpensAndShowsNoCard) {
  testsupport::VirtualTime vt;
  ::setenv("LB_NO_BROWSER", "1", 1);
  struct Case {
    const char* address;
    const char* logged;
  };
  // With LB_NO_BROWSER set, an accepted address is only logged, so no browser starts during the
  // test.
  const Case cases[] = {
      {"https://games.invalid/ladybug", "would open https://games.invalid/ladybug"},
      {"file:///etc/passwd", "refused to open 'file:///etc/passwd'"},  // the http/https rule holds
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps an earlier address's log line from satisfying this one.
    testsupport::LogCapture logs;
    openAddressOrCard(*vt.stage, c.address, "More games", "Soon!");
    EXPECT_NE(logs.text().find(c.logged), std::string::npos) << logs.text();
    EXPECT_EQ(friendlyCard(*vt.stage), nullptr) << c.address;
  }
}

TEST(FriendlyCardTest, RateWithoutAnAddressThanksThePlayer) {
  testsupport::VirtualTime vt;
  RatePrompt prompt(*vt.stage, "");
  prompt.show("Rate This App", "Please rate my app if you like it!");
  prompt.rate();
  EXPECT_FALSE(prompt.showing());
  CardDialog* card = friendlyCard(*vt.stage);
  ASSERT_NE(card, nullptr);
  // Relies on the card adding its title before its other children.
  const auto* title = dynamic_cast<const TextField*>(card->getChildAt(0));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Thank you!");
}
