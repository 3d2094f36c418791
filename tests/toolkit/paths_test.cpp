// SPDX-License-Identifier: GPL-3.0-or-later
// The menu data folder: the rule over user-dirs.dirs, $XDG_DOCUMENTS_DIR and
// $HOME, and the real session reader and folder entry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "toolkit/paths.h"

namespace {

namespace fs = std::filesystem;

// Checks how the menu data folder is chosen, first as a rule over given values, then against a
// real home. Each FolderCase carries a home, a variable and the text of a user-dirs file, which
// FromSession hands to MenuDataFolder; a separate test covers where that file is looked for.
// SystemPaths then points the environment at a scratch home and runs CurrentPaths on real files
// and folders. Environment and working directory belong to the whole process, so that fixture
// saves them first and puts them back afterwards.
struct FolderCase {
  // Also becomes the suffix of the GoogleTest name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  std::string home;
  std::string variable;
  // nullopt means there is no file, an empty string a file without lines; in both cases the
  // variable is used next.
  std::optional<std::string> file;
  // Empty when no folder can be worked out, as with a relative home and nothing else.
  std::string expected;
};

// GoogleTest prints parameters through this operator; without it a failure would show the struct
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const FolderCase& c) { return out << c.name; }

class MenuFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(MenuFolder, FromSession) {
  const FolderCase& c = GetParam();
  // Filled by position: home and variable are both strings, so swapping them would still compile.
  const tk::SessionDirs session{c.home, c.variable, c.file};
  EXPECT_EQ(tk::MenuDataFolder(session), c.expected)
      << "case " << c.name << ": home " << c.home << ", $XDG_DOCUMENTS_DIR " << c.variable << ", file "
      << (c.file ? *c.file : std::string("(none)"));
}

const std::string kHome = "/home/ana";
// $HOME is literal text here and is expanded from the case's home, so "$HOME/Documents" becomes
// /home/ana/Documents before /Orvenne is added.
const std::string kDefaultFile =
    "# This file is written by xdg-user-dirs-update\n"
    "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
    "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
    "XDG_PICTURES_DIR=\"$HOME/Images\"\n";

