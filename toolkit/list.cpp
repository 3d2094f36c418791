// SPDX-License-Identifier: GPL-3.0-or-later
// The list control: a report view (QTableView) over a ListModel.
#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include "toolkit/controls.h"
#include "toolkit/detail/common.h"
#include "toolkit/detail/control_registry.h"
#include "toolkit/detail/list_model.h"
#include "toolkit/detail/screen_scale.h"
#include "toolkit/events.h"
#include "toolkit/list_order.h"

namespace tk {
namespace detail {
namespace {

// The table view behind a list control: it owns its ListModel and turns Qt's signals into control
// events under the control's number. Selection changes pass through quiet_, which Quietly raises
// while the program itself changes the list; clicks, double clicks and column clicks are reported
// regardless. The functions below reach it through View() and wrap in Quietly the changes that can
// disturb the selection.
class ListView : public QTableView {
 public:
  ListView(int number, int flags, QWidget* parent)
      : QTableView(parent), model_(new ListModel(this)), number_(number) {
    // setModel creates the selection model that is connected further down, so it has to come
    // first. Setting another model later would replace the selection model and lose that
    // connection.
    setModel(model_);
    setShowGrid((flags & ListGridLines) != 0);
    setSelectionBehavior((flags & ListFullRowSelect) != 0 ? SelectRows : SelectItems);
    setSelectionMode((flags & ListMultiSelect) != 0 ? ExtendedSelection : SingleSelection);
    setEditTriggers(NoEditTriggers);
    setWordWrap(false);
    // Tab then moves to the next control instead of the next cell.
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // Clicks on a column title are reported; the program decides the order.
    horizontalHeader()->setSectionsClickable((flags & ListSortableColumns) != 0);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FitRowHeight();
    if ((flags & ListAlwaysShowSelection) != 0) {
      // The selection keeps its colours when the list loses the focus.
      QPalette p = palette();
      p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
      p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
      setPalette(p);
    }
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, number] {
      if (!quiet_) RaiseControlEvent(number, TypeChange);
    });
    // Qt emits clicked for a cell, so a click on the empty area below the last row raises no event
    // here.
    connect(this, &QAbstractItemView::clicked, this, [number] { RaiseControlEvent(number, TypeLeftClick); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [number](int column) { RaiseControlEvent(number, TypeColumnClick, column); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [number] { RaiseControlEvent(number, TypeLeftDoubleClick); });
  }

  ListModel* Model() const { return model_; }

  // Runs a change of the program's own without reporting selection changes.
  template <typename Change>
  void Quietly(Change change) {
    // The former value is restored, not false, so that a Quietly run inside another leaves the
    // outer one quiet.
    const bool was = quiet_;
    quiet_ = true;
    change();
    quiet_ = was;
  }

  // Gives the first selected row in Qt's order, which need not be the topmost when several are
  // selected, or -1 for none.
  int SelectedRow() {
    model_->Publish();
    // selectedRows() lists rows selected in full. Without ListFullRowSelect a single cell of
    // several may be selected, and the row is then taken from the cells.
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (!rows.isEmpty()) return rows.first().row();
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    return cells.isEmpty() ? -1 : cells.first().row();
  }

 protected:
  void changeEvent(QEvent* event) override {
    QTableView::changeEvent(event);
    // The row height is derived from the font and would otherwise stay at the old font's size.
    if (event->type() == QEvent::FontChange) FitRowHeight();
  }

  // A right click (or the menu key) reports the row it concerns as the
  // event's data, -1 below the last row; Qt has already selected that row.
  void contextMenuEvent(QContextMenuEvent* event) override {
    int row = -1;
    if (event->reason() == QContextMenuEvent::Mouse) {
      // Below the last row indexAt gives an invalid index, whose row() is -1.
      row = indexAt(event->pos()).row();
    } else if (currentIndex().isValid()) {
      // The menu key points at no row, so the current cell tells it; without one, -1 stands.
      row = currentIndex().row();
    }
    RaiseControlEvent(number_, TypeRightClick, row, event->pos().x(), event->pos().y());
    // An accepted event is not passed on to the parent widget.
    event->accept();
  }

 private:
  // Text height plus 4 pixels: a font 16 pixels high gives rows of 20.
  void FitRowHeight() { verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4); }

