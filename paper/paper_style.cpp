// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/paper_style.h"

namespace paper {

// Sets up the shared text styles and two drawing helpers, which measure their text through the
// document to place a rule and return a coordinate to go on from.
tk::TextStyle TitleStyle(double points) {
  tk::TextStyle style;
  style.family = "Carlito";
  style.points = points;
  style.bold = true;
  return style;
}

tk::TextStyle BodyStyle(bool bold, double points) {
  tk::TextStyle style;
  style.family = "Liberation Sans";
  style.points = points;
  style.bold = bold;
  return style;
}

tk::TextStyle SmallStyle() {
  tk::TextStyle style = BodyStyle(false, 8.0);
  style.color = kGrey;
  return style;
}

double LabelledRule(tk::Document& doc, double x, double y, double width, const std::string& label) {
  const tk::TextStyle style = BodyStyle();
  const double lineHeight = doc.LineHeight(style);
  doc.Text(x, y, label, style);
  // A long label shortens the rule and never moves its right end: with x = 15, width = 80 and a 20
  // mm label, the rule runs from 36.5 to 95.
  const double from = x + doc.TextWidth(label, style) + 1.5;
  // The rule sits just under the letters' baseline, where handwriting goes.
  const double ruleY = y + lineHeight * 0.85;
  doc.Line(from, ruleY, x + width, ruleY, kRule, kGrey);
  return x + width;
}

double SectionHeading(tk::Document& doc, double y, const std::string& text) {
  const tk::TextStyle style = TitleStyle(13);
  doc.Text(kMargin, y, text, style);
  const double below = y + doc.LineHeight(style);
  doc.Line(kMargin, below, doc.PageWidth() - kMargin, below, kRule, kLightGrey);
  return below + 2.0;
}

}  // namespace paper
