// The interface language is French whatever the environment: this suite runs
// with LANG=C.UTF-8 (see CMakeLists.txt), where Qt alone speaks English.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QToolButton>

#include "toolkit/app.h"
#include "toolkit/clock.h"
#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/windows.h"

namespace {

TEST(InterfaceLanguage, FrenchWidgetsInAnEnglishEnvironment) {
  // Without this the test would prove nothing.
  ASSERT_EQ(QLocale::system().monthName(3).toStdString(), "March") << "the suite must run in an English environment";

  tk::UseInterfaceLanguage("fr");
  ASSERT_EQ(tk::OpenWindow(80, 0, 0, 300, 200, "langue", 0), 80);
  ASSERT_EQ(tk::DateControl(81, 10, 10, 105, 20, "%dd/%mm/%yyyy", tk::MakeDate(2024, 3, 15)), 81);
  auto* picker = dynamic_cast<QDateTimeEdit*>(tk::detail::ControlWidget(81));
  ASSERT_NE(picker, nullptr);
  QCalendarWidget* calendar = picker->calendarWidget();
  ASSERT_NE(calendar, nullptr);
  calendar->setCurrentPage(2024, 3);
  const auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->text().toStdString(), "mars") << "the calendar's title for March 2024";
  EXPECT_EQ(calendar->locale().dayName(1, QLocale::ShortFormat).toStdString(), "lun.");
  // The picker keeps its own day/month/year form.
  EXPECT_EQ(tk::ControlText(81), "15/03/2024");

  // The file requester's texts, those Qt's catalogue has and one it lacks.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Voir dans :");
  EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())).toStdString(), "Dossier") << "the kind of a folder";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").remove('&').toStdString(), "Oui");
  tk::CloseWindow(80);
}

}  // namespace
