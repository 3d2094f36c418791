// SPDX-License-Identifier: GPL-3.0-or-later
// Where each control of the main window's form stands, from the one layout
// file (main_window_layout.inc), for code that builds or checks the form.
#pragma once
#include <array>

#include "toolkit/handles.h"
#include "ui/main_window_ids.h"

namespace ui {

struct FormPlace {
  tk::Control number;
  int x, y, w, h;
};

inline constexpr std::array kFormPlaces = {
#define FORM_CONTROL(number, kind, x, y, w, h, text, face, name) FormPlace{form::number, x, y, w, h},
#define SEARCH_CONTROL(number, kind, x, y, w, h, text, face, name) FormPlace{form::number, x, y, w, h},
#include "ui/main_window_layout.inc"
#undef FORM_CONTROL
#undef SEARCH_CONTROL
};

// The place of a form control; a control the layout does not hold is a
// programming error, answered with an empty place at 0, 0.
constexpr FormPlace PlaceOf(tk::Control control) {
  for (const FormPlace& place : kFormPlaces)
    if (place.number == control) return place;
  return FormPlace{control, 0, 0, 0, 0};
}

}  // namespace ui
