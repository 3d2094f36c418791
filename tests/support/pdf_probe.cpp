// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pdf_probe.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pdftest {

// Turns the output of poppler's programs into plain values that tests can compare. Paths go
// through Quote into a command line and Run collects what it prints. Info and Fonts pick fields
// out of those lines, while Text hands them back whole. Render takes another route: the program
// writes an image beside the PDF, which is read back and then deleted.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Within single quotes the shell takes everything literally except the quote itself, so each
    // one closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

std::string Run(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status != nullptr) *status = -1;
    return out;
  }
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  const int result = pclose(pipe);
  // A shell ended by a signal has no exit code and gives -1, like a pipe that would not open.
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return out;
}

PdfInfo Info(const std::string& pdf) {
  PdfInfo info;
  info.raw = Run("pdfinfo " + Quote(pdf) + " 2>&1");
  std::istringstream lines(info.raw);
  std::string line;
  while (std::getline(lines, line)) {
    // rfind from position 0 can match only at the start, so this is a prefix test.
    if (line.rfind("Pages:", 0) == 0) info.pages = std::stoi(line.substr(6));
    if (line.rfind("Page size:", 0) == 0) std::sscanf(line.c_str(), "Page size: %lf x %lf", &info.widthPt, &info.heightPt);
  }
  return info;
}

std::vector<FontRow> Fonts(const std::string& pdf) {
  std::vector<FontRow> rows;
  std::istringstream lines(Run("pdffonts " + Quote(pdf) + " 2>&1"));
  std::string line;
  int skip = 2;  // the heading and its underline
  while (std::getline(lines, line)) {
    if (skip > 0) {
      --skip;
      continue;
    }
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    // name type [encoding] emb sub uni object ID: "emb" is the 5th from the end.
    if (parts.size() < 6) continue;
    // Counting from the end copes with types of several words: "F CID TrueType Identity-H yes yes
    // yes 12 0" has 9 parts, and part 4 is emb.
    rows.push_back({parts[0], parts[parts.size() - 5] == "yes"});
  }
  return rows;
}

std::string Text(const std::string& pdf, int page) {
  std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return Run("pdftotext -enc UTF-8" + range + " " + Quote(pdf) + " - 2>/dev/null");
}

Raster::Rgb Raster::At(int x, int y) const {
  // Pixels lie row by row, three bytes each: with width 10, (2, 1) starts at byte 36. The caller
  // keeps x and y inside the raster.
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

Raster Render(const std::string& pdf, int page, int dpi) {
  Raster raster;
  const std::string base = pdf + ".render";
  const std::string p = std::to_string(page);
  // With -singlefile no page number is added to the name, so the path read below is known
  // beforehand.
  Run("pdftoppm -r " + std::to_string(dpi) + " -f " + p + " -l " + p + " -singlefile " + Quote(pdf) + " " +
      Quote(base) + " 2>/dev/null");
  const std::string ppm = base + ".ppm";
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  if (!(in >> magic >> raster.width >> raster.height >> maxValue) || magic != "P6" || maxValue != 255) return {};
  in.get();  // the one whitespace before the pixels
  raster.rgb.resize(static_cast<std::size_t>(raster.width) * raster.height * 3);
  in.read(reinterpret_cast<char*>(raster.rgb.data()), static_cast<std::streamsize>(raster.rgb.size()));
  if (!in) return {};
  std::filesystem::remove(ppm);
  return raster;
}

}  // namespace pdftest
