/*
 * Checks the rating prompt and the address rule behind it. The later button is pressed through the
 * stage's pointer, while the rating path is called directly. The log tells the two outcomes apart,
 * since with the browser turned off an accepted address is only written there. A table then puts
 * single addresses through the rule alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/Core/Log.hpp"
#include "Runtime/Services/CardDialog.hpp"
#include "Runtime/Services/OpenAddress.hpp"
#include "Runtime/Services/RatePrompt.hpp"
#include "Support/LogCapture.hpp"
#include "Support/VirtualTime.hpp"

using namespace rt;

TEST(RatePromptTest, RateOpensTheConfiguredAddressAndLaterCloses) {
  testsupport::VirtualTime vt;
  ::setenv("LB_NO_BROWSER", "1", 1);
  testsupport::LogCapture logs;
  RatePrompt prompt(*vt.stage, "https://rate.invalid/ladybug");
  prompt.create("", "Rate My App", "If you like this app, please rate it 5 stars!");
  EXPECT_FALSE(prompt.showing()) << "creating prepares, showing shows";
  prompt.show("Rate This App", "Please rate my app if you like it!");
  ASSERT_TRUE(prompt.showing());
  // The card just shown is expected on top, which is the last child in the stage's order.
  auto* card = dynamic_cast<CardDialog*>(vt.stage->getChildAt(vt.stage->numChildren() - 1));
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->buttons().size(), 2u);
  const Point later = card->buttons()[1]->localToGlobal({10, 10});
  vt.stage->pointerDown(later.x, later.y);
  vt.stage->pointerUp(later.x, later.y);
  EXPECT_FALSE(prompt.showing());
  // Has to come before rate(), because the same capture goes on collecting and will then hold this
  // text.
  EXPECT_EQ(logs.text().find("would open"), std::string::npos);

  prompt.show("Rate This App", "Please rate my app if you like it!");
  prompt.rate();
  EXPECT_FALSE(prompt.showing());
  EXPECT_NE(logs.text().find("would open https://rate.invalid/ladybug"), std::string::npos);
}

TEST(OpenAddressTest, OnlyPlainHttpAndHttpsAddressesAreOpened) {
  struct Case {
    const char* address;
    bool ok;
  };
  const Case cases[] = {
      {"https://example.org/games", true}, {"http://example.org", true}, {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},      {"https://", false},          {"https://a b", false},
      {"https://-x.org", false},           {"ftp://example.org", false}, {"https://ok.org/\n", false},
      {"HTTPS://shout.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isOpenableAddress(c.address), c.ok) << c.address;
  testsupport::LogCapture quiet{testsupport::LogCapture::QuietOnly{}};
  // openAddress applies the rule itself, so a caller need not check first.
  EXPECT_FALSE(openAddress("file:///etc/passwd"));
}
