// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's numbers: the window, its controls, timers, menu items and
// status fields. Control numbers are process-wide, so they must not meet
// those of the other windows (checked by a test over the lists at the end).
#pragma once
#include <array>

#include "store/sheet.h"
#include "toolkit/handles.h"

namespace form {

constexpr tk::Window WindowMain{2};

// Controls, toolbar canvas and night-vision switch included.
constexpr tk::Control GadgetToolbar{3};
constexpr tk::Control SwitchNightVision{16};
constexpr tk::Control FrameObject{17};
constexpr tk::Control LabelName{18};
constexpr tk::Control FieldName{19};
constexpr tk::Control LabelOtherName{20};
constexpr tk::Control FieldOtherName{21};
constexpr tk::Control LabelType{22};
constexpr tk::Control FrameDateTime{23};
constexpr tk::Control FieldTime{24};
constexpr tk::Control FieldDate{25};
constexpr tk::Control ButtonNow{26};
constexpr tk::Control FramePlace{27};
constexpr tk::Control FieldPlace{28};
constexpr tk::Control LabelPlace{29};
constexpr tk::Control LabelExtraInfo{30};
constexpr tk::Control FieldExtraInfo{31};
constexpr tk::Control FrameAtmosphere{32};
constexpr tk::Control FieldAtmosphere{33};
constexpr tk::Control FrameInstruments{34};
constexpr tk::Control FieldInstruments{35};
constexpr tk::Control FieldEquipment{36};
constexpr tk::Control FrameDetails{37};
constexpr tk::Control FieldDetails{38};
constexpr tk::Control FramePhoto{39};
constexpr tk::Control ImagePhoto{40};
constexpr tk::Control ButtonLoadPhoto{41};
constexpr tk::Control FrameDatabase{42};
constexpr tk::Control ListSheets{43};
constexpr tk::Control FieldType{44};
// The search field on the title line of FrameDatabase: filters ListSheets.
constexpr tk::Control FieldSearch{56};

inline constexpr std::array MainWindowControls = {
    GadgetToolbar,  SwitchNightVision, FrameObject,      LabelName,       FieldName,       LabelOtherName,
    FieldOtherName, LabelType,         FrameDateTime,    FieldTime,       FieldDate,       ButtonNow,
    FramePlace,     FieldPlace,        LabelPlace,       LabelExtraInfo,  FieldExtraInfo,  FrameAtmosphere,
    FieldAtmosphere, FrameInstruments, FieldInstruments, FieldEquipment,  FrameDetails,    FieldDetails,
    FramePhoto,     ImagePhoto,        ButtonLoadPhoto,  FrameDatabase,   ListSheets,      FieldType,
    FieldSearch};

// The toolbar buttons' font; every other control's font is numbered after the
// control (ControlFont).
constexpr tk::Font FontToolbar{4};
constexpr tk::Font ControlFont(tk::Control control) { return tk::Font{control.id}; }

// Timers of WindowMain.
constexpr tk::Timer TimerClock{1};    // the status bar's clock
constexpr tk::Timer TimerDraft{2};    // saves the unsaved sheet's draft
constexpr tk::Timer TimerBackup{3};   // the daily backup's poll
constexpr tk::Timer TimerOutside{4};  // another program's writes to the database
constexpr tk::Timer TimerIndexing{5}; // the search index built in the background
inline constexpr std::array MainWindowTimers = {TimerClock, TimerDraft, TimerBackup, TimerOutside, TimerIndexing};

// Menu items: toolbar buttons and keyboard shortcuts report them.
constexpr tk::MenuItem ItemNew{5};
constexpr tk::MenuItem ItemSave{6};
constexpr tk::MenuItem ItemSheetForm{7};
constexpr tk::MenuItem ItemHelp{8};
constexpr tk::MenuItem ItemAbout{9};
constexpr tk::MenuItem ItemMoonPhases{10};
constexpr tk::MenuItem ItemQuit{12};
constexpr tk::MenuItem ItemUpdate{13};
constexpr tk::MenuItem ItemDelete{14};
constexpr tk::MenuItem ItemPrintSheet{15};  // Ctrl+P: prints the selected sheet
// Ctrl+Shift+N and the list's menu: the next sheet of the same night.
constexpr tk::MenuItem ItemNewSameSession{16};
constexpr tk::MenuItem ItemSites{31};       // Ctrl+L: the observing sites
constexpr tk::MenuItem ItemObservationSky{32};  // Ctrl+E: the sky of the loaded sheet
constexpr tk::MenuItem ItemProgrammes{33};  // Ctrl+G: the Messier and Caldwell programmes
inline constexpr std::array MainWindowItems = {ItemNew,        ItemSave,       ItemSheetForm, ItemHelp,
                                               ItemAbout,      ItemMoonPhases, ItemQuit,      ItemUpdate,
                                               ItemDelete,     ItemPrintSheet, ItemNewSameSession, ItemSites,
                                               ItemObservationSky, ItemProgrammes};

// The status bar and its fields, left to right.
constexpr tk::StatusBar StatusBarMain{15};
constexpr tk::StatusField StatusTime{0};
constexpr tk::StatusField StatusDate{1};
// Fills the rest of the bar: the database path, indexing progress, the
// search's count and the backup's failures.
constexpr tk::StatusField StatusWide{2};

// The eleven sheet fields, in the order of the table's columns 1 to 11.
inline constexpr std::array<tk::Control, store::kSheetFieldCount> SheetFields = {
    FieldName,      FieldOtherName,  FieldType,        FieldDate,      FieldTime,   FieldPlace,
    FieldExtraInfo, FieldAtmosphere, FieldInstruments, FieldEquipment, FieldDetails};

// The control that shows a sheet field.
constexpr tk::Control FieldControl(store::SheetField field) { return SheetFields[store::IndexOf(field)]; }

// The photo preview's size.
constexpr int PreviewWidth = 315;
constexpr int PreviewHeight = 290;

}  // namespace form
