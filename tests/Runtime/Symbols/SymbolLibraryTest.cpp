// Symbols become clips whose frames, labels, scripts, kept parts and tweens are what the file
// says; linked classes come from the registry.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Support/LogCapture.hpp"
#include "Support/TestPaths.hpp"

namespace {

// A bug whose body stays put, whose eye moves on frame 2 and whose wing flaps from frame 2 to
// 5 through two tweened frames; frame 6 has a new body and no eye.
const char* kBugFile = R"({
  "palette": {"petal": "#ff6b5b", "outline": "#4a2c2a"},
  "symbols": {
    "Dot": {"shapes": [{"circle": [0, 0, 2], "fill": "petal"}]},
    "Bug": {
      "labels": {"fly_Start": 2, "fly_End": 5},
      "frames": [
        {"label": "idle", "script": "hello", "content": [
          {"rect": [0, 0, 10, 10], "fill": "#fff"},
          {"id": "wing", "shapes": [{"ellipse": [0, 0, 8, 4], "fill": "#000"}]},
          {"symbol": "Dot", "name": "eye", "x": 3}
        ]},
        {"change": {"eye": {"x": 5}}},
        {"tweenTo": 5},
        {"change": {"wing": {"rotation": 30, "x": 6, "alpha": 0.4}}, "script": "stop"},
        {"content": [{"rect": [0, 0, 10, 12], "fill": "#fff"}]}
      ]
    }
  }
})";

// Makes a symbol and casts it to a clip. An ASSERT cannot be used in a function that returns a
// value, so a symbol of another type records a failure and gives back null.
std::shared_ptr<rt::MovieClip> clipOf(const rt::SymbolLibrary& lib, std::string_view name) {
  auto clip = std::dynamic_pointer_cast<rt::MovieClip>(lib.instantiate(name));
  EXPECT_TRUE(clip) << name;
  return clip;
}

// Gives each test a fresh library and one Bug made from kBugFile. The clip is stopped at once, so
// that its frame changes when a test moves it and not by playing.
class BugSymbol : public ::testing::Test {
 protected:
  void SetUp() override {
    lib.loadText(kBugFile, "bug.json");
    lib.validate();
    bug = clipOf(lib, "Bug");
    bug->stop();
  }
  // Children follow the order of the content list: body 0, wing 1, eye 2. This holds on frames 1
  // to 5; frame 6 has a single child, so there is no index 1 there.
  rt::DisplayObject* wing() const { return bug->getChildAt(1); }

  rt::SymbolLibrary lib;
  std::shared_ptr<rt::MovieClip> bug;
};

TEST_F(BugSymbol, FramesLabelsAndScriptsComeThrough) {
  // The file lists five entries for six frames. The tween entry after frame 2 names frame 5 as its
  // target, so it stands for frames 3 and 4, the entry behind it is frame 5 and the last one is
  // frame 6.
  EXPECT_EQ(bug->totalFrames(), 6);
  EXPECT_EQ(bug->symbolName(), "Bug");
  // One label is written on its frame and two come from the "labels" table; both kinds end up in
  // one list, with the label of frame 1 first.
  ASSERT_EQ(bug->labels().size(), 3u);
  EXPECT_EQ(bug->labels()[0].name, "idle");
  EXPECT_EQ(bug->frameOfLabel("fly_Start"), 2);
  EXPECT_EQ(bug->frameOfLabel("fly_End"), 5);

  int hellos = 0;
  // The clip already stands on frame 1 when the script is bound, so going to 2 and back enters
  // that frame once and counts one.
  bug->bindScript("hello", [&] { ++hellos; });
  bug->gotoAndStop(2);
  bug->gotoAndStop(1);
  EXPECT_EQ(hellos, 1);
  bug->gotoAndPlay(5);  // "stop" on the last frame of the flight
  EXPECT_FALSE(bug->isPlaying());
  // The timeline's list counts from 0 while the clip's frames count from 1: frames[4] is frame 5,
  // and frames[2] is frame 3, inside the tween.
  EXPECT_EQ(bug->timeline()->frames[4].script, "stop");
  EXPECT_TRUE(bug->timeline()->frames[2].script.empty());  // tweened frames carry no script
}

