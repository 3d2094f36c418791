// SPDX-License-Identifier: GPL-3.0-or-later
// Switch registry, creation and the callbacks bound to each switch's canvas.
#include "controls/switch/switch.h"
#include "controls/switch/switch_access.h"

#include "common/registry_key.h"
#include "common/rounding.h"
#include "resources/catalogue.h"
#include "toolkit/control_window.h"
#include "toolkit/controls.h"
#include "toolkit/drawing.h"
#include "toolkit/events.h"
#include "toolkit/fonts.h"
#include "toolkit/images.h"
#include "toolkit/windows.h"

namespace switchctl {

namespace {

// Keeps one record per switch and turns toolkit events into state changes and repaints.
// SwitchCreate makes or adopts a canvas, fills its record, binds the canvas's events to the
// private handlers and paints for the first time. After that the canvas handlers find the record
// again by the event's object number and ignore a number that has none. The handlers capture this
// registry, so their bindings are collected in bindings_ and undone by the destructor.
constexpr std::size_t kRegistrySlots = 512;

// Gives 0 for an absent or empty blob, which the painter takes as no glyph and answers by writing
// the label instead.
int DecodeGlyph(const resources::Blob& blob) {
  if (blob.data == nullptr || blob.size == 0) return 0;
  return tk::CatchImage(tk::kFresh, blob.data, blob.size).id;
}

// Skips 0 and numbers that are no longer images, so a glyph that failed to decode needs no case of
// its own in the destructor.
void FreeGlyph(int image) {
  if (image != 0 && tk::IsImage(tk::Image{image})) tk::FreeImage(tk::Image{image});
}

// The neutral defaults stay where the platform reports no such colour.
void ApplySystemColor(tk::Color& color, int which) {
  // Only a negative value counts as absent: 0 is black, a real colour.
  const tk::Color system = tk::SystemColorValue(which);
  if (system >= 0) color = system;
}

}  // namespace

Switches::Switches() {
  // Spares rehashing up to 512 switches; it is no limit. Pointers to records stay valid beyond it
  // too, because unordered_map does not move its elements when it grows.
  registry_.reserve(kRegistrySlots);
  imageOn_ = DecodeGlyph(resources::SwitchGlyphOn());
  imageOff_ = DecodeGlyph(resources::SwitchGlyphOff());
}

Switches::~Switches() {
  // The callbacks capture this and the accessible views hold a reference to it, so both are taken
  // back while the registry still exists.
  for (const tk::Binding binding : bindings_) tk::Unbind(binding);
  for (const int control : described_) SwitchForgetAccessibly(control);
  FreeGlyph(imageOn_);
  FreeGlyph(imageOff_);
}

void Switches::OnFlip(const tk::Event& event) {
  SwitchRecord* record = FindSwitch(event.object);
  if (record == nullptr) return;
  // Toggles between 0 and 1, which holds only as long as state has no other value.
  record->state ^= 1;
  const tk::Window window{static_cast<int>(record->window)};
  const int control = static_cast<int>(record->control);
  // The flip is told twice with the new state as data: once under the switch's own event kind,
  // once as an ordinary control event. Both have TypeChange, to which no handler here is bound, so
  // they do not flip the switch again.
  tk::PostEvent(EventSwitchChanged, window, control, tk::TypeChange, record->state);
  tk::PostEvent(tk::EventControl, window, control, tk::TypeChange, record->state);
  SwitchRepaint(*record);
}

// Space flips the switch that has the keyboard focus, once per press: on the
// release, as a push button does, so that a held key does not flicker it.
void Switches::OnKeyUp(const tk::Event& event) {
  // OnFlip reads nothing but event.object, so a key event can be handed to it as it is.
  if (event.key == tk::KeySpace) OnFlip(event);
}

void Switches::OnPointerMove(const tk::Event& event) {
  const SwitchRecord* record = FindSwitch(event.object);
  if (record == nullptr) return;
  // Set again from the record at each move, so a tooltip written straight into the record through
  // SwitchRegistry shows as well.
  tk::SetControlTooltip(event.control(), record->tooltip);
  tk::SetControlCursor(event.control(), tk::CursorArrow);
}

void Switches::OnResize(const tk::Event& event) {
  if (SwitchRecord* record = FindSwitch(event.object)) SwitchRepaint(*record);
}

// Every auto-sized switch is measured against its own window, so whichever
// window's size event arrives, all of them end up current.
void Switches::OnWindowSize(const tk::Event&) {
  for (auto& [key, record] : registry_) {
    if (!(record.flags & SwitchAutoSize)) continue;
    const tk::Control control{static_cast<int>(record.control)};
    float dW = 0.0f;
    float dH = 0.0f;
    if (!tk::WindowSizeChange(control, tk::Window{static_cast<int>(record.window)}, record.windowWidth, record.windowHeight, dW,
                              dH)) {
      continue;
    }
    // The record's width and height are not updated here, so the change is added to the size given
    // at creation and roundings do not pile up from one resize to the next. A width of 60 with dW
    // 12.5 gives 72.5, which rounds to the even 72.
    const int w = static_cast<int>(common::RoundHalfEven(static_cast<float>(record.width) + dW));
    const int h = static_cast<int>(common::RoundHalfEven(static_cast<float>(record.height) + dH));
    tk::ResizeControl(control, std::nullopt, std::nullopt, w, h);
    // Must follow the resize, since SwitchRepaint reads the control's present size.
    SwitchRepaint(record);
  }
}

// The text goes to the toolkit at once and also into the record, from which OnPointerMove and the
// accessible description read it later.
int Switches::SwitchSetTooltip(std::int64_t control, const std::string& text) {
  SwitchRecord* record = FindSwitch(control);
  if (record == nullptr) return 0;
  record->tooltip = text;
  tk::SetControlTooltip(tk::Control{static_cast<int>(control)}, text);
  return 1;
}

// Uses find rather than operator[], so asking about an unknown control does not add an empty
// record.
SwitchRecord* Switches::FindSwitch(std::int64_t control) {
  auto it = registry_.find(common::RegistryKey(control));
  return it == registry_.end() ? nullptr : &it->second;
}

std::int64_t Switches::SwitchCreate(std::int64_t control, int x, int y, int width, int height,
                                    const std::string& onLabel, const std::string& offLabel, int flags, int window) {
  int number = 0;
  if (flags & SwitchUseExisting) {
    // An existing canvas has to be named, so -1 is refused here, before the registry is touched.
    if (control == -1 || !tk::IsCanvas(tk::Control{static_cast<int>(control)})) return 0;
    number = static_cast<int>(control);
  } else {
    // Reached with Tab like the form's fields; a click leaves the focus where it was.
    // -1 asks the toolkit for a fresh number.
    const std::optional<tk::Control> wanted =
        control == -1 ? std::nullopt : std::optional<tk::Control>(tk::Control{static_cast<int>(control)});
    number = tk::CanvasControl(wanted, x, y, width, height, tk::CanvasTabStop).id;
    if (number == 0) return 0;
  }

  // A number already present is cleared and filled again, never entered twice.
  SwitchRecord& record = registry_[common::RegistryKey(number)];
  // Nothing below sets state or tooltip: it is this reset that makes a switch start off and
  // without a tooltip, also when its number is used again.
  record = SwitchRecord{};

  record.control = number;
  record.window = window == -1 ? tk::ResolveCurrentWindow().id : window;
  record.font = tk::DefaultFontHandle();
  // Without SwitchImages both numbers stay 0 and the labels are drawn.
  if (flags & SwitchImages) {
    record.onImage = imageOn_;
    record.offImage = imageOff_;
  }
  record.x = x;
  record.y = y;
  record.width = width;
  record.height = height;
  record.onLabel = onLabel;
  record.offLabel = offLabel;
  record.flags = flags;
  record.textColor = tk::Rgb(0, 0, 0);
  record.knobColor = tk::Rgb(227, 227, 227);
  record.frameColor = tk::Rgb(160, 160, 160);
  record.backgroundColor = tk::Rgb(240, 240, 240);
  record.onColor = tk::Rgb(34, 139, 34);
  record.offColor = tk::Rgb(255, 0, 0);
  // Four colours follow the system where it has them; onColor and offColor keep the fixed values
  // above.
  ApplySystemColor(record.textColor, tk::SysButtonText);
  ApplySystemColor(record.knobColor, tk::Sys3DLight);
  ApplySystemColor(record.frameColor, tk::SysWindowFrame);
  ApplySystemColor(record.backgroundColor, tk::SysMenu);

  // Bound once per canvas and once per window: a switch made again under the
  // same number keeps the bindings it had.
  const tk::Control canvas{number};
  if (boundCanvases_.insert(number).second) {
    const auto bind = [this, canvas](int type, void (Switches::*handler)(const tk::Event&)) {
      bindings_.push_back(
          tk::BindControlCallback(canvas, type, [this, handler](const tk::Event& event) { (this->*handler)(event); }));
    };
    bind(tk::TypeResize, &Switches::OnResize);
    bind(tk::TypeMouseMove, &Switches::OnPointerMove);
    bind(tk::TypeLeftClick, &Switches::OnFlip);
    bind(tk::TypeKeyUp, &Switches::OnKeyUp);
    for (const int type : {tk::TypeLeftClick, tk::TypeKeyUp})
      bindings_.push_back(tk::BindControlCallback(canvas, type, SwitchTellFlip));
  }
  SwitchDescribeAccessibly(*this, number);
  described_.insert(static_cast<int>(number));

  const tk::Window followed{static_cast<int>(record.window)};
  // The order of the tests matters. MeasureWindow stores the window's size in this record and so
  // has to run for each auto-sized switch, even when an earlier switch already bound the same
  // window; the insert then only decides whether to bind. A window that cannot be measured is not
  // marked as bound.
  if ((flags & SwitchAutoSize) && record.window != -1 &&
      tk::MeasureWindow(followed, record.windowWidth, record.windowHeight) &&
      boundWindows_.insert(followed.id).second) {
    bindings_.push_back(
        tk::BindCallback(tk::EventSizeWindow, [this](const tk::Event& event) { OnWindowSize(event); }, followed));
  }

  SwitchRepaint(record);
  return number;
}

// Translates std::nullopt to -1 and calls the overload above; a failed creation comes back as
// control 0.
tk::Control Switches::SwitchCreate(std::optional<tk::Control> control, int x, int y, int width, int height,
                                   const std::string& onLabel, const std::string& offLabel, int flags,
                                   std::optional<tk::Window> window) {
  const std::int64_t made =
      SwitchCreate(control ? control->id : -1, x, y, width, height, onLabel, offLabel, flags, window ? window->id : -1);
  return tk::Control{static_cast<int>(made)};
}

int Switches::SwitchSetTooltip(tk::Control control, const std::string& text) {
  return SwitchSetTooltip(control.id, text);
}

}  // namespace switchctl
