// SPDX-License-Identifier: GPL-3.0-or-later
// The About window's numbers: the window and its controls (each text's font
// is numbered after its control).
#pragma once
#include <array>

#include "toolkit/handles.h"

namespace form {

constexpr tk::Window WindowAbout{3};
constexpr tk::Control ImageAboutBanner{45};
constexpr tk::Control LabelAboutVersion{46};
constexpr tk::Control LabelAboutIconCredit{47};
constexpr tk::Control LinkAboutIcons{48};
constexpr tk::Control LabelAboutNotice{49};
constexpr tk::Control LabelAboutAuthor{50};
constexpr tk::Control ButtonAboutOk{51};
constexpr tk::Control LabelAboutComponents{52};
constexpr tk::Control LabelAboutCredit1{53};
constexpr tk::Control LabelAboutCredit2{54};
constexpr tk::Control LabelAboutCredit3{55};
constexpr tk::Control LabelAboutLicence{58};
constexpr tk::Control LabelAboutCredit4{59};
inline constexpr std::array AboutControls = {
    ImageAboutBanner, LabelAboutVersion, LabelAboutIconCredit, LinkAboutIcons,    LabelAboutNotice, LabelAboutAuthor,
    ButtonAboutOk,    LabelAboutComponents, LabelAboutCredit1, LabelAboutCredit2, LabelAboutCredit3,
    LabelAboutLicence, LabelAboutCredit4};

}  // namespace form
