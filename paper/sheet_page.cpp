// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/sheet_page.h"

#include <algorithm>
#include <array>
#include <utility>

#include "paper/paper_style.h"
#include "toolkit/text_flow.h"

namespace paper {
namespace {

using store::SheetField;

// Lays a sheet out over as many pages as its texts need. DrawSheet puts the footer and band on the
// first page itself, then sends the name, the rows and the long sections through one TextFlow,
// whose callback draws the same footer and band on further pages. All of them advance the flow's
// single position, so the order of calls is the order on paper. The photo is drawn outside the
// flow: the rows are narrowed to leave it room, and the flow is moved below it before the sections
// start.
constexpr double kLabelWidth = 32.0;
constexpr double kPhotoBox = 72.0;       // the photo's square on the first page
constexpr double kPhotoGap = 5.0;
// Text stops at 282 mm, 3 mm above the footer line.
constexpr double kFlowBottom = kFooterTop - 3.0;
// 72 mm is about 2.83 inches, so 900 pixels come to some 318 dpi.
constexpr int kPhotoPixels = 900;        // about 300 dpi over the photo's box

// The right end of the text area: 210 - 15 = 195 mm on A4. Callers subtract kMargin again when
// they need its width, 180 mm.
double Right(const tk::Document& doc) { return doc.PageWidth() - kMargin; }

std::string IdText(const store::Sheet& sheet) { return "n° " + std::to_string(sheet.id); }

// The band at the top of every page; returns where the text starts below it.
double Band(tk::Document& doc, const store::Sheet& sheet) {
  const tk::TextStyle style = TitleStyle(11);
  doc.Text(kMargin, kMargin, "Orvenne — fiche d'observation", style);
  doc.Text(kMargin, kMargin, IdText(sheet), style, tk::TextAlign::Right, Right(doc) - kMargin);
  const double below = kMargin + doc.LineHeight(style) + 0.5;
  doc.Line(kMargin, below, Right(doc), below, kFrame);
  return below + 4.0;
}

void Footer(tk::Document& doc, const PrintedSheet& printed) {
  doc.Line(kMargin, kFooterTop, Right(doc), kFooterTop, kRule, kLightGrey);
  const std::string left = printed.fileName + " — fiche " + IdText(printed.sheet);
  doc.Text(kMargin, kFooterTop + 1.0, left, SmallStyle());
  // The number is the page count at the moment of drawing, so a footer must be drawn while its
  // page is still the last one.
  doc.Text(kMargin, kFooterTop + 1.0, "page " + std::to_string(doc.PageCount()), SmallStyle(), tk::TextAlign::Right,
           Right(doc) - kMargin);
}

// "Label   value wrapped in the rest of the width", continued over pages.
void Row(tk::TextFlow& flow, tk::Document& doc, double right, const std::string& label, const std::string& value) {
  const tk::TextStyle labelStyle = BodyStyle(true);
  const tk::TextStyle valueStyle = BodyStyle();
  const double lineHeight = std::max(doc.LineHeight(labelStyle), doc.LineHeight(valueStyle));
  // Wraps to what is left after the label column: 195 - 15 - 32 = 148 mm across the page, but 71
  // mm beside the photo, where right is 118.
  const std::vector<std::string> lines = doc.WrapText(value, valueStyle, right - kMargin - kLabelWidth);
  bool first = true;
  for (const std::string& line : lines) {
    // Space is reserved line by line, so a long value can break between two pages; the label goes
    // with its first line only.
    const double at = flow.Reserve(lineHeight);
    if (first) doc.Text(kMargin, at, label, labelStyle);
    first = false;
    // An empty line draws nothing but has already taken its height, which keeps blank lines inside
    // a value.
    if (!line.empty()) doc.Text(kMargin + kLabelWidth, at, line, valueStyle);
  }
  flow.Skip(1.2);
}

void Section(tk::TextFlow& flow, tk::Document& doc, const std::string& heading, const std::string& text) {
  const tk::TextStyle style = TitleStyle(13);
  // A heading never ends a page alone: it needs room for one line under it.
  const double headingHeight = doc.LineHeight(style) + 2.0;
  const double at = flow.Reserve(headingHeight + doc.LineHeight(BodyStyle()));
  // Hands back the body line that was reserved only to keep the heading company; Paragraph takes
  // its own lines, and without this a gap would open under the heading.
  flow.Skip(-doc.LineHeight(BodyStyle()));
  doc.Text(kMargin, at, heading, style);
  doc.Line(kMargin, at + doc.LineHeight(style), Right(doc), at + doc.LineHeight(style), kRule, kLightGrey);
  flow.Paragraph(kMargin, Right(doc) - kMargin, text, BodyStyle());
  flow.Skip(3.0);
}

// One line each: the rows wrap every line on its own.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// The photo in its box at the first page's top right; returns the box's bottom.
double Photo(tk::Document& doc, const std::vector<unsigned char>& bytes, double top) {
  const double left = Right(doc) - kPhotoBox;
  const tk::DocPicture picture = doc.AddPicture(bytes, kPhotoPixels, kPhotoPixels);
  // Without a picture the whole square is framed around a notice, and its full height is returned
  // so that the text below still clears it.
  if (picture == 0) {
    doc.Rect(left, top, kPhotoBox, kPhotoBox, kRule, kGrey);
    doc.Text(left, top + kPhotoBox / 2 - 3, "Photo illisible", SmallStyle(), tk::TextAlign::Center, kPhotoBox);
    return top + kPhotoBox;
  }
  const tk::PictureBox box =
      tk::FitPicture(doc.PictureWidth(picture), doc.PictureHeight(picture), left, top, kPhotoBox, kPhotoBox);
  // Pictures narrower than the box sit at its right edge, next to the margin.
  const double shift = (left + kPhotoBox) - (box.x + box.w);
  // Uses top, not box.y, so the picture starts level with the rows beside it. For a box 36 mm wide
  // placed 18 mm in, the shift is 72 - 54 = 18 mm.
  doc.DrawPicture(picture, box.x + shift, top, box.w, box.h);
  doc.Rect(box.x + shift, top, box.w, box.h, kRule, kGrey);
  return top + box.h;
}

}  // namespace

std::string SheetTitle(const store::Sheet& sheet) {
  return "Fiche " + IdText(sheet) + " – " + sheet[SheetField::Name];
}

std::string SheetFileName(const store::Sheet& sheet) {
  std::string name = "Fiche-" + std::to_string(sheet.id);
  std::string part;
  // Works byte by byte and turns each run of other bytes into one dash, never a leading one: "M 31
  // (Andromède)" becomes "M-31-Androm-de" once the trailing dash is trimmed.
  for (const unsigned char c : sheet[SheetField::Name]) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (plain) part.push_back(static_cast<char>(c));
    else if (!part.empty() && part.back() != '-') part.push_back('-');
    // Only ASCII has been kept, so stopping at 40 bytes cannot split a character.
    if (part.size() >= 40) break;
  }
  while (!part.empty() && part.back() == '-') part.pop_back();
  // A name without a single plain letter or digit leaves just the id, as in "Fiche-12.pdf".
  if (!part.empty()) name += "-" + part;
  return name + ".pdf";
}

