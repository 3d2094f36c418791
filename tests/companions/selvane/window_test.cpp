// SPDX-License-Identifier: GPL-3.0-or-later
// Selvane's window with a fixed "now" in Paris: the figures and names, the
// next phases in civil time across daylight saving, the calendar and its
// navigation, the drawn Moon, and the hemisphere kept between runs.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSettings>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

#include "astro/calendar.h"
#include "companions/selvane/window/month_calendar.h"
#include "companions/selvane/window/selvane_window.h"
#include "tests/companions/selvane/pixels.h"

namespace {

using selvane::SelvaneWindow;
using selvane_test::IsLit;

// The window's clock is a callback that reads now from this object, so a Fixture must outlive
// every window it opens. Each Open() passes the same settings path, so a second window from one
// fixture starts from what the first one saved. The instant must parse, because the result is
// dereferenced at once.
struct Fixture {
  explicit Fixture(const char* nowUtc) : now(*moon::ParseUtcInstant(nowUtc)) {}
  QString Settings() const { return dir.filePath("selvane.ini"); }
  std::unique_ptr<SelvaneWindow> Open() {
    auto w = std::make_unique<SelvaneWindow>([this] { return now; }, Settings());
    w->resize(1100, 700);
    return w;
  }
  double now;
  // The directory goes away with the fixture, so a test starts without a saved hemisphere.
  QTemporaryDir dir;
};

// toStdString gives UTF-8, so the accented literals compare equal only if the source is compiled
// as UTF-8.
std::string S(const QString& s) { return s.toStdString(); }

// The name and the list follow different rules. On 7 April at 18:00 UTC the name is already Pleine
// lune, while the exact instant, 04:35 CEST or 02:35 UTC on the 8th, is still ahead and heads the
// list.
TEST(SelvaneWindow, TonightFiguresAndTheNextPhasesInParisTime) {
  struct Case {
    const char* now;
    const char* name;
    // In order of time, beginning with whichever phase comes next, so the first entry differs from
    // case to case.
    QStringList next;
  } const cases[] = {
      {"2020-04-07T18:00:00Z",
       "Pleine lune",
       {"Pleine lune : mercredi 8 avril 2020 à 04:35 (CEST)",
        // 22:56 UTC on the 14th is already the 15th in Paris.
        "Dernier quartier : mercredi 15 avril 2020 à 00:56 (CEST)",
        "Nouvelle lune : jeudi 23 avril 2020 à 04:26 (CEST)",
        "Premier quartier : jeudi 30 avril 2020 à 22:38 (CEST)"}},
      {"2020-02-20T00:00:00Z",
       "Dernier croissant",
       {"Nouvelle lune : dimanche 23 février 2020 à 16:32 (CET)",
        "Premier quartier : lundi 2 mars 2020 à 20:57 (CET)",
        "Pleine lune : lundi 9 mars 2020 à 18:48 (CET)",
        "Dernier quartier : lundi 16 mars 2020 à 10:34 (CET)"}},
  };
  for (const Case& c : cases) {
    Fixture f(c.now);
    auto w = f.Open();
    EXPECT_EQ(S(w->PhaseNameText()), c.name) << c.now;
    EXPECT_EQ(w->NextPhaseTexts(), c.next) << c.now << " shows:\n"
                                           << S(w->NextPhaseTexts().join("\n"));
  }
}

TEST(SelvaneWindow, FractionAndAgeInFrenchFigures) {
  Fixture f("2024-04-11T18:21:00Z");  // three days after the new moon of the 8th
  auto w = f.Open();
  EXPECT_EQ(S(w->AgeText()), "Âge : 3,0 jours");
  // The prefix fixes the whole percent and the decimal comma and leaves the digits after it free,
  // while the age is compared to the tenth.
  EXPECT_TRUE(w->FractionText().startsWith("Éclairée : 12,")) << S(w->FractionText());
  EXPECT_EQ(S(w->PhaseNameText()), "Premier croissant");
}

TEST(SelvaneWindow, DrawnMoonShowsTheLitSideOfTonight) {
  struct Case {
    const char* now;
    bool southern;
    bool rightLit;
  } const cases[] = {
      {"2020-04-04T12:00:00Z", false, true},   // waxing gibbous-ish, north
      {"2020-04-04T12:00:00Z", true, false},   // the same from the south
      {"2020-04-18T12:00:00Z", false, false},  // waning crescent, north
      {"2020-04-18T12:00:00Z", true, true},
  };
  for (const Case& c : cases) {
    Fixture f(c.now);
    auto w = f.Open();
    w->SetSouthern(c.southern);
    w->show();
    const QImage image = w->Moon()->grab().toImage();
    const int y = image.height() / 2;
    // The offset comes from the height, so a wide widget does not push the two samples towards its
    // sides. An image of 600 by 300 is read at x 200 and 400, on row 150.
    const int left = image.width() / 2 - image.height() / 3;
    const int right = image.width() / 2 + image.height() / 3;
    const std::string what = std::string(c.now) + (c.southern ? " south" : " north");
    EXPECT_EQ(IsLit(image, right, y), c.rightLit)
        << what << ": right " << S(selvane_test::Describe(image, right, y));
    // The left side must be the opposite of the right, so a disc lit or dark on both sides fails
    // whichever way the case goes.
    EXPECT_EQ(IsLit(image, left, y), !c.rightLit)
        << what << ": left " << S(selvane_test::Describe(image, left, y));
  }
}

TEST(SelvaneWindow, HemisphereIsKeptBetweenRuns) {
  Fixture f("2020-04-04T12:00:00Z");
  {
    // The inner scope destroys this window before the file is read and the next window opens, as
    // between two runs.
    auto w = f.Open();
    EXPECT_FALSE(w->Southern()) << "northern hemisphere by default";
    // The click takes the user's path through the check box; SetSouthern is called directly
    // further down.
    w->findChild<QCheckBox*>("hemisphereSud")->click();
    EXPECT_TRUE(w->Southern());
    EXPECT_TRUE(w->Moon()->Look().southern);
  }
  // This fixes the stored word itself, so renaming it fails here even if the window could still
  // read back its own writing.
  EXPECT_EQ(S(QSettings(f.Settings(), QSettings::IniFormat).value("hemisphere").toString()), "sud");
  auto again = f.Open();
  EXPECT_TRUE(again->Southern());
  EXPECT_TRUE(again->Moon()->Look().southern);
  again->SetSouthern(false);
  // The window called again is still open, so the change must reach the settings when it is made,
  // not when the window closes.
  EXPECT_FALSE(f.Open()->Southern());
}

// MonthDays is given no zone; the dates hold for Paris, which the suites' main sets in TZ. In
// these cases a principal name belongs only to the day that contains the instant: the 7th is still
// Gibbeuse croissante here, although the window calls that evening Pleine lune.
TEST(SelvaneWindow, CalendarDaysFollowLocalTime) {
  const auto days = selvane::MonthDays(2020, 4);
  // Fatal, because the checks below index the list up to day 30.
  ASSERT_EQ(days.size(), 30u);
  struct Case {
    int day;
    const char* name;
    bool principal;
  } const cases[] = {
      {1, "Premier quartier", true},      {7, "Gibbeuse croissante", false},
      {8, "Pleine lune", true},           {9, "Gibbeuse décroissante", false},
      {14, "Gibbeuse décroissante", false},  // the quarter falls after midnight in Paris
      {15, "Dernier quartier", true},     {23, "Nouvelle lune", true},
      {24, "Premier croissant", false},   {30, "Premier quartier", true},
  };
  for (const Case& c : cases) {
    const selvane::CalendarDay& d = days[c.day - 1];
    EXPECT_EQ(d.date, QDate(2020, 4, c.day));
    EXPECT_EQ(S(d.phaseName), c.name) << "April " << c.day;
    EXPECT_EQ(d.principal.has_value(), c.principal) << "April " << c.day;
  }
  // Indexes run one behind the dates: 7 is the 8th (full), 22 the 23rd (new), 6 the 7th and 9 the
  // 10th.
  EXPECT_GT(days[7].fraction, 0.99);
  EXPECT_LT(days[22].fraction, 0.01);
  EXPECT_TRUE(days[6].waxing);
  EXPECT_FALSE(days[9].waxing);
}

TEST(SelvaneWindow, CalendarNavigation) {
  Fixture f("2020-12-20T12:00:00Z");
  auto w = f.Open();
  w->show();
  EXPECT_EQ(S(w->MonthTitle()), "Décembre 2020");
  struct Step {
    const char* button;
    const char* title;
    int year, month;
  } const steps[] = {
      {"moisSuivant", "Janvier 2021", 2021, 1},      {"moisSuivant", "Février 2021", 2021, 2},
      {"moisPrecedent", "Janvier 2021", 2021, 1},    {"moisPrecedent", "Décembre 2020", 2020, 12},
      {"anneeSuivante", "Décembre 2021", 2021, 12},  {"anneePrecedente", "Décembre 2020", 2020, 12},
      {"anneePrecedente", "Décembre 2019", 2019, 12}, {"aujourdhui", "Décembre 2020", 2020, 12},
  };
  // The steps share one window, so each starts from the month the previous one left. They cross
  // the turn of the year both ways, and the last returns from December 2019 to the month of the
  // fixture's clock.
  for (const Step& s : steps) {
    auto* b = w->findChild<QPushButton*>(s.button);
    ASSERT_NE(b, nullptr) << s.button;
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(S(w->MonthTitle()), s.title) << "after " << s.button;
    EXPECT_EQ(w->Calendar()->Year(), s.year) << "after " << s.button;
    EXPECT_EQ(w->Calendar()->Month(), s.month) << "after " << s.button;
    // The day list must have been rebuilt as well, not just the title and the month number.
    EXPECT_EQ(w->Calendar()->Days().front().date, QDate(s.year, s.month, 1)) << "after " << s.button;
  }
}

TEST(SelvaneWindow, CalendarCellsDrawEachDaysMoon) {
  Fixture f("2020-04-10T12:00:00Z");
  auto w = f.Open();
  w->show();
  selvane::MonthCalendar* cal = w->Calendar();
  const QImage image = cal->grab().toImage();
  struct Case {
    int day;
    bool lit;
  } const cases[] = {{8, true}, {23, false}};
  for (const Case& c : cases) {
    const QRect cell = cal->CellOf(c.day);
    // The Moon sits in the upper middle of its cell, clear of the day's
    // number (top left) and of its name (bottom).
    int lit = 0;
    // The band is two fifths of the cell wide, centred: a cell 150 wide gives 30 pixels each side,
    // 61 columns.
    for (int y = cell.top() + 12; y < cell.center().y(); ++y)
      for (int x = cell.center().x() - cell.width() / 5; x <= cell.center().x() + cell.width() / 5; ++x)
        lit += IsLit(image, x, y) ? 1 : 0;
    // The bounds lie far apart, so smoothing at the disc's edge or a faint outline does not decide
    // the result.
    if (c.lit)
      EXPECT_GT(lit, 200) << "April " << c.day << " cell " << lit << " lit pixels";
    else
      EXPECT_LT(lit, 20) << "April " << c.day << " cell " << lit << " lit pixels";
  }
}

}  // namespace
