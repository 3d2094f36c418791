// Modal message boxes and the file-open requester, behind a replaceable interface.
#pragma once
#include <string>

namespace tk {

enum MessageFlags : int { MessageOk = 0, MessageYesNo = 1 };
enum Answer : int { AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual int MessageBox(const std::string& title, const std::string& text, int flags) = 0;
  // patterns: "Label|*.a;*.b|Label2|*.*"; returns the chosen path or "".
  virtual std::string OpenFile(const std::string& title, const std::string& defaultPath,
                               const std::string& patterns, int patternIndex) = 0;
};

// The dialogs in force: the real Qt ones unless a test installed others.
Dialogs& CurrentDialogs();
// Installs other dialogs (nullptr restores the real ones). Not owned.
void SetDialogs(Dialogs* dialogs);

int MessageRequester(const std::string& title, const std::string& text, int flags = MessageOk);
std::string OpenFileRequester(const std::string& title, const std::string& defaultPath,
                              const std::string& patterns, int patternIndex = 0);

}  // namespace tk