TEST_F(BugSymbol, PartsOnConsecutiveFramesAreTheSameInstances) {
  ASSERT_EQ(bug->numChildren(), 3u);
  const rt::DisplayObjectPtr body = bug->childPtrAt(0);  // held, so a new body cannot reuse its address
  rt::DisplayObject* flap = wing();
  rt::DisplayObject* eye = bug->getChildByName("eye");
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(eye->symbolName(), "Dot");
  EXPECT_EQ(eye->x(), 3);

  for (int frame : {2, 3, 4, 5}) {
    SCOPED_TRACE(frame);
    bug->gotoAndStop(frame);
    EXPECT_EQ(bug->childPtrAt(0), body);
    EXPECT_EQ(wing(), flap);
    EXPECT_EQ(bug->getChildByName("eye"), eye);
    // The change on frame 2 moves the eye from 3 to 5. Frame 5 changes the wing alone, so the eye
    // has nothing to tween towards and stays at 5.
    EXPECT_EQ(eye->x(), 5);
  }
  bug->gotoAndStop(6);  // a different body: a new shape; the eye has left
  ASSERT_EQ(bug->numChildren(), 1u);
  EXPECT_NE(bug->childPtrAt(0), body);
  EXPECT_EQ(bug->getChildByName("eye"), nullptr);

  // The same parts share placement keys in the data, so looping back keeps them too.
  const auto& frames = bug->timeline()->frames;
  // Indexes 0, 4 and 5 are frames 1, 5 and 6. Frame 6 gives a new content list, so its body gets a
  // key of its own although it is a rectangle again.
  EXPECT_EQ(frames[0].placements[0].key, frames[4].placements[0].key);
  EXPECT_NE(frames[0].placements[0].key, frames[5].placements[0].key);
}

TEST_F(BugSymbol, ShapesNextToEachOtherBecomeOneShape) {
  // A separate library, since the fixture's one already has a symbol named Dot.
  rt::SymbolLibrary one;
  one.loadText(R"({"symbols": {"Dot": {"shapes": [{"circle": [0, 0, 1], "fill": "#fff"}]},
    "Pile": {"content": [
      {"circle": [0, 0, 5], "fill": "#fff"}, {"rect": [0, 0, 3, 3], "fill": "#000"},
      {"symbol": "Dot"},
      {"path": "M0 0 L4 0 L4 4 Z", "fill": "#f00"}]}}})",
               "pile.json");
  const auto pile = clipOf(one, "Pile");
  // Four entries make three children: the circle and the rectangle join, the Dot stands between,
  // and the path starts a new shape. Joining the path to the first two would draw it below the Dot
  // instead of above it.
  ASSERT_EQ(pile->numChildren(), 3u);
  auto* below = dynamic_cast<rt::Shape*>(pile->getChildAt(0));
  auto* above = dynamic_cast<rt::Shape*>(pile->getChildAt(2));
  ASSERT_TRUE(below && above);
  EXPECT_EQ(below->graphics().paths().size(), 2u);
  EXPECT_EQ(above->graphics().paths().size(), 1u);
  EXPECT_EQ(pile->getChildAt(1)->symbolName(), "Dot");
}

