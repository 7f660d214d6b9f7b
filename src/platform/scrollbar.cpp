/*
 * Wraps Qt's scroll bar so that the user's actions become requests to the parent instead of
 * movements. Qt's action signal leads to a handler that notes the wanted position, puts the thumb
 * back and sends the parent a code; the bar moves if the parent answers with SetPos. Programmatic
 * changes send nothing, since the handlers listen to user actions and not to value changes.
 */
#include "platform/scrollbar.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <memory>

#include "platform/qtbridge.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

namespace {

class ScrollWidget final : public detail::NativeWidget<QScrollBar> {
 public:
  using NativeWidget::NativeWidget;

 protected:
  // The parent scrolls for the wheel.
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

// Null when no scroll bar widget stands behind the control; the methods below then do nothing or
// answer false or 0.
QScrollBar* BarOf(const ScrollBar* bar) { return dynamic_cast<QScrollBar*>(WidgetOf(bar)); }

int CodeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      return ScrollBar::kLineUp;
    case QAbstractSlider::SliderSingleStepAdd:
      return ScrollBar::kLineDown;
    case QAbstractSlider::SliderPageStepSub:
      return ScrollBar::kPageUp;
    case QAbstractSlider::SliderPageStepAdd:
      return ScrollBar::kPageDown;
    case QAbstractSlider::SliderToMinimum:
      return ScrollBar::kTop;
    case QAbstractSlider::SliderToMaximum:
      return ScrollBar::kBottom;
    default:
      return ScrollBar::kThumbTrack;
  }
}

}  // namespace

bool ScrollBar::Create(Wnd* parent, const Rect& rect, unsigned flags, int id, bool vertical) {
  auto* widget = new ScrollWidget(this);
  widget->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
  widget->setRange(0, 100);
  widget->setPageStep(10);
  widget->setSingleStep(1);
  if (!WndDispatch::CreateNative(*this, widget, parent, rect, flags, id)) return false;
  // Where the thumb was last dragged to, for the report when it is let go.
  auto tracked = std::make_shared<int>(0);
  // The toolkit moves the thumb before it says so: put it back and let the parent decide.
  QObject::connect(
      widget, &QAbstractSlider::actionTriggered, widget, [this, widget, tracked](int action) {
        if (action == QAbstractSlider::SliderNoAction) return;
        // Must be read before the reset below overwrites it. With the value at 40 and a page of
        // 10, a page down wants 50: the thumb returns to 40 and the parent is told 50.
        const int wanted = widget->sliderPosition();
        if (action == QAbstractSlider::SliderMove) *tracked = wanted;
        widget->setSliderPosition(widget->value());
        if (Wnd* parent = Parent())
          parent->SendScroll({widget->orientation() == Qt::Vertical, CodeOf(action), wanted, this});
      });
  // Starting from the current value keeps a press without a drag from reporting where an earlier
  // drag ended.
  QObject::connect(widget, &QAbstractSlider::sliderPressed, widget,
                   [widget, tracked] { *tracked = widget->value(); });
  QObject::connect(widget, &QAbstractSlider::sliderReleased, widget, [this, widget, tracked] {
    Wnd* parent = Parent();
    if (!parent) return;
    const bool vertical = widget->orientation() == Qt::Vertical;
    parent->SendScroll({vertical, kThumbPosition, *tracked, this});
    // The value is read after the parent has handled kThumbPosition, so it is the position the
    // parent settled on.
    parent->SendScroll({vertical, kEndScroll, widget->value(), this});
  });
  return true;
}

bool ScrollBar::IsVertical() const {
  QScrollBar* bar = BarOf(this);
  return bar && bar->orientation() == Qt::Vertical;
}

void ScrollBar::SetRange(int minimum, int maximum) {
  // A maximum below the minimum leaves a single position: 5 and 3 give the range 5 to 5.
  if (QScrollBar* bar = BarOf(this)) bar->setRange(minimum, std::max(minimum, maximum));
}

void ScrollBar::SetPage(int page) {
  if (QScrollBar* bar = BarOf(this)) bar->setPageStep(std::max(page, 1));
}

void ScrollBar::SetPos(int position) {
  if (QScrollBar* bar = BarOf(this)) bar->setValue(position);
}

int ScrollBar::Pos() const {
  QScrollBar* bar = BarOf(this);
  return bar ? bar->value() : 0;
}

}  // namespace caldrix::platform
