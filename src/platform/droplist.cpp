/*
 * Wraps Qt's combo box as a drop list whose rows and closed field the caller may paint. The item
 * methods look the widget up on each call and refuse or answer empty without one, while painters
 * and heights are kept in Impl and can be set before the widget exists. The widget and its row
 * delegate read that same Impl by reference when they paint or measure, so it has to outlive them.
 * A choice by the user travels from the combo box's signal to the parent as kSelChange.
 */
#include "platform/droplist.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include "platform/canvas.h"
#include "platform/qtbridge.h"
#include "platform/screen.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

namespace {

// An open list shows up to 30 rows before it scrolls.
constexpr int kVisibleRows = 30;

}  // namespace

struct DropList::Impl {
  Painter itemPainter;
  Painter fieldPainter;
  int fieldHeight = 0;  // 0: as the font needs
  int itemHeight = 0;   // 0: as the style needs
};

namespace {

// Rows of the open list: the item painter's, at the item height.
class RowDelegate final : public QStyledItemDelegate {
 public:
  RowDelegate(DropList::Impl& impl, QObject* parent) : QStyledItemDelegate(parent), impl_(impl) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (!impl_.itemPainter) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    DropListDraw draw;
    // The row is described from (0, 0); its real place in the list goes to OverRect separately.
    draw.rect = {0, 0, option.rect.width(), option.rect.height()};
    draw.index = index.row();
    draw.data = index.data(Qt::UserRole).toInt();
    draw.selected = option.state & QStyle::State_Selected;
    draw.disabled = !(option.state & QStyle::State_Enabled);
    CanvasAccess::OverRect(*painter, option.rect,
                           [&](Canvas& canvas) { impl_.itemPainter(canvas, draw); });
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (impl_.itemHeight > 0) size.setHeight(impl_.itemHeight);
    return size;
  }

 private:
  DropList::Impl& impl_;
};

class DropListWidget final : public detail::NativeWidget<QComboBox> {
 public:
  DropListWidget(DropList* owner, DropList::Impl& impl) : NativeWidget(owner), impl_(impl) {
    setEditable(false);
    setMaxVisibleItems(kVisibleRows);
    // The delegate is a child of the widget, so Qt frees it along with the widget.
    setItemDelegate(new RowDelegate(impl, this));
  }

  std::optional<QString> HostText() const override { return currentText(); }

  // The closed control's height: the one set, or what the font needs.
  int FieldHeight() const {
    return impl_.fieldHeight > 0 ? impl_.fieldHeight : QComboBox::sizeHint().height();
  }
  // The comparison also ends a recursion: resize leads to resizeEvent, which calls back here and
  // then finds the height right.
  void FitHeight() {
    if (height() != FieldHeight()) resize(width(), FieldHeight());
  }

  void showPopup() override {
    // The popup has to be open first, since its final frame is what gets measured and moved below.
    QComboBox::showPopup();
    // The open list hangs below the field, shifted left and up by what would pass the
    // right and bottom edges of the work area (the toolkit would rather open it above).
    QWidget* popup = view()->window();
    const QRect frame = popup->frameGeometry();
    const QPoint below = mapToGlobal(QPoint(0, height()));
    const Rect area = WorkAreaAt(FromQPoint(mapToGlobal(rect().center())));
    int left = below.x();
    int top = below.y();
    if (!area.IsEmpty()) {
      left -= std::max(0, left + frame.width() - area.right);
      // With a work area ending at 1080, a field whose lower edge is at 1000 and a list 200 high,
      // top moves up by 120 to 880 and the list covers the field.
      top -= std::max(0, top + frame.height() - area.bottom);
    }
    // Moving by the difference between the wanted and the present frame corner stays right even if
    // pos and the frame corner differ.
    popup->move(popup->pos() + QPoint(left, top) - frame.topLeft());
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!impl_.fieldPainter) {
      QComboBox::paintEvent(event);
      return;
    }
    QPainter painter(this);
    Canvas canvas = CanvasAccess::Over(painter, {width(), height()});
    DropListDraw draw;
    draw.rect = {0, 0, width(), height()};
    draw.index = currentIndex();
    // Data is 0 when nothing is selected, which an item may hold too; a painter tells the two
    // apart by the index of -1.
    draw.data = draw.index >= 0 ? itemData(draw.index, Qt::UserRole).toInt() : 0;
    draw.disabled = !isEnabled();
    draw.field = true;
    impl_.fieldPainter(canvas, draw);
  }
  // The wheel never changes the selection of a closed list.
  void wheelEvent(QWheelEvent* event) override { event->accept(); }
  // As at its making, a rectangle given later holds the open list: the closed control keeps
  // its own height (a taller one would centre its text out of a strip's sight).
  void resizeEvent(QResizeEvent* event) override {
    QComboBox::resizeEvent(event);
    FitHeight();
  }
  void changeEvent(QEvent* event) override {
    QComboBox::changeEvent(event);
    // A height set through SetFieldHeight does not depend on the font, so only an automatic one is
    // fitted again.
    if (event->type() == QEvent::FontChange && impl_.fieldHeight == 0) FitHeight();
  }

 private:
  DropList::Impl& impl_;
};

