#pragma once
// The engine's general operations, one shared instance: weighted random picks from lists and
// maps, interpolation, number and clock formatting, ordinal suffixes, table sine and cosine in
// whole degrees, map and list chores, aiming and arched flight for game objects, world <->
// camera coordinates, type names and a class registry, and two throttled diagnostics.
//
//   auto& h = HelpersUtils::getInstance();
//   int next = h.PickFromSet(samples);      // weighted by each sample's Priority
//   scoreLbl->text(h.FormatComma(score));   // "1,234,567"
//
// A weighted item weighs its `Priority` when it has one (through a pointer too), 1 otherwise.
// Diagnostics go to the debug log, prefixed "GAME ENGINE : " where they come from the engine.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "Runtime/Core/Point.hpp"
#include "Runtime/Core/Random.hpp"

class Camera2D;
class GameObject;
namespace rt {
class DisplayObject;
}

class HelpersUtils {
  struct SingletonBlocker {
    explicit SingletonBlocker() = default;
  };

 public:
  /// The one instance, created on the first call.
  static HelpersUtils& getInstance();
  /// Refused: throws std::logic_error "Error: Instantiation failed: Use
  /// HelpersUtils.getInstance() instead of new.".
  HelpersUtils();
  explicit HelpersUtils(SingletonBlocker) {}
  HelpersUtils(const HelpersUtils&) = delete;
  HelpersUtils& operator=(const HelpersUtils&) = delete;
  /// Puts the instance back as it was made (PrintOnlyMax forgets its maximum), for tests.
  static void resetInstance();

  double j = 0;                ///< the largest value reported so far by PrintOnlyMax
  std::string NewLine = "\n";  ///< line-break text offered to callers

  // ---- random picks

  /// The weight of an item: its Priority, or 1.
  template <class T>
  [[nodiscard]] static double weightOf(const T& item);

  /// An index drawn with probability proportional to the weights; an empty list gives 0.
  template <class T>
  [[nodiscard]] int PickFromSet(const std::vector<T>& items) const;
  /// A weighted pick among the map's values, returned as the map's entry under the picked value
  /// (in a map made by ArrayToDictionary every value is its own key); none if there is no such
  /// entry or the map is empty.
  template <class K, class V>
  requires std::convertible_to<V, K>
  [[nodiscard]] std::optional<V> PickFromSetDict(const std::map<K, V>& map) const;
  /// A uniform pick that, for lists of more than one item, is drawn again (weighted) while it
  /// hits `avoidIndex`. An index outside the list excludes nothing.
  template <class T>
  [[nodiscard]] int PickAndAvoid(int avoidIndex, const std::vector<T>& items) const;
  /// `count` distinct items drawn by weight. More than the list holds, or 0, is reported to the
  /// debug log and gives an empty list; a negative count gives an empty list. When the list has
  /// fewer distinct items of positive weight than asked for, it gives those it can reach.
  template <class T>
  [[nodiscard]] std::vector<T> PickDifferent(int count, const std::vector<T>& items) const;
  /// Shuffles items start..end in place (end 0: the last one) and returns the same list.
  template <class T>
  std::vector<T>& Shuffle(std::vector<T>& items, int start = 0, int end = 0) const;

  // ---- numbers and texts

  /// a + (b - a) * t / total; t beyond total extrapolates.
  [[nodiscard]] double Lerp(double a, double b, double t, double total) const { return a + (b - a) * t / total; }
  /// Decimal digits with "," before every group of three from the right: 1234567 -> "1,234,567".
  [[nodiscard]] std::string FormatComma(std::int32_t value) const;
  /// A real is cut to its integer part first.
  [[nodiscard]] std::string FormatComma(double value) const { return FormatComma(static_cast<std::int32_t>(value)); }
  /// "1st", "2nd", "3rd"; every other number with "th" ("11th", "21th").
  [[nodiscard]] std::string ConstructRank(int n) const;
  /// A clock text of `milliseconds` in one of "m:s:ms", "m:s", "s:ms", "s" (seconds within the
  /// minute, two digits; milliseconds three digits): 61500 in "m:s:ms" is "1:01:500". Any other
  /// format gives none.
  [[nodiscard]] std::optional<std::string> clockTime(std::int64_t milliseconds, std::string_view format) const;
  /// Every character followed by "\n" (UTF-8 aware); "" gives "".
  [[nodiscard]] static std::string Text_ConvertToVertical(std::string_view text);
  /// Table sine and cosine of whole degrees: the argument is rounded (halves up) and wrapped
  /// to 0..359, so sin(30.5) reads entry 31 and cos(359.6) entry 0. Tables are built on first use.
  [[nodiscard]] double sin(double degrees) const;
  [[nodiscard]] double cos(double degrees) const;

  // ---- maps and lists

