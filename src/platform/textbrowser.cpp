/*
 * Shows HTML in a read-only Qt text browser and reports clicked links to a handler instead of
 * following them. Create builds the widget and connects its link signal; the methods that need the
 * widget look it up on each call and do nothing, or return an empty result or false, without one.
 * A user's click and ClickLink raise the same signal, so both reach the handler by one path.
 */
#include "platform/textbrowser.h"

#include <QPalette>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include "platform/qtbridge.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {
namespace {

using BrowserWidget = detail::NativeWidget<QTextBrowser>;

QTextBrowser* BrowserOf(const TextBrowser* view) {
  return dynamic_cast<QTextBrowser*>(WidgetOf(view));
}

}  // namespace

bool TextBrowser::Create(Wnd* parent, const Rect& rect, unsigned flags, int id) {
  auto* widget = new BrowserWidget(this);
  widget->setReadOnly(true);
  // Links are the program's to open; the view never navigates away from its document.
  widget->setOpenLinks(false);
  widget->setOpenExternalLinks(false);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, Qt::white);
  widget->setPalette(palette);
  // The handler is read at click time, so it may be set or replaced after Create; with none set, a
  // click is ignored.
  QObject::connect(widget, &QTextBrowser::anchorClicked, widget, [this](const QUrl& url) {
    if (linkHandler_) linkHandler_(FromQString(url.toString()));
  });
  return WndDispatch::CreateNative(*this, widget, parent, rect, flags, id);
}

void TextBrowser::SetHtml(std::string_view html) {
  if (QTextBrowser* view = BrowserOf(this)) view->setHtml(ToQString(html));
}

std::string TextBrowser::PlainText() const {
  QTextBrowser* view = BrowserOf(this);
  return view ? FromQString(view->toPlainText()) : std::string();
}

void TextBrowser::SetLinkHandler(std::function<void(const std::string& address)> handler) {
  linkHandler_ = std::move(handler);
}

bool TextBrowser::ClickLink(std::string_view address) {
  QTextBrowser* view = BrowserOf(this);
  if (!view) return false;
  const QString wanted = ToQString(address);
  for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid() || !fragment.charFormat().isAnchor()) continue;
      // Matches the href exactly as the document spells it; the handler gets QUrl's spelling,
      // which can differ.
      if (fragment.charFormat().anchorHref() != wanted) continue;
      // The same signal the user's click gives.
      Q_EMIT view->anchorClicked(QUrl(wanted));
      // Stops at the first match, so a link split into several fragments by formatting signals
      // once.
      return true;
    }
  }
  return false;
}

}  // namespace caldrix::platform
