// SPDX-License-Identifier: GPL-3.0-or-later
// The line of the Moon over an observing site in Selvane's window: read from
// a sheet file the notebook keeps open, the site chosen and remembered, the
// clock taken from the toolkit, the line's place in the window, and the
// night look on it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>

#include "companions/selvane/window/local_time.h"
#include "companions/selvane/window/month_calendar.h"
#include "companions/selvane/window/red_filter_watch.h"
#include "companions/selvane/window/selvane_window.h"
#include "store/sheet_store.h"
#include "store/sites.h"
#include "toolkit/clock.h"

namespace {

using selvane::SelvaneWindow;

// Paris wall-clock time, as the toolkit's clock tells it.
class FixedClock : public tk::Clock {
 public:
  // Installs itself as the toolkit's clock for as long as it lives. The tests declare it before
  // the fixture and the window, so it is destroyed after them and the window never reads a dead
  // clock.
  explicit FixedClock(std::int64_t now) : now_(now) { tk::SetClock(this); }
  ~FixedClock() override { tk::SetClock(nullptr); }
  void Set(std::int64_t now) { now_ = now; }
  std::int64_t Now() override { return now_; }
  // Pauses and timers do nothing here: time moves only through Set(), and the tests call Refresh()
  // themselves where a timer might have done it.
  void Pause(int) override {}
  void StartTimer(tk::Window, tk::Timer, int, tk::TimerCallback) override {}
  void StopTimer(tk::Window, tk::Timer) override {}

 private:
  std::int64_t now_;
};

// The id is left as store::Site sets it; a test that wants to update an existing site must fill it
// in.
store::Site SiteAt(const char* name, double latitude, double longitude, double elevation) {
  store::Site site;
  site.name = name;
  site.latitude = latitude;
  site.longitude = longitude;
  site.altitude = elevation;
  site.zone = "Europe/Paris";
  return site;
}

std::string S(const QString& s) { return s.toStdString(); }

struct Fixture {
  QTemporaryDir dir;
  QString Settings() const { return dir.filePath("selvane.ini"); }
  QString Sheets() const { return dir.filePath("Orvenne.sqlite"); }
  // A sheet file as the notebook leaves it, still open in it.
  void MakeSheets(const std::vector<store::Site>& sites) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(notebook.Open(S(Sheets())).ok());
    store::SiteBook book(notebook);
    for (const store::Site& site : sites) ASSERT_TRUE(book.Add(site).ok()) << site.name;
  }
  // Every window opened from one fixture uses the same settings file, so a second one finds what
  // the first saved. The clock is passed as a function, which lets the window ask for the time
  // again at a refresh.
  std::unique_ptr<SelvaneWindow> Open(const QString& sheets) {
    auto w = std::make_unique<SelvaneWindow>(selvane::JulianDayOfToolkitClock, Settings(), nullptr, 1.0, sheets);
    w->resize(1180, 720);
    return w;
  }
  // Declared after dir and therefore destroyed before it, so the store goes away before the
  // temporary directory is removed.
  store::SheetStore notebook;
};

// The almanac of site_moon_test.cpp, on 24 March 2026 at 22:00 CET: at Calern
// rise 09:14:55, set 00:49:12 CET, altitude 37.03°; at Longyearbyen the Moon
// stays up all day, at 30.45°.
constexpr const char* kCalernLine =
    "Plateau de Calern : lever de la Lune 09:15, coucher 00:49, hauteur maintenant 37,0°";

