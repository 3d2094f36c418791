// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/blank_form.h"

#include <algorithm>
#include <string>
#include <utility>

#include "paper/paper_style.h"

namespace paper {
namespace {

// Draws the page from top to bottom around one running height, y: each part takes the top it may
// use, draws at mostly fixed horizontal positions and returns the top for the next part.
// DrawBlankForm chains the parts in page order, so a part made taller pushes down the ones after
// it. The sketch and notes come last and live on the height that is left, while the footer's place
// does not depend on y at all.
constexpr double kRow = 8.0;  // room for one handwritten line
constexpr double kBox = 3.6;  // tick boxes of the 1 to 5 scales

double Right(const tk::Document& doc) { return doc.PageWidth() - kMargin; }

// "Label : [] 1 [] 2 [] 3 [] 4 [] 5"
void Scale(tk::Document& doc, double x, double y, const std::string& label) {
  const tk::TextStyle style = BodyStyle();
  doc.Text(x, y, label, style);
  // The boxes start after the measured label, so a longer label moves the whole scale to the
  // right; the caller must leave room for it.
  double at = x + doc.TextWidth(label, style) + 3.0;
  const double lineHeight = doc.LineHeight(style);
  for (int value = 1; value <= 5; ++value) {
    // Text hangs from its top at y, so half the spare line height centres the box on its digit.
    doc.Rect(at, y + (lineHeight - kBox) / 2, kBox, kBox, kRule);
    doc.Text(at + kBox + 1.0, y, std::to_string(value), style);
    // The step is 3.6 + 7 = 10.6, which puts the fifth box 42.4 after the first; the 7 holds the
    // gap of 1, the digit and the space before the next box.
    at += kBox + 7.0;
  }
}

// A unit after a rule: "Température : ______ °C".
void RuleWithUnit(tk::Document& doc, double x, double y, double width, const std::string& label,
                  const std::string& unit) {
  const tk::TextStyle style = BodyStyle();
  const double unitWidth = doc.TextWidth(unit, style);
  // The unit ends exactly at x + width and the rule gives up that room: in a field of 80, a unit 5
  // wide leaves 80 - 5 - 1.5 = 73.5 for label and rule.
  LabelledRule(doc, x, y, width - unitWidth - 1.5, label);
  doc.Text(x + width - unitWidth, y, unit, style);
}

double Header(tk::Document& doc) {
  const tk::TextStyle name = TitleStyle(24);
  doc.Text(kMargin, kMargin, "Orvenne", name);
  tk::TextStyle kind = TitleStyle(16);
  kind.bold = false;
  const double nameHeight = doc.LineHeight(name);
  // Lowered by the difference of the two line heights, so that both lines end at the same height
  // although their sizes differ.
  doc.Text(kMargin, kMargin + nameHeight - doc.LineHeight(kind), "Fiche d'observation", kind, tk::TextAlign::Right,
           Right(doc) - kMargin);
  const double below = kMargin + nameHeight + 1.0;
  doc.Line(kMargin, below, Right(doc), below, kFrame);
  return below + 3.0;
}

double ObjectPart(tk::Document& doc, double y) {
  y = SectionHeading(doc, y, "Objet");
  LabelledRule(doc, kMargin, y, 95, "Nom :");
  // The right-hand field takes its width from the page, so it ends at the margin; the left one has
  // a fixed width and must end before 115.
  LabelledRule(doc, 115, y, Right(doc) - 115, "Autre nom :");
  y += kRow;
  LabelledRule(doc, kMargin, y, Right(doc) - kMargin, "Type :");
  return y + kRow + 2.0;
}

double WhenAndWherePart(tk::Document& doc, double y) {
  y = SectionHeading(doc, y, "Date, heures et lieu");
  LabelledRule(doc, kMargin, y, 60, "Date :");
  LabelledRule(doc, 80, y, Right(doc) - 80, "Lieu :");
  y += kRow;
  LabelledRule(doc, kMargin, y, 85, "Début, heure locale :");
  LabelledRule(doc, 105, y, Right(doc) - 105, "heure TU :");
  y += kRow;
  LabelledRule(doc, kMargin, y, 85, "Fin, heure locale :");
  LabelledRule(doc, 105, y, Right(doc) - 105, "heure TU :");
  return y + kRow + 2.0;
}

double SkyPart(tk::Document& doc, double y) {
  y = SectionHeading(doc, y, "Ciel");
  Scale(doc, kMargin, y, "Turbulence (seeing) :");
  Scale(doc, 112, y, "Transparence :");
  y += doc.LineHeight(BodyStyle()) + 0.5;
  doc.Text(kMargin, y, "De 1 (mauvaise) à 5 (excellente) : cochez une case.", SmallStyle());
  // The hint is small print, not a line to write on, so it takes 6 instead of a full row.
  y += kRow - 2.0;
  LabelledRule(doc, kMargin, y, 85, "Magnitude limite à l'œil nu :");
  RuleWithUnit(doc, 105, y, Right(doc) - 105, "Température :", "°C");
  y += kRow;
  LabelledRule(doc, kMargin, y, 85, "Lune, phase :");
  RuleWithUnit(doc, 105, y, Right(doc) - 105, "Éclairement :", "%");
  y += kRow;
  LabelledRule(doc, kMargin, y, Right(doc) - kMargin, "Vent :");
  return y + kRow + 2.0;
}

double InstrumentPart(tk::Document& doc, double y) {
  y = SectionHeading(doc, y, "Instrument");
  LabelledRule(doc, kMargin, y, Right(doc) - kMargin, "Instrument :");
  y += kRow;
  LabelledRule(doc, kMargin, y, 60, "Oculaire :");
  RuleWithUnit(doc, 80, y, 55, "Grossissement :", "×");
  LabelledRule(doc, 140, y, Right(doc) - 140, "Filtre :");
  return y + kRow + 2.0;
}

void SketchAndNotes(tk::Document& doc, double y) {
  y = SectionHeading(doc, y, "Croquis et notes");
  const double bottom = kFooterTop - 10.0;
  // The circle shrinks when the parts above grow. With 80 left, the diameter is 74 and, after the
  // 3 added below, the circle ends 3 above bottom; from 111 upwards it stays at 105.
  const double diameter = std::min(105.0, bottom - y - 6.0);
  y += 3.0;
  const double radius = diameter / 2;
  const double cx = kMargin + radius;
  const double cy = y + radius;
  doc.Circle(cx, cy, radius, kFrame);
  // Short ticks outside the four quarters help to place north and east.
  for (const auto& [dx, dy] : {std::pair{0.0, -1.0}, {0.0, 1.0}, {-1.0, 0.0}, {1.0, 0.0}}) {
    // Each pair is a unit direction from the centre, with y growing downwards: the tick runs from
    // the circle to 2.5 beyond it.
    doc.Line(cx + dx * radius, cy + dy * radius, cx + dx * (radius + 2.5), cy + dy * (radius + 2.5), kRule);
  }
  doc.Text(kMargin, cy + radius + 1.5, "Champ de l'oculaire : orientez-le (N, E) au crayon.", SmallStyle());

  const double notesX = kMargin + diameter + 8.0;
  doc.Text(notesX, y, "Notes", BodyStyle(true));
  // The first line lies 10 below the heading's top, leaving a full row to write in; the last one
  // may touch bottom but not pass it.
  for (double line = y + kRow + 2.0; line <= bottom; line += kRow) {
    doc.Line(notesX, line, Right(doc), line, kRule, kGrey);
  }
}

void Footer(tk::Document& doc) {
  doc.Line(kMargin, kFooterTop, Right(doc), kFooterTop, kRule, kLightGrey);
  doc.Text(kMargin, kFooterTop + 1.0, "Orvenne — carnet d'observation", SmallStyle());
}

}  // namespace

void DrawBlankForm(tk::Document& doc) {
  double y = Header(doc);
  y = ObjectPart(doc, y);
  y = WhenAndWherePart(doc, y);
  y = SkyPart(doc, y);
  y = InstrumentPart(doc, y);
  SketchAndNotes(doc, y);
  Footer(doc);
}

}  // namespace paper
