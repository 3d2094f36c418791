// SPDX-License-Identifier: GPL-3.0-or-later
// Documents drawn with QPainter: text through Qt's own layout (so measuring
// and drawing agree), pictures through the toolkit's decoders.
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QTextLayout>
#include <QTextOption>

#include "toolkit/detail/common.h"
#include "toolkit/detail/objects.h"
#include "toolkit/detail/painter_document.h"
#include "toolkit/images.h"

namespace tk::detail {

namespace {
// Draws document pages with QPainter, taking positions and sizes in millimetres. The constructor
// fixes one scale, dotsPerMm_, and the page size; text measurements are divided by that scale on
// their way back to the caller. Measuring, wrapping and drawing text all get their font from
// FontFor, so a width measured here is the width drawn. AddPicture decodes a picture into
// pictures_ under a number, by which the size queries and DrawPicture find it again. The page size
// is read once, so UseA4 has to come before construction for the pages to be treated as A4.
constexpr double kMmPerInch = 25.4;

// Only the right end is trimmed, so a paragraph's leading indent survives wrapping; text made of
// spaces alone becomes empty.
QString RightTrimmed(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  return text.left(end);
}
}  // namespace

// Zero margins put the painter's origin at the corner of the sheet, so (0, 0) is the paper's own
// top-left and the page measures 210 x 297 mm.
void UseA4(QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                   QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0)));
}

// At 1200 dots per inch the scale is 1200 / 25.4, about 47.24 dots per millimetre.
PainterDocument::PainterDocument(QPainter& painter, QPagedPaintDevice& device)
    : painter_(painter), device_(device), dotsPerMm_(device.logicalDpiX() / kMmPerInch) {
  const QSizeF page = device.pageLayout().fullRect(QPageLayout::Millimeter).size();
  pageWidth_ = page.width();
  pageHeight_ = page.height();
  painter_.setRenderHint(QPainter::Antialiasing, true);
}

void PainterDocument::NewPage() {
  // A page the device refuses is not counted, and later drawing stays on the current one.
  if (device_.newPage()) ++pages_;
}

QFont PainterDocument::FontFor(const TextStyle& style) const {
  QFont font(Q(style.family));
  // Points are turned into dots by Qt from the device's resolution, so this size must not go
  // through D().
  font.setPointSizeF(style.points);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setKerning(true);
  // Ligatures ("ti" in Carlito) would come back from a PDF's text as a gap:
  // copying, searching and reading aloud need the plain letters.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

double PainterDocument::TextWidth(const std::string& text, const TextStyle& style) {
  // Without the device, Qt would measure for the screen's resolution and the division by
  // dotsPerMm_ would give wrong millimetres.
  return QFontMetricsF(FontFor(style), &device_).horizontalAdvance(Q(text)) / dotsPerMm_;
}

double PainterDocument::LineHeight(const TextStyle& style) {
  return QFontMetricsF(FontFor(style), &device_).lineSpacing() / dotsPerMm_;
}

std::vector<std::string> PainterDocument::WrapText(const std::string& text, const TextStyle& style,
                                                   double width) {
  std::vector<std::string> lines;
  const QFont font = FontFor(style);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  const QStringList paragraphs = Q(text).split(QLatin1Char('\n'));
  for (QString paragraph : paragraphs) {
    if (paragraph.endsWith(QLatin1Char('\r'))) paragraph.chop(1);
    // A blank line keeps its own entry: "a\r\n\nb" gives "a", "" and "b".
    if (paragraph.isEmpty()) {
      lines.emplace_back();
      continue;
    }
    QTextLayout layout(paragraph, font, &device_);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // Setting the width is what lays the line out: textStart and textLength mean nothing before
      // it, and the next createLine carries on where this line ended.
      line.setLineWidth(D(width));
      lines.push_back(S(RightTrimmed(paragraph.mid(line.textStart(), line.textLength()))));
    }
    layout.endLayout();
  }
  return lines;
}

void PainterDocument::Text(double x, double y, const std::string& text, const TextStyle& style, TextAlign align,
                           double width) {
  const QFont font = FontFor(style);
  const QFontMetricsF metrics(font, &device_);
  const QString line = Q(text);
  double left = D(x);
  if (width > 0 && align != TextAlign::Left) {
    // With a width of 100 and a text of 40 the room is 60: centred text moves by 30, right-aligned
    // text by 60. Text wider than the box makes the room negative and sticks out on the left, or
    // on both sides when centred.
    const double room = D(width) - metrics.horizontalAdvance(line);
    left += align == TextAlign::Center ? room / 2 : room;
  }
  painter_.setFont(font);
  painter_.setPen(ToQColor(style.color));
  // drawText expects the baseline, while y is the top of the line's box.
  painter_.drawText(QPointF(left, D(y) + metrics.ascent()), line);
}

void PainterDocument::Stroke(double pen, Color color) {
  QPen stroke(ToQColor(color));
  stroke.setWidthF(D(pen));
  // Flat caps end a line exactly at its coordinates. The stroke is centred on its path, so a 1 mm
  // outline reaches 0.5 mm outside the rectangle.
  stroke.setCapStyle(Qt::FlatCap);
  stroke.setJoinStyle(Qt::MiterJoin);
  painter_.setPen(stroke);
  painter_.setBrush(Qt::NoBrush);
}

void PainterDocument::Line(double x1, double y1, double x2, double y2, double pen, Color color) {
  Stroke(pen, color);
  painter_.drawLine(QPointF(D(x1), D(y1)), QPointF(D(x2), D(y2)));
}

void PainterDocument::Rect(double x, double y, double w, double h, double pen, Color color) {
  Stroke(pen, color);
  painter_.drawRect(QRectF(D(x), D(y), D(w), D(h)));
}

void PainterDocument::FillRect(double x, double y, double w, double h, Color color) {
  painter_.fillRect(QRectF(D(x), D(y), D(w), D(h)), ToQColor(color));
}

void PainterDocument::Circle(double cx, double cy, double radius, double pen, Color color) {
  Stroke(pen, color);
  painter_.drawEllipse(QPointF(D(cx), D(cy)), D(radius), D(radius));
}

DocPicture PainterDocument::AddPicture(const std::vector<unsigned char>& bytes, int minWidth, int minHeight) {
  if (bytes.empty()) return 0;
  const Image number = CatchImage(kFresh, bytes.data(), bytes.size(), minWidth, minHeight);
  if (!number) return 0;
  // Taken before FreeImage: the QImage copy shares the pixels and keeps them alive once the
  // toolkit's number is released.
  QImage copy = *ImageObject(number.id);
  FreeImage(number);
  const DocPicture picture = nextPicture_++;
  pictures_.emplace(picture, std::move(copy));
  return picture;
}

int PainterDocument::PictureWidth(DocPicture picture) const {
  const auto it = pictures_.find(picture);
  return it == pictures_.end() ? 0 : it->second.width();
}

int PainterDocument::PictureHeight(DocPicture picture) const {
  const auto it = pictures_.find(picture);
  return it == pictures_.end() ? 0 : it->second.height();
}

void PainterDocument::DrawPicture(DocPicture picture, double x, double y, double w, double h) {
  const auto it = pictures_.find(picture);
  if (it == pictures_.end()) return;
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // The picture is stretched to fill the rectangle; FitPicture computes one that keeps the
  // proportions.
  painter_.drawImage(QRectF(D(x), D(y), D(w), D(h)), it->second);
}

}  // namespace tk::detail
