// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes and the file requester: real Qt dialogs unless a test installed others.
#include "toolkit/dialogs.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCursor>
#include <QDialog>
#include <QFormLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

#include "toolkit/detail/common.h"
#include "toolkit/detail/file_dates.h"
#include "toolkit/detail/file_filters.h"
#include "toolkit/detail/message_box.h"
#include "toolkit/detail/painter_document.h"

namespace tk {

namespace detail {

// Works in two passes: the string is cut at every bar, then the parts are taken two by two as
// label and pattern list. "Images|*.png; *.bmp|All|*.*" gives "Images (*.png *.bmp)" and "All
// (*.*)". Filters keep the order of their pairs, so a caller's pattern index can be used directly
// as an index into the result.
std::vector<std::string> QtFileFilters(const std::string& patterns) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  // The test is <= so that a bar at the very end still yields a last, empty part: "A|" splits into
  // "A" and "", which later becomes "A (*)". An empty string gives one empty part, hence no pair
  // and no filter.
  while (start <= patterns.size()) {
    const auto bar = patterns.find('|', start);
    parts.push_back(patterns.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<std::string> filters;
  // Testing i + 1 keeps parts[i + 1] in range and drops an unpaired last label: "A|*.a|B" has
  // three parts, so only i = 0 runs.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string globs;
    std::string::size_type from = 0;
    const std::string& list = parts[i + 1];
    while (from <= list.size()) {
      const auto semi = list.find(';', from);
      std::string glob = list.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
      // Trim the spaces people leave around the separators.
      const auto first = glob.find_first_not_of(' ');
      const auto last = glob.find_last_not_of(' ');
      // A pattern that is empty or all spaces is skipped, so "*.a;;*.b" becomes "*.a *.b" without
      // a double space.
      if (first != std::string::npos) {
        if (!globs.empty()) globs += ' ';
        globs += glob.substr(first, last - first + 1);
      }
      if (semi == std::string::npos) break;
      from = semi + 1;
    }
    // A pair without any usable pattern shows every file, since empty brackets would not be a
    // pattern.
    if (globs.empty()) globs.push_back('*');
    std::string filter = parts[i];
    // A label that already shows its patterns ("Document PDF (*.pdf)") would
    // otherwise show them twice.
    const std::string shown = " (" + globs + ")";
    // Only an exact ending counts: the same patterns in another order or letter case are appended
    // again.
    if (!filter.ends_with(shown)) filter.append(shown);
    filters.push_back(std::move(filter));
  }
  return filters;
}

// The flags are tested in a fixed order: MessageRetryQuit wins over MessageYesNo, and with neither
// the box has OK alone. QtDialogs::MessageBox reads the result in the same order, so a change here
// must be made there too.
void SetUpMessageButtons(QMessageBox& box, int flags) {
  if ((flags & MessageRetryQuit) != 0) {
    // The buttons must be set first: button() returns nullptr for a standard button the box does
    // not have, and the calls below use its result unchecked.
    box.setStandardButtons(QMessageBox::Retry | QMessageBox::Close);
    box.button(QMessageBox::Retry)->setText(QStringLiteral("Réessayer"));
    box.button(QMessageBox::Close)->setText(QStringLiteral("Quitter"));
    // The escape button also answers when the box is closed from its title bar, so closing it
    // counts as Quitter.
    box.setEscapeButton(QMessageBox::Close);
    box.setDefaultButton(QMessageBox::Retry);
    return;
  }
  if ((flags & MessageYesNo) == 0) {
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    return;
  }
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  box.setDefaultButton((flags & MessageDefaultNo) != 0 ? QMessageBox::No : QMessageBox::Yes);
}

}  // namespace detail

namespace {

// The dialogs used when none are installed through SetDialogs. Each call builds its dialog, blocks
// in a nested event loop until the user is done, and returns plain values. The class keeps no
// state between calls, so one instance can serve a call made while another is still open.
class QtDialogs : public Dialogs {
 public:
  int MessageBox(const std::string& title, const std::string& text, int flags) override {
    // The active window becomes the parent; when no window of the program is active this is
    // nullptr and the box stands on its own.
    QMessageBox box(QMessageBox::NoIcon, detail::Q(title), detail::Q(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    detail::SetUpMessageButtons(box, flags);
    const int result = box.exec();
    // Anything but Retry is taken as quitting, so a box ended in an unexpected way never leads to
    // another attempt.
    if ((flags & MessageRetryQuit) != 0) return result == QMessageBox::Retry ? AnswerRetry : AnswerQuit;
    if ((flags & MessageYesNo) == 0) return AnswerOk;
    return result == QMessageBox::Yes ? AnswerYes : AnswerNo;
  }

  // Returns the chosen path as UTF-8, or an empty string when the user cancels.
  std::string OpenFile(const std::string& title, const std::string& defaultPath, const std::string& patterns,
                       int patternIndex) override {
    QStringList filters;
    for (const std::string& filter : detail::QtFileFilters(patterns)) filters << detail::Q(filter);
    QString selected;
    // An index outside the filters leaves this empty, and the dialog then keeps its own initial
    // filter.
    if (patternIndex >= 0 && patternIndex < filters.size()) selected = filters[patternIndex];
    QFileDialog dialog(QApplication::activeWindow(), detail::Q(title), detail::Q(defaultPath));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (!selected.isEmpty()) dialog.selectNameFilter(selected);
    detail::ShowFileDatesInInterfaceLanguage(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return detail::S(dialog.selectedFiles().first());
  }

  std::string SaveFile(const std::string& title, const std::string& defaultPath, const std::string& patterns,
                       int patternIndex) override {
    QFileDialog dialog(QApplication::activeWindow(), detail::Q(title), detail::Q(defaultPath));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts the name of a file that does not exist yet, which ExistingFile in OpenFile
    // would refuse.
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const std::string& filter : detail::QtFileFilters(patterns)) filters << detail::Q(filter);
    dialog.setNameFilters(filters);
    detail::ShowFileDatesInInterfaceLanguage(dialog);
    if (patternIndex >= 0 && patternIndex < filters.size()) {
      dialog.selectNameFilter(filters[patternIndex]);
      // "Document PDF (*.pdf)": a name typed without an extension gets ".pdf".
      const QRegularExpression glob(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)"));
      // Captures the extension of the first pattern only: "Images (*.png *.bmp)" gives "png". "All
      // (*.*)" does not match, because a star is no letter or digit, and then no suffix is added.
      const QRegularExpressionMatch match = glob.match(filters[patternIndex]);
      if (match.hasMatch()) dialog.setDefaultSuffix(match.captured(1));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return detail::S(dialog.selectedFiles().first());
  }

  std::string ChooseFolder(const std::string& title, const std::string& defaultPath) override {
    // A cancelled choice comes back as a null QString, which S turns into an empty string.
    const QString path = QFileDialog::getExistingDirectory(QApplication::activeWindow(), detail::Q(title),
                                                           detail::Q(defaultPath), QFileDialog::ShowDirsOnly);
    return detail::S(path);
  }

  int PopupMenu(const std::vector<std::string>& items) override {
    QMenu menu(QApplication::activeWindow());
    std::vector<QAction*> actions;
    for (const std::string& item : items) actions.push_back(menu.addAction(detail::Q(item)));
    QAction* chosen = menu.exec(QCursor::pos());
    // Actions are compared by pointer, so two items with the same text still give different
    // positions. A menu closed without a choice returns nullptr, which matches no action and ends
    // in -1.
    for (std::size_t i = 0; i < actions.size(); ++i) {
      if (actions[i] == chosen) return static_cast<int>(i);
    }
    return -1;
  }

  std::optional<int> AskNumber(const std::string& title, const std::string& label, int value, int minimum,
                               int maximum, const std::string& unit) override {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(detail::Q(title));
    dialog.setWindowModality(Qt::ApplicationModal);
    // The layout and the widgets are children of the dialog, which deletes them when it leaves
    // scope.
    auto* layout = new QVBoxLayout(&dialog);
    auto* caption = new QLabel(detail::Q(label), &dialog);
    auto* number = new QSpinBox(&dialog);
    number->setObjectName(QStringLiteral("number"));
    // The range has to come before the value: a new spin box allows 0 to 99, so 150 set first
    // would be cut to 99 even with a maximum of 200. A value outside the range given here is moved
    // to the nearer limit.
    number->setRange(minimum, maximum);
    number->setValue(value);
    number->setSuffix(detail::Q(unit));
    caption->setBuddy(number);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(caption);
    layout->addWidget(number);
    layout->addWidget(buttons);
    // Typed digits replace the number shown, Return accepts.
    number->setFocus();
    number->selectAll();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Has text still being edited turned into the value before it is read.
    number->interpretText();
    return number->value();
  }

  // Returns one index per list, in the order of choices, or nullopt on cancel. With no choices an
  // accepted dialog gives an empty vector, which is not the same as nullopt.
  std::optional<std::vector<int>> AskChoices(const std::string& title,
                                             const std::vector<ChoiceList>& choices) override {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(detail::Q(title));
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* form = new QFormLayout(&dialog);
    std::vector<QComboBox*> lists;
    for (const ChoiceList& choice : choices) {
      auto* list = new QComboBox(&dialog);
      for (const std::string& item : choice.items) list->addItem(detail::Q(item));
      // The label names the list for the eye and for screen readers (buddy).
      auto* caption = new QLabel(detail::Q(choice.label + " :"), &dialog);
      caption->setBuddy(list);
      list->setAccessibleName(detail::Q(choice.label));
      form->addRow(caption, list);
      lists.push_back(list);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (!lists.empty()) lists.front()->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    std::vector<int> chosen;
    // A list starts on its first item, so leaving it untouched gives 0; a list without items gives
    // -1.
    for (const QComboBox* list : lists) chosen.push_back(list->currentIndex());
    return chosen;
  }

  PrintResult Print(const DocumentInfo& info, const DrawDocument& draw) override {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(detail::Q(info.title));
    printer.setCreator(detail::Q(info.creator));
    // Puts the painter's origin at the paper's corner instead of the printable area's, as
    // PainterDocument requires.
    printer.setFullPage(true);
    detail::UseA4(printer);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowModality(Qt::ApplicationModal);
    // The painter has not begun yet, so cancelling here sends nothing to the printer.
    if (dialog.exec() != QDialog::Accepted) return PrintResult::Cancelled;
    QPainter painter;
    if (!painter.begin(&printer)) return PrintResult::Failed;
    {
      // The inner block ends the document before painter.end(), since it holds references to both
      // painter and printer.
      detail::PainterDocument document(painter, printer);
      if (draw) draw(document);
    }
    // end() finishes the job, so its result decides whether printing succeeded.
    return painter.end() ? PrintResult::Printed : PrintResult::Failed;
  }
};

QtDialogs g_qtDialogs;
// nullptr stands for g_qtDialogs. The object is not owned and has to stay alive while it is
// installed.
Dialogs* g_dialogs = nullptr;
int g_open = 0;

// Counts the dialogs under way, nested ones too, however they end.
class Opened {
 public:
  Opened() { ++g_open; }
  ~Opened() { --g_open; }
  // A copy would lower the count a second time without having raised it.
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
};

}  // namespace

// Looked up anew for each request, so SetDialogs takes effect from the next one.
Dialogs& CurrentDialogs() { return g_dialogs != nullptr ? *g_dialogs : g_qtDialogs; }
void SetDialogs(Dialogs* dialogs) { g_dialogs = dialogs; }
bool DialogOpen() { return g_open > 0; }

// This and the requesters below hold an Opened for the whole call, so DialogOpen is true with
// installed dialogs as well. A menu opened from within a message box brings the count to 2, then
// back to 1 and 0. Calling CurrentDialogs() directly bypasses the count.
int MessageRequester(const std::string& title, const std::string& text, int flags) {
  const Opened opened;
  return CurrentDialogs().MessageBox(title, text, flags);
}

std::string OpenFileRequester(const std::string& title, const std::string& defaultPath, const std::string& patterns,
                              int patternIndex) {
  const Opened opened;
  return CurrentDialogs().OpenFile(title, defaultPath, patterns, patternIndex);
}

std::string SaveFileRequester(const std::string& title, const std::string& defaultPath, const std::string& patterns,
                              int patternIndex) {
  const Opened opened;
  return CurrentDialogs().SaveFile(title, defaultPath, patterns, patternIndex);
}

std::string FolderRequester(const std::string& title, const std::string& defaultPath) {
  const Opened opened;
  return CurrentDialogs().ChooseFolder(title, defaultPath);
}

int PopupMenu(const std::vector<std::string>& items) {
  const Opened opened;
  return CurrentDialogs().PopupMenu(items);
}

std::optional<int> NumberRequester(const std::string& title, const std::string& label, int value, int minimum,
                                   int maximum, const std::string& unit) {
  const Opened opened;
  return CurrentDialogs().AskNumber(title, label, value, minimum, maximum, unit);
}

std::optional<std::vector<int>> ChoicesRequester(const std::string& title, const std::vector<ChoiceList>& choices) {
  const Opened opened;
  return CurrentDialogs().AskChoices(title, choices);
}

// The count covers the drawing and the end of the job too, so DialogOpen stays true after the
// print dialog itself has closed.
PrintResult PrintDocument(const DocumentInfo& info, const DrawDocument& draw) {
  const Opened opened;
  return CurrentDialogs().Print(info, draw);
}

}  // namespace tk
