/*
 * Gathers formatting, table-based trigonometry, aiming, coordinate conversion and a class registry
 * behind one shared instance. The registry is separate from the instance: registerClass fills it,
 * Cast searches it by name or by type, and Clone creates objects through what Cast finds, so a
 * class must be registered before either can succeed. The only running state in the instance used
 * here is the maximum kept by PrintOnlyMax, which resetInstance sets back to zero.
 */
#include "Engine/Tools/HelpersUtils.hpp"

#include <cxxabi.h>

#include <any>
#include <array>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Tools/HMathUtils.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/DisplayObject.hpp"

namespace {

// A function-local static is built on first use, so classes can be registered during static
// initialisation, whatever the order of the source files.
std::vector<HelpersUtils::ClassInfo>& classRegistry() {
  static std::vector<HelpersUtils::ClassInfo> v;
  return v;
}

using DegreeTable = std::array<double, 360>;

template <class Fn>
DegreeTable buildTable(Fn fn) {
  DegreeTable t{};
  for (int i = 0; i < 360; ++i) t[static_cast<std::size_t>(i)] = fn(i * std::numbers::pi / 180);
  return t;
}

// Nearest whole degree (halves up), remainder by 360. The game only passes non-negative
// degrees; a negative one wraps into the table instead of reading outside it.
std::size_t degreeIndex(double degrees) {
  // The remainder is taken after rounding, so 359.6 becomes 360 and then index 0, not an index
  // past the end. -90 gives -90 and wraps to 270.
  int i = static_cast<int>(std::fmod(std::floor(degrees + 0.5), 360.0));
  if (i < 0) i += 360;
  return static_cast<std::size_t>(i);
}

// Pads with zeros: pad is a power of ten whose leading 1 is cut off again, so 7 with pad 100
// becomes 107 and then "07". The value must lie between 0 and pad - 1.
std::string lastDigits(std::int64_t value, std::int64_t pad) {
  const std::string s = std::to_string(value + pad);
  return s.substr(1);
}

}  // namespace

HelpersUtils& HelpersUtils::getInstance() {
  static HelpersUtils instance{SingletonBlocker{}};
  return instance;
}

HelpersUtils::HelpersUtils() {
  throw std::logic_error("Error: Instantiation failed: Use HelpersUtils.getInstance() instead of new.");
}

void HelpersUtils::resetInstance() {
  // In place: callers may hold on to the instance.
  HelpersUtils& h = getInstance();
  h.j = 0;
  h.NewLine = std::string("\n");  // a move: GCC 12 sees a false overlap in assigning a literal
}

std::string HelpersUtils::FormatComma(std::int32_t value) const {
  // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
  // bits.
  const std::string digits = std::to_string(value < 0 ? -std::int64_t(value) : std::int64_t(value));
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (value < 0) out.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes wherever the number of digits left is a multiple of three: 1234567 gets one
    // with six left and one with three left, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string HelpersUtils::ConstructRank(int n) const {
  switch (n) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return std::to_string(n) + "th";
  }
}

// Minutes are the largest unit and do not roll over into hours: 3725045 ms in "m:s:ms" is
// "62:05:045". The formats without minutes drop them, so "s" gives "05". An unknown format gives
// nullopt.
std::optional<std::string> HelpersUtils::clockTime(std::int64_t milliseconds, std::string_view format) const {
  const auto floorDiv = [](std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(std::floor(static_cast<double>(a) / static_cast<double>(b)));
  };
  // Flooring keeps the seconds and the remainder non-negative for negative times, as lastDigits
  // needs: -1 ms splits into minute -1, second 59 and 999 ms.
  std::int64_t seconds = floorDiv(milliseconds, 1000);
  const std::int64_t minutes = floorDiv(seconds, 60);
  seconds -= minutes * 60;
  const std::int64_t rest = milliseconds - floorDiv(milliseconds, 1000) * 1000;
  const std::string s = lastDigits(seconds, 100), ms = lastDigits(rest, 1000);
  if (format == "m:s:ms") return std::to_string(minutes) + ":" + s + ":" + ms;
  if (format == "m:s") return std::to_string(minutes) + ":" + s;
  if (format == "s:ms") return s + ":" + ms;
  if (format == "s") return s;
  return std::nullopt;
}

std::string HelpersUtils::Text_ConvertToVertical(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    // A UTF-8 character ends where the next byte is not a continuation byte.
    const bool ends = i + 1 == text.size() || (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80;
    if (ends) out.push_back('\n');
  }
  return out;
}

double HelpersUtils::sin(double degrees) const {
  // Built on the first call and then reused. Results have whole-degree resolution, so 30.4 gives
  // the sine of 30.
  static const DegreeTable sinTable = buildTable([](double r) { return std::sin(r); });
  return sinTable[degreeIndex(degrees)];
}

double HelpersUtils::cos(double degrees) const {
  static const DegreeTable cosTable = buildTable([](double r) { return std::cos(r); });
  return cosTable[degreeIndex(degrees)];
}

// ---- game objects and cameras

rt::Point HelpersUtils::ShootTarget(const GameObject& shooter, const GameObject& target, double speed,
                                    const std::optional<rt::Point>& start) const {
  rt::Point dir = HMathUtils::getInstance().VectorGetDifference(target.Pos, start.value_or(shooter.Pos));
  dir.normalize(1);
  // Both velocities bend the aim, and the final normalize brings the length back to speed. With
  // direction (1, 0), speed 10 and a target moving at (0, 10), the sum (10, 10) becomes about
  // (7.07, 7.07).
  rt::Point v = dir * speed + target.Velocity + shooter.Velocity;
  v.normalize(speed);
  return v;
}