TEST_F(BugSymbol, TweenedFramesMoveKeptPartsPartOfTheWay) {
  rt::DisplayObject* flap = wing();
  struct Step {
    int frame;
    double rotation, x, alpha;
  };
  // Frame 2 is the start and frame 5 the end, so frame f is (f - 2) / 3 of the way. On frame 3
  // that gives a rotation of 30 / 3 = 10, an x of 6 / 3 = 2 and an alpha of 1 - 0.6 / 3 = 0.8.
  for (const Step& s : {Step{2, 0, 0, 1}, Step{3, 10, 2, 0.8}, Step{4, 20, 4, 0.6}, Step{5, 30, 6, 0.4}}) {
    SCOPED_TRACE(s.frame);
    bug->gotoAndStop(s.frame);
    // The tween must move the existing wing. Were it replaced, `flap` would no longer be the part
    // on display and the checks below would read the wrong object.
    ASSERT_EQ(wing(), flap);
    EXPECT_NEAR(flap->rotation(), s.rotation, 1e-9);
    EXPECT_NEAR(flap->x(), s.x, 1e-9);
    EXPECT_NEAR(flap->alpha(), s.alpha, 1e-9);
  }
}

TEST(SymbolTween, EasesShapeTheInBetweenFrames) {
  struct Case {
    const char* ease;
    double atFrame2, atFrame4;  // rotation of a part turning 0 -> 100 over frames 1 to 5
  };
  // Frames 2 and 4 lie at t = 1/4 and 3/4. "in" is t squared, so 0.0625 gives 6.25 degrees; "out"
  // is 1 - (1 - t) squared, so 0.4375 gives 43.75. "inOut" is 2t squared up to the middle and the
  // mirror of that after it, which gives 12.5 and 87.5.
  for (const Case& c :
       {Case{"linear", 25, 75}, Case{"in", 6.25, 56.25}, Case{"out", 43.75, 93.75}, Case{"inOut", 12.5, 87.5}}) {
    SCOPED_TRACE(c.ease);
    rt::SymbolLibrary lib;
    lib.loadText(std::string(R"({"symbols": {"Turn": {"frames": [
        {"content": [{"id": "arm", "shapes": [{"rect": [0, 0, 10, 2], "fill": "#fff"}], "scale": 1}]},
        {"tweenTo": 5, "ease": ")") +
                     c.ease + R"("},
        {"change": {"arm": {"rotation": 100, "scale": 2}}}]}}})",
                 "turn.json");
    const auto& frames = lib.timeline("Turn")->frames;
    ASSERT_EQ(frames.size(), 5u);
    auto turned = [&](int frame) {
      // With scale s and angle r the matrix holds a = s cos r and b = s sin r, so atan2 gives the
      // angle whatever the scale. It also handles angles past 90 degrees, which the "out" case
      // reaches with 93.75.
      const rt::Matrix& m = frames[std::size_t(frame - 1)].placements[0].matrix;
      return std::atan2(m.b, m.a) * 180 / std::numbers::pi;
    };
    EXPECT_NEAR(turned(2), c.atFrame2, 1e-9);
    EXPECT_NEAR(turned(4), c.atFrame4, 1e-9);
    const rt::Matrix& m2 = frames[1].placements[0].matrix;
    // The length of (a, b) is the scale, which goes from 1 to 2. For "in" on frame 2 it is 1 +
    // 6.25 / 100 = 1.0625.
    EXPECT_NEAR(std::hypot(m2.a, m2.b), 1 + c.atFrame2 / 100, 1e-9);  // scale follows the same curve
  }
}

