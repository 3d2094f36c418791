// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar registry and the operations an application calls: creation,
// buttons, separators, colours, freezing, font and event kind.
#include "controls/toolbar/toolbar.h"

#include <climits>
#include <new>
#include <utility>

#include "common/registry_key.h"
#include "controls/toolbar/toolbar_access.h"
#include "controls/toolbar/toolbar_record.h"
#include "toolkit/control_window.h"
#include "toolkit/controls.h"
#include "toolkit/drawing.h"
#include "toolkit/events.h"
#include "toolkit/windows.h"

namespace toolbar {

namespace {

// Holds the toolbars' records and carries out the calls made on them. ToolbarCreate comes first:
// it makes or adopts a canvas, fills the record, binds the events and draws. The other operations
// look the record up by number, change it and then, where the look is concerned, hand it to
// ToolbarRedraw, mostly only while drawing is enabled. An unknown number changes nothing. Adding,
// colouring, freezing and setting the font or event kind return 0 in every case, so their result
// does not tell success from failure.
constexpr int kRegistrySlots = 512;
constexpr tk::Color kDefaultBorderColor = tk::Rgb(199, 199, 199);
// The flags that ask for a pass over the button widths; ToolbarSetFont uses this mask to pick them
// out of a record's flags.
constexpr int kWidthModes = ToolbarFontRelayout | ToolbarFitCaptions | ToolbarUniformWidth;

// Small wins when both size flags are set, and 32 applies when neither is. The result is in
// logical units, before scaling.
int IconSize(int flags) {
  if (flags & ToolbarSmallIcons) return 16;
  if (flags & ToolbarMediumIcons) return 24;
  return 32;
}

// Puts a record into its starting state. Sizes are scaled to device pixels here once, so later
// code can add them up directly. ToolbarCreate calls it on a freshly cleared record, before
// BindHandlers, which reads canvas and window from it.
void InitRecord(ToolbarRecord& rec, std::int64_t canvas, int window, int height, int flags) {
  const int iconSize = IconSize(flags);
  rec.canvas = canvas;
  rec.font = 0;
  rec.lastHovered = -1;
  rec.drawingEnabled = 0;  // until the creation is complete
  rec.tooltipShown = 0;
  rec.eventKind = 0;
  rec.pressKind = 0;
  // -1 means no item, because 0 is already the first position in items.
  rec.pressedIndex = -1;
  rec.textColor = 0;
  rec.backColor = tk::SystemColorValue(tk::SysMenu);
  rec.highlightColor = tk::SystemColorValue(tk::SysMenuHighlight);
  rec.borderColor = kDefaultBorderColor;
  rec.separatorColor = tk::SystemColorValue(tk::SysButtonShadow);
  rec.window = window;
  rec.height = static_cast<float>(height);
  rec.margin = 3.0f;
  // The cell is the icon plus 8 logical units: 24 + 8 = 32, which makes 48 pixels at a scale of
  // 1.5.
  rec.cellWidth = RoundHalfEven(tk::ScaledX(iconSize + 8));
  rec.cellHeight = RoundHalfEven(tk::ScaledY(iconSize + 8));
  rec.gap = RoundHalfEven(tk::ScaledX(2));
  rec.contentEnd = 0.0f;
  rec.captionHeight = 0.0f;
  rec.hoverIndex = -1;
  rec.iconWidth = RoundHalfEven(tk::ScaledX(iconSize));
  rec.iconHeight = RoundHalfEven(tk::ScaledY(iconSize));
  rec.flags = flags;
}

// Control numbers arrive as 64-bit values but the toolkit takes int; checking first keeps the
// casts in ToolbarCreate from turning one number into another.
bool FitsInt(std::int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

}  // namespace

Toolbars::Toolbars() : registry_(std::make_unique<ToolbarMap>(kRegistrySlots)) {}

Toolbars::~Toolbars() {
  // The callbacks capture this and the accessible descriptions were given a reference to it, so
  // both are withdrawn before the registry goes.
  for (const tk::Binding binding : bindings_) tk::Unbind(binding);
  for (const std::int64_t canvas : described_) ToolbarForgetAccessibly(canvas);
}

// Runs at every creation, also for a number used before. The sets boundCanvases_ and boundWindows_
// let each canvas and window be bound only once; a second binding would run the handlers twice for
// one event.
void Toolbars::BindHandlers(ToolbarRecord& rec, int flags) {
  const tk::Control canvas{static_cast<int>(rec.canvas)};
  if (boundCanvases_.insert(rec.canvas).second) {
    const auto bind = [this, canvas](int type, void (Toolbars::*handler)(const tk::Event&)) {
      bindings_.push_back(
          tk::BindControlCallback(canvas, type, [this, handler](const tk::Event& event) { (this->*handler)(event); }));
    };
    bind(tk::TypeResize, &Toolbars::ToolbarOnResize);
    bind(tk::TypeMouseMove, &Toolbars::ToolbarOnMouseMove);
    bind(tk::TypeLeftButtonDown, &Toolbars::ToolbarOnLeftDown);
    bind(tk::TypeLeftButtonUp, &Toolbars::ToolbarOnLeftUp);
    bind(tk::TypeMouseLeave, &Toolbars::ToolbarOnMouseLeave);
  }
  const tk::Window window{static_cast<int>(rec.window)};
  float windowHeight = 0.0f;
  // Measuring comes before the insert because it stores the window's width in this record. A
  // second toolbar in the same window needs that as well, though it adds no binding.
  if ((flags & ToolbarFollowWindow) && tk::MeasureWindow(window, rec.windowWidth, windowHeight)) {
    // The height is kept as a whole number, its fraction cut off: 600.7 becomes 600.
    rec.windowHeight = static_cast<std::int64_t>(windowHeight);
    if (boundWindows_.insert(window.id).second) {
      bindings_.push_back(tk::BindCallback(
          tk::EventSizeWindow, [this](const tk::Event& event) { ToolbarOnWindowSize(event); }, window));
    }
  }
}

ToolbarMap& Toolbars::ToolbarRegistry() { return *registry_; }

// Uses find rather than operator[], so an unknown number yields nullptr and does not leave an
// empty record behind.
ToolbarRecord* Toolbars::LookUpToolbar(std::int64_t toolbar) {
  auto it = registry_->find(common::RegistryKey(toolbar));
  return it == registry_->end() ? nullptr : &it->second;
}

const ToolbarRecord* Toolbars::FindToolbar(std::int64_t toolbar) const {
  auto it = registry_->find(common::RegistryKey(toolbar));
  return it == registry_->end() ? nullptr : &it->second;
}

// Returns the canvas number, or 0 when the number does not fit an int, the canvas to adopt is no
// control, or no canvas can be made. All of these are settled before the registry is touched, so a
// failed call leaves an earlier toolbar of that number as it was.
std::int64_t Toolbars::ToolbarCreate(std::int64_t toolbar, int x, int y, int width, int height, int flags,
                                     int window) {
  if (!FitsInt(toolbar)) return 0;
  if (window == -1) window = tk::ResolveCurrentWindow().id;

  const int iconSize = IconSize(flags);
  // kKeep is replaced only when the window exists; otherwise these three values go on to the
  // toolkit unchanged.
  if (tk::IsWindow(tk::Window{window})) {
    if (x == tk::kKeep) x = 0;
    if (y == tk::kKeep) y = 0;
    if (width == tk::kKeep) width = tk::WindowWidth(tk::Window{window});
  }
  bool automaticHeight = false;
  if (height == tk::kKeep) {
    // A first estimate, needed because the canvas is made before there is a record to measure:
    // medium icons give 24 + 14 = 38, or 42 with a border.
    height = iconSize + ((flags & ToolbarBorder) ? 18 : 14);
    automaticHeight = true;
  }

  std::int64_t canvas = toolbar;
  bool createdCanvas = false;
  if (flags & ToolbarUseCanvas) {
    // An adopted control keeps its place and size: x, y and width are not used on this path, and
    // height only goes into the record.
    if (!tk::IsControl(tk::Control{static_cast<int>(toolbar)})) return 0;
  } else {
    // -1 asks the toolkit for a fresh number.
    const std::optional<tk::Control> wanted =
        toolbar == -1 ? std::nullopt : std::optional<tk::Control>(tk::Control{static_cast<int>(toolbar)});
    const tk::Control made = tk::CanvasControl(wanted, x, y, width, height, tk::CanvasContainer);
    if (!made) return 0;
    if (toolbar == -1) canvas = made.id;
    createdCanvas = true;
  }

  ToolbarRecord& rec = (*registry_)[common::RegistryKey(canvas)];
  // A toolbar made again under the same number loses its items, colours and font here, while its
  // event bindings stay.
  rec = ToolbarRecord{};
  InitRecord(rec, canvas, window, height, flags);
  BindHandlers(rec, flags);
  ToolbarDescribeAccessibly(*this, canvas);
  described_.insert(canvas);

  // The measured height replaces the estimate. A height given by the caller is kept for now, but
  // ToolbarAddButton measures anew and overwrites it.
  if (automaticHeight) rec.height = static_cast<float>(ToolbarMeasureHeight(rec));
  // Switched on only once the record is filled and measured, just before the first drawing.
  rec.drawingEnabled = 1;
  ToolbarRedraw(rec, 0, paints_);

  // The container canvas took over the list of new controls; give it back to
  // the window so that the controls made next are not put inside the toolbar.
  if (createdCanvas) tk::CloseControlList();
  return canvas;
}

// Appends a button and brings height and widths up to date. The return value is 0 even when the
// button was added.
std::int64_t Toolbars::ToolbarAddButton(std::int64_t toolbar, int image, int item, const std::string& caption,
                                        const std::string& extraText, int itemFlags) {
  ToolbarRecord* rec = LookUpToolbar(toolbar);
  if (rec == nullptr) return 0;
  try {
    // The button is put together apart from the list, so running out of memory while copying its
    // texts leaves the toolbar unchanged.
    ToolbarItem button;
    button.kind = ToolbarKindButton;
    button.width = rec->cellWidth;
    button.image = image;
    button.item = item;
    button.caption = caption;
    button.extraText = extraText;
    button.itemFlags = itemFlags;
    // A copy of the caption, which ToolbarSetButtonTooltip can replace later.
    if (rec->flags & ToolbarCaptionTooltips) button.tooltip = caption;
    rec->items.push_back(std::move(button));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  rec->height = static_cast<float>(ToolbarMeasureHeight(*rec));
  // Uniform width goes before fitted captions when both flags are set. These two calls do not look
  // at drawingEnabled, so they are made for a frozen toolbar too; only the plain redraw waits for
  // it.
  if (rec->flags & ToolbarUniformWidth) {
    ToolbarRedraw(*rec, ToolbarUniformWidth, paints_);
  } else if (rec->flags & ToolbarFitCaptions) {
    ToolbarRedraw(*rec, ToolbarFitCaptions, paints_);
  } else if (rec->drawingEnabled == 1) {
    ToolbarRedraw(*rec, 0, paints_);
  }
  return 0;
}

std::int64_t Toolbars::ToolbarAddSeparator(std::int64_t toolbar, int width) {
  ToolbarRecord* rec = LookUpToolbar(toolbar);
  if (rec == nullptr) return 0;
  // -1 asks for the usual 10 logical units, which become 15 pixels at a scale of 1.5. Any other
  // width is scaled the same way.
  if (width == -1) width = 10;
  try {
    ToolbarItem separator;
    separator.kind = ToolbarKindSeparator;
    separator.width = RoundHalfEven(tk::ScaledX(width));
    rec->items.push_back(std::move(separator));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (rec->drawingEnabled == 1) ToolbarRedraw(*rec, 0, paints_);
  return 0;
}

// A slot that is not listed changes no colour, though the toolbar is still redrawn unless frozen.
std::int64_t Toolbars::ToolbarSetColor(std::int64_t toolbar, int slot, tk::Color color) {
  ToolbarRecord* rec = LookUpToolbar(toolbar);
  if (rec == nullptr) return 0;
  switch (slot) {
    case ToolbarColorText: rec->textColor = color; break;
    case ToolbarColorBack: rec->backColor = color; break;
    case ToolbarColorHighlight: rec->highlightColor = color; break;
    case ToolbarColorSeparator: rec->separatorColor = color; break;
    case ToolbarColorBorder: rec->borderColor = color; break;
    default: break;
  }
  if (rec->drawingEnabled == 1) ToolbarRedraw(*rec, 0, paints_);
  return 0;
}

// Freezing before a run of changes saves a plain redraw for each of them; the changes still go
// into the record and appear together on release. It is a switch and not a counter: one call with
// 0 ends any number of freezes.
std::int64_t Toolbars::ToolbarFreeze(std::int64_t toolbar, int freeze) {
  ToolbarRecord* rec = LookUpToolbar(toolbar);
  if (rec == nullptr) return 0;
  if (freeze != 0) {
    rec->drawingEnabled = 0;
  } else {
    rec->drawingEnabled = 1;
    ToolbarRedraw(*rec, 0, paints_);
  }
  return 0;
}

std::int64_t Toolbars::ToolbarSetFont(std::int64_t toolbar, tk::Handle font) {
  ToolbarRecord* rec = LookUpToolbar(toolbar);
  if (rec == nullptr) return 0;
  rec->font = font;
  // The height stays as measured with the earlier font, on purpose: only the
  // widths follow the new captions.
  const int mode = static_cast<int>(rec->flags) & kWidthModes;
  if (mode != 0) {
    ToolbarRedraw(*rec, mode, paints_);
  } else if (rec->drawingEnabled == 1) {
    ToolbarRedraw(*rec, 0, paints_);
  }
  return 0;
}

std::int64_t Toolbars::ToolbarSetEventKind(std::int64_t toolbar, int kind) {
  ToolbarRecord* rec = LookUpToolbar(toolbar);
  if (rec == nullptr) return 0;
  // Only stored, without a redraw; a new toolbar starts with 0.
  rec->eventKind = kind;
  return 0;
}

// Sets the text of the first button that has this item number and returns 1; further buttons with
// the same number keep theirs. 0 means that the toolbar or the button was not found.
std::int64_t Toolbars::ToolbarSetButtonTooltip(std::int64_t toolbar, int item, const std::string& text) {
  ToolbarRecord* rec = LookUpToolbar(toolbar);
  if (rec == nullptr) return 0;
  for (ToolbarItem& button : rec->items) {
    // Separators are passed over by kind, since ToolbarAddSeparator gives them no item number to
    // compare.
    if (button.kind != ToolbarKindButton || button.item != item) continue;
    button.tooltip = text;
    return 1;
  }
  return 0;
}

// Turns each std::nullopt into the value the overload above expects, -1 for the numbers and kKeep
// for position and size. A failed creation comes back as control 0.
tk::Control Toolbars::ToolbarCreate(std::optional<tk::Control> toolbar, std::optional<int> x, std::optional<int> y,
                                    std::optional<int> width, std::optional<int> height, int flags,
                                    std::optional<tk::Window> window) {
  const std::int64_t made = ToolbarCreate(toolbar ? toolbar->id : -1, x.value_or(tk::kKeep), y.value_or(tk::kKeep),
                                          width.value_or(tk::kKeep), height.value_or(tk::kKeep), flags,
                                          window ? window->id : -1);
  return tk::Control{static_cast<int>(made)};
}

// This and the typed overloads below only unwrap the numbers, so lookup, redrawing and return
// values are those of the plain versions.
std::int64_t Toolbars::ToolbarAddButton(tk::Control toolbar, tk::Image image, tk::MenuItem item,
                                        const std::string& caption, const std::string& extraText, int itemFlags) {
  return ToolbarAddButton(toolbar.id, image.id, item.id, caption, extraText, itemFlags);
}
std::int64_t Toolbars::ToolbarAddSeparator(tk::Control toolbar, int width) {
  return ToolbarAddSeparator(toolbar.id, width);
}
std::int64_t Toolbars::ToolbarSetColor(tk::Control toolbar, int slot, tk::Color color) {
  return ToolbarSetColor(toolbar.id, slot, color);
}
std::int64_t Toolbars::ToolbarFreeze(tk::Control toolbar, int freeze) { return ToolbarFreeze(toolbar.id, freeze); }
std::int64_t Toolbars::ToolbarSetFont(tk::Control toolbar, tk::Handle font) { return ToolbarSetFont(toolbar.id, font); }
std::int64_t Toolbars::ToolbarSetEventKind(tk::Control toolbar, int kind) {
  return ToolbarSetEventKind(toolbar.id, kind);
}
std::int64_t Toolbars::ToolbarSetButtonTooltip(tk::Control toolbar, tk::MenuItem item, const std::string& text) {
  return ToolbarSetButtonTooltip(toolbar.id, item.id, text);
}

}  // namespace toolbar
