// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about.h"

#include "ui/main_window_ids.h"
#include "ui/image_ids.h"
#include "ui/about_ids.h"
#include "toolkit/toolkit.h"

namespace ui {
namespace {

using namespace form;

constexpr const char* kAboutTitle = "A propos...";
constexpr int kAboutWidth = 474;
constexpr int kAboutHeight = 500;
constexpr tk::Color kLinkHover = 0xFF1700;

// The toolbar icons and all the artwork were drawn for this project.
constexpr const char* kIconCredit = "Icônes et illustrations : l'équipe Orvenne";
constexpr const char* kLinkText = "Orvenne";
constexpr const char* kComponents = "Composants Web :";
constexpr const char* kCredit1 = "SQLite — base de données (domaine public)";
constexpr const char* kCredit2 = "Qt 6 — interface graphique (LGPL v3)";
constexpr const char* kCredit3 = "libpng, libjpeg-turbo et OpenJPEG — lecture des images";
// CC BY-SA asks for the authors and the licence wherever the data is used.
constexpr const char* kCredit4 = "OpenNGC de Mattia Verga — catalogue du ciel (CC BY-SA 4.0)";
constexpr const char* kLicence = "Logiciel libre sous licence GNU GPL version 3 ou ultérieure.";
constexpr const char* kNotice = "© 2026 L'équipe Orvenne. Tous droits réservés.";
constexpr const char* kAuthor = "Carnet d'observation écrit par l'équipe Orvenne.";

void CentredText(tk::Control control, int x, int y, int w, int h, const char* text) {
  // A line is named by what it says, so a failing test reads it.
  if (tk::TextControl(control, x, y, w, h, text, tk::TextCenter)) tk::SetControlName(control, text);
}

// Each text with a font of its own has it under the control's number.
void GiveFont(tk::Control control, const char* face, int flags) {
  const tk::Font font = form::ControlFont(control);
  if (tk::LoadFont(font, face, 10, flags)) tk::SetControlFont(control, tk::FontHandle(font));
}

}  // namespace

tk::Handle OpenAbout() {
  // A title bar without a system menu: no close box, only "Ok" closes it.
  const int flags = tk::WindowTitleBar | tk::WindowInvisible | tk::WindowCentered;
  if (!tk::OpenWindow(WindowAbout, 0, 0, kAboutWidth, kAboutHeight, kAboutTitle, flags)) return 0;

  if (tk::ImageControl(ImageAboutBanner, 0, 0, 476, 130, ImgBanner)) tk::SetControlName(ImageAboutBanner, "Bannière");
  CentredText(LabelAboutVersion, 0, 155, 475, 20, "Version 1.0.0 (Béta 1).");
  GiveFont(LabelAboutVersion, "Arial", tk::FontBold);
  CentredText(LabelAboutIconCredit, 0, 210, 475, 15, kIconCredit);
  if (tk::HyperLinkControl(LinkAboutIcons, 205, 225, 80, 20, kLinkText, kLinkHover)) {
    tk::SetControlCursor(LinkAboutIcons, tk::CursorHand);
    tk::SetControlName(LinkAboutIcons, kLinkText);
    GiveFont(LinkAboutIcons, "Calibri", tk::FontUnderline);
  }
  CentredText(LabelAboutComponents, 0, 260, 475, 15, kComponents);
  CentredText(LabelAboutCredit1, 0, 275, 475, 15, kCredit1);
  CentredText(LabelAboutCredit2, 0, 290, 475, 15, kCredit2);
  CentredText(LabelAboutCredit3, 0, 305, 475, 15, kCredit3);
  CentredText(LabelAboutCredit4, 0, 320, 475, 15, kCredit4);
  // In the free band above the notice, so no other control moves.
  CentredText(LabelAboutLicence, 0, 415, 480, 15, kLicence);
  CentredText(LabelAboutNotice, 0, 440, 480, 15, kNotice);
  CentredText(LabelAboutAuthor, 0, 465, 485, 15, kAuthor);
  if (tk::ButtonControl(ButtonAboutOk, 405, 475, 60, 20, "Ok")) tk::SetControlName(ButtonAboutOk, "Ok");

  tk::ShowWindow(WindowAbout);
  return tk::WindowHandle(WindowAbout);
}

}  // namespace ui
