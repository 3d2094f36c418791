// SPDX-License-Identifier: GPL-3.0-or-later
// Reads PDF files the way a user's tools would, through poppler's command-line
// programs (pdfinfo, pdffonts, pdftotext, pdftoppm), for tests of printed pages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pdftest {

// Runs a shell command and returns its standard output; exit status in *status.
std::string Run(const std::string& command, int* status = nullptr);
std::string Quote(const std::string& text);  // for the shell

struct PdfInfo {
  int pages = 0;
  double widthPt = 0;  // first page
  double heightPt = 0;
  std::string raw;     // pdfinfo's whole output
};
PdfInfo Info(const std::string& pdf);

struct FontRow {
  std::string name;  // as pdffonts prints it, e.g. "ABCDEF+Carlito-Bold"
  bool embedded = false;
};
std::vector<FontRow> Fonts(const std::string& pdf);

// The text of one page (1-based), or of all pages for page 0.
std::string Text(const std::string& pdf, int page = 0);

// One page rendered to RGB pixels.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  struct Rgb { int r, g, b; };
  Rgb At(int x, int y) const;
};
Raster Render(const std::string& pdf, int page, int dpi);

}  // namespace pdftest
