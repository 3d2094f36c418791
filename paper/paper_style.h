// SPDX-License-Identifier: GPL-3.0-or-later
// What the printed pages share: margins, type faces and sizes, greys, and the
// small drawing helpers both pages use. Millimetres on A4 portrait.
#pragma once
#include <string>

#include "toolkit/document.h"

namespace paper {

constexpr double kMargin = 15.0;
constexpr double kFooterTop = 285.0;  // the footer line; nothing flows below it
constexpr double kRule = 0.25;        // ruled lines to write on
constexpr double kFrame = 0.4;        // frames and circles
constexpr tk::Color kGrey = 0x707070;
constexpr tk::Color kLightGrey = 0xB0B0B0;

// Carlito for titles (the program's Calibri look), Liberation Sans for text:
// both are free, installed with the program, and embedded in every PDF.
tk::TextStyle TitleStyle(double points);
tk::TextStyle BodyStyle(bool bold = false, double points = 10.0);
tk::TextStyle SmallStyle();  // footers and hints, grey

// "Label : ______" on one line from x to x + width; returns the rule's end.
double LabelledRule(tk::Document& doc, double x, double y, double width, const std::string& label);
// A heading with a thin line under it across the text area; returns the y below.
double SectionHeading(tk::Document& doc, double y, const std::string& text);

}  // namespace paper