DropListWidget* WidgetOfList(const DropList* list) {
  return dynamic_cast<DropListWidget*>(WidgetOf(list));
}

}  // namespace

DropList::DropList() : impl_(std::make_unique<Impl>()) {}

// Done here and not left to the base class: impl_ is freed before the base destructor runs, and
// the widget still refers to it.
DropList::~DropList() { Destroy(); }

bool DropList::Create(Wnd* parent, const Rect& rect, unsigned flags, int id) {
  auto* widget = new DropListWidget(this, *impl_);
  if (!WndDispatch::CreateNative(*this, widget, parent, rect, flags, id)) return false;
  // Qt sends activated only for a choice by the user, even of the item already selected, and not
  // for setCurrentIndex; hence SetCurSel stays silent.
  QObject::connect(widget, qOverload<int>(&QComboBox::activated), widget,
                   [this] { NotifyParent(kSelChange); });
  // The rectangle's height was meant for the open list, so the closed field is brought to its own
  // height now.
  widget->FitHeight();
  return true;
}

int DropList::AddItem(std::string_view text, int data) { return InsertItem(Count(), text, data); }

int DropList::InsertItem(int index, std::string_view text, int data) {
  DropListWidget* widget = WidgetOfList(this);
  // An index equal to the count is valid and appends, which AddItem relies on.
  if (!widget || index < 0 || index > widget->count()) return -1;
  // Qt files this extra value under Qt::UserRole, where ItemData and both painters look for it.
  widget->insertItem(index, ToQString(text), data);
  return index;
}

bool DropList::DeleteItem(int index) {
  DropListWidget* widget = WidgetOfList(this);
  if (!widget || index < 0 || index >= widget->count()) return false;
  widget->removeItem(index);
  return true;
}

void DropList::Clear() {
  if (DropListWidget* widget = WidgetOfList(this)) widget->clear();
}

int DropList::Count() const {
  DropListWidget* widget = WidgetOfList(this);
  return widget ? widget->count() : 0;
}

std::string DropList::ItemText(int index) const {
  DropListWidget* widget = WidgetOfList(this);
  if (!widget || index < 0 || index >= widget->count()) return {};
  return FromQString(widget->itemText(index));
}

int DropList::ItemData(int index) const {
  DropListWidget* widget = WidgetOfList(this);
  if (!widget || index < 0 || index >= widget->count()) return 0;
  return widget->itemData(index, Qt::UserRole).toInt();
}

bool DropList::SetItemData(int index, int data) {
  DropListWidget* widget = WidgetOfList(this);
  if (!widget || index < 0 || index >= widget->count()) return false;
  widget->setItemData(index, data, Qt::UserRole);
  return true;
}

bool DropList::SetCurSel(int index) {
  DropListWidget* widget = WidgetOfList(this);
  // -1 is let through and clears the selection.
  if (!widget || index < -1 || index >= widget->count()) return false;
  widget->setCurrentIndex(index);
  return true;
}

int DropList::CurSel() const {
  DropListWidget* widget = WidgetOfList(this);
  return widget ? widget->currentIndex() : -1;
}

// Unlike SetFieldPainter, this asks for no repaint; the new painter is used when rows are next
// drawn.
void DropList::SetItemPainter(Painter painter) { impl_->itemPainter = std::move(painter); }

void DropList::SetFieldPainter(Painter painter) {
  impl_->fieldPainter = std::move(painter);
  Invalidate();
}

void DropList::SetFieldHeight(int pixels) {
  // 0 or a negative value returns the field to the height its font needs.
  impl_->fieldHeight = std::max(pixels, 0);
  if (DropListWidget* widget = WidgetOfList(this)) widget->FitHeight();
}

void DropList::SetItemHeight(int pixels) { impl_->itemHeight = std::max(pixels, 0); }

void DropList::SetDroppedWidth(int pixels) {
  if (DropListWidget* widget = WidgetOfList(this)) widget->view()->setMinimumWidth(pixels);
}

void DropList::ShowDropDown(bool show) {
  DropListWidget* widget = WidgetOfList(this);
  if (!widget) return;
  if (show)
    widget->showPopup();
  else
    widget->hidePopup();
}

bool DropList::IsDropped() const {
  DropListWidget* widget = WidgetOfList(this);
  // The view lies in a popup window of its own, and that window's visibility tells whether the
  // list is open.
  return widget && widget->view()->window()->isVisible();
}

Rect DropList::DroppedRect() const {
  if (!IsDropped()) return {};
  // The lookup needs no null test here, because IsDropped is true only when there is a widget.
  return FromQRect(WidgetOfList(this)->view()->window()->frameGeometry());
}

}  // namespace caldrix::platform