  template <class M>
  [[nodiscard]] int DictionaryLength(const M& map) const {
    return static_cast<int>(map.size());
  }
  /// One entry per element, keyed by the element itself.
  template <class T>
  [[nodiscard]] std::map<T, T> ArrayToDictionary(const std::vector<T>& list) const;
  /// The by-index flag: one entry per element, keyed by its index.
  struct ByIndex {};
  template <class T>
  [[nodiscard]] std::map<int, T> ArrayToDictionary(const std::vector<T>& list, ByIndex) const;
  /// A new map with the same pairs (pointed-to values shared, not copied).
  template <class M>
  [[nodiscard]] M CopyDictionary(const M& map) const {
    return map;
  }
  /// Calls Remove on every value, then empties the map.
  template <class M>
  void ClearDictionary(M& map) const;
  /// Sort options of DictionaryToOrderedArray.
  enum SortOptions : unsigned { None = 0, Descending = 1 };
  /// The map's values sorted by a field (a member pointer or any projection); equal fields keep
  /// the map's order.
  template <class M, class Field>
  [[nodiscard]] std::vector<typename M::mapped_type> DictionaryToOrderedArray(const M& map, Field field,
                                                                              unsigned options = None) const;

  // ---- game objects and cameras

  /// Aim from `start` (default: the shooter's Pos) at the target: the unit direction times
  /// speed plus both objects' velocities, scaled back to length speed.
  [[nodiscard]] rt::Point ShootTarget(const GameObject& shooter, const GameObject& target, double speed,
                                      const std::optional<rt::Point>& start = std::nullopt) const;
  /// Launch velocity that brings a projectile under its own Acceleration from `start` (default:
  /// the shooter's Pos) to where the target will be after 2000 time units. `speed` is not used.
  [[nodiscard]] rt::Point ShootTargetGravity(const GameObject& shooter, const GameObject& projectile,
                                             const GameObject& target, double speed,
                                             const std::optional<rt::Point>& start = std::nullopt) const;
  /// The UserData of a ShootBesier object, set at its first update.
  struct BesierFlight {
    bool aimed = true;
    double projectedPos = 0;  ///< grows by |midpoint| / 50 per update
    double u = 0;             ///< the curve parameter, 1/100 more per update
    rt::Point oldPos;         ///< Pos after the previous update
  };
  /// A new object that flies an arched cubic curve from attackerPos to targetPos, one span
  /// above their midpoint, reaching it at its 100th update and flying on beyond it until
  /// removed. Not placed in any camera.
  [[nodiscard]] std::shared_ptr<GameObject> ShootBesier(const rt::Point& attackerPos, const rt::Point& targetPos,
                                                        double roundness = 0.25) const;
  /// ((p + camera Pos) * Zoom).
  [[nodiscard]] rt::Point WTC(const rt::Point& p, const Camera2D& camera) const;
  /// ((p - camera Pos / depth) * Zoom): the camera's placement without its zoom-centring term.
  [[nodiscard]] rt::Point WTS(const rt::Point& p, const Camera2D& camera, double depth = 1) const;

  // ---- types

  /// A class known by name: what Cast gives and Clone uses.
  struct ClassInfo {
    std::string name;
    std::type_index type;
    std::function<std::shared_ptr<rt::DisplayObject>()> create;
  };
  /// Makes T known under its bare name, so that Cast and Clone work for it.
  template <class T>
  static void RegisterClass() {
    registerClass({ClassToString<T>(), std::type_index(typeid(T)), [] { return std::make_shared<T>(); }});
  }
  /// The bare class name ("Flower" for a Flower in any namespace).
  template <class T>
  [[nodiscard]] static std::string ClassToString() {
    return bareName(typeid(T));
  }
  [[nodiscard]] static std::string ClassToString(const std::type_info& type) { return bareName(type); }
  /// A new instance of the object's class made without arguments (no field copied); null when
  /// the class is not registered.
  [[nodiscard]] std::shared_ptr<rt::DisplayObject> Clone(const rt::DisplayObject& object) const;
  /// The class registered under the name, or null.
  [[nodiscard]] const ClassInfo* Cast(std::string_view name) const;
  /// The object's own class, or null when it is not registered.
  [[nodiscard]] const ClassInfo* Cast(const rt::DisplayObject& object) const;

  // ---- diagnostics

  /// About one call in 20 writes "Value of NAME  : VALUE" to the debug log and returns it;
  /// otherwise returns "".
  template <class V>
  std::string PrintSometimes(const V& value, std::string_view name) const;
  /// When value exceeds j: j = value, writes "Max of NAME  : J" to the debug log and returns it;
  /// otherwise returns "".
  std::string PrintOnlyMax(double value, std::string_view name);

 private:
  static std::string bareName(const std::type_info& type);
  static void registerClass(ClassInfo info);
  static void debugLine(const std::string& line);
};

// ---- templates

namespace helpers_detail {
template <class T>
concept HasPriority = requires(const T& t) {
  static_cast<double>(t.Priority);
};
template <class T>
concept PointerLike = requires(const T& t) {
  *t;
  static_cast<bool>(t);
};
}  // namespace helpers_detail

template <class T>
double HelpersUtils::weightOf(const T& item) {
  if constexpr (helpers_detail::HasPriority<T>) {
    return static_cast<double>(item.Priority);
  } else if constexpr (helpers_detail::PointerLike<T>) {
    return item ? weightOf(*item) : 1.0;
  } else {
    return 1.0;
  }
}

