// SPDX-License-Identifier: GPL-3.0-or-later
// A stored sheet on paper with what its file and the catalogue know of it:
// the sky at a known site instead of the Moon line, the Moon line elsewhere,
// and the observed object's account whenever the catalogue names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/catalogue.h"
#include "paper/stored_sheet.h"
#include "store/sites.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/scratch_folder.h"
#include "toolkit/document.h"

namespace {

using store::SheetField;

// pdftotext puts a line break where the page wrapped a line.
std::string Unwrapped(std::string text) {
  for (char& c : text) c = c == '\n' ? ' ' : c;
  return text;
}

class StoredSheet : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Made());
    ASSERT_TRUE(store_.Open(folder_.Path() + "/Orvenne.sqlite").ok());
    const store::Site calern{0, "Plateau de Calern", 43.7533, 6.9217, 1270, "Europe/Paris", 3, {}, ""};
    ASSERT_TRUE(store::SiteBook(store_).Add(calern).ok());
    // As an unchecked import once stored it: no sky can be told there.
    const store::Site nowhere{0, "Mont Impossible", 43.7533, 6.9217, 1e308, "Europe/Paris", 3, {}, ""};
    ASSERT_TRUE(store::SiteBook(store_).Add(nowhere).ok());
  }

  // The sheet stored, read back for paper and written as a PDF: its text.
  std::string Printed(const std::string& name, const std::string& otherName, const std::string& date,
                      const std::string& time, const std::string& place, paper::PrintedSheet& printed) {
    store::Sheet sheet;
    sheet[SheetField::Name] = name;
    sheet[SheetField::OtherName] = otherName;
    sheet[SheetField::Date] = date;
    sheet[SheetField::Time] = time;
    sheet[SheetField::Place] = place;
    const store::StoreResult<std::int64_t> id = store_.Insert(sheet);
    EXPECT_TRUE(id.ok()) << id.status.message;
    std::string message;
    EXPECT_TRUE(paper::ReadPrintedSheet(store_, id.value, catalogue_, printed, &message)) << message;
    const std::string pdf = folder_.Path() + "/" + paper::SheetFileName(printed.sheet);
    std::string reason;
    EXPECT_TRUE(tk::WritePdf(pdf, {paper::SheetTitle(printed.sheet), "Orvenne"},
                             [&printed](tk::Document& doc) { paper::DrawSheet(doc, printed); },
                             tk::CreateMode::Replace, &reason))
        << reason;
    return Unwrapped(pdftest::Text(pdf));
  }

  testsupport::ScratchFolder folder_{"orvenne-stored-sheet"};
  store::SheetStore store_;
  const astro::Catalogue catalogue_;
};

TEST_F(StoredSheet, AKnownSitePrintsTheSkyElsewhereTheMoonLineStays) {
  struct Case {
    const char* label;
    const char* name;
    const char* otherName;
    const char* date;
    const char* place;
    bool sky;
    std::vector<const char*> shown, absent;
  };
  const Case cases[] = {
      {"M 42 on a January night at the site, the place typed loosely", "M 42", "", "14/01/2026",
       " plateau de CALERN", true,
       {"Ciel", "Instant (TU) : 2026-01-14T21:10:00Z", "Ciel : nuit", "Soleil : hauteur -", "Coucher du Soleil : ",
        "Nuit astronomique : de ", "Lune : éclairée à ", "Lever de la Lune : ", "Objet NGC 1976 : hauteur ",
        "masse d'air", "NGC 1976 (M 42)", "Orion", "(J2000)"},
       {"sous l'horizon"}},
      {"M 42 on a July evening: under the horizon", "M 42", "", "14/07/2026", "Plateau de Calern", true,
       {"Instant (TU) : 2026-07-14T20:10:00Z", "Objet NGC 1976 : hauteur -", "L'objet était sous l'horizon.",
        "NGC 1976 (M 42)"},
       {"masse d'air"}},
      {"the other name is looked up when the name is not", "Ma belle nébuleuse", "M42", "14/01/2026",
       "Plateau de Calern", true, {"Objet NGC 1976 : hauteur ", "NGC 1976 (M 42)"}, {}},
      {"an object the catalogue does not know", "Ma comète", "", "14/01/2026", "Plateau de Calern", true,
       {"Instant (TU) : 2026-01-14T21:10:00Z"}, {"Objet", "J2000"}},
      {"an unknown place keeps the Moon line", "M 42", "", "14/01/2026", "Jardin", false,
       {"Lune", "NGC 1976 (M 42)"}, {"Instant (TU)", "Objet NGC 1976 : hauteur"}},
      {"a date that cannot be read at the site", "M 42", "", "14 janvier", "Plateau de Calern", false,
       {"NGC 1976 (M 42)"}, {"Instant (TU)"}},
      {"a site stored at an elevation of no place on Earth keeps the Moon line", "M 42", "", "14/01/2026",
       "Mont Impossible", false, {"Lune", "NGC 1976 (M 42)"}, {"Instant (TU)", "nan", "inf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    paper::PrintedSheet printed;
    const std::string text = Printed(c.name, c.otherName, c.date, "22:10", c.place, printed);
    for (const char* want : c.shown)
      EXPECT_NE(text.find(want), std::string::npos) << "« " << want << " » is missing from:\n" << text;
    for (const char* unwanted : c.absent)
      EXPECT_EQ(text.find(unwanted), std::string::npos) << "« " << unwanted << " » is printed in:\n" << text;
    // The Moon line, worked out for every readable date, is printed only where the sky is not.
    if (!printed.moonLine.empty()) {
      EXPECT_EQ(text.find(printed.moonLine) != std::string::npos, !c.sky)
          << "Moon line « " << printed.moonLine << " » in:\n" << text;
    }
    EXPECT_EQ(c.sky, !printed.moonLine.empty() && !printed.skyLines.empty()) << text;
  }
}

}  // namespace