// The cases fix an order: the last usable line of the file, then an absolute variable, then the
// home itself. A line is usable when its value is quoted and either absolute or under $HOME, with
// no command substitution. An unusable line is skipped and does not cancel an earlier good one, so
// "$HOME/Docs" followed by "Docs" still gives /home/ana/Docs/Orvenne.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuFolder,
    testing::Values(
        FolderCase{"debian_default", kHome, "", kDefaultFile, "/home/ana/Documents/Orvenne"},
        FolderCase{"file_beats_variable", kHome, "/srv/autre", kDefaultFile, "/home/ana/Documents/Orvenne"},
        FolderCase{"spaces_kept", kHome, "", "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n",
                   "/home/ana/Mes documents/Orvenne"},
        FolderCase{"absolute_value", kHome, "", "XDG_DOCUMENTS_DIR=\"/data/ana\"\n", "/data/ana/Orvenne"},
        FolderCase{"last_line_wins", kHome, "",
                   "XDG_DOCUMENTS_DIR=\"$HOME/Vieux\"\nXDG_DOCUMENTS_DIR=\"$HOME/Neuf\"\n", "/home/ana/Neuf/Orvenne"},
        FolderCase{"bad_later_line_keeps_good_one", kHome, "",
                   "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DOCUMENTS_DIR=\"Docs\"\n", "/home/ana/Docs/Orvenne"},
        FolderCase{"comment_ignored", kHome, "", "# XDG_DOCUMENTS_DIR=\"/ailleurs\"\n", "/home/ana/Orvenne"},
        FolderCase{"trailing_comment", kHome, "", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"  # les miens\n",
                   "/home/ana/Docs/Orvenne"},
        FolderCase{"crlf_line", kHome, "", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\r\n", "/home/ana/Docs/Orvenne"},
        FolderCase{"trailing_slash", kHome, "", "XDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n", "/home/ana/Docs/Orvenne"},
        FolderCase{"home_itself_means_disabled", kHome, "", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/ana/Orvenne"},
        FolderCase{"escaped_quote_and_dollar", kHome, "", "XDG_DOCUMENTS_DIR=\"$HOME/Les \\\"notes\\\" \\$1\"\n",
                   "/home/ana/Les \"notes\" $1/Orvenne"},
        FolderCase{"backslash_before_other_kept", kHome, "", "XDG_DOCUMENTS_DIR=\"$HOME/a\\b\"\n",
                   "/home/ana/a\\b/Orvenne"},
        FolderCase{"relative_value_ignored", kHome, "", "XDG_DOCUMENTS_DIR=\"Documents\"\n", "/home/ana/Orvenne"},
        FolderCase{"other_variable_ignored", kHome, "", "XDG_DOCUMENTS_DIR=\"$HOMEDIR/x\"\n", "/home/ana/Orvenne"},
        FolderCase{"command_substitution_ignored", kHome, "", "XDG_DOCUMENTS_DIR=\"$HOME/$(touch x)\"\n",
                   "/home/ana/Orvenne"},
        FolderCase{"backquote_ignored", kHome, "", "XDG_DOCUMENTS_DIR=\"/tmp/`id`\"\n", "/home/ana/Orvenne"},
        FolderCase{"unclosed_quote_ignored", kHome, "", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\n", "/home/ana/Orvenne"},
        FolderCase{"unquoted_value_ignored", kHome, "", "XDG_DOCUMENTS_DIR=$HOME/Docs\n", "/home/ana/Orvenne"},
        FolderCase{"text_after_quote_ignored", kHome, "", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"x\n", "/home/ana/Orvenne"},
        FolderCase{"no_file_variable_used", kHome, "/srv/docs/", std::nullopt, "/srv/docs/Orvenne"},
        FolderCase{"empty_file_variable_used", kHome, "/srv/docs", "", "/srv/docs/Orvenne"},
        FolderCase{"relative_variable_ignored", kHome, "docs", std::nullopt, "/home/ana/Orvenne"},
        FolderCase{"home_with_slash", "/home/ana/", "", std::nullopt, "/home/ana/Orvenne"},
        FolderCase{"root_home", "/", "", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/Docs/Orvenne"},
        FolderCase{"root_home_disabled", "/", "", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/Orvenne"},
        FolderCase{"home_value_without_home", "", "", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", ""},
        FolderCase{"absolute_value_without_home", "", "", "XDG_DOCUMENTS_DIR=\"/data\"\n", "/data/Orvenne"},
        FolderCase{"nothing_known", "", "", std::nullopt, ""},
        FolderCase{"relative_home", "ana", "", std::nullopt, ""}),
    [](const testing::TestParamInfo<FolderCase>& p) { return std::string(p.param.name); });

// An absolute config home wins, with or without a trailing slash. An empty or relative one falls
// back to .config under the home, and with neither the answer is empty.
TEST(UserDirsFile, ConfigHomeThenHome) {
  const struct {
    const char* configHome;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/home/ana/.cfg", "/home/ana", "/home/ana/.cfg/user-dirs.dirs"},
      {"/home/ana/.cfg/", "/home/ana", "/home/ana/.cfg/user-dirs.dirs"},
      {"", "/home/ana", "/home/ana/.config/user-dirs.dirs"},
      {"relative", "/home/ana", "/home/ana/.config/user-dirs.dirs"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tk::UserDirsFile(c.configHome, c.home), c.expected)
        << "config home \"" << c.configHome << "\", home \"" << c.home << "\"";
  }
}

// The real session reader and folder entry, in a scratch home.
class SystemPaths : public testing::Test {
 protected:
  void SetUp() override {
    // EnterFolder changes the working directory of the whole process, so the starting one is kept
    // for TearDown.
    previous_ = fs::current_path();
    // The process id keeps test processes running at the same time out of each other's folders.
    home_ = fs::temp_directory_path() / ("orvenne-paths-" + std::to_string(getpid()));
    // A killed run may have left a folder under the same id.
    fs::remove_all(home_);
    fs::create_directories(home_ / ".config");
    // The three Keep calls must come before the changes below, or TearDown would restore the
    // scratch values.
    Keep("HOME");
    Keep("XDG_CONFIG_HOME");
    Keep("XDG_DOCUMENTS_DIR");
    setenv("HOME", home_.c_str(), 1);
    // The machine's own settings would otherwise decide the folder instead of the scratch home.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
  }
  void TearDown() override {
    // Done before the scratch home is deleted, since a test may have left the process standing
    // inside it.
    fs::current_path(previous_);
    for (const auto& [name, value] : saved_) {
      // A variable that was unset is removed again, since an empty one is not the same to other
      // code.
      if (value) setenv(name.c_str(), value->c_str(), 1); else unsetenv(name.c_str());
    }
    fs::remove_all(home_);
  }
  void Keep(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // The value is copied because a later setenv or unsetenv may invalidate the pointer getenv
    // returned.
    saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }
  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // code under test reads it.
    std::ofstream(path) << text;
  }

  fs::path previous_;
  fs::path home_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SystemPaths, ReadsTheUserDirsFileWhereTheSessionSaysItIs) {
  // CurrentPaths is called afresh at each step, after the files and variables for that step are in
  // place.
  EXPECT_EQ(tk::CurrentPaths().MenuDataFolder(), home_.string() + "/Orvenne") << "without any file";

  Write(home_ / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n");
  EXPECT_EQ(tk::CurrentPaths().MenuDataFolder(), home_.string() + "/Mes documents/Orvenne");

  Write(home_ / "cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n");
  // The file under .config still names another folder, so getting Papiers shows that the config
  // home is preferred.
  setenv("XDG_CONFIG_HOME", (home_ / "cfg").c_str(), 1);
  EXPECT_EQ(tk::CurrentPaths().MenuDataFolder(), home_.string() + "/Papiers/Orvenne");

  setenv("XDG_DOCUMENTS_DIR", "/srv/docs", 1);
  // This folder does not exist, so no file is found there and the variable decides, although
  // .config still holds a usable file.
  setenv("XDG_CONFIG_HOME", (home_ / "empty").c_str(), 1);
  EXPECT_EQ(tk::CurrentPaths().MenuDataFolder(), "/srv/docs/Orvenne");
}

TEST_F(SystemPaths, EnterFolderMakesTheMissingFoldersAndWorksThere) {
  const fs::path folder = home_ / "Mes documents" / "Orvenne";
  std::string reason;
  // Neither "Mes documents" nor the folder below it exists yet, so two levels have to be made.
  ASSERT_TRUE(tk::CurrentPaths().EnterFolder(folder.string(), &reason)) << reason;
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(fs::current_path(), folder);
  // A second start finds it there.
  fs::current_path(previous_);
  // The process went back to its old directory first, so the check below cannot pass merely
  // because it never left.
  ASSERT_TRUE(tk::CurrentPaths().EnterFolder(folder.string(), &reason)) << reason;
  EXPECT_EQ(fs::current_path(), folder);
}

TEST_F(SystemPaths, AFileInTheWayIsRefusedWithTheSystemsReason) {
  // A regular file where a parent folder is needed makes creation fail even for root, which a
  // permission based setup would not.
  Write(home_ / "Documents", "pas un dossier");
  const fs::path before = fs::current_path();
  std::string reason;
  EXPECT_FALSE(tk::CurrentPaths().EnterFolder((home_ / "Documents" / "Orvenne").string(), &reason));
  // The wording comes from the system, so only its presence is checked.
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(fs::current_path(), before) << "the working directory moved though the folder could not be made";
}

}  // namespace
