// SPDX-License-Identifier: GPL-3.0-or-later
// The Instruments window's numbers: the window and its controls, apart from
// every other window's (control numbers count for the whole process).
#pragma once
#include <array>

#include "toolkit/handles.h"

namespace form {

constexpr tk::Window WindowInstruments{8};

constexpr tk::Control ListInstrumentKinds{120};
constexpr tk::Control ListInstruments{121};
constexpr tk::Control LabelInstrumentName{122};
constexpr tk::Control FieldInstrumentName{123};
constexpr tk::Control LabelInstrumentValue1{124};
constexpr tk::Control FieldInstrumentValue1{125};
constexpr tk::Control LabelInstrumentValue2{126};
constexpr tk::Control FieldInstrumentValue2{127};
constexpr tk::Control LabelInstrumentValue3{128};
constexpr tk::Control FieldInstrumentValue3{129};
constexpr tk::Control ButtonInstrumentAdd{130};
constexpr tk::Control ButtonInstrumentSave{131};
constexpr tk::Control ButtonInstrumentDelete{132};

// The value fields after the name and their labels, in their order.
inline constexpr std::array InstrumentValueFields = {FieldInstrumentValue1, FieldInstrumentValue2,
                                                     FieldInstrumentValue3};
inline constexpr std::array InstrumentValueLabels = {LabelInstrumentValue1, LabelInstrumentValue2,
                                                     LabelInstrumentValue3};

inline constexpr std::array InstrumentsControls = {
    ListInstrumentKinds,   ListInstruments,       LabelInstrumentName,   FieldInstrumentName,  LabelInstrumentValue1,
    FieldInstrumentValue1, LabelInstrumentValue2, FieldInstrumentValue2, LabelInstrumentValue3, FieldInstrumentValue3,
    ButtonInstrumentAdd,   ButtonInstrumentSave,  ButtonInstrumentDelete};

}  // namespace form
