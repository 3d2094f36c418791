// SPDX-License-Identifier: GPL-3.0-or-later
// Controls addressed by process-wide numbers, created in the current control window.
#pragma once
#include <cstdint>
#include <string>
#include <optional>

#include "toolkit/handles.h"
#include "toolkit/types.h"

namespace tk {

// Creation calls return the control (a fresh number for kFresh) or Control{} on
// failure.
// A control created under a number in use replaces the earlier one.
enum TextFlags : int { TextLeft = 0, TextCenter = 0x1, TextRight = 0x2 };
enum ListFlags : int {
  ListGridLines = 0x1,
  ListFullRowSelect = 0x2,
  ListAlwaysShowSelection = 0x4,
  ListMultiSelect = 0x8,
};
// CanvasTabStop: reached with Tab (not by a click), its focus drawn on screen
// only, never in the canvas's image.
enum CanvasFlags : int { CanvasBorder = 0x1, CanvasKeyboard = 0x2, CanvasContainer = 0x4, CanvasTabStop = 0x8 };

Control FrameControl(std::optional<Control> control, int x, int y, int w, int h, const std::string& text);
Control TextControl(std::optional<Control> control, int x, int y, int w, int h, const std::string& text, int flags = TextLeft);
Control StringControl(std::optional<Control> control, int x, int y, int w, int h, const std::string& text);
Control EditorControl(std::optional<Control> control, int x, int y, int w, int h, bool wrap);
// Shows a date with a mask such as "%dd/%mm/%yyyy"; date in Date() seconds.
Control DateControl(std::optional<Control> control, int x, int y, int w, int h, const std::string& mask, std::int64_t date);
Control ImageControl(std::optional<Control> control, int x, int y, int w, int h, Image image);  // kNoImage: none
Control ImageButtonControl(std::optional<Control> control, int x, int y, int w, int h, Image image);
Control ButtonControl(std::optional<Control> control, int x, int y, int w, int h, const std::string& text);
Control HyperLinkControl(std::optional<Control> control, int x, int y, int w, int h, const std::string& text, Color hoverColor);
Control ProgressBarControl(std::optional<Control> control, int x, int y, int w, int h, int minimum, int maximum);
// A report-view list; the first column is made here, more with AddListColumn.
// A right click (or the menu key) on it is a TypeRightClick event whose data
// is the row concerned, -1 when there is none.
Control ListControl(std::optional<Control> control, int x, int y, int w, int h, const std::string& firstTitle, int firstWidth, int flags);
// Canvas: a widget holding a persistent image of its size in device pixels.
Control CanvasControl(std::optional<Control> control, int x, int y, int w, int h, int flags = 0);
// After a container canvas, new controls go into it until this is called.
void CloseControlList();

// Status bar attached to a window: fields left to right, counted from 0.
StatusBar StatusBarCreate(std::optional<StatusBar> statusBar, Window window);
bool IsStatusBar(StatusBar statusBar);
void AddStatusField(StatusBar statusBar, int width);
void SetStatusText(StatusBar statusBar, StatusField field, const std::string& text, int flags = TextLeft);
std::string StatusText(StatusBar statusBar, StatusField field);
void FreeStatusBar(StatusBar statusBar);

bool IsControl(Control control);
bool IsCanvas(Control control);
void FreeControl(Control control);
Window ControlWindow(Control control);  // kNoWindow when unknown
Handle ControlHandle(Control control);
int ControlX(Control control);
int ControlY(Control control);
int ControlWidth(Control control);
int ControlHeight(Control control);
// A value left out (std::nullopt) is kept. A canvas keeps its drawing where it
// still fits.
void ResizeControl(Control control, std::optional<int> x, std::optional<int> y, std::optional<int> w,
                   std::optional<int> h);
void SetControlText(Control control, const std::string& text);
// Editors give back plain line feeds; a date picker its displayed text.
std::string ControlText(Control control);
void SetControlFont(Control control, Handle font);
void SetControlTooltip(Control control, const std::string& text);
std::string ControlTooltip(Control control);
void DisableControl(Control control, bool disabled);
void HideControl(Control control, bool hidden);
void SetActiveControl(Control control);
// Whether keys typed in the control's window go to it (once that window is active).
bool HasKeyboardFocus(Control control);

enum ColorSlot : int {
  ColorFront = 1,
  ColorBack = 2,
  ColorTitleFront = 3,
  ColorTitleBack = 4,     // date picker calendar title
  ColorCalendarBack = 5,  // date picker calendar
  ColorMonthBack = 6,     // date picker month area
  ColorLine = 7,
};
void SetControlColor(Control control, int slot, Color color);
Color ControlColor(Control control, int slot);  // -1 when not set

enum Cursor : int { CursorDefault = 0, CursorArrow = 1, CursorHand = 2, CursorCross = 3 };
void SetControlCursor(Control control, int cursor);
int ControlCursor(Control control);

// A progress bar's value.
void SetProgress(Control progressBar, int value);
int Progress(Control progressBar);
// A date picker's date, in Date() seconds.
void SetDate(Control datePicker, std::int64_t date);
std::int64_t DateOf(Control datePicker);

void SetControlImage(Control control, Image image);  // kNoImage empties it
Image ControlImage(Control control);                 // kNoImage when empty

// Lists. Texts of a row are joined by line feeds, one per column.
void AddListColumn(Control list, int position, const std::string& title, int width);
int ListColumnCount(Control list);
std::string ListColumnTitle(Control list, int column);
int ListColumnWidth(Control list, int column);
// position -1 (or the row count) appends. Returns the new row index, -1 on failure.
int AddListRow(Control list, int position, const std::string& joinedTexts);
void SetListRowTexts(Control list, int row, const std::string& joinedTexts);
void RemoveListRow(Control list, int row);
void ClearList(Control list);
int ListRowCount(Control list);
int ListSelectedRow(Control list);  // -1 for none
void SelectListRow(Control list, int row);  // -1 clears the selection; raises no event
// Scrolls the list, if needed, so that the whole row is in view.
void ShowListRow(Control list, int row);
// Whether the whole row is inside the list's visible area.
bool IsListRowShown(Control list, int row);
std::string ListCellText(Control list, int row, int column);
void SetListRowData(Control list, int row, std::int64_t data);
std::int64_t ListRowData(Control list, int row);

// Hyperlink and text-like controls: the colour shown while hovered, -1 for none.
Color HyperLinkHoverColor(Control control);

// System colours from the platform palette.
enum SystemColor : int {
  SysMenu, SysMenuHighlight, SysButtonShadow, SysButtonText,
  Sys3DLight, SysWindowFrame, SysWindowText, SysWindow,
};
Color SystemColorValue(int which);

}  // namespace tk
