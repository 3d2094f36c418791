// SPDX-License-Identifier: GPL-3.0-or-later
// The programme's checklist page; see checklist.h.
#include "paper/checklist.h"

#include <algorithm>
#include <cstddef>

namespace paper {
namespace {

constexpr double kMargin = 12.0;  // millimetres
constexpr double kColumnGap = 6.0;
constexpr double kMinPoints = 5.0;

// Cut at the end, with an ellipsis, so that one line never runs into the
// next column.
std::string Fitted(tk::Document& doc, const std::string& text, const tk::TextStyle& style, double width) {
  if (doc.TextWidth(text, style) <= width) return text;
  std::string cut = text;
  while (!cut.empty()) {
    // One whole UTF-8 character at a time.
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    if (!cut.empty()) cut.pop_back();
    if (doc.TextWidth(cut + "…", style) <= width) return cut + "…";
  }
  return cut;
}

void Box(tk::Document& doc, double x, double y, double side, bool ticked) {
  doc.Rect(x, y, side, side, 0.25);
  if (!ticked) return;
  doc.Line(x + side * 0.2, y + side * 0.55, x + side * 0.42, y + side * 0.8, 0.4);
  doc.Line(x + side * 0.42, y + side * 0.8, x + side * 0.85, y + side * 0.2, 0.4);
}

}  // namespace

void DrawChecklist(tk::Document& doc, const Checklist& list) {
  const double width = doc.PageWidth() - 2 * kMargin;
  double y = kMargin;
  tk::TextStyle title;
  title.points = 16;
  title.bold = true;
  doc.Text(kMargin, y, list.title, title);
  y += doc.LineHeight(title);
  tk::TextStyle progress;
  progress.points = 11;
  doc.Text(kMargin, y, list.progress, progress);
  y += doc.LineHeight(progress) * 1.5;

  const double height = doc.PageHeight() - kMargin - y;
  const std::size_t count = list.lines.size();
  // One column while it fits at a readable size, else two, the type made
  // smaller until every line is on the page.
  tk::TextStyle line;
  line.points = 10;
  std::size_t columns = 1;
  for (;;) {
    const double lineHeight = doc.LineHeight(line);
    const auto perColumn = static_cast<double>((count + columns - 1) / columns);
    if (perColumn * lineHeight <= height) break;
    if (columns == 1) {
      columns = 2;
    } else if (line.points > kMinPoints) {
      line.points -= 0.5;
    } else {
      break;
    }
  }
  const std::size_t perColumn = std::max<std::size_t>(1, (count + columns - 1) / columns);
  const double columnWidth = (width - kColumnGap * static_cast<double>(columns - 1)) / static_cast<double>(columns);
  const double lineHeight = doc.LineHeight(line);
  const double side = lineHeight * 0.7;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t column = i / perColumn;
    const double x = kMargin + static_cast<double>(column) * (columnWidth + kColumnGap);
    const double top = y + static_cast<double>(i % perColumn) * lineHeight;
    Box(doc, x, top + (lineHeight - side) / 2, side, list.lines[i].ticked);
    const double textX = x + side * 1.6;
    doc.Text(textX, top, Fitted(doc, list.lines[i].text, line, columnWidth - (textX - x)), line);
  }
}

}  // namespace paper
