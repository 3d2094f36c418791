// SPDX-License-Identifier: GPL-3.0-or-later
// "Fiche": the blank form written once into the working directory, then
// opened; what the user is told when it cannot be written or opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/blank_form_command.h"
#include "ui/commands.h"
#include "ui/main_window_ids.h"
#include "tests/app/app_fixture.h"
#include "tests/support/pdf_probe.h"
#include "toolkit/toolkit.h"

namespace {

using apptest::MenuEvent;

// Runs the "Fiche" menu command in the fixture's directory and checks three outcomes: the file on
// disk, the paths handed to the system for opening, and the message boxes shown. The tests differ
// in what they prepare beforehand: no file, a file with other contents, an opener that fails, a
// read-only folder or a dangling link. The last two share one helper, which expects exactly one
// message and no opening. Each test leaves its expectations on disk state until after the command
// has run.
class SheetFormCommand : public apptest::StartedShell {
 protected:
  std::string FormPath() const { return (directory.path() / "Fiche.pdf").string(); }
  void ExpectCannotWrite() {
    dialogs.QueueAnswer(tk::AnswerOk);
    ui::HandleEvent(program->window, MenuEvent(form::ItemSheetForm));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Information:");
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test;
    // the rest of the message is left free.
    EXPECT_EQ(dialogs.messages[0].text.rfind("La fiche vierge n'a pas pu être écrite dans " + FormPath(), 0), 0u)
        << dialogs.messages[0].text;
    EXPECT_TRUE(programs.opens.empty());
  }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads raw bytes to the end of the stream. A file that cannot be opened gives an empty
    // string, not an error.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(SheetFormCommand, WritesTheBlankFormWhenMissingAndOpensItByFullPath) {
  ui::HandleEvent(program->window, MenuEvent(form::ItemSheetForm));
  ASSERT_TRUE(std::filesystem::exists(FormPath())) << "no " << FormPath();
  EXPECT_EQ(programs.opens, std::vector<std::string>{FormPath()});
  EXPECT_TRUE(dialogs.messages.empty());
  const pdftest::PdfInfo info = pdftest::Info(FormPath());
  EXPECT_EQ(info.pages, 1) << info.raw;
  EXPECT_NE(pdftest::Text(FormPath()).find("Croquis et notes"), std::string::npos);

  // A second click finds the file and only opens it again.
  const auto written = std::filesystem::last_write_time(FormPath());
  const std::string bytes = Contents(FormPath());
  ui::HandleEvent(program->window, MenuEvent(form::ItemSheetForm));
  EXPECT_EQ(programs.opens, (std::vector<std::string>{FormPath(), FormPath()}));
  EXPECT_EQ(std::filesystem::last_write_time(FormPath()), written);
  EXPECT_EQ(Contents(FormPath()), bytes);
}

// The user's own Fiche.pdf (or anything of that name) is theirs: never replaced.
TEST_F(SheetFormCommand, NeverReplacesAnExistingFile) {
  // The zero-byte case shows that presence alone counts: an empty file is kept and opened like a
  // full one.
  for (const std::string& existing : {std::string("%PDF-1.4 my own form"), std::string()}) {
    SCOPED_TRACE("existing file of " + std::to_string(existing.size()) + " bytes");
    { std::ofstream(FormPath(), std::ios::binary) << existing; }
    // Both rounds share one fixture, so the first round's opening must be cleared before the
    // second is counted.
    programs.opens.clear();
    ui::HandleEvent(program->window, MenuEvent(form::ItemSheetForm));
    EXPECT_EQ(Contents(FormPath()), existing);
    EXPECT_EQ(programs.opens, std::vector<std::string>{FormPath()});
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

TEST_F(SheetFormCommand, WithoutAPdfApplicationSaysSoAndNamesTheFile) {
  programs.openSucceeds = false;
  dialogs.QueueAnswer(tk::AnswerOk);
  ui::HandleEvent(program->window, MenuEvent(form::ItemSheetForm));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Information:");
  EXPECT_EQ(dialogs.messages[0].flags, tk::MessageOk);
  EXPECT_EQ(dialogs.messages[0].text, ui::NoPdfViewerMessage(FormPath()));
  EXPECT_NE(dialogs.messages[0].text.find("PDF"), std::string::npos);
  EXPECT_NE(dialogs.messages[0].text.find(FormPath()), std::string::npos) << dialogs.messages[0].text;
  // The file was written before the opening failed, and it stays there for the user to open by
  // hand.
  EXPECT_TRUE(std::filesystem::exists(FormPath()));
}

TEST_F(SheetFormCommand, AFolderThatCannotBeWrittenIsToldAndNothingIsOpened) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  std::filesystem::permissions(directory.path(), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
  ExpectCannotWrite();
  // A failed ASSERT inside the helper returns from the helper only, so write permission is given
  // back in that case too.
  std::filesystem::permissions(directory.path(), std::filesystem::perms::owner_all);
  EXPECT_FALSE(std::filesystem::exists(FormPath()));
}

// A Fiche.pdf link to a missing file is not followed: writing through it
// would create or replace a file elsewhere.
TEST_F(SheetFormCommand, ALinkToAMissingFileIsNotWrittenThrough) {
  const std::filesystem::path target = directory.path() / "elsewhere" / "victim.pdf";
  // The target's folder must exist. Otherwise writing through the link would fail by itself and
  // the test would prove nothing.
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::create_symlink(target, FormPath());
  ExpectCannotWrite();
  EXPECT_FALSE(std::filesystem::exists(target)) << "the link's target was written";
  EXPECT_TRUE(std::filesystem::is_symlink(FormPath()));
}

}  // namespace
