// SPDX-License-Identifier: GPL-3.0-or-later
// The model behind a list control: rows of texts with a 64-bit datum each,
// and the order in which they are shown. A row keeps its cells as the UTF-8
// text it was given, cells apart at line feeds, and a cell becomes a QString
// only when the view asks for it: a list of 100 000 rows shows a few dozen. Rows appended at the end are
// announced to the view in batches, so that filling a list with many rows
// costs one view update. Every row index of the model counts shown rows.
#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tk::detail {

class ListModel : public QAbstractTableModel {
 public:
  struct Column {
    QString title;
    int width = 0;
  };
  struct Row {
    std::string texts;  // the cells, each after a line feed but the first
    std::int64_t data = 0;
    std::size_t CellCount() const;
    // Out of range: empty.
    std::string_view Cell(std::size_t column) const;
  };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Shown rows.
  int RowTotal() const { return static_cast<int>(shown_.size()); }
  // Every row, shown or not.
  int StoredTotal() const { return static_cast<int>(rows_.size()); }
  const Row* RowAt(int row) const;
  Row* RowAt(int row);
  // Inserts a shown row at a shown position (the end when out of range);
  // returns its index.
  int InsertRow(int position, Row row);
  void RemoveRow(int row);
  void Clear();
  void RowChanged(int row);
  void SetRowData(int row, std::int64_t data);
  void InsertColumn(int position, const QString& title, int width);
  const std::vector<Column>& Columns() const { return columns_; }
  // Announces rows appended since the last announcement.
  void Publish();
  // Shows the rows whose data are listed, in that order; the others stay,
  // hidden. Data no row has are skipped. Returns the number shown.
  int ShowByData(std::span<const std::int64_t> data);

 private:
  // In the order they were added; a deque, which grows without moving the
  // rows it holds (a fill of 100 000 rows would move them at every doubling).
  std::deque<Row> rows_;
  std::vector<int> shown_;    // indices into rows_
  std::vector<Column> columns_;
  int published_ = 0;
  bool publishPending_ = false;
  void ForgetByData();
  // data -> index into rows_, made on demand and dropped when rows change.
  std::unordered_map<std::int64_t, int> byData_;
};

}  // namespace tk::detail
