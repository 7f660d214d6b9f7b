#include "platform/listview.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <utility>

#include "platform/canvas.h"
#include "platform/qtbridge.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

struct ListView::Impl {
  Painter painter;
  int rowHeight = 0;  // 0: as the style needs
  // Set while the program changes the rows or the selection itself: no notification then.
  bool programChange = false;
};

namespace {

class CellDelegate final : public QStyledItemDelegate {
 public:
  CellDelegate(ListView::Impl& impl, QObject* parent) : QStyledItemDelegate(parent), impl_(impl) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (!impl_.painter) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    ListViewDraw draw;
    draw.rect = {0, 0, option.rect.width(), option.rect.height()};
    draw.row = index.row();
    draw.column = index.column();
    draw.data = index.siblingAtColumn(0).data(Qt::UserRole).toInt();
    draw.selected = option.state & QStyle::State_Selected;
    CanvasAccess::OverRect(*painter, option.rect,
                           [&](Canvas& canvas) { impl_.painter(canvas, draw); });
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (impl_.rowHeight > 0) size.setHeight(impl_.rowHeight);
    return size;
  }

 private:
  ListView::Impl& impl_;
};

class ListWidget final : public detail::NativeWidget<QTreeWidget> {
 public:
  ListWidget(ListView* owner, ListView::Impl& impl) : NativeWidget(owner) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setItemDelegate(new CellDelegate(impl, this));
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    setColumnCount(0);
  }

  // The viewport's point in the list's own coordinates.
  QPoint FromViewport(QPoint point) const { return viewport()->mapTo(this, point); }
  QPoint ToViewport(QPoint point) const { return viewport()->mapFrom(this, point); }

 protected:
  // The mouse goes to the viewport: the window hears of it in the list's coordinates.
  bool viewportEvent(QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        if (!owner || !isEnabled()) break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        QMouseEvent mapped(event->type(), FromViewport(mouse->position().toPoint()),
                           mouse->globalPosition(), mouse->button(), mouse->buttons(),
                           mouse->modifiers());
        if (WndDispatch::NativeEvent(*owner, *this, &mapped)) return true;
        break;
      }
      default:
        break;
    }
    return QTreeWidget::viewportEvent(event);
  }
};

ListWidget* WidgetOfList(const ListView* list) { return dynamic_cast<ListWidget*>(WidgetOf(list)); }

// Runs a change of the program's own without notifications.
template <typename Change>
void Quietly(ListView::Impl& impl, Change change) {
  const bool was = std::exchange(impl.programChange, true);
  change();
  impl.programChange = was;
}

}  // namespace

ListView::ListView() : impl_(std::make_unique<Impl>()) {}

ListView::~ListView() { Destroy(); }

bool ListView::Create(Wnd* parent, const Rect& rect, unsigned flags, int id, bool header) {
  auto* widget = new ListWidget(this, *impl_);
  if (!WndDispatch::CreateNative(*this, widget, parent, rect, flags, id)) return false;
  widget->setHeaderHidden(!header);
  QObject::connect(widget, &QTreeWidget::itemSelectionChanged, widget, [this] {
    if (impl_->programChange) return;
    ListViewCell cell{SelectedRow(), 0};
    NotifyParent(kItemChanged, &cell);
  });
  QObject::connect(widget->header(), &QHeaderView::sectionClicked, widget, [this](int column) {
    ListViewCell cell{-1, column};
    NotifyParent(kColumnClick, &cell);
  });
  return true;
}

int ListView::InsertColumn(int index, std::string_view title, int width) {
  ListWidget* widget = WidgetOfList(this);
  if (!widget || index < 0 || index > widget->columnCount()) return -1;
  QStringList titles;
  for (int c = 0; c < widget->columnCount(); ++c) titles << widget->headerItem()->text(c);
  titles.insert(index, ToQString(title));
  Quietly(*impl_, [&] {
    // Rows keep their cells: the new column's are empty.
    for (int r = 0; r < widget->topLevelItemCount(); ++r) {
      QTreeWidgetItem* item = widget->topLevelItem(r);
      QStringList cells;
      for (int c = 0; c < item->columnCount(); ++c) cells << item->text(c);
      if (index <= cells.size()) cells.insert(index, QString());
      const QVariant data = item->data(0, Qt::UserRole);
      for (int c = 0; c < cells.size(); ++c) item->setText(c, cells[c]);
      item->setData(0, Qt::UserRole, data);
    }
    widget->setColumnCount(static_cast<int>(titles.size()));
    widget->setHeaderLabels(titles);
    widget->setColumnWidth(index, width);
  });
  return index;
}