rt::Point HelpersUtils::ShootTargetGravity(const GameObject& shooter, const GameObject& projectile,
                                           const GameObject& target, double /*speed*/,
                                           const std::optional<rt::Point>& start) const {
  constexpr double T = 2000;
  const rt::Point from = start.value_or(shooter.Pos);
  const auto axis = [&](double pos, double vel, double acc, double s, double pAcc) {
    // Solves for the launch velocity that makes projectile and target meet after the fixed time T,
    // both under constant acceleration. A resting target 4000 away, with no accelerations, gives
    // 4000 / 2000 = 2. The speed argument plays no part.
    return (pos + vel * T + 0.5 * acc * T * T - s - 0.5 * pAcc * T * T) / T;
  };
  return {axis(target.Pos.x, target.Velocity.x, target.Acceleration.x, from.x, projectile.Acceleration.x),
          axis(target.Pos.y, target.Velocity.y, target.Acceleration.y, from.y, projectile.Acceleration.y)};
}

std::shared_ptr<GameObject> HelpersUtils::ShootBesier(const rt::Point& attackerPos, const rt::Point& targetPos,
                                                      double roundness) const {
  auto obj = std::make_shared<GameObject>();
  obj->Pos = attackerPos;
  const double h = rt::Point::distance(attackerPos, targetPos);
  GameObject* self = obj.get();  // the callback belongs to the object: it never outlives it
  obj->CreateUpdateObject().OnUpdate = [self, attackerPos, targetPos, h, roundness] {
    const rt::Point m = rt::Point::interpolate(attackerPos, targetPos, 0.5);
    // The flight state lives in the object's UserData. The cast gives null when that is empty or
    // holds another type, so the first update creates the state, and overwriting UserData restarts
    // the flight.
    auto* flight = std::any_cast<BesierFlight>(&self->UserData);
    if (!flight) {
      self->UserData = BesierFlight{.aimed = true, .projectedPos = 0, .u = 0, .oldPos = self->Pos};
      flight = std::any_cast<BesierFlight>(&self->UserData);
    }
    const double mid = m.length();
    // projectedPos is measured against 2 * mid below, so each update adds 1/100 of the whole,
    // whatever the distance.
    flight->projectedPos += mid / 50;
    flight->u = getInstance().Lerp(0, 1, flight->projectedPos, 2 * mid);
    const double u = flight->u;
    const rt::Point p0 = attackerPos, p3 = targetPos;
    const rt::Point c1{m.x - h * roundness, m.y - h}, c2{m.x + h * roundness, m.y - h};
    // A cubic Bezier curve expanded in powers of u: u = 0 gives p0 and u = 1 gives p3. Both
    // control points sit h above the midpoint, and roundness spreads them sideways.
    self->Pos = p0 + (c1 - p0) * (3 * u) + (p0 - c1 * 2 + c2) * (3 * u * u) + (p3 - p0 + c1 * 3 - c2 * 3) * (u * u * u);
    // Velocity is derived from the step just made, for others to read; it does not drive the
    // flight.
    self->Velocity = self->Pos - flight->oldPos;
    flight->oldPos = self->Pos;
  };
  return obj;
}

rt::Point HelpersUtils::WTC(const rt::Point& p, const Camera2D& camera) const {
  return {(p.x + camera.Pos.x) * camera.Zoom, (p.y + camera.Pos.y) * camera.Zoom};
}

rt::Point HelpersUtils::WTS(const rt::Point& p, const Camera2D& camera, double depth) const {
  // A larger depth makes the camera's movement count for less. With p.x 500, camera x 200 and Zoom
  // 1, depth 1 gives 300 and depth 2 gives 400. Depth must not be zero.
  return {(p.x - camera.Pos.x / depth) * camera.Zoom, (p.y - camera.Pos.y / depth) * camera.Zoom};
}

// ---- types

std::string HelpersUtils::bareName(const std::type_info& type) {
  int status = 0;
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string full = status == 0 && raw ? raw : type.name();
  // The demangler allocates its result with malloc, so it is released here after the copy; free
  // accepts the null left by a failure.
  std::free(raw);
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

void HelpersUtils::registerClass(ClassInfo info) {
  auto& reg = classRegistry();
  // Removing entries that share either the type or the name keeps both lookups unambiguous, and
  // the latest registration wins. Changing the vector can invalidate pointers that Cast returned
  // earlier, so they should not be kept across a registration.
  std::erase_if(reg, [&](const ClassInfo& c) { return c.type == info.type || c.name == info.name; });
  reg.push_back(std::move(info));
}

std::shared_ptr<rt::DisplayObject> HelpersUtils::Clone(const rt::DisplayObject& object) const {
  const ClassInfo* c = Cast(object);
  // create() is given nothing from the source object, so the result is a new object of the same
  // class, not a copy of its state.
  return c ? c->create() : nullptr;
}

const HelpersUtils::ClassInfo* HelpersUtils::Cast(std::string_view name) const {
  for (const ClassInfo& c : classRegistry())
    if (c.name == name) return &c;
  return nullptr;
}

const HelpersUtils::ClassInfo* HelpersUtils::Cast(const rt::DisplayObject& object) const {
  // Types are compared for equality, so a registered base class does not match an object of a
  // derived class.
  const std::type_index type(typeid(object));
  for (const ClassInfo& c : classRegistry())
    if (c.type == type) return &c;
  return nullptr;
}

std::string HelpersUtils::PrintOnlyMax(double value, std::string_view name) {
  // Written as a negation so that NaN is rejected too. One maximum serves all names: after 10
  // under one name, 8 under another prints nothing.
  if (!(value > j)) return "";
  j = value;
  std::string line = fmt::format("Max of {}  : {}", name, j);
  debugLine(line);
  return line;
}

void HelpersUtils::debugLine(const std::string& line) { rt::log::debug("{}", line); }
