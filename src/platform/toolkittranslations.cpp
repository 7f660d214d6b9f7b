/*
 * Loads Qt's own translations for one language and installs them in the application, holding at
 * most one translator at a time.
 */
#include "platform/toolkittranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

#include "platform/platformlog.h"
#include "platform/qtbridge.h"

namespace caldrix::platform {

namespace {

// Owns the installed translator: Qt keeps only a pointer to it, so it must be removed from the
// application before it is deleted.
std::unique_ptr<QTranslator>& Installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

bool InstallToolkitTranslations(std::string_view language) {
  if (!QCoreApplication::instance()) return false;
  std::unique_ptr<QTranslator>& installed = Installed();
  // Removed before the new one is tried, so a failed load leaves the toolkit's built-in texts, not
  // the previous language.
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  auto translator = std::make_unique<QTranslator>();
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QStringLiteral("qtbase_") + ToQString(language), folder)) {
    PlatformLog("The toolkit's translations for \"%.*s\" are not installed in %s",
                static_cast<int>(language.size()), language.data(), folder.toUtf8().constData());
    return false;
  }
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
  return true;
}

}  // namespace caldrix::platform