  ListModel* model_;
  int number_;
  bool quiet_ = false;
};

// The cast is unchecked. It holds because ListControl registers a ListView under
// ControlKind::List, and nothing else may be registered under that kind. Null stays null, which
// the callers test for.
ListView* View(int list) { return static_cast<ListView*>(WidgetOf(list, ControlKind::List)); }

}  // namespace
}  // namespace detail

Control ListControl(std::optional<Control> wantedControl, int x, int y, int w, int h, const std::string& firstTitle, int firstWidth, int flags) {
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  QWidget* parent = detail::BeginControl(control, window);
  if (parent == nullptr) return Control{0};
  auto* view = new detail::ListView(control, flags, parent);
  view->Model()->InsertColumn(0, detail::Q(firstTitle), firstWidth);
  // The model keeps the width as the caller gave it, the header the width scaled to the screen;
  // ListColumnWidth needs both. The section exists only once InsertColumn has run, so the order
  // matters here and in AddListColumn.
  view->horizontalHeader()->resizeSection(0, detail::ToScreenX(firstWidth));
  detail::RegisterControl(control, detail::ControlKind::List, view, window, x, y, w, h);
  // Set after RegisterControl, since FindControl has to find the control's record.
  detail::FindControl(control)->flags = flags;
  return Control{control};
}

void AddListColumn(Control list, int position, const std::string& title, int width) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr) return;
  const int count = static_cast<int>(view->Model()->Columns().size());
  // InsertColumn applies the same rule, but resizeSection below needs the real place too. With 3
  // columns, both -1 and 7 become 3.
  if (position < 0 || position > count) position = count;
  view->Quietly([&] { view->Model()->InsertColumn(position, detail::Q(title), width); });
  view->horizontalHeader()->resizeSection(position, detail::ToScreenX(width));
}

int ListColumnCount(Control list) {
  detail::ListView* view = detail::View(list.id);
  return view != nullptr ? static_cast<int>(view->Model()->Columns().size()) : 0;
}

std::string ListColumnTitle(Control list, int column) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr || column < 0 || column >= ListColumnCount(list)) return {};
  return detail::S(view->Model()->Columns()[static_cast<std::size_t>(column)].title);
}

int ListColumnWidth(Control list, int column) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr || column < 0 || column >= ListColumnCount(list)) return 0;
  // Converts the present width on screen back to the caller's units, with the width first asked
  // for as second argument. A column the user has dragged thus reports its new width.
  return detail::BackX(view->horizontalHeader()->sectionSize(column),
                       view->Model()->Columns()[static_cast<std::size_t>(column)].width);
}

int AddListRow(Control list, int position, const std::string& joinedTexts) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr) return -1;
  detail::ListModel::Row row{joinedTexts, 0};
  int index = -1;
  // The index counts shown rows and can be used at once with the other list calls, even though the
  // view may learn of an appended row later.
  view->Quietly([&] { index = view->Model()->InsertRow(position, std::move(row)); });
  return index;
}

void SetListRowTexts(Control list, int row, const std::string& joinedTexts) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr) return;
  detail::ListModel::Row* target = view->Model()->RowAt(row);
  if (target == nullptr) return;
  target->texts = joinedTexts;
  // A row the view does not know yet is passed over by RowChanged; its new texts are read once it
  // is published.
  view->Model()->RowChanged(row);
}

void RemoveListRow(Control list, int row) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr) return;
  // Removing a selected row changes the selection, which would otherwise raise TypeChange.
  view->Quietly([&] { view->Model()->RemoveRow(row); });
}

void ClearList(Control list) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr) return;
  view->Quietly([&] { view->Model()->Clear(); });
}

int ListRowCount(Control list) {
  detail::ListView* view = detail::View(list.id);
  // Includes rows added but not yet published to the view; hidden rows are left out, and
  // ListStoredRowCount counts those as well.
  return view != nullptr ? view->Model()->RowTotal() : 0;
}

