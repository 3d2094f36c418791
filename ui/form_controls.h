// Window, control, item and image numbers of the main window and its form,
// shared by the window builder, the command loop and the sheet store.
#pragma once
#include <array>

#include "store/sheet.h"

namespace form {

constexpr int WindowSplash = 1;
constexpr int WindowMain = 2;
constexpr int WindowAbout = 3;

// Main window controls.
constexpr int GadgetToolbar = 3;
constexpr int StatusBarMain = 15;
constexpr int SwitchNightVision = 16;
constexpr int FrameObject = 17;
constexpr int LabelName = 18;
constexpr int FieldName = 19;
constexpr int LabelOtherName = 20;
constexpr int FieldOtherName = 21;
constexpr int LabelType = 22;
constexpr int FrameDateTime = 23;
constexpr int FieldTime = 24;
constexpr int FieldDate = 25;
constexpr int ButtonNow = 26;
constexpr int FramePlace = 27;
constexpr int FieldPlace = 28;
constexpr int LabelPlace = 29;
constexpr int LabelExtraInfo = 30;
constexpr int FieldExtraInfo = 31;
constexpr int FrameAtmosphere = 32;
constexpr int FieldAtmosphere = 33;
constexpr int FrameInstruments = 34;
constexpr int FieldInstruments = 35;
constexpr int FieldEquipment = 36;
constexpr int FrameDetails = 37;
constexpr int FieldDetails = 38;
constexpr int FramePhoto = 39;
constexpr int ImagePhoto = 40;
constexpr int ButtonLoadPhoto = 41;
constexpr int FrameDatabase = 42;
constexpr int ListSheets = 43;
constexpr int FieldType = 44;
// The search field on the title line of FrameDatabase: filters ListSheets.
constexpr int FieldSearch = 56;

// Splash and About window controls.
constexpr int GadgetSplashProgress = 2;
constexpr int ImageAboutBanner = 45;
constexpr int LabelAboutVersion = 46;
constexpr int LabelAboutIconCredit = 47;
constexpr int LinkAboutIcons = 48;
constexpr int LabelAboutNotice = 49;
constexpr int LabelAboutAuthor = 50;
constexpr int ButtonAboutOk = 51;
constexpr int LabelAboutComponents = 52;
constexpr int LabelAboutCredit1 = 53;
constexpr int LabelAboutCredit2 = 54;
constexpr int LabelAboutCredit3 = 55;

// Toolbar item numbers (menu events carry them).
constexpr int ItemNew = 5;
constexpr int ItemSave = 6;
constexpr int ItemSheetForm = 7;
constexpr int ItemHelp = 8;
constexpr int ItemAbout = 9;
constexpr int ItemMoonPhases = 10;
constexpr int ItemQuit = 12;
constexpr int ItemUpdate = 13;
constexpr int ItemDelete = 14;

// Image catalogue numbers.
constexpr int ImgSplash = 3;
constexpr int ImgClock = 4;
constexpr int ImgNoPhoto = 5;
constexpr int ImgNew = 6;
constexpr int ImgSave = 7;
constexpr int ImgSheetForm = 8;
constexpr int ImgHelp = 9;
constexpr int ImgAbout = 10;
constexpr int ImgQuit = 11;
constexpr int ImgDelete = 12;
constexpr int ImgUpdate = 13;
constexpr int ImgMoon = 14;
constexpr int ImgBanner = 16;

// The eleven sheet fields, in the order of the table's columns 1 to 11.
inline constexpr std::array<int, store::kSheetFieldCount> SheetFields = {
    FieldName,      FieldOtherName,  FieldType,        FieldDate,      FieldTime,   FieldPlace,
    FieldExtraInfo, FieldAtmosphere, FieldInstruments, FieldEquipment, FieldDetails};

// The control that shows a sheet field.
constexpr int FieldControl(store::SheetField field) { return SheetFields[store::IndexOf(field)]; }

// The photo preview's size.
constexpr int PreviewWidth = 315;
constexpr int PreviewHeight = 290;

}  // namespace form
