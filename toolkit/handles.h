// SPDX-License-Identifier: GPL-3.0-or-later
// Typed numbers for the toolkit's objects: a window, a control, an image... each
// is its own type, so that one cannot be passed where another is meant and a
// bare int is never taken for one. The number itself stays the caller's choice.
#pragma once
#include <compare>
#include <cstddef>
#include <functional>
#include <optional>

namespace tk {

template <typename Tag>
class Numbered {
 public:
  // 0 is the "nothing" the creation calls return on failure.
  constexpr Numbered() = default;
  constexpr explicit Numbered(int number) : id(number) {}
  constexpr int Number() const { return id; }
  constexpr explicit operator bool() const { return id != 0; }
  friend constexpr bool operator==(Numbered, Numbered) = default;
  friend constexpr auto operator<=>(Numbered, Numbered) = default;

  int id = 0;
};

struct WindowTag;
struct ControlTag;
struct ImageTag;
struct FontTag;
struct TimerTag;
struct MenuItemTag;
struct StatusBarTag;
struct StatusFieldTag;

using Window = Numbered<WindowTag>;
using Control = Numbered<ControlTag>;
using Image = Numbered<ImageTag>;
using Font = Numbered<FontTag>;
// Timers are numbered per window.
using Timer = Numbered<TimerTag>;
// Menu events, toolbar buttons and keyboard shortcuts report menu items.
using MenuItem = Numbered<MenuItemTag>;
using StatusBar = Numbered<StatusBarTag>;
// A field of a status bar, counted from 0 at the left.
using StatusField = Numbered<StatusFieldTag>;

// Creation calls take an optional number: kFresh lets the toolkit choose one
// that no object of the kind uses, and the call returns it.
inline constexpr std::nullopt_t kFresh = std::nullopt;

// The value a window-wide binding or lookup takes to mean every window.
inline constexpr std::nullopt_t kEveryWindow = std::nullopt;

// "No image" where a control may show one.
inline constexpr Image kNoImage{-1};
// "No window" where a lookup finds none.
inline constexpr Window kNoWindow{-1};

}  // namespace tk

template <typename Tag>
struct std::hash<tk::Numbered<Tag>> {
  std::size_t operator()(tk::Numbered<Tag> n) const noexcept { return std::hash<int>{}(n.id); }
};