int ListView::ColumnCount() const {
  ListWidget* widget = WidgetOfList(this);
  return widget ? widget->columnCount() : 0;
}

bool ListView::SetColumnWidth(int column, int width) {
  ListWidget* widget = WidgetOfList(this);
  if (!widget || column < 0 || column >= widget->columnCount()) return false;
  widget->setColumnWidth(column, width);
  return true;
}

int ListView::InsertRow(int index, std::string_view text, int data) {
  ListWidget* widget = WidgetOfList(this);
  if (!widget || index < 0 || index > widget->topLevelItemCount()) return -1;
  auto* item = new QTreeWidgetItem();
  item->setText(0, ToQString(text));
  item->setData(0, Qt::UserRole, data);
  Quietly(*impl_, [&] { widget->insertTopLevelItem(index, item); });
  return index;
}

bool ListView::DeleteRow(int row) {
  ListWidget* widget = WidgetOfList(this);
  if (!widget || row < 0 || row >= widget->topLevelItemCount()) return false;
  Quietly(*impl_, [&] { delete widget->takeTopLevelItem(row); });
  return true;
}

void ListView::Clear() {
  if (ListWidget* widget = WidgetOfList(this)) Quietly(*impl_, [&] { widget->clear(); });
}

int ListView::RowCount() const {
  ListWidget* widget = WidgetOfList(this);
  return widget ? widget->topLevelItemCount() : 0;
}

bool ListView::SetCellText(int row, int column, std::string_view text) {
  ListWidget* widget = WidgetOfList(this);
  if (!widget || row < 0 || row >= widget->topLevelItemCount() || column < 0 ||
      column >= std::max(widget->columnCount(), 1))
    return false;
  widget->topLevelItem(row)->setText(column, ToQString(text));
  return true;
}

std::string ListView::CellText(int row, int column) const {
  ListWidget* widget = WidgetOfList(this);
  if (!widget || row < 0 || row >= widget->topLevelItemCount() || column < 0) return {};
  return FromQString(widget->topLevelItem(row)->text(column));
}

int ListView::RowData(int row) const {
  ListWidget* widget = WidgetOfList(this);
  if (!widget || row < 0 || row >= widget->topLevelItemCount()) return 0;
  return widget->topLevelItem(row)->data(0, Qt::UserRole).toInt();
}

bool ListView::SetRowData(int row, int data) {
  ListWidget* widget = WidgetOfList(this);
  if (!widget || row < 0 || row >= widget->topLevelItemCount()) return false;
  widget->topLevelItem(row)->setData(0, Qt::UserRole, data);
  return true;
}

bool ListView::SelectRow(int row) {
  ListWidget* widget = WidgetOfList(this);
  if (!widget || row < -1 || row >= widget->topLevelItemCount()) return false;
  Quietly(*impl_, [&] {
    if (row < 0) {
      widget->clearSelection();
      widget->setCurrentItem(nullptr);
    } else {
      widget->setCurrentItem(widget->topLevelItem(row));
    }
  });
  return true;
}

int ListView::SelectedRow() const {
  ListWidget* widget = WidgetOfList(this);
  if (!widget) return -1;
  const QList<QTreeWidgetItem*> selected = widget->selectedItems();
  return selected.isEmpty() ? -1 : widget->indexOfTopLevelItem(selected.front());
}

Rect ListView::RowRect(int row) const {
  ListWidget* widget = WidgetOfList(this);
  if (!widget || row < 0 || row >= widget->topLevelItemCount()) return {};
  const QRect item = widget->visualItemRect(widget->topLevelItem(row));
  const QPoint topLeft = widget->FromViewport(QPoint(0, item.top()));
  return Rect::FromSize(topLeft.x(), topLeft.y(), widget->viewport()->width(), item.height());
}

int ListView::RowWidth() const {
  ListWidget* widget = WidgetOfList(this);
  return widget ? widget->viewport()->width() : 0;
}

ListViewCell ListView::HitTest(Point point) const {
  ListWidget* widget = WidgetOfList(this);
  if (!widget) return {};
  const QPoint inViewport = widget->ToViewport(ToQPoint(point));
  if (!widget->viewport()->rect().contains(inViewport)) return {};
  const QModelIndex index = widget->indexAt(inViewport);
  if (!index.isValid()) return {};
  return {index.row(), index.column()};
}

void ListView::SetRowHeight(int pixels) {
  impl_->rowHeight = std::max(pixels, 0);
  if (ListWidget* widget = WidgetOfList(this)) widget->doItemsLayout();
}

void ListView::SetCellPainter(Painter painter) {
  impl_->painter = std::move(painter);
  if (ListWidget* widget = WidgetOfList(this)) widget->viewport()->update();
}

}  // namespace caldrix::platform