TEST(SelvaneSiteLine, TheFirstSiteOfTheSheetFileThenTheOneChosen) {
  FixedClock clock(tk::MakeDate(2026, 3, 24, 22, 0, 0));
  Fixture f;
  f.MakeSheets({SiteAt("Plateau de Calern", 43.7531, 6.9217, 1270), SiteAt("Longyearbyen", 78.2232, 15.6469, 10)});
  {
    // The inner block destroys this window before the next one opens, so the choice can come back
    // only through the settings file.
    auto w = f.Open(f.Sheets());
    EXPECT_EQ(S(w->SiteMoonText()), kCalernLine);
    QComboBox* choice = w->SiteChoice();
    ASSERT_EQ(choice->count(), 2);
    EXPECT_EQ(S(choice->itemText(0)), "Plateau de Calern");
    EXPECT_EQ(S(choice->itemText(1)), "Longyearbyen");
    EXPECT_FALSE(choice->isHidden());

    // Changing the index in code signals the window as a user's choice would; the line must follow
    // without a Refresh().
    choice->setCurrentIndex(1);
    EXPECT_EQ(S(w->SiteMoonText()), "Longyearbyen : lever de la Lune aucun, coucher aucun, hauteur maintenant 30,4°");

    // An hour later by the toolkit's clock, at the window's next refresh.
    clock.Set(tk::MakeDate(2026, 3, 24, 23, 0, 0));
    w->Refresh();
    EXPECT_NE(S(w->SiteMoonText()).find("Longyearbyen : lever de la Lune"), std::string::npos) << S(w->SiteMoonText());
    // Only the altitude must differ after the hour: the Moon neither rises nor sets there that
    // day, so the rest of the line says nothing about the time.
    EXPECT_EQ(S(w->SiteMoonText()).find("30,4°"), std::string::npos) << "the altitude stayed " << S(w->SiteMoonText());
  }
  // Back to the first hour, so that the reopened window can be held to exactly the same text.
  clock.Set(tk::MakeDate(2026, 3, 24, 22, 0, 0));
  auto again = f.Open(f.Sheets());
  EXPECT_EQ(again->SiteChoice()->currentIndex(), 1) << "the choice was not kept";
  EXPECT_EQ(S(again->SiteMoonText()), "Longyearbyen : lever de la Lune aucun, coucher aucun, hauteur maintenant 30,4°");
}

// The notebook changes its sites while the window is open; the window sees it
// at its next refresh, keeps the chosen site by its id and leaves the saved
// choice to the user.
TEST(SelvaneSiteLine, TheListFollowsTheSheetFileAtEachRefresh) {
  FixedClock clock(tk::MakeDate(2026, 3, 24, 22, 0, 0));
  Fixture f;
  f.MakeSheets({SiteAt("Plateau de Calern", 43.7531, 6.9217, 1270), SiteAt("Longyearbyen", 78.2232, 15.6469, 10)});
  auto w = f.Open(f.Sheets());
  QComboBox* choice = w->SiteChoice();
  choice->setCurrentIndex(1);
  // Reads the settings file through a separate QSettings at each call; -1 stands for no saved
  // choice.
  const auto savedChoice = [&f] { return QSettings(f.Settings(), QSettings::IniFormat).value("lieu", -1).toLongLong(); };
  // Each entry carries its site's id as item data. The id, unlike the index or the name, still
  // points to the same site after the list changes.
  const std::int64_t chosenId = choice->currentData().toLongLong();
  // The choice must be saved as soon as it is made, not when the window closes.
  ASSERT_EQ(savedChoice(), chosenId);

  store::SiteBook book(f.notebook);
  store::Site renamed = SiteAt("Svalbard", 78.2232, 15.6469, 10);
  // With the existing id, Update() changes the name of the chosen site and does not add another.
  renamed.id = chosenId;
  ASSERT_TRUE(book.Update(renamed).ok());
  ASSERT_TRUE(book.Add(SiteAt("Saint-Véran", 44.6968, 6.8674, 2936)).ok());
  w->Refresh();
  ASSERT_EQ(choice->count(), 3);
  EXPECT_EQ(S(choice->itemText(2)), "Saint-Véran");
  EXPECT_EQ(S(choice->currentText()), "Svalbard") << "chosen: " << choice->currentIndex();
  EXPECT_EQ(S(w->SiteMoonText()), "Svalbard : lever de la Lune aucun, coucher aucun, hauteur maintenant 30,4°");

  // The chosen site goes while the popup is open. The file now holds two sites, but the refresh
  // must leave all three entries in place until the popup is closed.
  ASSERT_TRUE(book.Delete(chosenId).ok());
  choice->showPopup();
  w->Refresh();
  EXPECT_EQ(choice->count(), 3) << "the list changed under its open popup";
  choice->hidePopup();
  // With the popup closed the deletion gets through, and the window falls back to the first site.
  w->Refresh();
  ASSERT_EQ(choice->count(), 2);
  EXPECT_EQ(choice->currentIndex(), 0);
  EXPECT_EQ(S(w->SiteMoonText()), kCalernLine);
  // The fallback is not written: the settings still hold the deleted site's id, because the user
  // did not choose the other one.
  EXPECT_EQ(savedChoice(), chosenId) << "the saved choice changed with the list";
}

