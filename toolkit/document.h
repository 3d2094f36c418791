// SPDX-License-Identifier: GPL-3.0-or-later
// Paged documents for paper: A4 portrait pages drawn in millimetres from the
// page's top-left corner, with vector text in named fonts measured by the real
// font, lines, rectangles, circles and pictures. Written to PDF files here and
// sent to printers through the dialogs (toolkit/dialogs.h).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "toolkit/types.h"

namespace tk {

struct TextStyle {
  std::string family = "Liberation Sans";
  double points = 10.0;
  bool bold = false;
  bool italic = false;
  Color color = 0;  // black
};

enum class TextAlign { Left, Center, Right };

// A decoded picture inside one document; 0 for none.
using DocPicture = int;

class Document {
 public:
  virtual ~Document() = default;

  virtual double PageWidth() const = 0;   // millimetres
  virtual double PageHeight() const = 0;
  // The first page exists from the start; NewPage ends the current one.
  virtual void NewPage() = 0;
  virtual int PageCount() const = 0;

  virtual double TextWidth(const std::string& text, const TextStyle& style) = 0;
  // Distance from one line's top to the next one's.
  virtual double LineHeight(const TextStyle& style) = 0;
  // Lines no wider than width: line feeds (LF or CR LF) end lines, breaks go
  // between words, and a word wider than the width is cut. Nothing is dropped
  // but the line-break characters and the spaces at the breaks.
  virtual std::vector<std::string> WrapText(const std::string& text, const TextStyle& style, double width) = 0;

  // One line whose box starts at y; with width > 0 it is aligned in [x, x + width].
  virtual void Text(double x, double y, const std::string& text, const TextStyle& style,
                    TextAlign align = TextAlign::Left, double width = 0) = 0;
  virtual void Line(double x1, double y1, double x2, double y2, double pen, Color color = 0) = 0;
  virtual void Rect(double x, double y, double w, double h, double pen, Color color = 0) = 0;
  virtual void FillRect(double x, double y, double w, double h, Color color) = 0;
  virtual void Circle(double cx, double cy, double radius, double pen, Color color = 0) = 0;

  // Decodes a PNG, JPEG, JPEG 2000 or BMP file's bytes, reduced at decode time
  // where the format allows to no less than minWidth x minHeight pixels.
  virtual DocPicture AddPicture(const std::vector<unsigned char>& bytes, int minWidth = 0, int minHeight = 0) = 0;
  virtual int PictureWidth(DocPicture picture) const = 0;   // pixels; 0 when unknown
  virtual int PictureHeight(DocPicture picture) const = 0;
  virtual void DrawPicture(DocPicture picture, double x, double y, double w, double h) = 0;
};

using DrawDocument = std::function<void(Document&)>;

struct DocumentInfo {
  std::string title;    // shown by viewers and print queues
  std::string creator;  // the program that made it
};

enum class CreateMode {
  Replace,  // an existing file is replaced
  NewOnly,  // an existing file is left alone and the write fails
};

// Writes the pages draw() makes to a PDF file (fonts embedded). A partly
// written file is removed. False with a one-line reason in French.
bool WritePdf(const std::string& path, const DocumentInfo& info, const DrawDocument& draw,
              CreateMode mode = CreateMode::Replace, std::string* reason = nullptr);

// The largest box of the picture's proportions that fits in w x h, centred in
// it: {x, y, w, h}. An unknown size gives the whole box.
struct PictureBox {
  double x = 0, y = 0, w = 0, h = 0;
};
PictureBox FitPicture(int pictureWidth, int pictureHeight, double x, double y, double w, double h);

}  // namespace tk
