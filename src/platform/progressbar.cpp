/*
 * Drives a QProgressBar whose position stays inside its range. Calls made without a widget do
 * nothing, and Pos then answers 0.
 */
#include "platform/progressbar.h"

#include <QProgressBar>

#include "platform/qtbridge.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

namespace {

using ProgressWidget = detail::NativeWidget<QProgressBar>;

QProgressBar* BarOf(const ProgressBar* bar) { return dynamic_cast<QProgressBar*>(WidgetOf(bar)); }

}  // namespace

bool ProgressBar::Create(Wnd* parent, const Rect& rect, unsigned flags, int id) {
  auto* widget = new ProgressWidget(this);
  widget->setTextVisible(false);
  widget->setRange(0, 100);
  widget->setValue(0);
  return WndDispatch::CreateNative(*this, widget, parent, rect, flags, id);
}

void ProgressBar::SetRange(int minimum, int maximum) {
  // A maximum below the minimum is raised to it: (10, 5) gives the range 10 to 10.
  if (QProgressBar* bar = BarOf(this)) bar->setRange(minimum, std::max(minimum, maximum));
}

void ProgressBar::SetPos(int position) {
  QProgressBar* bar = BarOf(this);
  if (!bar) return;
  // QProgressBar ignores a value outside its range, so 150 in 0 to 100 is set as 100.
  bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

int ProgressBar::Pos() const {
  QProgressBar* bar = BarOf(this);
  return bar ? bar->value() : 0;
}

}  // namespace caldrix::platform
