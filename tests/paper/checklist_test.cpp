// SPDX-License-Identifier: GPL-3.0-or-later
// A programme's checklist as a user's PDF tools see it: one A4 page holding
// every object, however many and however long their lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "paper/checklist.h"
#include "tests/support/pdf_probe.h"
#include "toolkit/document.h"

namespace {

// The process id keeps test runs going on at the same time from writing over each other's files.
std::string PdfPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("orvenne-checklist-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

TEST(Checklist, EveryObjectOnOnePageEvenWithLongNames) {
  // A short list and a long one: the page must hold both without running on to a second.
  for (const std::size_t count : {std::size_t{12}, std::size_t{110}}) {
    // Even-numbered lines are passed as true below, so count / 2 is their exact number: 6 of 12,
    // or 55 of 110.
    paper::Checklist list{"Programme Messier", std::to_string(count / 2) + " objets observés sur 110", {}};
    // The closing Y makes each marker unique in the text: a search for X1 alone would also match
    // X12, while X1Y matches only the first line.
    for (std::size_t i = 1; i <= count; ++i)
      list.lines.push_back({"X" + std::to_string(i) + "Y – NGC " + std::to_string(i * 7) +
                                " – un nom d'objet particulièrement long pour une colonne de la page (Ori)",
                            i % 2 == 0});
    const std::string pdf = PdfPath(std::to_string(count) + ".pdf");
    std::string reason;
    ASSERT_TRUE(tk::WritePdf(pdf, {"Programme Messier", "Orvenne"},
                             [&list](tk::Document& doc) { paper::DrawChecklist(doc, list); },
                             tk::CreateMode::Replace, &reason))
        << reason;
    const pdftest::PdfInfo info = pdftest::Info(pdf);
    EXPECT_EQ(info.pages, 1) << count << " lines: " << info.raw;
    const std::string text = pdftest::Text(pdf);
    EXPECT_NE(text.find("Programme Messier"), std::string::npos) << text;
    EXPECT_NE(text.find(list.progress), std::string::npos) << text;
    for (std::size_t i = 1; i <= count; ++i)
      EXPECT_NE(text.find("X" + std::to_string(i) + "Y"), std::string::npos) << "line " << i << " of " << count;
    // The checks after writing are EXPECTs, which do not end the test, so the file is removed even
    // when one of them fails.
    std::filesystem::remove(pdf);
  }
}

}  // namespace
