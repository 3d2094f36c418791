// SPDX-License-Identifier: GPL-3.0-or-later
// The file requester's "modified" column in the interface's language: Qt
// writes it in the environment's locale, the rest of the requester is French.
#pragma once

class QFileDialog;

namespace tk::detail {

// Puts a view between the requester and its files that shows each date in
// the default locale (the interface language). Only Qt's own requester has
// that column; a desktop's requester is left to the desktop.
void ShowFileDatesInInterfaceLanguage(QFileDialog& dialog);

}  // namespace tk::detail
