// SPDX-License-Identifier: GPL-3.0-or-later
// A field's completion list: a frameless list laid over the field's window,
// taking no focus, so that the field keeps every key it does not need. It is
// a child of the window, not a pop-up: a pop-up grabs the pointer and spends
// the click that closes it, which then never reaches what it was aimed at.
#include "toolkit/completion.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "toolkit/detail/common.h"
#include "toolkit/detail/control_registry.h"

namespace tk {
namespace detail {
namespace {

constexpr const char* kCompletionName = "tk-completion";
constexpr const char* kListName = "Propositions";
constexpr int kColumnsRole = Qt::UserRole + 1;
constexpr int kColumnGap = 12;  // pixels between two columns, and at both ends

// Paints a row's columns side by side at the widths the list was given.
class ColumnsDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void SetWidths(std::vector<int> widths) { widths_ = std::move(widths); }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* view = option.widget;
    QStyle* style = view != nullptr ? view->style() : nullptr;
    if (style != nullptr) style->drawControl(QStyle::CE_ItemViewItem, &background, painter, view);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QStringList columns = index.data(kColumnsRole).toStringList();
    int x = option.rect.left() + kColumnGap / 2;
    for (int c = 0; c < columns.size() && c < static_cast<int>(widths_.size()); ++c) {
      const int width = widths_[static_cast<std::size_t>(c)];
      const QRect cell(x, option.rect.top(), width, option.rect.height());
      painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                        option.fontMetrics.elidedText(columns[c], Qt::ElideRight, width));
      x += width + kColumnGap;
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(0, option.fontMetrics.height() + 4);
  }

 private:
  std::vector<int> widths_;
};

// While a list is open: a press anywhere but on the list or its field closes
// it, and goes on to what it was aimed at (a label, a frame, another window),
// as a press on a control that takes the focus already does.
class OutsideClicks : public QObject {
 public:
  OutsideClicks(QObject* parent, std::function<bool(const QWidget*)> inside, std::function<void()> close)
      : QObject(parent), inside_(std::move(inside)), close_(std::move(close)) {}

  void Watch(bool on) {
    if (on == watching_) return;
    watching_ = on;
    if (on) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
  }
  ~OutsideClicks() override { Watch(false); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        !inside_(static_cast<const QWidget*>(watched)))
      close_();
    return false;
  }

 private:
  std::function<bool(const QWidget*)> inside_;
  std::function<void()> close_;
  bool watching_ = false;
};

