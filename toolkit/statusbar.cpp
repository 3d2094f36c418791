// SPDX-License-Identifier: GPL-3.0-or-later
// Status bars: a QStatusBar below a window's inner area with fixed-width fields.
#include <QLabel>
#include <QStatusBar>
#include <map>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/detail/common.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/detail/screen_scale.h"
#include "toolkit/detail/window_widget.h"

namespace tk {
namespace {

// A field this wide or wider takes whatever the fields before it leave.
constexpr int kRestOfBar = 4000;

// Ties a status bar's number to its window and its labels. The position of a label in fields is
// the field number that SetStatusText and StatusText take, so labels are appended and never
// reordered.
struct StatusBarRecord {
  int window = -1;
  QStatusBar* bar = nullptr;
  std::vector<QLabel*> fields;
};

// Find hands out pointers into this map; they stay good while other entries come and go, but not
// once their own entry is erased.
std::map<int, StatusBarRecord> g_bars;
int g_nextBar = detail::kFirstFreshNumber;

StatusBarRecord* Find(int statusBar) {
  auto it = g_bars.find(statusBar);
  return it == g_bars.end() ? nullptr : &it->second;
}

}  // namespace

namespace detail {

QStatusBar* StatusBarWidget(int statusBar) {
  const StatusBarRecord* record = Find(statusBar);
  return record != nullptr ? record->bar : nullptr;
}

// Drops only the records, not the widgets: an attached bar is a child of its window's widget and
// goes with it. CloseWindow calls this before it disposes of that widget.
void ForgetStatusBarsOfWindow(int window) {
  for (auto it = g_bars.begin(); it != g_bars.end();) {
    if (it->second.window == window) {
      it = g_bars.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace detail

StatusBar StatusBarCreate(std::optional<StatusBar> wantedStatusBar, Window window) {
  int statusBar = wantedStatusBar ? wantedStatusBar->id : detail::kAny;
  detail::WindowWidget* owner = detail::FindWindow(window.id);
  // Both refusals come before anything is freed, so a failed call leaves the existing bars as they
  // were.
  if (owner == nullptr || (statusBar < 0 && statusBar != detail::kAny)) return StatusBar{0};
  if (statusBar == detail::kAny) statusBar = detail::FreshNumber(g_nextBar, [](int n) { return g_bars.count(n) != 0; });
  // A bar that already has this number goes first, even if it sits in another window.
  FreeStatusBar(StatusBar{statusBar});
  // One bar per window: a new one replaces the window's earlier bar.
  for (const auto& entry : g_bars) {
    // Freeing erases the entry the loop stands on, so the loop must end at once. One match is
    // enough, since this function keeps each window to one bar.
    if (entry.second.window == window.id) {
      FreeStatusBar(StatusBar{entry.first});
      break;
    }
  }
  auto* bar = new QStatusBar(owner);
  owner->AttachStatusBar(bar);
  g_bars[statusBar] = StatusBarRecord{window.id, bar, {}};
  return StatusBar{statusBar};
}

bool IsStatusBar(StatusBar statusBar) { return Find(statusBar.id) != nullptr; }

void AddStatusField(StatusBar statusBar, int width) {
  StatusBarRecord* record = Find(statusBar.id);
  if (record == nullptr) return;
  auto* field = new QLabel(record->bar);
  field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A width of 3999 is still a fixed width; from 4000 on the label gets stretch 1 and no minimum.
  // With widths 100, 200 and 4000, the third takes what the first two leave, and several such
  // fields share it.
  if (width >= kRestOfBar) {
    field->setMinimumWidth(0);
    record->bar->addWidget(field, 1);
  } else {
    // A negative width counts as 0, and the width given is converted to screen pixels.
    field->setFixedWidth(detail::ToScreenX(std::max(width, 0)));
    record->bar->addWidget(field, 0);
  }
  record->fields.push_back(field);
}

void SetStatusText(StatusBar statusBar, StatusField field, const std::string& text, int flags) {
  StatusBarRecord* record = Find(statusBar.id);
  // With three fields the valid numbers are 0 to 2; others are ignored. The test for negatives
  // must precede the cast, which would turn -1 into a huge index.
  if (record == nullptr || field.id < 0 || field.id >= static_cast<int>(record->fields.size())) return;
  QLabel* label = record->fields[static_cast<std::size_t>(field.id)];
  Qt::Alignment horizontal = Qt::AlignLeft;
  if ((flags & TextCenter) != 0) horizontal = Qt::AlignHCenter;
  // Tested last, so right wins when both flags are set. With neither flag the field returns to the
  // left, whatever an earlier call chose.
  if ((flags & TextRight) != 0) horizontal = Qt::AlignRight;
  label->setAlignment(horizontal | Qt::AlignVCenter);
  label->setText(detail::Q(text));
}

// An unknown bar or field reads as an empty string, just like a field with no text.
std::string StatusText(StatusBar statusBar, StatusField field) {
  const StatusBarRecord* record = Find(statusBar.id);
  if (record == nullptr || field.id < 0 || field.id >= static_cast<int>(record->fields.size())) return {};
  return detail::S(record->fields[static_cast<std::size_t>(field.id)]->text());
}

void FreeStatusBar(StatusBar statusBar) {
  StatusBarRecord* record = Find(statusBar.id);
  if (record == nullptr) return;
  QStatusBar* bar = record->bar;
  detail::WindowWidget* owner = detail::FindWindow(record->window);
  // The bar and its owner are read before this, because record points into the entry being erased.
  g_bars.erase(statusBar.id);
  // Detaching clears the window's pointer to the bar before the widget is disposed of, so a later
  // layout cannot touch it. The comparison leaves alone a different bar the window may hold by
  // now.
  if (owner != nullptr && owner->StatusBar() == bar) owner->DetachStatusBar();
  detail::DisposeWidget(bar);
}

}  // namespace tk
