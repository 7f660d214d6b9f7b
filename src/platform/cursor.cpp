/*
 * Wraps QCursor in shared, immutable data and decides which cursor the toolkit shows. SetCursor
 * sets the cursor of a single widget, while the show count and the stack of override cursors act
 * on the whole application. Both live in the toolkit state, and each function that changes one of
 * them calls ApplyOverride, which derives the cursor to show from the two together. Without a
 * toolkit these functions do nothing.
 */
#include "platform/cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>

#include <optional>

#include "platform/image.h"
#include "platform/platformlog.h"
#include "platform/qtbridge.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

struct Cursor::Impl {
  QCursor cursor;
  // Kept apart because a null cursor holds an ordinary arrow, which could not be told from a real
  // one.
  bool null = false;
};

// The friend through which code outside the class reaches the QCursor or builds a Cursor around
// one.
struct CursorAccess {
  static const QCursor& Get(const Cursor& cursor) { return cursor.impl_->cursor; }
  static Cursor Make(QCursor cursor, bool null) {
    Cursor result;
    result.impl_ = std::make_shared<const Cursor::Impl>(Cursor::Impl{std::move(cursor), null});
    return result;
  }
};

namespace {

Qt::CursorShape QtShape(Cursor::Shape shape) {
  switch (shape) {
    case Cursor::Shape::kHand:
      return Qt::PointingHandCursor;
    case Cursor::Shape::kWait:
      return Qt::WaitCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// The one override cursor the toolkit shows: blank while the cursor is hidden, otherwise
// the top of the program's override stack, or none.
void ApplyOverride(Application::Impl& s) {
  std::optional<QCursor> wanted;
  if (s.cursorShowCount < 0)
    wanted = QCursor(Qt::BlankCursor);
  else if (!s.overrideCursors.empty())
    wanted = CursorAccess::Get(s.overrideCursors.back());
  if (wanted) {
    // Qt keeps a stack of its own, where setOverrideCursor pushes and changeOverrideCursor
    // replaces the top. Replacing keeps at most one entry of ours there, so a single restore
    // removes it; `overrideApplied` records whether it exists.
    if (s.overrideApplied) {
      QGuiApplication::changeOverrideCursor(*wanted);
    } else {
      QGuiApplication::setOverrideCursor(*wanted);
      s.overrideApplied = true;
    }
  } else if (s.overrideApplied) {
    QGuiApplication::restoreOverrideCursor();
    s.overrideApplied = false;
  }
}

}  // namespace

Cursor::Cursor() : Cursor(Shape::kArrow) {}

Cursor::Cursor(Shape shape)
    : impl_(std::make_shared<const Impl>(Impl{QCursor(QtShape(shape)), false})) {}

Cursor Cursor::FromImage(const Image& image, Point hotSpot) {
  // The hot spot must be a pixel of the picture: for a width of 32, x runs from 0 to 31.
  if (image.IsEmpty() || hotSpot.x < 0 || hotSpot.y < 0 || hotSpot.x >= image.width() ||
      hotSpot.y >= image.height()) {
    PlatformLog("Cannot make a cursor of %d x %d pixels with its hot spot at (%d, %d)",
                image.width(), image.height(), hotSpot.x, hotSpot.y);
    return CursorAccess::Make(QCursor(Qt::ArrowCursor), true);
  }
  // A QPixmap needs a running QGuiApplication, so this is tested before one is made.
  if (!qGuiApp) {
    PlatformLog("Cannot make a cursor before the application exists");
    return CursorAccess::Make(QCursor(Qt::ArrowCursor), true);
  }
  return CursorAccess::Make(
      QCursor(QPixmap::fromImage(ImageAccess::Get(image)), hotSpot.x, hotSpot.y), false);
}

Cursor Cursor::Null() { return CursorAccess::Make(QCursor(Qt::ArrowCursor), true); }

Cursor::~Cursor() = default;
Cursor::Cursor(const Cursor& other) = default;
Cursor& Cursor::operator=(const Cursor& other) = default;

bool Cursor::IsNull() const { return impl_->null; }

Size Cursor::PictureSize() const {
  // Only cursors made from a picture have a pixmap; shapes and null cursors give an empty one.
  const QPixmap picture = impl_->cursor.pixmap();
  return picture.isNull() ? Size{} : Size{picture.width(), picture.height()};
}

Point Cursor::HotSpot() const {
  if (impl_->cursor.pixmap().isNull()) return {};
  const QPoint spot = impl_->cursor.hotSpot();
  return {spot.x(), spot.y()};
}

void SetCursor(const Cursor& cursor) {
  Application::Impl* s = Toolkit();
  if (!s) return;
  // The capture comes first, even when the pointer is over another window. With neither there is
  // no widget, and the call has no effect.
  QWidget* widget = s->capture ? WidgetOf(s->capture) : s->pointerWidget.data();
  if (widget) widget->setCursor(CursorAccess::Get(cursor));
}

int ShowCursor(bool show) {
  Application::Impl* s = Toolkit();
  if (!s) return 0;
  // Calls must balance: from 0, two hides give -2, and the cursor returns only after two shows.
  s->cursorShowCount += show ? 1 : -1;
  ApplyOverride(*s);
  return s->cursorShowCount;
}

void PushOverrideCursor(const Cursor& cursor) {
  Application::Impl* s = Toolkit();
  if (!s) return;
  // Pushed even while the cursor is hidden; it then appears once the count is back at 0.
  s->overrideCursors.push_back(cursor);
  ApplyOverride(*s);
}

void PushWaitCursor() {
  if (Toolkit()) PushOverrideCursor(Cursor(Cursor::Shape::kWait));
}

void PopOverrideCursor() {
  Application::Impl* s = Toolkit();
  if (!s) return;
  if (s->overrideCursors.empty()) {
    PlatformLog("An override cursor was popped that was never pushed");
    return;
  }
  // Uncovers the cursor pushed before, or ends the override when the stack is now empty.
  s->overrideCursors.pop_back();
  ApplyOverride(*s);
}

}  // namespace caldrix::platform