TEST(SymbolShapes, PaintStrokesAndPlacementsComeThrough) {
  rt::SymbolLibrary lib;
  lib.loadText(R"({"palette": {"sea": "#2dcaf3", "outline": "#4a2c2a"},
    "symbols": {
      "Dot": {"shapes": [{"circle": [0, 0, 1], "fill": "#fff"}]},
      "Look": {"content": [
        {"circle": [0, 0, 10], "fill": {"linear": [0, -10, 0, 10], "stops": [[0, "sea"], [1, "#fc0", 0.5]]},
         "stroke": "outline", "alpha": 0.5},
        {"ellipse": [0, 0, 4, 2], "fill": {"radial": [1, 2, 3], "focal": [0, 1], "stops": [[0, "#fff"]]},
         "stroke": {"width": 1.5, "color": "#000", "alpha": 0.25, "cap": "butt", "join": "bevel"}, "evenOdd": true},
        {"path": "M0 0 L9 0", "stroke": {"color": {"linear": [0, 0, 9, 0], "stops": [[0, "outline", 0], [1, "outline"]]}}},
        {"symbol": "Dot", "name": "glint", "x": 4, "y": -2, "scale": 2, "tint": {"color": "#ff0000", "amount": 0.5},
         "blend": "add", "glow": {"color": "#ffffff", "blur": 4}, "visible": false}
      ]}}})",
               "look.json");
  const auto look = clipOf(lib, "Look");
  const auto* shape = dynamic_cast<rt::Shape*>(look->getChildAt(0));
  ASSERT_TRUE(shape);
  const auto& paths = shape->graphics().paths();
  // The first three entries are shapes in a row, so they share one Shape as three paths in file
  // order; the Dot behind them is a child of its own.
  ASSERT_EQ(paths.size(), 3u);

  const rt::Paint& linear = paths[0].fill;
  EXPECT_EQ(linear.kind, rt::Paint::Kind::Linear);
  EXPECT_EQ(linear.y0, -10);
  ASSERT_EQ(linear.stops.size(), 2u);
  // A stop takes a palette name or a hex colour. In the short form each digit is doubled, so #fc0
  // becomes ffcc00.
  EXPECT_EQ(linear.stops[0].color, 0x2dcaf3u);
  EXPECT_EQ(linear.stops[1].color, 0xffcc00u);
  EXPECT_DOUBLE_EQ(linear.alpha, 0.5);  // the shape's alpha, which scales every stop when drawn
  // This 0.5 is the stop's own third value. It is kept apart from the shape's alpha, as folding
  // the two together here would give 0.25.
  EXPECT_DOUBLE_EQ(linear.stops[1].alpha, 0.5);
  ASSERT_TRUE(paths[0].stroke);
  EXPECT_EQ(paths[0].stroke->width, 3);  // the game's line weight
  EXPECT_EQ(paths[0].stroke->paint.color, 0x4a2c2au);
  // The shape's alpha reaches the stroke as well as the fill.
  EXPECT_DOUBLE_EQ(paths[0].stroke->paint.alpha, 0.5);

  const rt::Paint& radial = paths[1].fill;
  EXPECT_EQ(radial.kind, rt::Paint::Kind::Radial);
  // The third number of "radial" lands in r1, and the "focal" pair in fx and fy.
  EXPECT_EQ(radial.r1, 3);
  EXPECT_EQ(radial.fx, 0);
  EXPECT_EQ(radial.fy, 1);
  EXPECT_TRUE(paths[1].evenOdd);
  EXPECT_EQ(paths[1].stroke->cap, rt::StrokeStyle::Cap::Butt);
  EXPECT_EQ(paths[1].stroke->join, rt::StrokeStyle::Join::Bevel);
  EXPECT_DOUBLE_EQ(paths[1].stroke->width, 1.5);
  EXPECT_DOUBLE_EQ(paths[1].stroke->paint.alpha, 0.25);
  const rt::StrokeStyle& faded = *paths[2].stroke;  // an outline that fades in along its length
  EXPECT_EQ(faded.paint.kind, rt::Paint::Kind::Linear);
  EXPECT_EQ(faded.paint.stops[0].alpha, 0);
  // A stroke object without a "width" gets the same 3 as a stroke given by colour name alone.
  EXPECT_EQ(faded.width, 3);
  EXPECT_EQ(paths[2].fill.kind, rt::Paint::Kind::None);

  const rt::DisplayObject* glint = look->getChildByName("glint");
  ASSERT_NE(glint, nullptr);
  EXPECT_EQ(glint->x(), 4);
  // The single "scale" must reach the Y axis too, and so must the single "blur" of the glow below.
  EXPECT_EQ(glint->scaleY(), 2);
  EXPECT_EQ(glint->colorTransform(), rt::ColorTransform::tint(0xff0000, 0.5));
  EXPECT_EQ(glint->blendMode(), rt::BlendMode::Add);
  ASSERT_TRUE(glint->glow());
  EXPECT_EQ(glint->glow()->blurY, 4);
  EXPECT_FALSE(glint->visible());
}

