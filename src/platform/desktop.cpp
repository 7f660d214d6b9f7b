#include "platform/desktop.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace caldrix::platform {

bool OpenWithDesktop(std::string_view target) {
  if (target.empty()) return false;
  const QString text = QString::fromUtf8(target.data(), static_cast<qsizetype>(target.size()));
  const QUrl url = text.contains(QStringLiteral("://")) ? QUrl(text) : QUrl::fromLocalFile(text);
  return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace caldrix::platform
