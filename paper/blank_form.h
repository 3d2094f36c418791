// SPDX-License-Identifier: GPL-3.0-or-later
// The blank observation form: one A4 page in French, laid out for filling in
// by hand at the telescope (object, times, sky, instrument, a sketch circle
// and ruled lines for notes).
#pragma once
#include "toolkit/document.h"

namespace paper {

constexpr const char* kBlankFormTitle = "Fiche d'observation vierge";

void DrawBlankForm(tk::Document& doc);

}  // namespace paper
