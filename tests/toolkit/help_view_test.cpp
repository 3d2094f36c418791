// SPDX-License-Identifier: GPL-3.0-or-later
// The help view: pages from memory, links followed by keyboard and by call,
// outside addresses handed to the program starter.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <map>
#include <string>
#include <vector>

#include "tests/support/scripted.h"
#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/help_view.h"
#include "toolkit/night_look.h"
#include "toolkit/night_palette.h"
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

// Under the night look the index page, links and nothing else, must read in
// red alone: links as bright as text, not the application's blue, before and
// after the pages change, and the day's colour back in the morning.
TEST_F(HelpView, LinksTakeTheNightsRedAndGiveItBack) {
  auto* browser = qobject_cast<QTextBrowser*>(tk::detail::ControlWidget(70));
  ASSERT_NE(browser, nullptr);
  tk::ShowWindow(tk::Window{7});
  const QColor dayLink = browser->palette().color(QPalette::Link);
  const auto inkAndColour = [browser](const char* when) {
    const QImage shown = browser->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::map<int, int> reds;
    int coloured = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb px = shown.pixel(x, y);
        ++reds[qRed(px)];
        coloured += qGreen(px) > 40 || qBlue(px) > 40;
      }
    int ground = 0, most = 0;
    for (auto [red, count] : reds)
      if (count > most) {
        most = count;
        ground = red;
      }
    int ink = 0;
    for (auto [red, count] : reds)
      if (tk::RedContrast(tk::Rgb(red, 0, 0), tk::Rgb(ground, 0, 0)) >= 4.5) ink += count;
    EXPECT_EQ(coloured, 0) << when << ": pixels in green or blue at night";
    EXPECT_GE(ink, 60) << when << ": the links do not stand 4.5:1 from the page's red " << ground;
  };
  tk::NightLook look;
  look.SetOn(true);
  inkAndColour("the page shown at nightfall");
  tk::ShowHelpPage(tk::Control{70}, "b.html#deux");
  tk::ShowHelpPage(tk::Control{70}, "index.html");
  inkAndColour("a page opened at night");
  look.SetOn(false);
  EXPECT_EQ(browser->palette().color(QPalette::Link), dayLink);
  const QImage day = browser->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int blue = 0;
  for (int y = 0; y < day.height(); ++y)
    for (int x = 0; x < day.width(); ++x) blue += qBlue(day.pixel(x, y)) > qRed(day.pixel(x, y)) + 60;
  EXPECT_GT(blue, 20) << "the links lost the day's colour";
}

}  // namespace
