// SPDX-License-Identifier: GPL-3.0-or-later
// A stored sheet on paper: A4 pages in French with every field (long texts
// wrapped and continued on further pages, never cut), the photo scaled with
// its proportions kept, the sky of the observation at its site (else the
// Moon on the sheet's date), the catalogue's account of the object, and the
// file's name, the sheet's id and the page number in every footer.
#pragma once
#include <string>
#include <vector>

#include "store/sheet.h"
#include "toolkit/document.h"

namespace paper {

struct PrintedSheet {
  store::Sheet sheet;
  std::string fileName;  // the sheet file, e.g. "Orvenne.sqlite"
  std::string moonLine;  // "" leaves the Moon line out
  // « Label : value » lines of the sky at the sheet's site; when there are
  // some they stand instead of the Moon line.
  std::vector<std::string> skyLines{};
  // The catalogue's account of the observed object; none leaves it out.
  std::vector<std::string> objectLines{};
};

void DrawSheet(tk::Document& doc, const PrintedSheet& printed);

// « Fiche n° 12 – M31 », for print queues and viewers' title bars.
std::string SheetTitle(const store::Sheet& sheet);
// A file name for the exported sheet made of the id and the object's name,
// letters and digits only: « Fiche-12-M31.pdf ».
std::string SheetFileName(const store::Sheet& sheet);

}  // namespace paper
