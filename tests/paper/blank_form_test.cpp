// SPDX-License-Identifier: GPL-3.0-or-later
// The blank observation form as a user's PDF tools see it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "paper/blank_form.h"
#include "tests/support/pdf_probe.h"
#include "toolkit/document.h"

namespace {

class BlankForm : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("orvenne-blank-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    pdf_ = (dir_ / "Fiche.pdf").string();
    std::string reason;
    ASSERT_TRUE(tk::WritePdf(pdf_, {paper::kBlankFormTitle, "Orvenne"}, paper::DrawBlankForm,
                             tk::CreateMode::NewOnly, &reason))
        << reason;
  }
  // ORVENNE_KEEP_PDF=1 keeps the file for a look.
  void TearDown() override {
    if (std::getenv("ORVENNE_KEEP_PDF") == nullptr) std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  std::string pdf_;
};

TEST_F(BlankForm, IsOneA4PageWithEveryFontEmbedded) {
  const pdftest::PdfInfo info = pdftest::Info(pdf_);
  EXPECT_EQ(info.pages, 1) << info.raw;
  EXPECT_NEAR(info.widthPt, 595.28, 0.5) << info.raw;
  EXPECT_NEAR(info.heightPt, 841.89, 0.5) << info.raw;

  const auto fonts = pdftest::Fonts(pdf_);
  bool carlito = false;
  bool liberation = false;
  for (const auto& font : fonts) {
    EXPECT_TRUE(font.embedded) << font.name << " is not embedded";
    carlito = carlito || font.name.find("Carlito") != std::string::npos;
    liberation = liberation || font.name.find("LiberationSans") != std::string::npos;
  }
  EXPECT_TRUE(carlito && liberation) << "fonts used: " << fonts.size() << ", Carlito " << carlito
                                     << ", Liberation Sans " << liberation;
}

// Every entry the observer fills in is there as text (not a picture of text).
TEST_F(BlankForm, HoldsEveryEntryAsText) {
  const std::string text = pdftest::Text(pdf_);
  for (const char* entry :
       {"Orvenne", "Fiche d'observation", "Nom :", "Autre nom :", "Type :", "Date :", "Lieu :",
        "Début, heure locale :", "Fin, heure locale :", "heure TU :", "Turbulence (seeing) :", "Transparence :",
        "Magnitude limite à l'œil nu :", "Lune, phase :", "Éclairement :", "Température :", "Vent :",
        "Instrument :", "Oculaire :", "Grossissement :", "Filtre :", "Croquis et notes", "Notes"}) {
    EXPECT_NE(text.find(entry), std::string::npos) << "\"" << entry << "\" is missing from:\n" << text;
  }
}

// The sketch circle: a round outline whose inside stays white, big enough to
// draw in (at least 8 cm across).
TEST_F(BlankForm, HasALargeEmptyCircleForTheSketch) {
  constexpr int kDpi = 72;
  const pdftest::Raster page = pdftest::Render(pdf_, 1, kDpi);
  ASSERT_GT(page.width, 0) << "pdftoppm rendered nothing";
  // Rows cut by the circle start with two dark runs (its left and right
  // arcs) with only white between them; the circle is the tallest stack of
  // such rows.
  auto ringRow = [&](int y) {
    int runs = 0;
    int firstEnd = -1;
    int secondStart = -1;
    bool inRun = false;
    for (int x = 0; x < page.width && runs <= 2; ++x) {
      const bool dark = page.At(x, y).r < 220;  // thin lines come out grey
      if (dark && !inRun) {
        ++runs;
        if (runs == 2) secondStart = x;
      }
      if (!dark && inRun && runs == 1) firstEnd = x;
      inRun = dark;
    }
    return runs >= 2 && secondStart - firstEnd > 20;
  };
  int bestTop = 0;
  int bestHeight = 0;
  for (int y = 0, top = -1; y <= page.height; ++y) {
    const bool ring = y < page.height && ringRow(y);
    if (ring && top < 0) top = y;
    if (!ring && top >= 0) {
      if (y - top > bestHeight) {
        bestTop = top;
        bestHeight = y - top;
      }
      top = -1;
    }
  }
  const double heightMm = bestHeight * 25.4 / kDpi;
  EXPECT_GT(heightMm, 80.0) << "the tallest empty ring spans rows " << bestTop << ".." << bestTop + bestHeight
                            << " at " << kDpi << " dpi (" << heightMm << " mm)";
}

}  // namespace
