// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include <iterator>
#include <optional>
#include <string>

#include "ui/print_commands.h"
#include "ui/session.h"
#include "controls/switch/switch.h"
#include "controls/toolbar/toolbar.h"
#include "layout/anchor.h"
#include "ui/main_window_ids.h"
#include "ui/image_ids.h"
#include "ui/sheet_list.h"
#include "ui/sites_window.h"
#include "toolkit/image_clicks.h"
#include "toolkit/list_order.h"
#include "toolkit/search_field.h"
#include "toolkit/toolkit.h"

namespace ui {
namespace {

using namespace form;

enum class Kind { Frame, Text, Field, Editor, Date, ImageButton, Image, Button, Switch, List };
enum class Face { None, Bold, Regular, SmallBold };

// name: what the user reads for the control (its label, or its own text),
// used by messages about it.
struct ControlEntry {
  tk::Control number;
  Kind kind;
  int x, y, w, h;
  const char* text;
  Face face;
  const char* name;
};

// Creation order; the Tab order is set apart (BuildMainWindow).
constexpr ControlEntry kForm[] = {
#define FORM_CONTROL(number, kind, x, y, w, h, text, face, name) {number, Kind::kind, x, y, w, h, text, Face::face, name},
#define SEARCH_CONTROL(number, kind, x, y, w, h, text, face, name)
#include "ui/main_window_layout.inc"
#undef FORM_CONTROL
#undef SEARCH_CONTROL
};

struct ColumnEntry {
  const char* title;
  int width;
};
constexpr ColumnEntry kColumns[] = {
    {"Nom objet", 100}, {"Autre nom", 100}, {"Type", 200}, {"Date", 80}, {"Heure", 80}, {"Lieu", 300},
};

struct ButtonEntry {
  tk::Image image;
  tk::MenuItem item;
  const char* caption;
  const char* extraText;
};
constexpr ButtonEntry kButtons[] = {
    {ImgNew, ItemNew, "Nouveau", "Nouveau"},
    {ImgSave, ItemSave, "Enregistrer", ""},
    {ImgUpdate, ItemUpdate, "Mise à jour", ""},
    {ImgDelete, ItemDelete, "Supprimer", ""},
    {ImgSheetForm, ItemSheetForm, "Fiche", ""},
    {ImgMoon, ItemMoonPhases, "Selvane", ""},
    {ImgHelp, ItemHelp, "Aide", ""},
    {ImgAbout, ItemAbout, "A propos...", ""},
    {ImgQuit, ItemQuit, "Quitter", ""},
};

// Keys that run a toolbar command; the tooltip names them. Suppr counts only
// in the list, so that it still deletes characters in the fields.
struct ShortcutEntry {
  tk::MenuItem item;
  const char* keys;
  const char* tooltip;
  bool listOnly;
};
constexpr ShortcutEntry kShortcuts[] = {
    {ItemNew, "Ctrl+N", "Nouveau (Ctrl+N) – Nouvelle fiche de la même séance (Ctrl+Maj+N)", false},
    {ItemSave, "Ctrl+S", "Enregistrer (Ctrl+S)", false},
    {ItemUpdate, "Ctrl+M", "Mise à jour (Ctrl+M)", false},
    {ItemDelete, "Delete", "Supprimer (Suppr)", true},
    {ItemQuit, "Ctrl+Q", "Quitter (Ctrl+Q)", false},
};

struct AnchorEntry {
  tk::Control control;
  int flags;
};
constexpr AnchorEntry kAnchors[] = {
    {FrameDetails, layout::AnchorGrowWidth},
    {FieldDetails, layout::AnchorGrowWidth},
    {FramePhoto, layout::AnchorFollowRight},
    {ImagePhoto, layout::AnchorFollowRight},
    {SwitchNightVision, layout::AnchorFollowRight},
    {ButtonLoadPhoto, layout::AnchorFollowRight},
    {FrameDatabase, layout::AnchorGrowWidth | layout::AnchorGrowHeight},
    {ListSheets, layout::AnchorGrowWidth | layout::AnchorGrowHeight},
    {FieldSearch, layout::AnchorFollowRight},
};

constexpr tk::Color kEntryText = 0xFFFF00;  // cyan
constexpr tk::Color kEntryBack = 0x981300;  // dark blue
constexpr tk::Color kCalendarTitleBack = 0xFFFF00;
constexpr tk::Color kListBack = 0xB4B4B4;
constexpr tk::Color kToolbarText = 0x571313;
constexpr const char* kFace = "Calibri";
constexpr const char* kNowTooltip = "Ajouter la date et l'heure automatiquement.";
constexpr const char* kNightVisionTooltip = "Vision de nuit (filtre rouge)";

// The search field sits on the title line of "Base de données :", at its
// right end, so that no control of the form moves for it.
constexpr ControlEntry kSearch = {
#define FORM_CONTROL(number, kind, x, y, w, h, text, face, name)
#define SEARCH_CONTROL(number, kind, x, y, w, h, text, face, name) number, Kind::kind, x, y, w, h, text, Face::face, name
#include "ui/main_window_layout.inc"
#undef FORM_CONTROL
#undef SEARCH_CONTROL
};

// Bit 0x800 has no name and no effect in the toolbar; it is kept for the
// flag value the window has always passed.
constexpr int kToolbarSpareBit = 0x800;
constexpr int kToolbarFlags = toolbar::ToolbarCaptions | toolbar::ToolbarFollowWindow |
                              toolbar::ToolbarFitCaptions | toolbar::ToolbarRounded |
                              toolbar::ToolbarBorder | kToolbarSpareBit |
                              toolbar::ToolbarCaptionTooltips;
static_assert(kToolbarFlags == 7844);
// Each control owns a font object under its own number.
void GiveFont(tk::Control control, Face face) {
  const tk::Font font = ControlFont(control);
  tk::Font loaded;
  switch (face) {
    case Face::None: return;
    case Face::Bold: loaded = tk::LoadFont(font, kFace, 10, tk::FontBold); break;
    case Face::Regular: loaded = tk::LoadFont(font, kFace, 10); break;
    case Face::SmallBold: loaded = tk::LoadFont(font, kFace, 9, tk::FontBold); break;
  }
  if (loaded && tk::IsControl(control)) tk::SetControlFont(control, tk::FontHandle(font));
}

void GiveEntryColours(tk::Control control) {
  tk::SetControlColor(control, tk::ColorFront, kEntryText);
  tk::SetControlColor(control, tk::ColorBack, kEntryBack);
}

void MakeToolbar(toolbar::Toolbars& toolbars) {
  toolbars.ToolbarCreate(GadgetToolbar, std::nullopt, std::nullopt, std::nullopt, std::nullopt, kToolbarFlags, WindowMain);
  toolbars.ToolbarFreeze(GadgetToolbar, 1);
  const int count = static_cast<int>(std::size(kButtons));
  for (int i = 0; i < count; ++i) {
    const ButtonEntry& b = kButtons[i];
    toolbars.ToolbarAddButton(GadgetToolbar, b.image, b.item, b.caption, b.extraText, 0);
    if (i + 1 < count) toolbars.ToolbarAddSeparator(GadgetToolbar, -1);
  }
  toolbars.ToolbarFreeze(GadgetToolbar, 0);
  tk::LoadFont(FontToolbar, kFace, 10);
  toolbars.ToolbarSetFont(GadgetToolbar, tk::FontHandle(FontToolbar));
  toolbars.ToolbarSetColor(GadgetToolbar, toolbar::ToolbarColorText, kToolbarText);
  toolbars.ToolbarSetEventKind(GadgetToolbar, tk::EventMenu);
}

void MakeShortcuts(toolbar::Toolbars& toolbars) {
  for (const ShortcutEntry& s : kShortcuts) {
    if (s.listOnly) {
      tk::AddControlShortcut(ListSheets, s.keys, s.item);
    } else {
      tk::AddKeyboardShortcut(WindowMain, s.keys, s.item);
    }
    toolbars.ToolbarSetButtonTooltip(GadgetToolbar, s.item, s.tooltip);
  }
}

void MakeStatusBar() {
  if (!tk::StatusBarCreate(StatusBarMain, WindowMain)) return;
  tk::AddStatusField(StatusBarMain, 100);
  tk::AddStatusField(StatusBarMain, 100);
  tk::AddStatusField(StatusBarMain, 4000);  // fills the rest of the bar; shows the database path
}

void MakeList(const ControlEntry& c) {
  const int flags = tk::ListGridLines | tk::ListFullRowSelect | tk::ListAlwaysShowSelection | tk::ListSortableColumns;
  if (!tk::ListControl(c.number, c.x, c.y, c.w, c.h, kColumns[0].title, kColumns[0].width, flags)) return;
  for (int i = 1; i < static_cast<int>(std::size(kColumns)); ++i)
    tk::AddListColumn(c.number, i, kColumns[i].title, kColumns[i].width);
  tk::SetControlColor(c.number, tk::ColorBack, kListBack);
}

void MakeControl(const ControlEntry& c, switchctl::Switches& switches) {
  switch (c.kind) {
    case Kind::Frame: tk::FrameControl(c.number, c.x, c.y, c.w, c.h, c.text); break;
    case Kind::Text: tk::TextControl(c.number, c.x, c.y, c.w, c.h, c.text, tk::TextLeft); break;
    case Kind::Field:
      if (tk::StringControl(c.number, c.x, c.y, c.w, c.h, c.text)) GiveEntryColours(c.number);
      break;
    case Kind::Editor:
      if (tk::EditorControl(c.number, c.x, c.y, c.w, c.h, true)) GiveEntryColours(c.number);
      break;
    case Kind::Date:
      if (tk::DateControl(c.number, c.x, c.y, c.w, c.h, kDateMask, tk::Now())) {
        tk::SetControlColor(c.number, tk::ColorTitleBack, kCalendarTitleBack);
        tk::SetControlColor(c.number, tk::ColorCalendarBack, kEntryBack);
        tk::SetControlColor(c.number, tk::ColorMonthBack, kEntryBack);
      }
      break;
    case Kind::ImageButton:
      if (tk::ImageButtonControl(c.number, c.x, c.y, c.w, c.h, ImgClock))
        tk::SetControlTooltip(c.number, kNowTooltip);
      break;
    case Kind::Image:
      if (tk::ImageControl(c.number, c.x, c.y, c.w, c.h, ImgNoPhoto)) tk::ReportImageClicks(c.number);
      break;
    case Kind::Button: tk::ButtonControl(c.number, c.x, c.y, c.w, c.h, c.text); break;
    case Kind::Switch:
      // No window: the switch joins the window that is receiving controls.
      if (switches.SwitchCreate(c.number, c.x, c.y, c.w, c.h, "", "", switchctl::SwitchImages, std::nullopt))
        switches.SwitchSetTooltip(c.number, kNightVisionTooltip);
      break;
    case Kind::List: MakeList(c); break;
  }
  GiveFont(c.number, c.face);
  tk::SetControlName(c.number, c.name);
  // A screen reader says a frame's or a label's own text; every other
  // control is read by the name the user knows it by, its label's.
  if (c.kind != Kind::Frame && c.kind != Kind::Text) tk::SetAccessibleName(c.number, c.name);
}

// Keys that stand for toolbar commands and menu choices.
void AddShortcuts() {
  tk::AddKeyboardShortcut(WindowMain, "F1", ItemHelp);
  tk::AddKeyboardShortcut(WindowMain, "Ctrl+P", ItemPrintSheet);
  // No button of its own: the tooltip of « Nouveau » names it.
  tk::AddKeyboardShortcut(WindowMain, "Ctrl+Shift+N", ItemNewSameSession);
  tk::AddKeyboardShortcut(WindowMain, "Ctrl+L", ItemSites);
  tk::AddKeyboardShortcut(WindowMain, "Ctrl+E", ItemObservationSky);
  tk::AddKeyboardShortcut(WindowMain, "Ctrl+G", ItemProgrammes);
}

}  // namespace

tk::Handle BuildMainWindow(layout::Anchoring& anchors, toolbar::Toolbars& toolbars, switchctl::Switches& switches) {
  const int flags = tk::WindowCentered | tk::WindowSystemMenu | tk::WindowMinimizeBox;
  if (!tk::OpenWindow(WindowMain, 0, 0, kMainWidth, kMainHeight, kMainTitle, flags)) return 0;

  MakeToolbar(toolbars);
  MakeStatusBar();
  tk::UseControlWindow(WindowMain);
  for (const ControlEntry& c : kForm) MakeControl(c, switches);
  if (tk::SearchControl(kSearch.number, kSearch.x, kSearch.y, kSearch.w, kSearch.h, kSearch.text)) {
    GiveFont(kSearch.number, kSearch.face);
    tk::SetControlName(kSearch.number, kSearch.name);
    tk::SetAccessibleName(kSearch.number, kSearch.name);
  }
  MakeShortcuts(toolbars);
  // The form is read top to bottom in its left column, then the details, the
  // photo's controls, the search and the list; creation order would take
  // Heure before Date and Type last of all.
  tk::SetTabOrder({FieldName, FieldOtherName, FieldType, FieldDate, FieldTime, ButtonNow, FieldPlace, FieldExtraInfo,
                   FieldAtmosphere, FieldInstruments, FieldEquipment, FieldDetails, ButtonLoadPhoto,
                   SwitchNightVision, FieldSearch, ListSheets});

  // The user cannot resize the window: no sizing border, and never smaller than now.
  tk::SetWindowMinSize(WindowMain, tk::WindowWidth(WindowMain), tk::WindowHeight(WindowMain));

  anchors.AnchorRegisterWindow(WindowMain);
  for (const AnchorEntry& a : kAnchors) anchors.AnchorRegisterControl(WindowMain, a.control, a.flags);
  AddShortcuts();
  // Where a place is described in full is one step from where it is typed.
  tk::AddFieldMenuItem(FieldPlace, kSitesMenuItem, ItemSites);

  tk::ShowWindow(WindowMain);
  return tk::WindowHandle(WindowMain);
}

void ShowDatabasePath(const std::string& path) {
  // Started from the menu the file is not where a terminal user would look,
  // so the window says where it is.
  if (tk::IsStatusBar(StatusBarMain)) tk::SetStatusText(StatusBarMain, StatusWide, path, tk::TextLeft);
}

void StatusClock() {
  if (!tk::IsStatusBar(StatusBarMain)) return;
  const std::int64_t now = tk::Now();
  tk::SetStatusText(StatusBarMain, StatusTime, tk::FormatDate(kTimeMask, now), tk::TextCenter);
  tk::SetStatusText(StatusBarMain, StatusDate, tk::FormatDate(kDateMask, now), tk::TextCenter);
}

}  // namespace ui
