// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "toolkit/app.h"
#include "toolkit/clock.h"
#include "toolkit/controls.h"
#include "toolkit/detail/file_dates.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/windows.h"

namespace {

TEST(InterfaceLanguage, FrenchWidgetsInAnEnglishEnvironment) {
  // Without this the test would prove nothing.
  ASSERT_EQ(QLocale::system().monthName(3).toStdString(), "March") << "the suite must run in an English environment";

  tk::UseInterfaceLanguage("fr");
  ASSERT_EQ(tk::OpenWindow(tk::Window{80}, 0, 0, 300, 200, "langue", 0), tk::Window{80});
  ASSERT_EQ(tk::DateControl(tk::Control{81}, 10, 10, 105, 20, "%dd/%mm/%yyyy", tk::MakeDate(2024, 3, 15)), tk::Control{81});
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
  EXPECT_EQ(tk::ControlText(tk::Control{81}), "15/03/2024");

  // The file requester's texts, those Qt's catalogue has and one it lacks.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Voir dans :");
  EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())).toStdString(), "Dossier") << "the kind of a folder";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").remove('&').toStdString(), "Oui");
  tk::CloseWindow(tk::Window{80});
}

// The requester's "modified" column: the environment would write "3/5/24 9:07 PM".
TEST(InterfaceLanguage, FileRequesterDatesAreFrench) {
  tk::UseInterfaceLanguage("fr");
  const QDateTime modified(QDate(2024, 3, 5), QTime(21, 7));
  ASSERT_NE(QLocale::system().toString(modified, QLocale::ShortFormat).toStdString(), "05/03/2024 21:07")
      << "the environment would already write French dates: the test would prove nothing";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile file(folder.filePath(QStringLiteral("m31.png")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.flush();  // a write left for close() would stamp the file again
  ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
  file.close();

  // The requester as the toolkit sets it up, never shown.
  QFileDialog dialog(nullptr, QStringLiteral("Choisissez"), folder.path());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  tk::detail::ShowFileDatesInInterfaceLanguage(dialog);
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(view, nullptr);
  QAbstractItemModel* model = view->model();
  QModelIndex name;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
      const QModelIndex at = model->index(row, 0, root);
      if (at.data().toString() == QStringLiteral("m31.png")) name = at;
    }
    return name.isValid();
  }, 5000)) << "the requester never listed m31.png";
  const QString shown = model->index(name.row(), 3, name.parent()).data().toString();
  EXPECT_EQ(shown.toStdString(), "05/03/2024 21:07") << "the modified column of m31.png";
  EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString().toStdString(), "Dernière modification");
}

}  // namespace