TEST(SelvaneSiteLine, NoSiteToTell) {
  FixedClock clock(tk::MakeDate(2026, 3, 24, 22, 0, 0));
  struct Case {
    const char* what;
    std::function<void(Fixture&)> make;
  } const cases[] = {
      {"no sheet file", [](Fixture&) {}},
      {"a file without the sites' table", [](Fixture& f) { std::ofstream(S(f.Sheets())); }},
      {"a sheet file without sites", [](Fixture& f) { f.MakeSheets({}); }},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.make(f);
    // Noted before the window opens, so the last check can tell that looking for sites did not
    // create a missing file.
    const bool existed = std::filesystem::exists(S(f.Sheets()));
    auto w = f.Open(f.Sheets());
    EXPECT_EQ(S(w->SiteMoonText()), "Aucun lieu d'observation connu") << c.what;
    EXPECT_TRUE(w->SiteChoice()->isHidden()) << c.what << ": a choice among " << w->SiteChoice()->count() << " sites";
    EXPECT_EQ(std::filesystem::exists(S(f.Sheets())), existed) << c.what << ": the sheet file was made";
  }
}

TEST(SelvaneSiteLine, TheLineHasItsOwnRoomAndGoesRedAtNight) {
  FixedClock clock(tk::MakeDate(2026, 3, 24, 22, 0, 0));
  Fixture f;
  f.MakeSheets({SiteAt("Plateau de Calern", 43.7531, 6.9217, 1270)});
  auto w = f.Open(f.Sheets());
  // Shown first so that the layout has placed the widgets before their rectangles are measured.
  w->show();
  QWidget* line = w->findChild<QWidget*>("luneDuLieu");
  ASSERT_NE(line, nullptr);
  // Widgets know their position only within their parent; mapTo puts the rectangles into window
  // coordinates, so they can be compared with each other and used on the grabbed image.
  const auto inWindow = [&w](QWidget* widget) { return QRect(widget->mapTo(w.get(), QPoint(0, 0)), widget->size()); };
  const QRect lineRect = inWindow(line), choiceRect = inWindow(w->SiteChoice());
  for (const QRect& r : {lineRect, choiceRect}) {
    EXPECT_TRUE(w->rect().contains(r)) << "at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_FALSE(r.intersects(inWindow(w->Calendar()))) << "over the calendar";
  }
  EXPECT_FALSE(lineRect.intersects(choiceRect));
  // The text may wrap, so the height it needs depends on the width it was given. Less than that
  // would hide its last line.
  EXPECT_GE(line->height(), line->heightForWidth(line->width())) << "the line is cut";

  QTemporaryDir filter;
  const std::string ramps = filter.filePath("0.rampes").toStdString();
  std::ofstream(ramps) << "x";
  selvane::RedFilterWatch watch(ramps);
  watch.Check();
  ASSERT_TRUE(watch.Night());
  const QImage night = w->grab().toImage();
  int coloured = 0;
  // The rectangles were measured by day and are reused on the night image. Each pixel counts at
  // most once, and unlike the whole-window test this one allows none.
  for (const QRect& r : {lineRect, choiceRect})
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        coloured += qGreen(night.pixel(x, y)) > 40 || qBlue(night.pixel(x, y)) > 40;
  EXPECT_EQ(coloured, 0) << "pixels with green or blue in the site's line at night";
  // The watch is not given the window, so its look is not tied to this one. Ending the night here
  // keeps it from reaching a later test in the same process.
  std::filesystem::remove(ramps);
  watch.Check();
}

}  // namespace
