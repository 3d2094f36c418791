// Controls addressed by process-wide numbers, created in the current control window.
#pragma once
#include <cstdint>
#include <string>
#include "toolkit/types.h"

namespace tk {

// Creation calls return the control number (fresh for kAny) or 0 on failure.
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

int FrameControl(int control, int x, int y, int w, int h, const std::string& text);
int TextControl(int control, int x, int y, int w, int h, const std::string& text, int flags = TextLeft);
int StringControl(int control, int x, int y, int w, int h, const std::string& text);
int EditorControl(int control, int x, int y, int w, int h, bool wrap);
// Shows a date with a mask such as "%dd/%mm/%yyyy"; date in Date() seconds.
int DateControl(int control, int x, int y, int w, int h, const std::string& mask, std::int64_t date);
int ImageControl(int control, int x, int y, int w, int h, int image);  // image -1: none
int ImageButtonControl(int control, int x, int y, int w, int h, int image);
int ButtonControl(int control, int x, int y, int w, int h, const std::string& text);
int HyperLinkControl(int control, int x, int y, int w, int h, const std::string& text, Color hoverColor);
int ProgressBarControl(int control, int x, int y, int w, int h, int minimum, int maximum);
// A report-view list; the first column is made here, more with AddListColumn.
// A right click (or the menu key) on it is a TypeRightClick event whose data
// is the row concerned, -1 when there is none.
int ListControl(int control, int x, int y, int w, int h, const std::string& firstTitle, int firstWidth, int flags);
// Canvas: a widget holding a persistent image of its size in device pixels.
int CanvasControl(int control, int x, int y, int w, int h, int flags = 0);
// After a container canvas, new controls go into it until this is called.
void CloseControlList();

// Status bar attached to a window: fields left to right.
int StatusBarCreate(int statusBar, int window);
bool IsStatusBar(int statusBar);
void AddStatusField(int statusBar, int width);
void SetStatusText(int statusBar, int field, const std::string& text, int flags = TextLeft);
std::string StatusText(int statusBar, int field);
void FreeStatusBar(int statusBar);

bool IsControl(int control);
bool IsCanvas(int control);
void FreeControl(int control);
int ControlWindow(int control);  // -1 when unknown
Handle ControlHandle(int control);
int ControlX(int control);
int ControlY(int control);
int ControlWidth(int control);
int ControlHeight(int control);
// kKeep keeps a value. A canvas keeps its drawing where it still fits.
void ResizeControl(int control, int x, int y, int w, int h);
void SetControlText(int control, const std::string& text);
// Editors give back plain line feeds; a date picker its displayed text.
std::string ControlText(int control);
void SetControlFont(int control, Handle font);
void SetControlTooltip(int control, const std::string& text);
std::string ControlTooltip(int control);
void DisableControl(int control, bool disabled);
void HideControl(int control, bool hidden);
void SetActiveControl(int control);
// Whether keys typed in the control's window go to it (once that window is active).
bool HasKeyboardFocus(int control);

enum ColorSlot : int {
  ColorFront = 1,
  ColorBack = 2,
  ColorTitleFront = 3,
  ColorTitleBack = 4,     // date picker calendar title
  ColorCalendarBack = 5,  // date picker calendar
  ColorMonthBack = 6,     // date picker month area
  ColorLine = 7,
};
void SetControlColor(int control, int slot, Color color);
Color ControlColor(int control, int slot);  // -1 when not set

enum Cursor : int { CursorDefault = 0, CursorArrow = 1, CursorHand = 2, CursorCross = 3 };
void SetControlCursor(int control, int cursor);
int ControlCursor(int control);

// Progress bar value, date picker date, list selected row.
void SetControlState(int control, std::int64_t value);
std::int64_t ControlState(int control);

void SetControlImage(int control, int image);  // image -1 empties it
int ControlImage(int control);                 // -1 when empty

// Lists. Texts of a row are joined by line feeds, one per column.
void AddListColumn(int list, int position, const std::string& title, int width);
int ListColumnCount(int list);
std::string ListColumnTitle(int list, int column);
int ListColumnWidth(int list, int column);
// position -1 (or the row count) appends. Returns the new row index, -1 on failure.
int AddListRow(int list, int position, const std::string& joinedTexts);
void SetListRowTexts(int list, int row, const std::string& joinedTexts);
void RemoveListRow(int list, int row);
void ClearList(int list);
int ListRowCount(int list);
int ListSelectedRow(int list);  // -1 for none
void SelectListRow(int list, int row);  // -1 clears the selection; raises no event
// Scrolls the list, if needed, so that the whole row is in view.
void ShowListRow(int list, int row);
// Whether the whole row is inside the list's visible area.
bool IsListRowShown(int list, int row);
std::string ListCellText(int list, int row, int column);
void SetListRowData(int list, int row, std::int64_t data);
std::int64_t ListRowData(int list, int row);

// Hyperlink and text-like controls: the colour shown while hovered, -1 for none.
Color HyperLinkHoverColor(int control);

// System colours from the platform palette.
enum SystemColor : int {
  SysMenu, SysMenuHighlight, SysButtonShadow, SysButtonText,
  Sys3DLight, SysWindowFrame, SysWindowText, SysWindow,
};
Color SystemColorValue(int which);

}  // namespace tk
