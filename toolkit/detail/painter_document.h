// SPDX-License-Identifier: GPL-3.0-or-later
// The Document that draws through a QPainter on a paged device (PDF writer or
// printer) whose painter origin is the paper's top-left corner.
#pragma once
#include <QImage>
#include <QPainter>
#include <QPagedPaintDevice>
#include <map>

#include "toolkit/document.h"

namespace tk::detail {

class PainterDocument : public Document {
 public:
  // The painter must be active on device; both outlive this object.
  PainterDocument(QPainter& painter, QPagedPaintDevice& device);

  double PageWidth() const override { return pageWidth_; }
  double PageHeight() const override { return pageHeight_; }
  void NewPage() override;
  int PageCount() const override { return pages_; }

  double TextWidth(const std::string& text, const TextStyle& style) override;
  double LineHeight(const TextStyle& style) override;
  std::vector<std::string> WrapText(const std::string& text, const TextStyle& style, double width) override;

  void Text(double x, double y, const std::string& text, const TextStyle& style, TextAlign align,
            double width) override;
  void Line(double x1, double y1, double x2, double y2, double pen, Color color) override;
  void Rect(double x, double y, double w, double h, double pen, Color color) override;
  void FillRect(double x, double y, double w, double h, Color color) override;
  void Circle(double cx, double cy, double radius, double pen, Color color) override;

  DocPicture AddPicture(const std::vector<unsigned char>& bytes, int minWidth, int minHeight) override;
  int PictureWidth(DocPicture picture) const override;
  int PictureHeight(DocPicture picture) const override;
  void DrawPicture(DocPicture picture, double x, double y, double w, double h) override;

 private:
  QFont FontFor(const TextStyle& style) const;
  double D(double mm) const { return mm * dotsPerMm_; }  // millimetres to device units
  void Stroke(double pen, Color color);

  QPainter& painter_;
  QPagedPaintDevice& device_;
  double dotsPerMm_;
  double pageWidth_;
  double pageHeight_;
  int pages_ = 1;
  std::map<DocPicture, QImage> pictures_;
  DocPicture nextPicture_ = 1;
};

// A4 portrait, no margins, so that (0, 0) is the paper's corner.
void UseA4(QPagedPaintDevice& device);

}  // namespace tk::detail