void DrawSheet(tk::Document& doc, const PrintedSheet& printed) {
  const store::Sheet& sheet = printed.sheet;
  tk::TextFlow flow(doc, kMargin, kFlowBottom, [&printed](tk::Document& page) {
    Footer(page, printed);
    return Band(page, printed.sheet);
  });
  Footer(doc, printed);
  // Band returns a position on the page while Skip takes a distance, hence the subtraction of the
  // flow's starting height: a band ending at 24.5 means skipping 9.5 mm.
  flow.Skip(Band(doc, sheet) - kMargin);

  flow.Paragraph(kMargin, Right(doc) - kMargin, sheet[SheetField::Name], TitleStyle(20));
  flow.Skip(2.0);

  // Read only after the name is set, since a long name may wrap and push the photo and rows down.
  const double blockTop = flow.Y();
  double photoBottom = blockTop;
  double rowsRight = Right(doc);
  if (!sheet.photo.empty()) {
    photoBottom = Photo(doc, sheet.photo, blockTop);
    // Stays in force for every row, even those that end up below the photo or on another page.
    rowsRight = Right(doc) - kPhotoBox - kPhotoGap;
  }
  const std::array<std::pair<const char*, SheetField>, 6> rows = {{{"Autre nom", SheetField::OtherName},
                                                                   {"Type", SheetField::Type},
                                                                   {"Date", SheetField::Date},
                                                                   {"Heure", SheetField::Time},
                                                                   {"Lieu", SheetField::Place},
                                                                   {"Instrument(s)", SheetField::Instruments}}};
  for (const auto& [label, field] : rows) Row(flow, doc, rowsRight, label, sheet[field]);
  if (!printed.objectLines.empty()) Row(flow, doc, rowsRight, "Objet", Joined(printed.objectLines));
  if (!printed.skyLines.empty()) Row(flow, doc, rowsRight, "Ciel", Joined(printed.skyLines));
  else if (!printed.moonLine.empty()) Row(flow, doc, rowsRight, "Lune", printed.moonLine);
  // Applies on the first page only, as photoBottom means nothing on a later one. With the photo
  // ending at 110 and the rows at 90, the flow skips 24 mm.
  if (flow.PagesStarted() == 0 && flow.Y() < photoBottom + 4.0) flow.Skip(photoBottom + 4.0 - flow.Y());
  flow.Skip(2.0);

  Section(flow, doc, "Informations complémentaires", sheet[SheetField::ExtraInfo]);
  Section(flow, doc, "Conditions atmosphériques", sheet[SheetField::Atmosphere]);
  Section(flow, doc, "Équipement(s)", sheet[SheetField::Equipment]);
  Section(flow, doc, "Détails de l'observation", sheet[SheetField::Details]);
}

}  // namespace paper