TEST(SymbolText, TextFieldsTakeTheirFormatAndBox) {
  rt::SymbolLibrary lib;
  lib.loadText(R"({"palette": {"ink": "#4a2c2a"}, "symbols": {"Card": {"content": [
      {"text": "Ladybug Bay", "name": "titleLbl", "x": -150, "y": 10, "width": 300, "size": 40, "color": "ink",
       "bold": true, "align": "center"},
      {"text": "fits", "name": "small"}]}}})",
               "card.json");
  const auto card = clipOf(lib, "Card");
  auto* title = rt::childAs<rt::TextField>(*card, "titleLbl");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Ladybug Bay");
  EXPECT_EQ(title->format().size, 40);
  EXPECT_EQ(title->format().color, 0x4a2c2au);
  EXPECT_TRUE(title->format().bold);
  EXPECT_EQ(title->format().align, rt::TextAlign::Center);
  EXPECT_EQ(title->x(), -150);
  EXPECT_EQ(title->boxWidth(), 300);
  EXPECT_NEAR(title->boxHeight(), title->textHeight() + 4, 1e-9);  // one line high without "height"
  auto* small = rt::childAs<rt::TextField>(*card, "small");
  ASSERT_NE(small, nullptr);
  // With no "width" in the file the field sizes itself to its text, unlike the title above with
  // its fixed box of 300.
  EXPECT_TRUE(small->autoSize());
}

// ---- the class registry

class TestFlower : public rt::MovieClip {
 public:
  // Lets a test tell this class from the plain clip used as a fallback, which reports "MovieClip".
  [[nodiscard]] std::string className() const override { return "TestFlower"; }
};

// The "class" values are registry keys, not C++ names: a test binds "Flower" to TestFlower. Each
// {} in a frame list is a further frame without changes, so Daisy has three frames.
const char* kGardenFile = R"({"symbols": {
  "Daisy": {"class": "Flower", "frames": [{"content": []}, {}, {}]},
  "Pig": {"class": "FlyingPig", "shapes": [{"circle": [0, 0, 3], "fill": "#f9c"}]},
  "Garden": {"children": [{"symbol": "Daisy", "name": "boss_3", "x": 40}, {"symbol": "Pig"}]}
}})";

TEST(SymbolRegistry, LinkedSymbolsBecomeTheirClassWithTheSymbolsTimeline) {
  rt::SymbolLibrary lib;
  lib.loadText(kGardenFile, "garden.json");
  // Registered after the file is loaded, which works because the class is looked up when a symbol
  // is instantiated.
  lib.registerClass<TestFlower>("Flower");
  EXPECT_TRUE(lib.isRegistered("Flower"));
  EXPECT_EQ(lib.linkedClass("Daisy"), "Flower");
  EXPECT_EQ(lib.linkedClass("Garden"), "");

  const auto daisy = std::dynamic_pointer_cast<TestFlower>(lib.instantiate("Daisy"));
  ASSERT_TRUE(daisy);
  EXPECT_EQ(daisy->symbolName(), "Daisy");
  EXPECT_EQ(daisy->totalFrames(), 3);
  EXPECT_EQ(daisy->timeline(), lib.timeline("Daisy"));  // one timeline, shared

  const auto garden = clipOf(lib, "Garden");
  auto* placed = rt::childAs<TestFlower>(*garden, "boss_3");  // layouts place linked children
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->x(), 40);
}

