/*
 * Sets a control's font and passes its events to the parent window; without a widget or a parent,
 * the call does nothing.
 */
#include "platform/nativecontrol.h"

#include <QWidget>

#include "platform/font.h"
#include "platform/qtbridge.h"

namespace caldrix::platform {

void NativeControl::SetFont(const Font& font) {
  if (QWidget* widget = WidgetOf(this)) widget->setFont(ToQFont(font));
}

void NativeControl::NotifyParent(int code) {
  if (Wnd* parent = Parent()) parent->SendCommand(id(), code, this);
}

void NativeControl::NotifyParent(int code, void* data) {
  if (Wnd* parent = Parent()) parent->SendNotify({id(), code, this, data});
}

}  // namespace caldrix::platform
