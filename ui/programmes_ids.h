// SPDX-License-Identifier: GPL-3.0-or-later
// The « Programmes d'observation » window's numbers: the window, its list,
// its progress line and its buttons.
#pragma once
#include <array>

#include "toolkit/handles.h"

namespace form {

// Fixes the numbers that programmes_window.cpp gives the toolkit when it creates the window and
// its controls, and that it compares with an event's control to tell which one was used.
constexpr tk::Window WindowProgrammes{13};
constexpr tk::Control ListProgrammeObjects{240};
constexpr tk::Control LabelProgrammeProgress{241};
constexpr tk::Control ButtonProgrammeMessier{242};
constexpr tk::Control ButtonProgrammeCaldwell{243};
constexpr tk::Control ButtonProgrammeAll{244};
constexpr tk::Control ButtonProgrammeObserved{245};
constexpr tk::Control ButtonProgrammeToObserve{246};
constexpr tk::Control LabelProgrammeOrder{247};
constexpr tk::Control ButtonProgrammeByNumber{248};
constexpr tk::Control ButtonProgrammeByConstellation{249};
constexpr tk::Control ButtonProgrammeByType{250};
constexpr tk::Control ButtonProgrammeExportCsv{251};
constexpr tk::Control ButtonProgrammePrint{252};
// Holds the thirteen controls numbered 240 to 252, without the window itself. The array's size is
// deduced from the list, so a control declared above but left out here is missing with no compile
// error.
inline constexpr std::array ProgrammesControls = {
    ListProgrammeObjects,    LabelProgrammeProgress,   ButtonProgrammeMessier,         ButtonProgrammeCaldwell,
    ButtonProgrammeAll,      ButtonProgrammeObserved,  ButtonProgrammeToObserve,       LabelProgrammeOrder,
    ButtonProgrammeByNumber, ButtonProgrammeByConstellation, ButtonProgrammeByType, ButtonProgrammeExportCsv,
    ButtonProgrammePrint};

}  // namespace form
