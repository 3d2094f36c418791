// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/selvane/window/palette.h"

namespace selvane {

// Builds the dark Qt palette from the shared night colours, so that standard widgets match the
// hand-painted ones. The roles from Light to Shadow are included because styles draw bevels and
// frames with them. The disabled texts come last: a call without a colour group sets all groups
// and would overwrite them.
QPalette NightPalette() {
  QPalette p;
  p.setColor(QPalette::Window, kNightBackground);
  p.setColor(QPalette::WindowText, kText);
  p.setColor(QPalette::Base, kCell);
  p.setColor(QPalette::AlternateBase, kPrincipalCell);
  p.setColor(QPalette::Text, kText);
  p.setColor(QPalette::Button, kCell);
  p.setColor(QPalette::ButtonText, kText);
  p.setColor(QPalette::Highlight, kPrincipalCell);
  p.setColor(QPalette::HighlightedText, kBrightText);
  p.setColor(QPalette::ToolTipBase, kCell);
  p.setColor(QPalette::ToolTipText, kText);
  p.setColor(QPalette::Light, kPrincipalCell);
  p.setColor(QPalette::Midlight, kCell);
  p.setColor(QPalette::Mid, kCell);
  p.setColor(QPalette::Dark, kNightBackground);
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Disabled, QPalette::WindowText, kDimText);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, kDimText);
  p.setColor(QPalette::Disabled, QPalette::Text, kDimText);
  return p;
}

}  // namespace selvane