int ListSelectedRow(Control list) {
  detail::ListView* view = detail::View(list.id);
  return view != nullptr ? view->SelectedRow() : -1;
}

void SelectListRow(Control list, int row) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr) return;
  view->Quietly([&] {
    // The view and its selection model know published rows only, so a row just added could not be
    // selected without this.
    view->Model()->Publish();
    if (row < 0 || row >= view->Model()->RowTotal()) {
      // Takes the selection away but leaves the current cell, which the menu key still reports as
      // its row.
      view->clearSelection();
      return;
    }
    const QModelIndex index = view->Model()->index(row, 0);
    QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
    // setCurrentIndex on the selection model does not consult the view's selection behaviour.
    // Without Rows only the cell in column 0 would be selected in a full-row list.
    if (view->selectionBehavior() == QAbstractItemView::SelectRows) how |= QItemSelectionModel::Rows;
    view->selectionModel()->setCurrentIndex(index, how);
    view->scrollTo(index);
  });
}

int ShowListRowsByData(Control list, std::span<const std::int64_t> data) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr) return 0;
  int shown = 0;
  view->Quietly([&] { shown = view->Model()->ShowByData(data); });
  return shown;
}

int ListStoredRowCount(Control list) {
  detail::ListView* view = detail::View(list.id);
  return view != nullptr ? view->Model()->StoredTotal() : 0;
}

void SetListSortMark(Control list, int column, bool descending) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr) return;
  QHeaderView* header = view->horizontalHeader();
  if (column < 0) {
    header->setSortIndicatorShown(false);
    // Section -1 also forgets the column, so that showing the arrow again cannot bring back the
    // old one.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    return;
  }
  // This moves the arrow and sorts nothing, since sorting is not enabled on the view.
  header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  header->setSortIndicatorShown(true);
}

int ListSortMarkColumn(Control list, bool* descending) {
  detail::ListView* view = detail::View(list.id);
  // A hidden arrow counts as none; *descending is then left as it was.
  if (view == nullptr || !view->horizontalHeader()->isSortIndicatorShown()) return -1;
  if (descending != nullptr) *descending = view->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder;
  return view->horizontalHeader()->sortIndicatorSection();
}

void ShowListRow(Control list, int row) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr || row < 0 || row >= view->Model()->RowTotal()) return;
  // Has to run before the layout below, which can take in only the rows the model has announced.
  view->Model()->Publish();
  // Rows just added have not reached the scroll bar's range yet; without the
  // layout scrollTo would stop at the old end of the list.
  view->doItemsLayout();
  view->scrollTo(view->Model()->index(row, 0));
}

// Tells whether the row can be seen on the screen now, not whether it is among the rows
// ShowListRowsByData left shown.
bool IsListRowShown(Control list, int row) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr || row < 0 || row >= view->Model()->RowTotal()) return false;
  view->Model()->Publish();
  const QRect cell = view->visualRect(view->Model()->index(row, 0));
  // The whole first cell must lie inside the viewport. A row cut off at the bottom edge gives
  // false, and so does one whose first column is scrolled partly out of sight.
  return cell.isValid() && view->viewport()->rect().contains(cell);
}

std::string ListCellText(Control list, int row, int column) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr || column < 0) return {};
  const detail::ListModel::Row* target = view->Model()->RowAt(row);
  // A row with fewer cells than the list has columns gives an empty text for the missing ones.
  if (target == nullptr) return {};
  const std::string_view cell = target->Cell(static_cast<std::size_t>(column));
  // As the view shows it: bytes that are not UTF-8 come back replaced.
  return detail::S(QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size())));
}

void SetListRowData(Control list, int row, std::int64_t data) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr) return;
  view->Model()->SetRowData(row, data);
}

// 0 is returned for a missing row too, so it cannot be told from a row whose data is 0, the value
// rows start with.
std::int64_t ListRowData(Control list, int row) {
  detail::ListView* view = detail::View(list.id);
  if (view == nullptr) return 0;
  const detail::ListModel::Row* target = view->Model()->RowAt(row);
  return target != nullptr ? target->data : 0;
}

}  // namespace tk
