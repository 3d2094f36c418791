// SPDX-License-Identifier: GPL-3.0-or-later
// The list control's model.
#include "toolkit/detail/list_model.h"

#include <QTimer>
#include <algorithm>

namespace tk::detail {

// A row keeps its cells in one string, parted by newlines, so two newlines make three cells. An
// empty string still counts as one empty cell.
std::size_t ListModel::Row::CellCount() const {
  return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), '\n')) + 1;
}

// Skips one newline per column, then cuts at the next. In "a", "bc", "d" joined by newlines,
// column 1 starts at 2 and ends at 4, giving "bc". The view points into texts and is void once
// texts changes.
std::string_view ListModel::Row::Cell(std::size_t column) const {
  const std::string_view all = texts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < column; ++i) {
    const std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
  const std::size_t end = all.find('\n', start);
  return all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Reports the rows announced to Qt, not RowTotal(): the count may change for the view only between
// the begin and end calls.
int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : published_; }

int ListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= published_) return {};
  // Two steps: the view's row picks an entry of shown_, and that entry is the index in rows_,
  // where hidden rows lie too.
  const Row& row = rows_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(index.row())])];
  const auto column = static_cast<std::size_t>(index.column());
  if (column >= row.CellCount()) return {};
  const std::string_view cell = row.Cell(column);
  return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= static_cast<int>(columns_.size())) {
    return {};
  }
  return columns_[static_cast<std::size_t>(section)].title;
}

const ListModel::Row* ListModel::RowAt(int row) const {
  return row >= 0 && row < RowTotal() ? &rows_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])]
                                      : nullptr;
}

// Reaches rows not yet published as well. The pointer holds until rows are next added or removed.
ListModel::Row* ListModel::RowAt(int row) {
  return row >= 0 && row < RowTotal() ? &rows_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])]
                                      : nullptr;
}

// The look-up by data is made again at the next ShowByData. Dropped whole,
// buckets and all: clear() on a map sized for 100 000 rows writes its whole
// bucket array, and a fill of as many rows would do that once per row.
void ListModel::ForgetByData() {
  if (!byData_.empty() || byData_.bucket_count() > 1) std::unordered_map<std::int64_t, int>().swap(byData_);
}

int ListModel::InsertRow(int position, Row row) {
  // A new row is stored last whatever its shown place, so that no stored
  // index moves.
  rows_.push_back(std::move(row));
  ForgetByData();
  const int stored = StoredTotal() - 1;
  // Appending, the usual way to fill a list, delays the announcement: a thousand rows added in one
  // go reach the view as one insertion when the event loop next runs. publishPending_ keeps it to
  // one timer.
  if (position < 0 || position >= RowTotal()) {
    shown_.push_back(stored);
    if (!publishPending_) {
      publishPending_ = true;
      QTimer::singleShot(0, this, [this] { Publish(); });
    }
    return RowTotal() - 1;
  }
  // Rows still waiting must be announced first, or position could lie beyond the rows Qt knows and
  // published_ would no longer match shown_.
  Publish();
  beginInsertRows(QModelIndex(), position, position);
  shown_.insert(shown_.begin() + position, stored);
  ++published_;
  endInsertRows();
  return position;
}

void ListModel::Publish() {
  publishPending_ = false;
  // The timer may fire after another call has published the rows or Clear has dropped them;
  // nothing is left to do then.
  if (published_ >= RowTotal()) return;
  // With 3 rows published and 10 in total, announces rows 3 to 9.
  beginInsertRows(QModelIndex(), published_, RowTotal() - 1);
  published_ = RowTotal();
  endInsertRows();
}

void ListModel::RemoveRow(int row) {
  if (row < 0 || row >= RowTotal()) return;
  Publish();
  beginRemoveRows(QModelIndex(), row, row);
  const int stored = shown_[static_cast<std::size_t>(row)];
  rows_.erase(rows_.begin() + stored);
  shown_.erase(shown_.begin() + row);
  // Stored rows behind the erased one moved down by one. Removing the middle row of shown_ {4, 2,
  // 0} erases stored row 2 and leaves {3, 0}.
  for (int& index : shown_) {
    if (index > stored) --index;
  }
  ForgetByData();
  --published_;
  endRemoveRows();
}

// Drops hidden rows too but keeps the columns.
void ListModel::Clear() {
  beginResetModel();
  rows_.clear();
  shown_.clear();
  ForgetByData();
  published_ = 0;
  endResetModel();
}

void ListModel::RowChanged(int row) {
  if (row < 0 || row >= published_) return;
  emit dataChanged(index(row, 0), index(row, std::max(columnCount() - 1, 0)));
}

void ListModel::SetRowData(int row, std::int64_t data) {
  if (Row* target = RowAt(row)) {
    target->data = data;
    // The look-up is keyed by this value and would still find the row under its old data.
    ForgetByData();
  }
}

void ListModel::InsertColumn(int position, const QString& title, int width) {
  const int count = static_cast<int>(columns_.size());
  if (position < 0 || position > count) position = count;
  beginInsertColumns(QModelIndex(), position, position);
  columns_.insert(columns_.begin() + position, Column{title, width});
  // Cells right of a column put in between move one column to the right.
  for (Row& row : rows_) {
    // Such a row has no cell at or after the new column, so nothing has to move.
    if (row.CellCount() <= static_cast<std::size_t>(position)) continue;
    const std::string_view cell = row.Cell(static_cast<std::size_t>(position));
    // The cell's offset in texts is where the newline goes, which makes an empty cell there: "a",
    // "b" with a column put in at 1 become "a", "", "b". Hidden rows are changed as well.
    row.texts.insert(static_cast<std::size_t>(cell.data() - row.texts.data()), 1, '\n');
  }
  endInsertColumns();
}

int ListModel::ShowByData(std::span<const std::int64_t> data) {
  if (byData_.empty() && !rows_.empty()) {
    byData_.reserve(rows_.size());
    // emplace keeps the first entry of a key, so of several rows with equal data the one stored
    // first is found.
    for (int i = 0; i < StoredTotal(); ++i) byData_.emplace(rows_[static_cast<std::size_t>(i)].data, i);
  }
  beginResetModel();
  publishPending_ = false;
  shown_.clear();
  shown_.reserve(data.size());
  for (const std::int64_t datum : data) {
    const auto it = byData_.find(datum);
    // Data that no row carries are skipped. With 10, 20, 30 stored, asking for 30, 99, 10 makes
    // shown_ {2, 0} and returns 2.
    if (it != byData_.end()) shown_.push_back(it->second);
  }
  // The reset makes the view read everything anew, so rows still waiting need no announcement of
  // their own.
  published_ = RowTotal();
  endResetModel();
  return RowTotal();
}

}  // namespace tk::detail
