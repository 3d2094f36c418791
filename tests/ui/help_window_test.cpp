// SPDX-License-Identifier: GPL-3.0-or-later
// "Aide" and F1: the guide's window, brought back rather than opened twice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QShortcut>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/commands.h"
#include "ui/help_guide.h"
#include "ui/help_window.h"
#include "ui/print_commands.h"
#include "ui/main_window_ids.h"
#include "ui/help_ids.h"
#include "tests/app/app_fixture.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/toolkit.h"

namespace {

using apptest::MenuEvent;
using ui::LoopStep;
using namespace form;

class Help : public apptest::StartedShell {};

TEST_F(Help, AideOpensTheGuideAndASecondAideKeepsItsPlace) {
  EXPECT_EQ(ui::HandleEvent(program->window, MenuEvent(ItemHelp)), LoopStep::Continue);
  ASSERT_TRUE(tk::IsWindow(form::WindowHelp));
  EXPECT_EQ(tk::WindowTitle(form::WindowHelp), "Aide - Orvenne");
  EXPECT_EQ(tk::HelpViewSource(form::HelpViewGuide), "index.html");
  EXPECT_EQ(tk::OpenWindowCount(), 2);

  tk::ShowHelpPage(form::HelpViewGuide, "papier.html#imprimer");
  ui::HandleEvent(program->window, MenuEvent(ItemHelp));
  EXPECT_EQ(tk::OpenWindowCount(), 2);
  EXPECT_EQ(tk::HelpViewSource(form::HelpViewGuide), "papier.html#imprimer");

  // Its close box closes it; the program goes on.
  EXPECT_EQ(ui::HandleEvent(program->window, apptest::CloseEvent(form::WindowHelp)), LoopStep::Continue);
  EXPECT_FALSE(tk::IsWindow(form::WindowHelp));
  EXPECT_TRUE(tk::IsWindow(WindowMain));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Help, F1AndCtrlPAreKeysOfTheMainWindow) {
  QWidget* main = tk::detail::WindowWidgetOf(WindowMain.id);
  tk::ActivateWindow(WindowMain);
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  tk::ClearQueue();
  QTest::keyClick(main, Qt::Key_F1);
  QTest::keyClick(main, Qt::Key_P, Qt::ControlModifier);
  std::vector<int> items;
  tk::Event e;
  while (tk::PollEvent(e)) {
    if (e.kind == tk::EventMenu && e.window == WindowMain) items.push_back(e.object);
  }
  EXPECT_EQ(items, (std::vector<int>{ItemHelp.id, form::ItemPrintSheet.id}));
}

// A key nobody can find in the guide might as well not exist: each one the
// started program answers to is in the guide's pages and in docs/guide.md.
TEST_F(Help, EveryShortcutIsNamedInTheGuide) {
  std::set<std::string> keys;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (const QShortcut* shortcut : top->findChildren<QShortcut*>())
      keys.insert(shortcut->key().toString(QKeySequence::PortableText).toStdString());
  }
  EXPECT_EQ(keys.count("Ctrl+L"), 1u) << "Ctrl+L is no key of the started program";
  std::string pages;
  for (const tk::HelpPage& page : ui::GuidePages()) pages += page.html;
  std::ifstream file(ORVENNE_GUIDE_MD);
  ASSERT_TRUE(file.good()) << "cannot read " << ORVENNE_GUIDE_MD;
  const std::string docs((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (const std::string& key : keys) {
    // The guide speaks of the key as French keyboards print it.
    const std::string named = key == "Del" ? "Suppr" : key;
    EXPECT_NE(pages.find("<b>" + named + "</b>"), std::string::npos) << named << " is not in the guide's pages";
    EXPECT_NE(docs.find(named), std::string::npos) << named << " is not in docs/guide.md";
  }
}

// Every link of the guide leads to a page of the guide, and every page can
// be reached from the first one.
TEST(Guide, LinksStayInsideAndReachEveryPage) {
  std::set<std::string> names;
  for (const auto& page : ui::GuidePages()) names.insert(page.name);
  EXPECT_GE(names.size(), 7u);
  std::set<std::string> reached = {ui::kGuideFirstPage};
  std::vector<std::string> todo = {ui::kGuideFirstPage};
  while (!todo.empty()) {
    const std::string name = todo.back();
    todo.pop_back();
    const auto& pages = ui::GuidePages();
    const auto page = std::find_if(pages.begin(), pages.end(), [&](const tk::HelpPage& p) { return p.name == name; });
    ASSERT_NE(page, pages.end()) << name;
    for (auto at = page->html.find("href=\""); at != std::string::npos; at = page->html.find("href=\"", at + 1)) {
      const auto end = page->html.find('"', at + 6);
      std::string target = page->html.substr(at + 6, end - at - 6);
      target = target.substr(0, target.find('#'));
      if (target.empty()) continue;
      EXPECT_EQ(names.count(target), 1u) << name << " links to " << target;
      if (names.count(target) != 0 && reached.insert(target).second) todo.push_back(target);
    }
  }
  EXPECT_EQ(reached, names);
}

// The keys as the guide writes them, for French keyboards: Qt's portable
// names of the keys whose caps say something else.
std::string AsTheGuideWritesIt(const std::string& portable) {
  const std::pair<std::string, std::string> caps[] = {{"Del", "Suppr"}, {"Esc", "Échap"}};
  std::string written = portable;
  for (const auto& [qt, cap] : caps) {
    const auto at = written.rfind(qt);
    if (at != std::string::npos && at + qt.size() == written.size() && (at == 0 || written[at - 1] == '+'))
      written.replace(at, qt.size(), cap);
  }
  return written;
}

// Read from the windows themselves, so a key added anywhere, by any means,
// fails here until the guide names it.
TEST_F(Help, TheGuideNamesEveryKeyTheProgramDefines) {
  ASSERT_TRUE(ui::OpenHelp(*program->window.anchors));
  std::set<std::string> keys;
  for (const tk::Window window : {WindowMain, form::WindowHelp}) {
    for (const std::string& key : tk::WindowShortcutKeys(window)) keys.insert(key);
  }
  // The ones the window is built with, so that an empty reading cannot pass.
  for (const char* made : {"Ctrl+N", "Ctrl+S", "Ctrl+M", "Del", "Ctrl+Q", "Ctrl+P", "F1", "Ctrl+F"}) {
    EXPECT_EQ(keys.count(made), 1u) << made << " was not read from the window";
  }
  std::string guide;
  for (const auto& page : ui::GuidePages()) guide += page.html;
  for (const std::string& key : keys) {
    const std::string written = AsTheGuideWritesIt(key);
    EXPECT_NE(guide.find(written), std::string::npos) << "the guide never names " << written << " (" << key << ")";
  }
}

}  // namespace
