// The model behind a list control: rows of texts with a 64-bit datum each.
// Rows appended at the end are announced to the view in batches, so that
// filling a list with many rows costs one view update.
#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <vector>

namespace tk::detail {

class ListModel : public QAbstractTableModel {
 public:
  struct Column {
    QString title;
    int width = 0;
  };
  struct Row {
    std::vector<QString> cells;
    std::int64_t data = 0;
  };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  int RowTotal() const { return static_cast<int>(rows_.size()); }
  const Row* RowAt(int row) const;
  Row* RowAt(int row);
  // Returns the index of the new row.
  int InsertRow(int position, Row row);
  void RemoveRow(int row);
  void Clear();
  void RowChanged(int row);
  void InsertColumn(int position, const QString& title, int width);
  const std::vector<Column>& Columns() const { return columns_; }
  // Announces rows appended since the last announcement.
  void Publish();

 private:
  std::vector<Row> rows_;
  std::vector<Column> columns_;
  int published_ = 0;
  bool publishPending_ = false;
};

}  // namespace tk::detail