template <class T>
int HelpersUtils::PickFromSet(const std::vector<T>& items) const {
  if (items.empty()) return 0;
  double total = 0;
  for (const T& it : items) total += weightOf(it);
  const double r = rt::random::next() * total;
  double sum = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    sum += weightOf(items[i]);
    if (sum >= r) return static_cast<int>(i);
  }
  return 0;
}

template <class K, class V>
requires std::convertible_to<V, K> std::optional<V> HelpersUtils::PickFromSetDict(const std::map<K, V>& map)
const {
  std::vector<V> values;
  values.reserve(map.size());
  for (const auto& [k, v] : map) values.push_back(v);
  if (values.empty()) return std::nullopt;
  const auto found = map.find(static_cast<K>(values[static_cast<std::size_t>(PickFromSet(values))]));
  if (found == map.end()) return std::nullopt;
  return found->second;
}

template <class T>
int HelpersUtils::PickAndAvoid(int avoidIndex, const std::vector<T>& items) const {
  const int n = static_cast<int>(items.size());
  if (n <= 1) return 0;
  int idx = static_cast<int>(rt::random::next() * n);
  if (idx != avoidIndex) return idx;
  // The weighted re-picks could never leave avoidIndex if no other item weighs anything.
  bool otherWeighs = false;
  for (int i = 0; i < n; ++i) otherWeighs = otherWeighs || (i != avoidIndex && weightOf(items[i]) > 0);
  if (!otherWeighs) return avoidIndex == 0 ? 1 : 0;
  while (idx == avoidIndex) idx = PickFromSet(items);
  return idx;
}

template <class T>
std::vector<T> HelpersUtils::PickDifferent(int count, const std::vector<T>& items) const {
  if (count > static_cast<int>(items.size())) {
    debugLine("GAME ENGINE : PickDifferent : Trying to pick more than available");
    return {};
  }
  if (count == 0) {
    debugLine("GAME ENGINE : You can't use mehtod PickDifferent passing 0");
    return {};
  }
  if (count < 0) return {};
  // The distinct items a weighted draw can reach bound how many picks can ever succeed.
  std::vector<T> reachable;
  for (const T& it : items)
    if (weightOf(it) > 0 && std::find(reachable.begin(), reachable.end(), it) == reachable.end())
      reachable.push_back(it);
  const std::size_t wanted = std::min(static_cast<std::size_t>(count), reachable.size());
  std::vector<T> result;
  while (result.size() < wanted) {
    const T& picked = items[static_cast<std::size_t>(PickFromSet(items))];
    if (std::find(result.begin(), result.end(), picked) == result.end()) result.push_back(picked);
  }
  return result;
}

template <class T>
std::vector<T>& HelpersUtils::Shuffle(std::vector<T>& items, int start, int end) const {
  if (end == 0) end = static_cast<int>(items.size()) - 1;
  for (int i = end; i > start; --i) {
    const int k = static_cast<int>(std::floor(rt::random::next() * end)) + start;
    std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(k)]);
  }
  return items;
}

template <class T>
std::map<T, T> HelpersUtils::ArrayToDictionary(const std::vector<T>& list) const {
  std::map<T, T> out;
  for (const T& it : list) out.insert_or_assign(it, it);
  return out;
}

template <class T>
std::map<int, T> HelpersUtils::ArrayToDictionary(const std::vector<T>& list, ByIndex) const {
  std::map<int, T> out;
  for (std::size_t i = 0; i < list.size(); ++i) out.emplace(static_cast<int>(i), list[i]);
  return out;
}

template <class M>
void HelpersUtils::ClearDictionary(M& map) const {
  // Remove may run game code that touches the map: take each entry out before removing it.
  while (!map.empty()) {
    auto value = std::move(map.begin()->second);
    map.erase(map.begin());
    if (value) value->Remove();
  }
}

template <class M, class Field>
std::vector<typename M::mapped_type> HelpersUtils::DictionaryToOrderedArray(const M& map, Field field,
                                                                            unsigned options) const {
  std::vector<typename M::mapped_type> out;
  out.reserve(map.size());
  for (const auto& [k, v] : map) out.push_back(v);
  const bool descending = (options & Descending) != 0;
  auto key = [&](const auto& v) {
    if constexpr (helpers_detail::PointerLike<std::decay_t<decltype(v)>>) {
      return std::invoke(field, *v);
    } else {
      return std::invoke(field, v);
    }
  };
  std::stable_sort(out.begin(), out.end(),
                   [&](const auto& a, const auto& b) { return descending ? key(b) < key(a) : key(a) < key(b); });
  return out;
}

template <class V>
std::string HelpersUtils::PrintSometimes(const V& value, std::string_view name) const {
  const double r1 = rt::random::next();
  const double r2 = rt::random::next();
  if (!(r1 > 10 * r2)) return "";
  std::string line = fmt::format("Value of {}  : {}", name, value);
  debugLine(line);
  return line;
}
