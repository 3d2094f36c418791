// SPDX-License-Identifier: GPL-3.0-or-later
// Toolkit-private side of the date picker control (a QDateTimeEdit).
#pragma once
#include <cstdint>
#include <string>

#include "toolkit/types.h"

class QWidget;

namespace tk::detail {

// Qt's display format for a date mask: "%dd/%mm/%yyyy" -> "dd/MM/yyyy".
std::string QtDateFormat(const std::string& mask);

void SetPickerDate(QWidget* picker, std::int64_t date);
std::int64_t PickerDate(QWidget* picker);
// Text in the picker's mask; ignored when it names no date.
void SetPickerText(QWidget* picker, const std::string& text);
std::string PickerText(QWidget* picker);
void ApplyPickerColor(QWidget* picker, int slot, Color color);

}  // namespace tk::detail
