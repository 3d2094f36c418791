// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/night_look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "toolkit/detail/night.h"
#include "toolkit/night_palette.h"

namespace tk {

using namespace detail;  // the widget properties the look keeps

namespace {

// Repaints the program's windows in the night palette and puts the day's looks back afterwards.
// SetOn installs the Watcher as an event filter on the application and dresses the windows that
// exist; later windows are dressed when their Show event passes through the filter. What a widget
// looked like by day is kept in dynamic properties on the widget itself, so undressing needs no
// list of its own. A palette the program sets meanwhile is caught as a PaletteChange event and
// merged into the saved day palette.
QColor Q(Color c) { return QColor(Red(c), Green(c), Blue(c)); }

// Fills the active, inactive and disabled groups alike, so a window losing focus does not fall
// back to day colours. KeepDayColours compares against this same palette, so what it returns must
// not vary while windows are dressed.
QPalette NightQPalette() {
  const NightColors c = NightPalette();
  QPalette p;
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool off = group == QPalette::Disabled;
    const QColor ink = Q(off ? c.disabledText : c.text);
    p.setColor(group, QPalette::Window, Q(c.window));
    p.setColor(group, QPalette::Base, Q(c.base));
    p.setColor(group, QPalette::AlternateBase, Q(c.alternateBase));
    p.setColor(group, QPalette::Button, Q(c.button));
    // Dimmed text would not stand out on the selection's lighter red.
    p.setColor(group, QPalette::Highlight, Q(off ? c.base : c.highlight));
    p.setColor(group, QPalette::ToolTipBase, Q(c.toolTipBase));
    p.setColor(group, QPalette::WindowText, ink);
    p.setColor(group, QPalette::Text, ink);
    p.setColor(group, QPalette::ButtonText, ink);
    p.setColor(group, QPalette::ToolTipText, ink);
    p.setColor(group, QPalette::BrightText, ink);
    p.setColor(group, QPalette::HighlightedText, Q(off ? c.disabledText : c.highlightedText));
    p.setColor(group, QPalette::PlaceholderText, Q(c.placeholder));
    p.setColor(group, QPalette::Link, Q(c.link));
    p.setColor(group, QPalette::LinkVisited, Q(c.link));
    // Styles shade bevels from these roles. One level for all four (190 against a base of 24)
    // keeps both sides of a frame visible on near-black grounds.
    p.setColor(group, QPalette::Light, Q(c.line));
    p.setColor(group, QPalette::Midlight, Q(c.line));
    p.setColor(group, QPalette::Mid, Q(c.line));
    p.setColor(group, QPalette::Dark, Q(c.line));
    p.setColor(group, QPalette::Shadow, Q(c.shadow));
  }
  return p;
}

}  // namespace

// Dresses windows as they show and widgets whose colours change meanwhile.
class NightLook::Watcher : public QObject {
 public:
  // Written by SetOn before it visits the windows; the filter lets every event pass untouched
  // while it is false.
  bool on = false;

  void DressAll() {
    for (QWidget* top : QApplication::topLevelWidgets()) Dress(top);
  }
  void UndressAll() {
    for (QWidget* top : QApplication::topLevelWidgets()) Undress(top);
  }

