// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/blank_form_command.h"

#include "paper/blank_form.h"
#include "toolkit/toolkit.h"

namespace ui {
namespace {
// Puts the blank form on the user's screen, drawing it first with paper::DrawBlankForm if the
// current directory lacks it. A failed write ends the command, whereas a failed opening leaves the
// file in place and tells where it is.
constexpr const char* kInformation = "Information:";
}  // namespace

std::string CannotWriteFormMessage(const std::string& path, const std::string& reason) {
  return "La fiche vierge n'a pas pu être écrite dans " + path + " (" + reason + ").";
}

std::string NoPdfViewerMessage(const std::string& path) {
  return "Aucune application ne sait ouvrir les documents PDF sur cet ordinateur. La fiche vierge se "
         "trouve ici : " +
         path;
}

void OpenSheetDocument() {
  const std::string path = tk::CurrentDirectory() + "/" + kSheetDocument;
  // Only -1 counts as missing; a file of any other size, zero included, is opened without being
  // rewritten.
  if (tk::FileSize(path) == -1) {
    std::string reason;
    const tk::DocumentInfo info{paper::kBlankFormTitle, "Orvenne"};
    // Another program may create the file meanwhile: then it is theirs, and
    // it is the one opened.
    if (!tk::WritePdf(path, info, paper::DrawBlankForm, tk::CreateMode::NewOnly, &reason) &&
        tk::FileSize(path) == -1) {
      tk::MessageRequester(kInformation, CannotWriteFormMessage(path, reason), tk::MessageOk);
      return;
    }
  }
  if (!tk::OpenDocument(path)) tk::MessageRequester(kInformation, NoPdfViewerMessage(path), tk::MessageOk);
}

}  // namespace ui
