/*
 * Copies what a thrown ladybug can meet in a level into plain structs, then flies a simulated
 * ladybug through them frame by frame and counts what it hits. Capture must run before Fly, and
 * again once the level has changed, because Fly reads nothing but the copy. What a flight uses up
 * (hit items, net lives, recharge times, one-time bumps) is kept apart from that copy, so many
 * throws can be tried on one capture.
 */
#include "Game/Bot/FlightSim.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Engine/Tools/Camera2D.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameConst.hpp"
#include "Game/LadyBugHits.hpp"
#include "Game/LadyBugStep.hpp"
#include "Game/Objects/Basket.hpp"
#include "Game/Objects/BasketBallNet.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/CoinBin.hpp"
#include "Game/Objects/HeartTeleport.hpp"
#include "Game/Objects/HeroF.hpp"
#include "Game/Objects/IFlower.hpp"
#include "Game/Objects/LadyBug.hpp"
#include "Game/Objects/Present.hpp"
#include "Game/ScoreSystem.hpp"

namespace {

/// The ladybug's uniform scale in flight (the hero throws it at half size).
constexpr double BugScale = 0.5;
/// The recharge of a used net or teleport exit, in ms.
constexpr double RechargeMs = 500;

// The bounds come in screen coordinates, so adding the camera position turns them into scene
// coordinates: a box at screen x 120 with the camera at 300 lies at scene x 420.
rt::Rect sceneBox(const rt::DisplayObject& o, const rt::Point& cam) {
  rt::Rect r = o.getBounds(nullptr);
  r.x += cam.x;
  r.y += cam.y;
  return r;
}

/// The ladybug as its step sees it: its position and velocity, its displayed size, and the
/// boat's bounce of this throw, starting where a thrown ladybug's does.
struct BugBox {
  // References, so a bounce or wall that changes the box changes the flying probe itself.
  rt::Point& Pos;
  rt::Point& Velocity;
  double w, h;
  double bounceRate = LadyBugStep::BounceStart, bounceStep = LadyBugStep::BounceStep,
         bounceThreshold = LadyBugStep::BounceLast;
  [[nodiscard]] double width() const { return w; }
  [[nodiscard]] double height() const { return h; }
};

// Measured in the ladybug's own space, so x and y are the offset of its box from its position, not
// a place in the scene.
rt::Rect measureBug() {
  // A ladybug as the hero makes one, never added to the scene.
  const auto bug = std::make_shared<LadyBug>();
  bug->SetAnimState("fly");
  const rt::Rect own = bug->getBounds(bug.get());
  return {own.x * BugScale, own.y * BugScale, own.width * BugScale, own.height * BugScale};
}

}  // namespace

void FlightSim::Capture(const BasicLevel& level, const Camera2D& cam) {
  // Measured on the first capture and reused by every later one.
  static const rt::Rect measured = measureBug();
  bugBox = measured;
  if (cam.Constrains) {
    camLeft = cam.Constrains->left;
    camRight = cam.Constrains->right;
    camTop = cam.Constrains->top;
    camDown = cam.Constrains->down;
  }

  targets.clear();
  for (const auto& item : level.flowersBin) {
    // Skipped items make the indices here differ from those in flowersBin.
    if (!item || item->wasHit) continue;
    Target t;
    t.box = sceneBox(*item, cam.Pos);
    t.pos = item->Pos;
    if (dynamic_cast<const IFlower*>(item.get())) {
      t.kind = Target::Kind::Flower;
    } else if (dynamic_cast<const Present*>(item.get())) {
      t.kind = Target::Kind::Present;
    } else if (const auto* net = dynamic_cast<const BasketBallNet*>(item.get())) {
      t.kind = Target::Kind::Net;
      t.charged = net->Charged;
      t.life = net->Life;
    } else if (dynamic_cast<const CoinBin*>(item.get())) {
      t.kind = Target::Kind::Coin;
    } else {
      continue;
    }
    targets.push_back(t);
  }

  teleports.clear();
  // Null entries are still pushed: an exit is stored as an index into level.teleports, so both
  // lists must line up.
  for (const auto& tp : level.teleports) {
    Teleport t;
    if (tp) {
      t.box = sceneBox(*tp, cam.Pos);
      t.charged = tp->Charged;
      if (const auto exit = tp->Exit.lock()) {
        t.exitPos = exit->Pos;
        const auto at = std::find(level.teleports.begin(), level.teleports.end(), exit);
        if (at != level.teleports.end()) t.exit = int(at - level.teleports.begin());
      }
    }
    teleports.push_back(t);
  }

  const auto bumper = [](const GameObject* o, double factor, bool active) {
    Bumper b;
    if (!o) return b;
    b.Pos = o->Pos;
    b.w = o->width();
    b.h = o->height();
    b.factor = factor;
    b.active = active;
    return b;
  };
  boat = bumper(level.boat.get(), 1, level.boat != nullptr);
  // The basket and Pemmy bump the ladybug from level 6 on, once each for good.
  const bool bumpsOn = level.Index > 5;
  basket = bumper(level.basket.get(), LadyBugStep::BasketLift,
                  bumpsOn && level.basket && ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_Supermarket));
  heroF = bumper(level.heroF.get(), LadyBugStep::HeroFLift,
                 bumpsOn && level.heroF && ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_HitPemmy));
}