TEST(SymbolRegistry, AnUnregisteredClassFallsBackToAClipWithOneWarning) {
  rt::SymbolLibrary lib;
  lib.loadText(kGardenFile, "garden.json");
  // The capture begins after loading, so the log holds what the two instantiations say.
  testsupport::LogCapture logs;
  const auto first = lib.instantiate("Pig");
  const auto second = lib.instantiate("Pig");
  const std::string logged = logs.text();
  EXPECT_EQ(first->className(), "MovieClip");
  EXPECT_EQ(second->symbolName(), "Pig");
  const auto at = logged.find("FlyingPig");
  ASSERT_NE(at, std::string::npos) << logged;
  // Searches on from just behind the first hit. A second hit would mean the warning came again for
  // the second Pig.
  EXPECT_EQ(logged.find("FlyingPig", at + 1), std::string::npos) << "warned more than once: " << logged;

  lib.registerClass("FlyingPig", [] { return std::make_shared<TestFlower>(); });  // the engine registers later
  EXPECT_EQ(lib.instantiate("Pig")->className(), "TestFlower");
}

TEST(SymbolRegistry, AnUnknownSymbolThrowsWithItsName) {
  rt::SymbolLibrary lib;
  lib.loadText(kGardenFile, "garden.json");
  EXPECT_FALSE(lib.has("Foo"));
  // Written out instead of using EXPECT_THROW, because the message is checked too. ADD_FAILURE
  // catches the case where nothing is thrown.
  try {
    (void)lib.instantiate("Foo");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "unknown symbol 'Foo'");
  }
  EXPECT_THROW((void)lib.timeline("Foo"), std::runtime_error);
}

// ---- loading across files

TEST(SymbolFiles, FilesMayReferToSymbolsAndColoursOfLaterFiles) {
  // In name order each reference points forwards: the boat needs the wave from the next file, and
  // both need colours from the last one. References therefore have to be resolved after all the
  // files have been read.
  const auto dir = testsupport::freshDir("symbol-order");
  // Each temporary stream closes at the end of its statement, so the files are complete before the
  // folder is loaded.
  std::ofstream(dir / "a_boat.json") << R"({"symbols": {"Boat": {"children": [{"symbol": "Wave", "name": "wave"}],
      "shapes": [{"rect": [0, 0, 20, 8], "fill": "wood"}]}}})";
  std::ofstream(dir / "b_wave.json") << R"({"symbols": {"Wave": {"shapes": [{"circle": [0, 0, 4], "fill": "sea"}]}}})";
  std::ofstream(dir / "z_palette.json") << R"({"palette": {"sea": "#2dcaf3", "wood": "#c9814f"}})";
  std::ofstream(dir / "notes.txt") << "not a symbol file";
  rt::SymbolLibrary lib;
  lib.loadDirectory(dir);
  // Two names show that notes.txt was passed over; parsing it as JSON would have thrown.
  EXPECT_EQ(lib.names(), (std::vector<std::string>{"Boat", "Wave"}));
  EXPECT_EQ(lib.palette().at("wood"), 0xc9814fu);
  const auto boat = clipOf(lib, "Boat");
  ASSERT_NE(boat->getChildByName("wave"), nullptr);
  EXPECT_EQ(boat->getChildByName("wave")->symbolName(), "Wave");
}

TEST(SymbolFiles, AClipOutlivingItsLibraryMakesNoNewChildren) {
  std::shared_ptr<rt::MovieClip> bug;
  {
    rt::SymbolLibrary lib;
    lib.loadText(kBugFile, "bug.json");
    bug = clipOf(lib, "Bug");
    // The eye has to be gone before the library is, since a part that stays on display is kept and
    // would never be made again.
    bug->gotoAndStop(6);  // the eye leaves
  }
  bug->gotoAndStop(1);  // the eye would be made through the library, which is gone
  EXPECT_EQ(bug->getChildByName("eye"), nullptr);
  // The body and the wing are plain shapes described in the timeline, so they can be rebuilt
  // without the library. The eye is a symbol that must be looked up, which leaves two children
  // instead of three.
  EXPECT_EQ(bug->numChildren(), 2u);
}

}  // namespace
