/*
 * Drives a small display tree through pointer, keyboard and custom events and checks who hears
 * them, in what order and with which coordinates. Most tests share one fixture of three nested
 * boxes and send input through the stage, which picks a target by hit testing; listeners then
 * write to a log or a counter. Other tests change listeners or the tree while an event is being
 * delivered, or check stage membership, object lifetime and coordinate conversion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Support/VirtualTime.hpp"

using namespace rt;

namespace {

// The rectangle starts at the sprite's own origin and setPosition moves the sprite, so local
// coordinates count from the box's top left corner.
std::shared_ptr<Sprite> box(double x, double y, double w, double h, const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->name(name);
  s->graphics().beginFill(0x336699);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  s->setPosition(x, y);
  return s;
}

// The positions add up: on the stage, panel covers 100 to 300 both ways, and button starts at 100
// + 50 = 150, covering x 150 to 190 and y 150 to 170. The pointer positions in the tests rely on
// these numbers.
struct Tree : ::testing::Test {
  testsupport::VirtualTime vt;
  std::shared_ptr<Sprite> root = box(0, 0, 800, 600, "root");
  std::shared_ptr<Sprite> panel = box(100, 100, 200, 200, "panel");
  std::shared_ptr<Sprite> button = box(50, 50, 40, 20, "button");
  std::vector<std::string> log;
  void SetUp() override {
    vt.stage->addChild(root);
    root->addChild(panel);
    panel->addChild(button);
  }
  // Registers one capture listener and one ordinary listener that tells target from bubble by the
  // event's phase. The name is copied here, so a later rename does not show in the log. At the
  // target only the ordinary listener is expected to write, as the first test's log shows.
  void listen(DisplayObject& d, std::string_view type) {
    const std::string n = d.name();
    d.addEventListener(
        type, [this, n](Event& e) { log.push_back("capture " + n + " " + std::string(e.type())); }, true);
    d.addEventListener(type, [this, n](Event& e) {
      log.push_back((e.phase() == EventPhase::AtTarget ? "target " : "bubble ") + n + " " + std::string(e.type()));
    });
  }
};

}  // namespace

TEST_F(Tree, PointerEventsCaptureTargetAndBubbleWithLocalCoordinates) {
  for (DisplayObject* d : {static_cast<DisplayObject*>(root.get()), static_cast<DisplayObject*>(panel.get()),
                           static_cast<DisplayObject*>(button.get())})
    listen(*d, events::MouseDown);
  Point local;
  button->addEventListener(events::MouseDown, [&](Event& e) { local = static_cast<MouseEvent&>(e).local; });
  // The button's corner is at (150, 150), so the local point is (160 - 150, 165 - 150) = (10, 15).
  vt.stage->pointerDown(160, 165);
  EXPECT_EQ(log,
            (std::vector<std::string>{"capture root mouseDown", "capture panel mouseDown", "target button mouseDown",
                                      "bubble panel mouseDown", "bubble root mouseDown"}));
  EXPECT_DOUBLE_EQ(local.x, 10);
  EXPECT_DOUBLE_EQ(local.y, 15);
}

TEST_F(Tree, ClickNeedsPressAndReleaseOnTheSameObjectAndDoubleClickTwoQuickClicks) {
  int clicks = 0, doubles = 0;
  button->addEventListener(events::Click, [&](Event&) { ++clicks; });
  button->addEventListener(events::DoubleClick, [&](Event&) { ++doubles; });
  vt.stage->pointerDown(160, 160);
  vt.stage->pointerUp(400, 400);  // released elsewhere: no click on the button
  EXPECT_EQ(clicks, 0);
  vt.stage->pointerDown(160, 160);
  // Moving by one pixel between press and release still makes a click, since both land on the
  // button.
  vt.stage->pointerUp(161, 161);
  // The two clicks are 100 ms apart on the virtual clock, close enough for a double click; the
  // 1000 ms wait further down is too long for one.
  vt.wait(100);
  vt.stage->pointerDown(160, 160);
  vt.stage->pointerUp(160, 160);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(doubles, 1);
  vt.wait(1000);
  vt.stage->pointerDown(160, 160);
  vt.stage->pointerUp(160, 160);
  EXPECT_EQ(doubles, 1) << "a slow second click is not a double click";
}

TEST_F(Tree, NonInteractiveObjectsPassInputToTheirInteractiveAncestor) {
  button->mouseEnabled(false);
  EXPECT_EQ(vt.stage->hitTarget({160, 160}), panel.get());
  // With the button interactive again, only the panel's mouseChildren flag keeps it from being the
  // target.
  panel->mouseChildren(false);
  button->mouseEnabled(true);
  EXPECT_EQ(vt.stage->hitTarget({160, 160}), panel.get()) << "children off: the container takes it";
  // x = 700 lies right of the panel, which ends at 300, so only root is under the pointer.
  EXPECT_EQ(vt.stage->hitTarget({700, 20}), root.get());
  root->visible(false);
  EXPECT_EQ(vt.stage->hitTarget({160, 160}), vt.stage.get()) << "hidden objects take no input";
}

TEST_F(Tree, APointerTransparentObjectLetsWhatLiesBeneathTakeThePointer) {
  // A bubble over the button, a sibling drawn above it.
  auto bubble = box(40, 40, 100, 60, "bubble");
  // Added after the button and therefore drawn above it. On the stage it covers x 140 to 240 and y
  // 140 to 200, the whole button included.
  panel->addChild(bubble);
  bubble->mouseEnabled(false);
  bubble->mouseChildren(false);
  EXPECT_EQ(vt.stage->hitTarget({160, 160}), panel.get()) << "merely not interactive: it still covers the button";
  bubble->pointerTransparent(true);
  EXPECT_EQ(vt.stage->hitTarget({160, 160}), button.get());
  // Inside the bubble but outside the button, which ends at (190, 170).
  EXPECT_EQ(vt.stage->hitTarget({230, 190}), panel.get()) << "where nothing is beneath, the panel takes it";
  listen(*button, events::MouseOver);
  vt.stage->pointerMove(160, 160);
  EXPECT_EQ(log, (std::vector<std::string>{"target button mouseOver"}));
}

TEST_F(Tree, OverAndOutFollowThePointer) {
  listen(*button, events::MouseOver);
  listen(*button, events::MouseOut);
  vt.stage->pointerMove(160, 160);
  // Still on the button, so no second mouseOver is expected in the log.
  vt.stage->pointerMove(162, 160);
  vt.stage->pointerMove(500, 500);
  EXPECT_EQ(log, (std::vector<std::string>{"target button mouseOver", "target button mouseOut"}));
}

TEST_F(Tree, ListenerChangesDuringADispatchTakeEffectAtTheNextOne) {
  std::vector<std::string> heard;
  // Declared before the first listener, which captures it by reference; the real id is assigned
  // further down, before the event is dispatched.
  ListenerId second = 0;
  ListenerId first = button->addEventListener("ping", [&](Event&) {
    heard.push_back("first");
    button->removeEventListener(second);                                          // still hears this one
    button->addEventListener("ping", [&](Event&) { heard.push_back("added"); });  // not this one
  });
  second = button->addEventListener("ping", [&](Event&) { heard.push_back("second"); });
  Event ping("ping");
  button->dispatchEvent(ping);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  heard.clear();
  button->removeEventListener(first);
  // By now "first" has been removed here and "second" during the previous dispatch, which leaves
  // only the listener added back then.
  button->dispatchEvent(ping);
  EXPECT_EQ(heard, (std::vector<std::string>{"added"}));
}

TEST_F(Tree, ListenerMayRemoveItsOwnObjectFromTheTree) {
  std::weak_ptr<Sprite> weak = button;
  button->addEventListener(events::Click, [&](Event&) {
    panel->removeChild(*button);
    // Drops the fixture's pointer after the panel has let go of the button, so nothing the test
    // holds keeps the object alive while its own listener is still running.
    button.reset();
  });
  listen(*panel, events::Click);
  vt.stage->pointerDown(160, 160);
  vt.stage->pointerUp(160, 160);
  // Once the pointer call has returned, no reference to the button may be left over from the
  // dispatch.
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(log.back(), "bubble panel click") << "the route was fixed before the listener ran";
}

TEST_F(Tree, ChildMovedToAnotherParentFromItsRemovedNoticeStaysOnTheStage) {
  bool moved = false;
  int onStage = 0;
  button->addEventListener(events::Removed, [&](Event& e) {
    // Acts only on the button's own notice and only once. The flag is set before addChild, so a
    // further Removed notice caused by the move would not start another one.
    if (e.target() != button.get() || moved) return;
    moved = true;
    root->addChild(button);
  });
  button->addEventListener(events::AddedToStage, [&](Event&) { ++onStage; });
  button->addEventListener(events::RemovedFromStage, [&](Event&) { --onStage; });
  panel->removeChild(*button);
  EXPECT_EQ(button->parent(), root.get());
  EXPECT_EQ(panel->getChildIndex(*button), -1);
  // The panel is root's child 0, so the button appended after it has index 1.
  EXPECT_EQ(root->getChildIndex(*button), 1);
  EXPECT_EQ(button->stage(), vt.stage.get()) << "the new parent is on the stage";
  // The two listeners count in opposite directions, so one departure and one return cancel out to
  // 0.
  EXPECT_EQ(onStage, 0) << "left the stage once and came back once";
}

TEST_F(Tree, AChildKeptAliveElsewhereOutlivesItsTreeWithNoWayBackIntoIt) {
  // As the camera's layers outlive the game's root when a run stops on an error: the tree goes,
  // a static still holds one of its objects, and takes it off its parent at the program's exit.
  vt.stage->removeChild(*root);
  // The fixture's pointers to root and panel must go as well, or they would keep the tree above
  // the button alive and its parent would still be set.
  root.reset();
  panel.reset();
  ASSERT_EQ(button.use_count(), 1) << "the tree above the button is gone";
  EXPECT_EQ(button->parent(), nullptr);
  EXPECT_EQ(button->stage(), nullptr);
  button->removeFromParent();  // nothing to leave (under ASan: no use after free)

  auto other = box(0, 0, 100, 100, "other");
  vt.stage->addChild(other);
  other->addChild(button);
  EXPECT_EQ(button->parent(), other.get());
  EXPECT_EQ(button->stage(), vt.stage.get());
}

TEST_F(Tree, StageNoticesAndKeyboardFocus) {
  int added = 0, removed = 0;
  auto leaf = std::make_shared<Shape>();
  leaf->addEventListener(events::AddedToStage, [&](Event&) { ++added; });
  leaf->addEventListener(events::RemovedFromStage, [&](Event&) { ++removed; });
  auto offstage = std::make_shared<Sprite>();
  offstage->addChild(leaf);
  EXPECT_EQ(added, 0);
  // The leaf sits one level below the object being added, so the stage notice has to travel down
  // the subtree; the removal below it does so from one level higher still.
  button->addChild(offstage);
  EXPECT_EQ(added, 1);
  panel->removeChild(*button);
  EXPECT_EQ(removed, 1);

  unsigned key = 0;
  std::string where;
  panel->addEventListener(events::KeyDown, [&](Event& e) {
    key = static_cast<KeyboardEvent&>(e).keyCode;
    where = "panel";
  });
  // A key press has no position, so the focused object decides who hears it.
  vt.stage->focus(panel.get());
  vt.stage->keyDown('M', 'm');
  EXPECT_EQ(key, unsigned('M'));
  EXPECT_EQ(where, "panel");
}

TEST_F(Tree, BoundsAndCoordinateConversion) {
  panel->rotation(90);
  // Turning the panel by 90 degrees takes the button's origin (50, 50) to (-50, 50); adding the
  // panel's position (100, 100) gives (50, 150).
  const Point g = button->localToGlobal({0, 0});
  EXPECT_NEAR(g.x, 50, 1e-9);
  EXPECT_NEAR(g.y, 150, 1e-9);
  const Point back = button->globalToLocal(g);
  EXPECT_NEAR(back.x, 0, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
  const Rect r = button->getBounds(nullptr);
  // A quarter turn swaps the sides of the 40 x 20 button. The 200 x 200 panel keeps its width.
  EXPECT_NEAR(r.width, 20, 1e-9);
  EXPECT_NEAR(r.height, 40, 1e-9);
  EXPECT_NEAR(panel->width(), 200, 1e-9);
  // The width is measured in the parent's space, so the panel's rotation does not matter: 80 / 40
  // gives a scale of 2.
  button->width(80);  // setting a size scales
  EXPECT_NEAR(button->scaleX(), 2, 1e-9);
  EXPECT_TRUE(button->hitTestObject(*panel));
  EXPECT_EQ(button->className(), "Sprite");
}
