// Mouse events turned into the keys of the wait that reads them: one small
// function per kind of map, each with the keys that wait already knows.
#include "platform/mouse.h"

#include <algorithm>

#include "platform/keys.h"

namespace platform {
namespace {

using Keys = std::vector<std::string>;

constexpr int kWheelLines = 3;  // lines of text one wheel step scrolls

Keys repeated(int count, int scanCode) {
  return Keys(static_cast<size_t>(std::max(count, 0)), extendedKey(scanCode));
}

Keys keysFor(const MouseEvent&, std::monostate) { return {}; }

Keys keysFor(const MouseEvent&, const AnyClickMouse& map) { return {map.key}; }

Keys keysFor(const MouseEvent& event, const ListMouse& map) {
  const int count = map.items.bottom - map.items.top + 1;
  switch (event.button) {
    case MouseButton::WheelUp: return repeated(map.current > 1 ? 1 : 0, kUp);
    case MouseButton::WheelDown: return repeated(map.current < count ? 1 : 0, kDown);
    case MouseButton::Right: return {std::string(1, kEscKey)};
    case MouseButton::Left: break;
    default: return {};
  }
  if (!map.items.contains(event.row, event.column)) return {};
  const int item = event.row - map.items.top + 1;
  Keys keys = item < map.current ? repeated(map.current - item, kUp)
                                 : repeated(item - map.current, kDown);
  keys.emplace_back(1, kEnterKey);
  return keys;
}

Keys keysFor(const MouseEvent& event, const PagesMouse& map) {
  switch (event.button) {
    case MouseButton::WheelUp: return repeated(std::min(kWheelLines, map.linesUp), kUp);
    case MouseButton::WheelDown: return repeated(std::min(kWheelLines, map.linesDown), kDown);
    case MouseButton::Right: return {std::string(1, kEscKey)};
    case MouseButton::Left: break;
    default: return {};
  }
  if (!map.window.contains(event.row, event.column)) return {};
  const int rows = map.window.bottom - map.window.top + 1;
  const bool topHalf = 2 * (event.row - map.window.top) < rows;
  return {extendedKey(topHalf ? kPgUp : kPgDn)};
}

Keys keysFor(const MouseEvent& event, const FieldMouse& map) {
  if (event.button != MouseButton::Left || !map.field.contains(event.row, event.column)) return {};
  const int target = std::clamp(event.column, map.field.left, std::max(map.farthest, map.field.left));
  return target < map.cursor ? repeated(map.cursor - target, kLeft)
                             : repeated(target - map.cursor, kRight);
}

Keys keysFor(const MouseEvent& event, const QuestionMouse& map) {
  if (event.button != MouseButton::Right) return {};
  return {map.rightClick};
}

}  // namespace

std::vector<std::string> keysForMouse(const MouseEvent& event, const MouseMap& map) {
  return std::visit([&event](const auto& kind) { return keysFor(event, kind); }, map);
}

std::string mouseEventName(const MouseEvent& event) {
  static constexpr const char* kNames[] = {"Left click", "Middle click", "Right click",
                                           "Wheel up", "Wheel down"};
  return std::string(kNames[static_cast<int>(event.button)]) + " at " + std::to_string(event.row) +
         "," + std::to_string(event.column);
}

}  // namespace platform