 protected:
  // Always returns false: the filter only reacts, and the event still reaches its widget. Show is
  // seen before the widget handles it, so a window is dressed before its first paint.
  bool eventFilter(QObject* object, QEvent* event) override {
    // Without the busy_ test, the setPalette calls made here would come back as PaletteChange
    // events and be taken for the program's own choice of colours.
    if (!on || busy_ || !object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    if (event->type() == QEvent::Show && widget->isWindow() && !widget->property(kNightWindow).toBool()) {
      Dress(widget);
    } else if (event->type() == QEvent::PaletteChange && widget->testAttribute(Qt::WA_SetPalette) &&
               detail::NightShown(widget)) {
      // The program gave this widget colours of its own: they are the day's.
      busy_ = true;
      // The colours must be read before the next line overwrites them with the night's.
      KeepDayColours(widget);
      widget->setPalette(NightQPalette());
      busy_ = false;
    }
    return false;
  }

 private:
  // The window's palette passes down to children that set none, so only children with a palette of
  // their own are dressed one by one.
  void Dress(QWidget* window) {
    busy_ = true;
    // Must come before the pictures: SetLabelPicture and SetButtonIcon ask NightShown, which reads
    // this mark, and would otherwise show the day picture unchanged.
    window->setProperty(kNightWindow, true);
    DressOne(window);
    for (QWidget* child : window->findChildren<QWidget*>()) {
      if (child->isWindow()) continue;  // dressed on its own
      if (child->testAttribute(Qt::WA_SetPalette)) DressOne(child);
      if (auto* label = qobject_cast<QLabel*>(child); label != nullptr && !label->pixmap().isNull()) {
        detail::SetLabelPicture(label, label->pixmap());
      }
      if (auto* button = qobject_cast<QAbstractButton*>(child); button != nullptr && !button->icon().isNull()) {
        detail::SetButtonIcon(button, button->icon());
      }
      // A widget holds one effect, and setting another deletes the first, so a widget that already
      // has one keeps it.
      if (child->property(kOwnDarkDrawing).toBool() && child->graphicsEffect() == nullptr) {
        child->setGraphicsEffect(NewLiftedRed(child));
      }
      child->update();
    }
    window->update();
    busy_ = false;
  }

  // Code that sets a colour usually takes the widget's palette (the night's
  // now), changes a role and sets it back: only the roles that differ from
  // the night's were chosen, and they go into the day's palette.
  static void KeepDayColours(QWidget* widget) {
    const QVariant saved = widget->property(kDayPalette);
    // A child that followed its window has no saved palette yet; the application's palette for its
    // class serves as the day's ground.
    QPalette day = saved.isValid() ? saved.value<QPalette>() : QApplication::palette(widget);
    const QPalette now = widget->palette();
    const QPalette night = NightQPalette();
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
      const auto group = static_cast<QPalette::ColorGroup>(g);
      for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = static_cast<QPalette::ColorRole>(r);
        // For example, a program that takes the night palette and sets only Window to green
        // changes only Window in the day palette; Text, still 255,0,0 as at night, keeps its day
        // colour. A role set to exactly the night's brush counts as not chosen.
        if (now.brush(group, role) != night.brush(group, role)) day.setBrush(group, role, now.brush(group, role));
      }
    }
    widget->setProperty(kDayPalette, QVariant::fromValue(day));
    // From now on the widget has colours of its own, so UndressOne restores them instead of
    // letting it inherit again.
    widget->setProperty(kDayOwnPalette, true);
  }

  void DressOne(QWidget* widget) {
    // A second pass would save the night palette as the day's.
    if (widget->property(kDayPalette).isValid()) return;
    // Read before setPalette below, which sets this attribute itself.
    widget->setProperty(kDayOwnPalette, widget->testAttribute(Qt::WA_SetPalette));
    widget->setProperty(kDayPalette, QVariant::fromValue(widget->palette()));
    widget->setPalette(NightQPalette());
  }

  // Mirrors Dress, working from the saved properties: a widget with nothing saved is left as it
  // is.
  void Undress(QWidget* window) {
    if (!window->property(kNightWindow).toBool()) return;
    busy_ = true;
    window->setProperty(kNightWindow, QVariant());
    UndressOne(window);
    for (QWidget* child : window->findChildren<QWidget*>()) {
      if (child->isWindow()) continue;
      UndressOne(child);
      if (auto* label = qobject_cast<QLabel*>(child)) {
        const QVariant day = label->property(kDayPicture);
        if (day.isValid()) {
          label->setPixmap(day.value<QPixmap>());
          label->setProperty(kDayPicture, QVariant());
        }
      }
      if (auto* button = qobject_cast<QAbstractButton*>(child)) {
        const QVariant day = button->property(kDayIcon);
        if (day.isValid()) {
          button->setIcon(day.value<QIcon>());
          button->setProperty(kDayIcon, QVariant());
        }
      }
      // Removes only the effect Dress added; another effect on a marked widget stays.
      if (child->property(kOwnDarkDrawing).toBool() && IsLiftedRed(child->graphicsEffect())) {
        child->setGraphicsEffect(nullptr);
      }
      child->update();
    }
    window->update();
    busy_ = false;
  }

  static void UndressOne(QWidget* widget) {
    const QVariant day = widget->property(kDayPalette);
    if (!day.isValid()) return;
    // An empty palette clears the widget's own colours, so it follows its parent or the
    // application again, as it did by day.
    widget->setPalette(widget->property(kDayOwnPalette).toBool() ? day.value<QPalette>() : QPalette());
    widget->setProperty(kDayPalette, QVariant());
    widget->setProperty(kDayOwnPalette, QVariant());
  }

  // True while Dress, Undress or the palette branch of the filter changes widgets.
  bool busy_ = false;
};

NightLook::NightLook() : watcher_(std::make_unique<Watcher>()) {}

// The watcher must still exist here, since undressing runs through it; members are destroyed only
// after this body.
NightLook::~NightLook() { SetOn(false); }

void NightLook::SetOn(bool on) {
  if (on == watcher_->on) return;
  watcher_->on = on;
  // With no application there are no widgets to visit and no filter to move, as when the look
  // outlives it; only the flag changes.
  if (qApp == nullptr) return;
  if (on) {
    qApp->installEventFilter(watcher_.get());
    watcher_->DressAll();
  } else {
    // The filter goes first, so restoring day palettes raises no event that it would handle.
    qApp->removeEventFilter(watcher_.get());
    watcher_->UndressAll();
  }
}

bool NightLook::On() const { return watcher_->on; }

}  // namespace tk
