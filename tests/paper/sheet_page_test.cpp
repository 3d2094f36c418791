// SPDX-License-Identifier: GPL-3.0-or-later
// A printed sheet as a user's PDF tools see it: every field, long texts
// continued over pages without loss, the photo's proportions, the footer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "paper/sheet_page.h"
#include "tests/support/pdf_probe.h"
#include "toolkit/document.h"

namespace {

using store::SheetField;

// The sheet most tests here start from. Its id 12 comes back in the footer as "fiche n° 12", and
// its eleven texts stand in field order, with \r\n between the lines of a longer one.
store::Sheet M31() {
  store::Sheet sheet;
  sheet.id = 12;
  sheet.texts = {"M31", "Galaxie d'Andromède", "Galaxie spirale", "05/11/2021", "22:10:00", "Plateau de Calern",
                 "Nouvelle lune\r\nTempérature 4 °C", "Transparence excellente\r\nPas de vent", "Dobson 254/1200",
                 "Oculaire 32 mm\r\nChercheur coudé", "Noyau brillant, bras à peine visibles.\r\nM32 et M110 vues."};
  return sheet;
}

// PNG is lossless and the image has one colour throughout, so the colour given here can be looked
// for again in the rendered page.
std::vector<unsigned char> FlatPng(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

class SheetPage : public testing::Test {
 protected:
  // Process id and test name together give each test a folder of its own, so parallel runs do not
  // meet.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("orvenne-sheet-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  // ORVENNE_KEEP_PDF=1 keeps the files for a look.
  void TearDown() override {
    if (std::getenv("ORVENNE_KEEP_PDF") == nullptr) std::filesystem::remove_all(dir_);
  }
  // Uses EXPECT because an ASSERT cannot stand in a function that returns a value; after a failed
  // write the caller still gets the path, and its own checks fail too.
  std::string Write(const paper::PrintedSheet& printed, const std::string& name = "sheet.pdf") {
    const std::string pdf = (dir_ / name).string();
    std::string reason;
    EXPECT_TRUE(tk::WritePdf(pdf, {paper::SheetTitle(printed.sheet), "Orvenne"},
                             [&printed](tk::Document& doc) { paper::DrawSheet(doc, printed); },
                             tk::CreateMode::Replace, &reason))
        << reason;
    return pdf;
  }

  std::filesystem::path dir_;
};

// pdftotext puts a line break where the page wrapped a line.
std::string Unwrapped(std::string text) {
  // Each break becomes one space, so a phrase that the page wrapped between two words can be found
  // again as written.
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

TEST_F(SheetPage, ShowsEveryFieldTheMoonAndTheFooterOnOneA4Page) {
  const paper::PrintedSheet printed{M31(), "Orvenne.sqlite", "Premier croissant, éclairée à 2 % (le 05/11/2021 à 22:10)"};
  const std::string pdf = Write(printed);
  const pdftest::PdfInfo info = pdftest::Info(pdf);
  EXPECT_EQ(info.pages, 1) << info.raw;
  EXPECT_NEAR(info.heightPt, 841.89, 0.5) << info.raw;
  const std::string text = Unwrapped(pdftest::Text(pdf));
  std::vector<std::string> expected = {"Autre nom", "Type", "Date", "Heure", "Lieu", "Instrument(s)", "Lune",
                                       "Informations complémentaires", "Conditions atmosphériques",
                                       "Équipement(s)", "Détails de l'observation", printed.moonLine,
                                       "Orvenne.sqlite — fiche n° 12", "page 1"};
  for (const std::string& field : printed.sheet.texts) {
    // Multi-line texts come back one line at a time.
    std::string::size_type start = 0;
    // Cuts the text at each \r\n. For "Transparence excellente\r\nPas de vent" the break is found
    // at 23, the first piece is stored and the next starts at 25; no further break is found, so
    // the rest is stored and the loop ends. A text without a break is stored whole.
    while (start <= field.size()) {
      const auto end = field.find("\r\n", start);
      expected.push_back(field.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 2;
    }
  }
  for (const std::string& want : expected) {
    EXPECT_NE(text.find(want), std::string::npos) << "\"" << want << "\" is missing from:\n" << text;
  }
  for (const auto& font : pdftest::Fonts(pdf)) EXPECT_TRUE(font.embedded) << font.name << " is not embedded";
}

TEST_F(SheetPage, WithoutAMoonLineLeavesItOut) {
  const std::string text = pdftest::Text(Write({M31(), "Orvenne.sqlite", ""}));
  // The search minds capitals: the sheet's own text has "Nouvelle lune" in small letters, so only
  // the label or a Moon line could match.
  EXPECT_EQ(text.find("Lune"), std::string::npos) << text;
}

// 100 000 characters of details run over several pages; every word arrives,
// in order, and every page has its footer.
TEST_F(SheetPage, AHundredThousandCharacterDetailFlowsOverPagesWithoutLoss) {
  store::Sheet sheet = M31();
  std::string details;
  int words = 0;
  while (details.size() < 100000) {
    // Numbered words make a loss or a swap visible, and every 97th word ends its line, so the text
    // has both wrapped lines and real breaks.
    details += "mot" + std::to_string(words) + (words % 97 == 96 ? "\r\n" : " ");
    ++words;
  }
  // The cut may fall inside the last word or its separator, so the end is trimmed and the last
  // word is taken from what is left.
  details.resize(100000);
  while (details.back() == ' ' || details.back() == '\n' || details.back() == '\r') details.pop_back();
  const std::string lastWord = details.substr(details.find_last_of(" \n") + 1);
  sheet[SheetField::Details] = details;
  const std::string pdf = Write({sheet, "Orvenne.sqlite", ""});

  const pdftest::PdfInfo info = pdftest::Info(pdf);
  // Wide bounds, about 1,700 to 6,700 characters a page, so small changes of font or margin do not
  // fail the test.
  EXPECT_GE(info.pages, 15) << info.raw;
  EXPECT_LE(info.pages, 60) << info.raw;
  const std::string text = pdftest::Text(pdf);
  EXPECT_NE(text.find(lastWord), std::string::npos) << "the last word " << lastWord << " is missing";
  // Every word, in order: nothing dropped at a line or page break.
  std::string::size_type at = 0;
  // Leaves out the last word, which may have been cut short and was looked for above. The search
  // position only moves forward, so a word printed too early is not found.
  for (int i = 0; i < words - 1; ++i) {
    const std::string word = "mot" + std::to_string(i);
    const auto found = text.find(word, at);
    ASSERT_NE(found, std::string::npos) << word << " is missing (or out of order) after offset " << at;
    at = found + word.size();
  }
  for (int page = 1; page <= info.pages; ++page) {
    const std::string pageText = pdftest::Text(pdf, page);
    EXPECT_NE(pageText.find("Orvenne.sqlite — fiche n° 12"), std::string::npos) << "no footer on page " << page;
    EXPECT_NE(pageText.find("page " + std::to_string(page)), std::string::npos) << "no number on page " << page;
  }
}

// Where the photo's colour shows on the first page: its box in pixels.
struct Found {
  // Starts inside out, so the first matching pixel sets all four sides. If right is still -1, no
  // pixel matched and the ratio means nothing.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  // Both edges belong to the box, hence the + 1: from 10 to 19 is 10 pixels.
  double Ratio() const { return double(right - left + 1) / double(bottom - top + 1); }
};

Found FindColour(const pdftest::Raster& page, int r, int g, int b) {
  Found box;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      const auto p = page.At(x, y);
      // Rendering may shift a colour slightly, so each channel may be off by up to 11.
      if (std::abs(p.r - r) < 12 && std::abs(p.g - g) < 12 && std::abs(p.b - b) < 12) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
  }
  return box;
}

TEST_F(SheetPage, PhotosKeepTheirProportions) {
  struct Case {
    const char* name;
    int width, height;
  };
  for (const Case& c : {Case{"portrait", 300, 600}, Case{"landscape", 1600, 900}, Case{"square", 500, 500},
                        Case{"panorama", 2000, 250}}) {
    SCOPED_TRACE(c.name);
    store::Sheet sheet = M31();
    sheet.photo = FlatPng(c.width, c.height, QColor(200, 30, 40));
    const std::string pdf = Write({sheet, "Orvenne.sqlite", ""}, std::string(c.name) + ".pdf");
    const pdftest::Raster page = pdftest::Render(pdf, 1, 100);
    ASSERT_GT(page.width, 0);
    const Found box = FindColour(page, 200, 30, 40);
    // Must come before Ratio is used, and stops the test if the photo was not drawn.
    ASSERT_GE(box.right, 0) << "the photo's colour is nowhere on the page";
    const double want = double(c.width) / c.height;
    // Dividing by the wanted ratio makes the 5 % relative, as strict for the portrait's 0.5 as for
    // the panorama's 8.
    EXPECT_NEAR(box.Ratio() / want, 1.0, 0.05)
        << "photo shown " << box.right - box.left + 1 << " x " << box.bottom - box.top + 1 << " px at ("
        << box.left << ", " << box.top << "), proportions " << box.Ratio() << " instead of " << want;
    // It lies inside the page's right-hand margin and not over the footer.
    EXPECT_LE(box.right, page.width - 15 * 100 / 25.4 + 2);
    // Asks for more than clearing the footer: the photo must end in the upper half of the page.
    EXPECT_LT(box.bottom, page.height / 2);
  }
}

TEST_F(SheetPage, AnUnreadablePhotoIsSaidSoAndTheRestIsPrinted) {
  store::Sheet sheet = M31();
  // Nine bytes that are no image. Write still expects success, so a bad photo must not stop the
  // sheet from being printed.
  sheet.photo = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  const std::string text = pdftest::Text(Write({sheet, "Orvenne.sqlite", ""}));
  EXPECT_NE(text.find("Photo illisible"), std::string::npos) << text;
  EXPECT_NE(text.find("Plateau de Calern"), std::string::npos) << text;
}

TEST(SheetFileName, KeepsOnlyLettersAndDigitsOfTheName) {
  struct Case {
    std::int64_t id;
    std::string name;
    std::string file;
  };
  // A run of other characters becomes one hyphen, with none left at either end. Accented letters
  // count as others, so "L'Étoile" gives "L-toile", and a name with nothing to keep, such as "-",
  // gives the same form as an empty one.
  for (const Case& c : {Case{12, "M31", "Fiche-12-M31.pdf"}, Case{3, "../../etc/passwd", "Fiche-3-etc-passwd.pdf"},
                        Case{7, "L'Étoile du berger", "Fiche-7-L-toile-du-berger.pdf"}, Case{9, "", "Fiche-9.pdf"},
                        Case{4, "-", "Fiche-4.pdf"}, Case{5, "NGC 7000 / « Amérique »", "Fiche-5-NGC-7000-Am-rique.pdf"}}) {
    store::Sheet sheet;
    sheet.id = c.id;
    sheet[SheetField::Name] = c.name;
    EXPECT_EQ(paper::SheetFileName(sheet), c.file) << "name \"" << c.name << "\"";
  }
}

}  // namespace
