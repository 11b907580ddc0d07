/*
 * Drives the advertising service on a virtual clock, so an ad's load time passes by stepping
 * frames instead of waiting. Presses and keys go in through the stage, and the outcome is read
 * from the card among the stage's children, the readiness and showing queries, and a counter
 * raised by the dismissal callback. The order load, wait, show, dismiss matters, because showing
 * spends the loaded ad.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Log.hpp"
#include "Runtime/Services/Advertising.hpp"
#include "Runtime/Services/CardDialog.hpp"
#include "Support/LogCapture.hpp"
#include "Support/VirtualTime.hpp"

using namespace rt;

namespace {
struct AdvertisingTest : ::testing::Test {
  testsupport::VirtualTime vt;
  int dismissed = 0;
  // Runs before vt is destroyed, so pending delays are dropped while the stage still exists.
  void TearDown() override { Delay::cancelAll(); }
  // Searches the stage's direct children by type; null means that no card is up.
  CardDialog* card() {
    for (const auto& c : vt.stage->children())
      if (auto* d = dynamic_cast<CardDialog*>(c.get())) return d;
    return nullptr;
  }
};
}  // namespace

TEST_F(AdvertisingTest, HouseInterstitialIsReadyAfterItsLoadAndReportsDismissal) {
  Advertising ads(*vt.stage, Advertising::Provider::House);
  ads.init("unit-1");
  ads.onDismissed = [&] { ++dismissed; };
  ads.showInterstitial();
  EXPECT_FALSE(ads.showing()) << "nothing is shown before an ad is ready";
  ads.loadInterstitial();
  // At 25 ms a frame, 59 frames stop one short of 1500 ms; the sixtieth makes the ad ready.
  vt.frames(59);  // 1475 ms
  EXPECT_FALSE(ads.isInterstitialReady());
  vt.frame();
  ASSERT_TRUE(ads.isInterstitialReady());
  ads.showInterstitial();
  ASSERT_NE(card(), nullptr);
  EXPECT_FALSE(ads.isInterstitialReady()) << "showing uses the loaded ad up";
  // The card is modal: neither a press on its shade nor the press that closes it reaches the
  // stage's own listeners (a level takes a release there for a throw).
  int heardByStage = 0;
  for (std::string_view type : {events::MouseDown, events::MouseUp, events::Click})
    vt.stage->addEventListener(type, [&](Event&) { ++heardByStage; });
  vt.stage->pointerDown(5, 5);
  vt.stage->pointerUp(5, 5);
  ASSERT_NE(card(), nullptr) << "a press beside the buttons leaves the card up";
  const Point at = card()->buttons()[0]->localToGlobal({10, 10});
  vt.stage->pointerDown(at.x, at.y);
  vt.stage->pointerUp(at.x, at.y);
  EXPECT_EQ(card(), nullptr);
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(heardByStage, 0);

  ads.loadInterstitial();
  vt.frames(61);
  ads.showInterstitial();
  vt.stage->keyDown(27, 27);  // any key dismisses too
  EXPECT_EQ(dismissed, 2);
  EXPECT_FALSE(ads.showing());
}

TEST_F(AdvertisingTest, OffProviderNeverBecomesReadyAndUnknownNamesMeanOff) {
  testsupport::LogCapture quiet{testsupport::LogCapture::QuietOnly{}};
  EXPECT_EQ(Advertising::providerFromName("house"), Advertising::Provider::House);
  EXPECT_EQ(Advertising::providerFromName("banners"), Advertising::Provider::Off);
  Advertising ads(*vt.stage, Advertising::Provider::Off);
  ads.loadInterstitial();
  // 200 frames are 5000 ms, far beyond the 1500 ms a house ad takes.
  vt.frames(200);
  EXPECT_FALSE(ads.isInterstitialReady());
  ads.showInterstitial();
  EXPECT_EQ(card(), nullptr);
}
