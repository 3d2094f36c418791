// SPDX-License-Identifier: GPL-3.0-or-later
// The help view: pages from memory, links followed by keyboard and by call,
// outside addresses handed to the program starter.
#include <gtest/gtest.h>

#include <QTest>
#include <QTextBrowser>
#include <string>
#include <vector>

#include "tests/support/scripted.h"
#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/help_view.h"
#include "toolkit/windows.h"

namespace {

const std::vector<tk::HelpPage> kPages = {
    {"index.html", "<html><head><title>Sommaire</title></head><body><p><a href=\"b.html#deux\">vers B</a></p>"
                   "<p><a href=\"https://example.org/\">dehors</a></p><p><a href=\"absent.html\">absente</a></p>"
                   "</body></html>"},
    {"b.html", "<html><head><title>Page B</title></head><body><h1 id=\"un\">Un</h1><p>texte</p>"
               "<h1 id=\"deux\">Deux</h1><p><a href=\"index.html\">retour</a></p></body></html>"},
};

class HelpView : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tk::OpenWindow(tk::Window{7}, 0, 0, 400, 300, "aide", 0), tk::Window{7});
    ASSERT_EQ(tk::HelpViewControl(tk::Control{70}, 0, 0, 400, 300, kPages, "index.html"), tk::Control{70});
  }
  void TearDown() override { tk::CloseWindow(tk::Window{7}); }
  tk::test::ScriptedPrograms programs;
};

TEST_F(HelpView, ShowsTheFirstPageAndFollowsLinksByCall) {
  EXPECT_EQ(tk::HelpViewSource(tk::Control{70}), "index.html");
  EXPECT_EQ(tk::HelpViewTitle(tk::Control{70}), "Sommaire");
  tk::ShowHelpPage(tk::Control{70}, "b.html#deux");
  EXPECT_EQ(tk::HelpViewSource(tk::Control{70}), "b.html#deux");
  EXPECT_EQ(tk::HelpViewTitle(tk::Control{70}), "Page B");
  tk::ShowHelpPage(tk::Control{70}, "absent.html");  // not in the guide: stays where it is
  EXPECT_EQ(tk::HelpViewSource(tk::Control{70}), "b.html#deux");
  tk::ShowHelpPage(tk::Control{70}, "#un");  // a part of the page shown
  EXPECT_EQ(tk::HelpViewSource(tk::Control{70}), "b.html#un");
  EXPECT_TRUE(programs.opens.empty());
}

// Tab reaches the links in order; Return follows the one that has the focus.
TEST_F(HelpView, KeyboardFollowsLinksAndOutsideAddressesGoToTheDesktop) {
  auto* browser = qobject_cast<QTextBrowser*>(tk::detail::ControlWidget(70));
  ASSERT_NE(browser, nullptr);
  tk::ShowWindow(tk::Window{7});
  ASSERT_TRUE(QTest::qWaitForWindowExposed(browser->window()));
  browser->setFocus();

  QTest::keyClick(browser, Qt::Key_Tab);
  QTest::keyClick(browser, Qt::Key_Return);
  EXPECT_EQ(tk::HelpViewSource(tk::Control{70}), "b.html#deux");

  tk::ShowHelpPage(tk::Control{70}, "index.html");
  browser->setFocus();
  QTest::keyClick(browser, Qt::Key_Tab);
  QTest::keyClick(browser, Qt::Key_Tab);
  QTest::keyClick(browser, Qt::Key_Return);
  EXPECT_EQ(tk::HelpViewSource(tk::Control{70}), "index.html");
  EXPECT_EQ(programs.opens, std::vector<std::string>{"https://example.org/"});
}

}  // namespace
