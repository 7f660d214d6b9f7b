#include "platform/desktop.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/qtbridge.h"

namespace caldrix::platform {

bool OpenWithDesktop(std::string_view target) {
  if (target.empty()) return false;
  const QString text = ToQString(target);
  // A scheme of two or more letters: a Windows drive letter ("C:") is no scheme.
  const QUrl url(text, QUrl::StrictMode);
  const bool hasScheme = url.isValid() && url.scheme().size() > 1 && !text.startsWith('/');
  return QDesktopServices::openUrl(hasScheme ? url : QUrl::fromLocalFile(text));
}

}  // namespace caldrix::platform
