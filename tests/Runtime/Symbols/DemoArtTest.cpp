// The demo art in assets/symbols loads, and every symbol instantiates and plays through its
// frames with something to show on each.

#include <gtest/gtest.h>

#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Support/TestPaths.hpp"

namespace {

class DemoArt : public ::testing::Test {
 protected:
  // Loads the art once for the whole suite. The tests share this library and make their own clips
  // from it, so moving a clip to another frame in one test does not disturb the other.
  static void SetUpTestSuite() {
    library = std::make_unique<rt::SymbolLibrary>();
    library->loadDirectory(testsupport::sourceDir() / "assets" / "symbols");
  }
  static void TearDownTestSuite() { library.reset(); }
  static std::unique_ptr<rt::SymbolLibrary> library;
};
std::unique_ptr<rt::SymbolLibrary> DemoArt::library;

TEST_F(DemoArt, EverySymbolInstantiatesAndShowsSomethingOnEachFrame) {
  // The loop over names() further down cannot notice a symbol that is absent, so the expected ones
  // are asked for by name first.
  for (const char* name : {"DemoLadyBug", "DemoFlower", "DemoFlowerHead", "DemoBoat", "DemoBoatOnWave", "DemoCloud",
                           "DemoSun", "DemoTitle", "DemoScene"})
    EXPECT_TRUE(library->has(name)) << name;
  for (const std::string& name : library->names()) {
    SCOPED_TRACE(name);
    const auto clip = std::dynamic_pointer_cast<rt::MovieClip>(library->instantiate(name));
    ASSERT_TRUE(clip);
    for (int f = 1; f <= clip->totalFrames(); ++f) {
      clip->gotoAndStop(f);
      // Measured in the clip's own coordinates. Frames count from 1, and an empty frame would have
      // no size and fail here.
      const rt::Rect b = clip->getBounds(clip.get());
      EXPECT_GT(b.width, 1) << "frame " << f;
      EXPECT_GT(b.height, 1) << "frame " << f;
    }
  }
}

TEST_F(DemoArt, AnimatedSymbolsMoveKeptPartsThroughTheirStates) {
  for (const auto& [symbol, state] : std::vector<std::pair<const char*, const char*>>{
           {"DemoLadyBug", "fly"}, {"DemoFlower", "sway"}, {"DemoBoatOnWave", "bob"}, {"DemoSun", "shine"}}) {
    SCOPED_TRACE(symbol);
    const auto clip = std::dynamic_pointer_cast<rt::MovieClip>(library->instantiate(symbol));
    ASSERT_TRUE(clip);
    const int start = clip->frameOfLabel(std::string(state) + "_Start");
    const int end = clip->frameOfLabel(std::string(state) + "_End");
    EXPECT_GE(end - start, 6) << "a smooth loop has a few frames";

    // Halfway through, the same instances are there (nothing rebuilt) and some have moved.
    clip->gotoAndStop(start);
    const std::vector<rt::DisplayObjectPtr> parts = clip->children();
    // The matrices are copied before the jump, because `parts` points at the live objects, whose
    // matrices change with the frame.
    std::vector<rt::Matrix> before;
    for (const auto& p : parts) before.push_back(p->matrix());
    clip->gotoAndStop((start + end) / 2);
    // Comparing the pointers checks for the same instances in the same order, which also lets
    // parts[i] be paired with before[i] below.
    ASSERT_EQ(clip->children(), parts);
    int moved = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) moved += !(parts[i]->matrix() == before[i]);
    EXPECT_GT(moved, 0);
  }
}

}  // namespace
