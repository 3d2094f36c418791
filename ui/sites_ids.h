// SPDX-License-Identifier: GPL-3.0-or-later
// The « Lieux d'observation » window's numbers: the window and its controls.
#pragma once
#include <array>

#include "toolkit/handles.h"

namespace form {

// Numbers the window and its controls, which run without a gap from 210 to 229. From 211 to 226
// each label has an odd number and its field the even one after it.
constexpr tk::Window WindowSites{11};
constexpr tk::Control ListSites{210};
constexpr tk::Control LabelSiteName{211};
constexpr tk::Control FieldSiteName{212};
constexpr tk::Control LabelSiteLatitude{213};
constexpr tk::Control FieldSiteLatitude{214};
constexpr tk::Control LabelSiteLongitude{215};
constexpr tk::Control FieldSiteLongitude{216};
constexpr tk::Control LabelSiteAltitude{217};
constexpr tk::Control FieldSiteAltitude{218};
constexpr tk::Control LabelSiteZone{219};
constexpr tk::Control FieldSiteZone{220};
constexpr tk::Control LabelSiteBortle{221};
constexpr tk::Control FieldSiteBortle{222};
constexpr tk::Control LabelSiteSqm{223};
constexpr tk::Control FieldSiteSqm{224};
constexpr tk::Control LabelSiteNotes{225};
constexpr tk::Control FieldSiteNotes{226};
constexpr tk::Control ButtonSiteAdd{227};
constexpr tk::Control ButtonSiteSave{228};
constexpr tk::Control ButtonSiteDelete{229};
// All twenty controls in the order of their numbers. The array takes its size from this list, so a
// control declared above belongs to it only once it is also written here; a forgotten one gives no
// compile error.
inline constexpr std::array SitesControls = {
    ListSites,         LabelSiteName,  FieldSiteName,   LabelSiteLatitude, FieldSiteLatitude, LabelSiteLongitude,
    FieldSiteLongitude, LabelSiteAltitude, FieldSiteAltitude, LabelSiteZone, FieldSiteZone,     LabelSiteBortle,
    FieldSiteBortle,   LabelSiteSqm,   FieldSiteSqm,    LabelSiteNotes,    FieldSiteNotes,    ButtonSiteAdd,
    ButtonSiteSave,    ButtonSiteDelete};

}  // namespace form