// With camLeft at 0, a ladybug at x 250 gives -150, held to 0; one at x 700 gives 300. Each lower
// bound must not exceed its upper one, or std::clamp is undefined.
rt::Point FlightSim::cameraFor(const rt::Point& bug) const {
  // The camera follows the ladybug's position of the frame before, held within its bounds.
  return {std::clamp(bug.x - 400, camLeft, camRight), std::clamp(bug.y - 300, camTop, camDown)};
}

FlightSim::Result FlightSim::Fly(rt::Point from, rt::Point velocity) {
  Result r;
  hit_.assign(targets.size(), 0);
  netLife_.resize(targets.size());
  netReadyAt_.assign(targets.size(), 0);
  for (std::size_t i = 0; i < targets.size(); ++i) netLife_[i] = targets[i].life;
  teleportReadyAt_.assign(teleports.size(), 0);

  probe_.Pos = from;
  probe_.Velocity = velocity;
  probe_.Acceleration = {0, GameConst::Gravity};
  BugBox box{probe_.Pos, probe_.Velocity, bugBox.width, bugBox.height};
  // Copies, so a bump spent in this flight is available again in the next.
  Bumper basketLeft = basket, heroFLeft = heroF;
  double flyTime = 0;
  rt::Point last = from, lastCam = cameraFor(from);

  for (int frame = 0; frame < MaxFrames; ++frame) {
    const rt::Point cam = cameraFor(last);
    flyTime += FrameMs;
    probe_.Update(FrameMs);
    rt::Point& pos = probe_.Pos;
    rt::Point& vel = probe_.Velocity;

    // The throw starts at the hero on the boat, so early frames ignore bumps. The basket and heroF
    // drop out after one bump, while the boat can bounce the ladybug repeatedly.
    if (flyTime > LadyBugStep::BumpsAfterMs) {
      for (Bumper* b : {&basketLeft, &heroFLeft})
        if (b->active && LadyBugStep::Bump(*b, box, b->factor)) b->active = false;
      if (boat.active) LadyBugStep::BounceOffBoat(boat, box);
    }

    if (frame > 0) {
      // Where the screen showed the ladybug last frame, against the items placed this frame.
      const rt::Point shown = last - lastCam + cam;
      rt::Rect body{shown.x + bugBox.x + margin, shown.y + bugBox.y + margin, bugBox.width - 2 * margin,
                    bugBox.height - 2 * margin};
      // The sign of Shift is dropped, so the box grows right and down whichever way the ladybug
      // flies: a Shift.x of -19 gives (19 + 1) * 0.5 = 10.
      const rt::Rect stretch{shown.x, shown.y, (std::abs(probe_.Shift.x) + 1) * BugScale,
                             (std::abs(probe_.Shift.y) + 1) * BugScale};
      const rt::Rect swept = body.united(stretch);

      for (std::size_t i = 0; i < teleports.size(); ++i) {
        const Teleport& t = teleports[i];
        if (t.exit < 0 || !t.charged || flyTime < teleportReadyAt_[i] || !swept.intersects(t.box)) continue;
        // The recharge goes on the exit, not the entrance, so the arriving ladybug is not sent
        // straight back. Velocity is kept, and swept still covers the old place for the item tests
        // below.
        teleportReadyAt_[std::size_t(t.exit)] = flyTime + RechargeMs;
        pos = t.exitPos;
      }

      for (std::size_t i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        if (hit_[i]) continue;
        // Taken before the hit test and over unhit flowers only, so a throw that misses still
        // tells how close it came.
        if (t.kind == Target::Kind::Flower)
          r.nearest =
              std::min(r.nearest, rt::Point::distance(pos, {t.box.x + t.box.width / 2, t.box.y + t.box.height / 2}));
        if (!swept.intersects(t.box)) continue;
        switch (t.kind) {
          case Target::Kind::Flower:
            hit_[i] = 1;
            ++r.flowers;
            break;
          case Target::Kind::Present:
            hit_[i] = 1;
            ++r.extras;
            break;
          case Target::Kind::Coin:
            hit_[i] = 1;
            vel.y = -vel.y;
            ++r.extras;
            break;
          case Target::Kind::Net:
            // Y grows downwards, so a rising or level ladybug passes through the net.
            if (vel.y <= 0) break;
            if (std::abs(t.pos.x - pos.x) > LadyBugHits::HoopHalfWidth) {
              // Near the middle, a catch needs a slow enough sideways speed, a charged net and a
              // ladybug still above the hoop; otherwise it flies on unchanged.
              vel.y *= LadyBugHits::RimBounce;
            } else if (std::abs(vel.x) < LadyBugHits::HoopMaxSpeed && t.charged && flyTime >= netReadyAt_[i] &&
                       pos.y < t.pos.y - LadyBugHits::HoopAbove) {
              netReadyAt_[i] = flyTime + RechargeMs;
              vel.x = 0;
              pos.x = t.pos.x;
              ++r.extras;
              // A net with 2 lives goes after its second catch. One that starts at 0 counts down
              // past zero and stays for the whole flight.
              if (--netLife_[i] == 0) hit_[i] = 1;
            }
            break;
        }
      }
    }

    LadyBugStep::Walls(box);
    // Saved after hits and walls have moved the ladybug, as the next frame's camera and hit boxes
    // start from here.
    lastCam = cam;
    last = pos;
    r.frames = frame + 1;
    if (LadyBugStep::InWater(box)) break;
  }
  return r;
}
