// SPDX-License-Identifier: GPL-3.0-or-later
// Modal message boxes, the file requesters, pop-up menus and the print
// dialog, behind a replaceable interface.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "toolkit/document.h"

namespace tk {

// MessageDefaultNo (with MessageYesNo) makes No the button Return presses, for
// questions whose Yes cannot be undone; otherwise Yes is the default.
// MessageRetryQuit asks « Réessayer » (the default) or « Quitter » (Escape).
enum MessageFlags : int { MessageOk = 0, MessageYesNo = 1, MessageDefaultNo = 2, MessageRetryQuit = 4 };
enum Answer : int { AnswerOk = 1, AnswerQuit = 2, AnswerRetry = 4, AnswerYes = 6, AnswerNo = 7 };
enum class PrintResult { Printed, Cancelled, Failed };

// One labelled choice of a choices dialog: « Télescope : » and its items.
struct ChoiceList {
  std::string label;
  std::vector<std::string> items;  // at least one
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual int MessageBox(const std::string& title, const std::string& text, int flags) = 0;
  // patterns: "Label|*.a;*.b|Label2|*.*"; returns the chosen path or "".
  virtual std::string OpenFile(const std::string& title, const std::string& defaultPath,
                               const std::string& patterns, int patternIndex) = 0;
  // Same patterns; asks before replacing a file and adds the chosen pattern's
  // extension to a name typed without one. Returns the path or "".
  virtual std::string SaveFile(const std::string& title, const std::string& defaultPath,
                               const std::string& patterns, int patternIndex) = 0;
  // An existing folder, starting at defaultPath; returns its path or "".
  virtual std::string ChooseFolder(const std::string& title, const std::string& defaultPath) = 0;
  // A menu at the pointer; returns the chosen item's index or -1.
  virtual int PopupMenu(const std::vector<std::string>& items) = 0;
  // A whole number from `minimum` to `maximum`, shown with `unit` after it
  // (" %"), starting at `value`; nullopt when cancelled.
  virtual std::optional<int> AskNumber(const std::string& title, const std::string& label, int value, int minimum,
                                       int maximum, const std::string& unit) = 0;
  // A window of labelled choices, one list each, the first item of each
  // chosen to start with; the index chosen in each list, in order, or
  // nullopt when cancelled.
  virtual std::optional<std::vector<int>> AskChoices(const std::string& title,
                                                     const std::vector<ChoiceList>& choices) = 0;
  // The print dialog; once the user confirms, the pages draw() makes go to
  // the chosen printer on A4 paper.
  virtual PrintResult Print(const DocumentInfo& info, const DrawDocument& draw) = 0;
};

// The dialogs in force: the real Qt ones unless a test installed others.
Dialogs& CurrentDialogs();
// Installs other dialogs (nullptr restores the real ones). Not owned.
void SetDialogs(Dialogs* dialogs);

// True while one of the functions below waits for the user: timers still run
// then, and work they do must not move what the waiting command refers to
// (a row number asked about, say).
bool DialogOpen();

int MessageRequester(const std::string& title, const std::string& text, int flags = MessageOk);
std::string OpenFileRequester(const std::string& title, const std::string& defaultPath,
                              const std::string& patterns, int patternIndex = 0);
std::string SaveFileRequester(const std::string& title, const std::string& defaultPath,
                              const std::string& patterns, int patternIndex = 0);
std::string FolderRequester(const std::string& title, const std::string& defaultPath);
int PopupMenu(const std::vector<std::string>& items);
std::optional<int> NumberRequester(const std::string& title, const std::string& label, int value, int minimum,
                                   int maximum, const std::string& unit);
std::optional<std::vector<int>> ChoicesRequester(const std::string& title, const std::vector<ChoiceList>& choices);
PrintResult PrintDocument(const DocumentInfo& info, const DrawDocument& draw);

}  // namespace tk
