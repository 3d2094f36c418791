// SPDX-License-Identifier: GPL-3.0-or-later
// "Fiche": the blank observation form, Fiche.pdf in the working directory.
#pragma once
#include <string>

namespace ui {

constexpr const char* kSheetDocument = "Fiche.pdf";

// Writes the program's own blank form when the working directory has no
// Fiche.pdf (an existing file, whatever it holds, is never replaced), then
// opens it with the desktop's PDF application. Either failure is told in an
// "Information:" box naming the file's full path.
void OpenSheetDocument();

// The texts of those boxes.
std::string CannotWriteFormMessage(const std::string& path, const std::string& reason);
std::string NoPdfViewerMessage(const std::string& path);

}  // namespace ui
