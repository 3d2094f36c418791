// SPDX-License-Identifier: GPL-3.0-or-later
// The file requester's dates in the interface language.
#include "toolkit/detail/file_dates.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace tk::detail {
namespace {

constexpr int kModifiedColumn = 3;  // QFileSystemModel: name, size, kind, modified

class InterfaceLanguageDates : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || index.column() != kModifiedColumn || files == nullptr)
      return QIdentityProxyModel::data(index, role);
    const QDateTime modified = files->lastModified(mapToSource(index));
    if (!modified.isValid()) return QIdentityProxyModel::data(index, role);
    // QLocale() is the default locale, which the program sets to its language.
    return QLocale().toString(modified, QLocale::ShortFormat);
  }
};

}  // namespace

void ShowFileDatesInInterfaceLanguage(QFileDialog& dialog) {
  // The requester takes the view over and sets its files below it.
  dialog.setProxyModel(new InterfaceLanguageDates(&dialog));
}

}  // namespace tk::detail
