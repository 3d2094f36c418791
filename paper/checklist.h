// SPDX-License-Identifier: GPL-3.0-or-later
// An observing programme on one A4 page: its title, its progress line and one
// line per object with an empty or ticked box, in two columns (and a smaller
// type) when one column would not hold them all.
#pragma once
#include <string>
#include <vector>

#include "toolkit/document.h"

namespace paper {

struct ChecklistLine {
  std::string text;  // « M 42 – NGC 1976 – Grande nébuleuse d'Orion (Ori) »
  bool ticked = false;
};

struct Checklist {
  std::string title;     // « Programme Messier »
  std::string progress;  // « 47 objets observés sur 110 »
  std::vector<ChecklistLine> lines;
};

void DrawChecklist(tk::Document& doc, const Checklist& list);

}  // namespace paper
