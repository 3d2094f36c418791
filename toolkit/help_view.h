// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only view of linked pages of simple HTML (headings, paragraphs,
// lists, tables, links) held in memory. Links to a page ("page.html"), to a
// part of one ("page.html#part", "#part") are followed inside the view, by
// mouse or keyboard (Tab, then Return); addresses with a scheme ("https:")
// go to the desktop's application through the program starter.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "toolkit/handles.h"

namespace tk {

struct HelpPage {
  std::string name;  // "index.html"
  std::string html;
};

// Shows `first` at once. Returns the control, Control{} on failure.
Control HelpViewControl(std::optional<Control> control, int x, int y, int w, int h, const std::vector<HelpPage>& pages,
                    const std::string& first);
// The page shown, with "#part" when the view went to a part of it.
std::string HelpViewSource(Control control);
void ShowHelpPage(Control control, const std::string& link);
// The page's title (its <title> or first heading's text), as shown.
std::string HelpViewTitle(Control control);

}  // namespace tk
