// SPDX-License-Identifier: GPL-3.0-or-later
// Text that runs down a document's pages: each line goes below the previous
// one between a top and a bottom limit, and a new page begins where the next
// line does not fit, so long texts continue instead of being cut.
#pragma once
#include <functional>
#include <string>

#include "toolkit/document.h"

namespace tk {

class TextFlow {
 public:
  // Draws a fresh page's fixed parts (header, footer) and returns where the
  // flow resumes on it. Called after the document's NewPage.
  using PageStart = std::function<double(Document&)>;

  // bottom is the lowest y a line may reach; the flow starts at top.
  TextFlow(Document& document, double top, double bottom, PageStart pageStart);

  double Y() const { return y_; }
  // Moves down; a gap that runs past the bottom simply ends the page.
  void Skip(double height);
  // Room for height on this page, or at the top of a new one; returns its top.
  double Reserve(double height);
  // Wraps text to width and writes it line by line from x.
  void Paragraph(double x, double width, const std::string& text, const TextStyle& style);
  int PagesStarted() const { return pagesStarted_; }

 private:
  void BeginPage();

  Document& document_;
  double top_;
  double bottom_;
  PageStart pageStart_;
  double y_;
  int pagesStarted_ = 0;
  bool fresh_ = false;  // nothing placed on this page since it began
};

}  // namespace tk