class FieldCompletion : public QObject {
 public:
  FieldCompletion(QLineEdit* field, Completion completion) : QObject(field), field_(field), completion_(std::move(completion)) {
    setObjectName(kCompletionName);
    outside_ = new OutsideClicks(
        this,
        [this](const QWidget* widget) {
          return widget == field_ || (list_ != nullptr && (widget == list_ || list_->isAncestorOf(widget)));
        },
        [this] { Close(); });
    field->installEventFilter(this);
    QObject::connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { Refresh(text); });
    // A text the program writes is no longer the one the rows were made for.
    QObject::connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (text != shownFor_) Close();
    });
  }
  ~FieldCompletion() override { delete list_.data(); }

  int RowCount() const { return IsOpen() ? static_cast<int>(rows_.size()) : 0; }
  std::string Cell(int row, int column) const {
    if (row < 0 || row >= RowCount()) return {};
    const auto& columns = rows_[static_cast<std::size_t>(row)].columns;
    return column >= 0 && static_cast<std::size_t>(column) < columns.size() ? columns[static_cast<std::size_t>(column)]
                                                                             : std::string();
  }
  int SelectedRow() const { return IsOpen() ? list_->currentIndex().row() : -1; }

  // Goes once control is back in the event loop: it may be retired from
  // inside its own callbacks, with its list's handlers still on the stack.
  void Retire() {
    setObjectName(QString());
    field_->removeEventFilter(this);
    QObject::disconnect(field_, nullptr, this, nullptr);
    Close();
    deleteLater();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != field_) return false;
    switch (event->type()) {
      case QEvent::ShortcutOverride: {
        // The window's own shortcuts must not take the keys the list answers.
        if (IsOpen() && IsListKey(static_cast<QKeyEvent*>(event))) {
          event->accept();
          return true;
        }
        return false;
      }
      case QEvent::KeyPress: return KeyPressed(static_cast<QKeyEvent*>(event));
      case QEvent::FocusOut: {
        Close();
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && completion_.left) {
          const auto left = completion_.left;
          left();
        }
        return false;
      }
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize: Close(); return false;
      default: return false;
    }
  }

 private:
  static bool IsListKey(const QKeyEvent* key) {
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    switch (key->key()) {
      case Qt::Key_Down:
      case Qt::Key_Up:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape: return true;
      default: return false;
    }
  }

  bool KeyPressed(QKeyEvent* key) {
    if (!IsListKey(key)) return false;
    if (!IsOpen()) {
      if (key->key() != Qt::Key_Down || field_->text().isEmpty()) return false;
      Refresh(field_->text());
      return true;
    }
    const int count = static_cast<int>(rows_.size());
    const int current = list_->currentIndex().row();
    switch (key->key()) {
      case Qt::Key_Down: Select(current < 0 ? 0 : std::min(current + 1, count - 1)); return true;
      case Qt::Key_Up: Select(current < 0 ? count - 1 : std::max(current - 1, 0)); return true;
      case Qt::Key_Escape: Close(); return true;
      default:
        // Return with no row picked is the field's own again.
        if (current < 0) {
          Close();
          return false;
        }
        Choose(current);
        return true;
    }
  }

  bool IsOpen() const { return list_ != nullptr && !list_->isHidden(); }

  void Close() {
    outside_->Watch(false);
    if (list_ != nullptr) list_->hide();
  }

  void Select(int row) {
    const QModelIndex index = list_->model()->index(row, 0);
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(index);
  }

  void Refresh(const QString& text) {
    shownFor_ = text;
    rows_.clear();
    if (!text.isEmpty() && completion_.rows) rows_ = completion_.rows(S(text));
    if (rows_.size() > static_cast<std::size_t>(kCompletionRows)) rows_.resize(kCompletionRows);
    if (rows_.empty()) {
      Close();
      return;
    }
    Show();
  }

  void MakeList() {
    QWidget* window = field_->window();
    list_ = new QListView(window);
    list_->setObjectName(kListName);
    list_->setAccessibleName(Q(kListName));
    list_->setFocusPolicy(Qt::NoFocus);
    list_->viewport()->setFocusPolicy(Qt::NoFocus);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    list_->setFont(field_->font());
    delegate_ = new ColumnsDelegate(list_);
    list_->setItemDelegate(delegate_);
    model_ = new QStandardItemModel(list_);
    list_->setModel(model_);
    QObject::connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) { Choose(index.row()); });
  }

  void Show() {
    if (list_ == nullptr) MakeList();
    model_->clear();
    const QFontMetrics metrics(list_->font());
    std::vector<int> widths;
    for (const CompletionRow& row : rows_) {
      QStringList columns;
      for (std::size_t c = 0; c < row.columns.size(); ++c) {
        columns << Q(row.columns[c]);
        if (widths.size() <= c) widths.push_back(0);
        widths[c] = std::max(widths[c], metrics.horizontalAdvance(columns.back()));
      }
      // What a screen reader says of the row: its columns in order.
      auto* item = new QStandardItem(columns.join(QStringLiteral(", ")));
      item->setData(columns, kColumnsRole);
      model_->appendRow(item);
    }
    delegate_->SetWidths(widths);

    QWidget* window = field_->window();
    const int frame = 2 * list_->frameWidth();
    int width = frame;
    for (int w : widths) width += w + kColumnGap;
    width = std::min(std::max(width, field_->width()), window->width());
    const int rowHeight = list_->sizeHintForRow(0);
    const int height = std::min(rowHeight * static_cast<int>(rows_.size()) + frame, window->height());
    list_->setGeometry(Place(QRect(field_->mapTo(window, QPoint(0, 0)), field_->size()), QSize(width, height),
                             window->size()));
    list_->show();
    list_->raise();
    outside_->Watch(true);
  }

  // Beside the field, its first row level with it: a form's fields stand one
  // under the other, and the one the user clicks or tabs to next must not lie
  // under the list. On the right, else on the left; only where neither side
  // has room, under the field (or above it when the window ends too soon).
  static QRect Place(const QRect& field, const QSize& size, const QSize& window) {
    const int y = std::max(0, std::min(field.top(), window.height() - size.height()));
    if (field.right() + 1 + size.width() <= window.width()) return QRect(QPoint(field.right() + 1, y), size);
    if (field.left() - size.width() >= 0) return QRect(QPoint(field.left() - size.width(), y), size);
    int top = field.bottom() + 1;
    if (top + size.height() > window.height()) {
      const int above = field.top() - size.height();
      top = above >= 0 ? above : std::max(0, window.height() - size.height());
    }
    const int x = std::max(0, std::min(field.left(), window.width() - size.width()));
    return QRect(QPoint(x, top), size);
  }

  void Choose(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
    const CompletionRow chosen = rows_[static_cast<std::size_t>(row)];
    Close();
    shownFor_ = Q(chosen.value);
    field_->setText(shownFor_);
    // The callback may replace or free this completion: nothing of it is used after.
    const auto report = completion_.chosen;
    if (report) report(chosen);
  }

  QLineEdit* field_;
  Completion completion_;
  OutsideClicks* outside_ = nullptr;
  QPointer<QListView> list_;
  QStandardItemModel* model_ = nullptr;
  ColumnsDelegate* delegate_ = nullptr;
  std::vector<CompletionRow> rows_;
  QString shownFor_;
};

QLineEdit* FieldOf(Control control) { return qobject_cast<QLineEdit*>(WidgetOf(control.id, ControlKind::String)); }

FieldCompletion* CompletionOf(Control control) {
  QLineEdit* field = FieldOf(control);
  if (field == nullptr) return nullptr;
  return dynamic_cast<FieldCompletion*>(field->findChild<QObject*>(kCompletionName, Qt::FindDirectChildrenOnly));
}

}  // namespace
}  // namespace detail

bool SetCompletion(Control field, Completion completion) {
  QLineEdit* edit = detail::FieldOf(field);
  if (edit == nullptr) return false;
  RemoveCompletion(field);
  new detail::FieldCompletion(edit, std::move(completion));
  return true;
}

void RemoveCompletion(Control field) {
  if (auto* completion = detail::CompletionOf(field)) completion->Retire();
}

int CompletionRowCount(Control field) {
  const auto* completion = detail::CompletionOf(field);
  return completion != nullptr ? completion->RowCount() : 0;
}

std::string CompletionCellText(Control field, int row, int column) {
  const auto* completion = detail::CompletionOf(field);
  return completion != nullptr ? completion->Cell(row, column) : std::string();
}

int CompletionSelectedRow(Control field) {
  const auto* completion = detail::CompletionOf(field);
  return completion != nullptr ? completion->SelectedRow() : -1;
}

}  // namespace tk
