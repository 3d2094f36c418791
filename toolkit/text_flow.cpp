// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/text_flow.h"

#include <utility>

namespace tk {

TextFlow::TextFlow(Document& document, double top, double bottom, PageStart pageStart)
    : document_(document), top_(top), bottom_(bottom), pageStart_(std::move(pageStart)), y_(top) {}

void TextFlow::BeginPage() {
  document_.NewPage();
  ++pagesStarted_;
  y_ = pageStart_ ? pageStart_(document_) : top_;
  fresh_ = true;
}

void TextFlow::Skip(double height) {
  y_ += height;
  if (y_ > bottom_) BeginPage();
}

double TextFlow::Reserve(double height) {
  // Something taller than a whole page goes on the fresh page it starts:
  // another page would not hold it either.
  if (y_ + height > bottom_ && !fresh_) BeginPage();
  fresh_ = false;
  const double at = y_;
  y_ += height;
  return at;
}

void TextFlow::Paragraph(double x, double width, const std::string& text, const TextStyle& style) {
  const double lineHeight = document_.LineHeight(style);
  for (const std::string& line : document_.WrapText(text, style, width)) {
    const double at = Reserve(lineHeight);
    if (!line.empty()) document_.Text(x, at, line, style);
  }
}

}  // namespace tk
