/*
 * Puts named byte blocks and plain text on the system clipboard through Qt and reads them back.
 * Set, Get and Has build the MIME type with the same helper, so a block is found under the name it
 * was stored with. Every public call returns false when there is no GUI application.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <optional>

#include "platform/platformlog.h"
#include "platform/qtbridge.h"

namespace caldrix::platform {

namespace {

// The MIME type of a format, or nothing for a name that cannot make one.
std::optional<QString> MimeType(std::string_view format) {
  // "Song Data" gives application/x-caldrix-Song-Data, and so does "Song-Data", so the two names
  // share one slot. Accepting ASCII characters alone keeps the Latin-1 conversion exact.
  std::string name;
  for (char c : format) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '+' || c == '-';
    if (c == ' ')
      name += '-';
    else if (plain)
      name += c;
    else
      return std::nullopt;
  }
  if (name.empty()) return std::nullopt;
  return QStringLiteral("application/x-caldrix-") + QString::fromLatin1(name);
}

QClipboard* SystemClipboard() {
  // The cast gives null both without an application and with a console-only QCoreApplication,
  // where the GUI clipboard is not available.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                      : nullptr;
}

}  // namespace

bool Clipboard::Set(std::string_view format, std::span<const uint8_t> bytes) {
  const std::optional<QString> mime = MimeType(format);
  if (!mime) {
    PlatformLog("Clipboard format \"%.*s\" refused: its name cannot make a MIME type",
                static_cast<int>(format.size()), format.data());
    return false;
  }
  QClipboard* clipboard = SystemClipboard();
  if (!clipboard) return false;
  auto* data = new QMimeData();
  data->setData(*mime, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                  static_cast<qsizetype>(bytes.size())));
  // The clipboard takes ownership of data, so it is not deleted here. The new contents replace the
  // old ones, including text from SetText.
  clipboard->setMimeData(data);
  return true;
}

bool Clipboard::Get(std::string_view format, std::vector<uint8_t>* bytes) {
  const std::optional<QString> mime = MimeType(format);
  QClipboard* clipboard = SystemClipboard();
  if (!mime || !clipboard) return false;
  const QMimeData* data = clipboard->mimeData();
  if (!data || !data->hasFormat(*mime)) return false;
  const QByteArray block = data->data(*mime);
  // An empty block counts as absent. On every failure the caller's vector keeps its contents.
  if (block.isEmpty()) return false;
  bytes->assign(reinterpret_cast<const uint8_t*>(block.constData()),
                reinterpret_cast<const uint8_t*>(block.constData()) + block.size());
  return true;
}

bool Clipboard::Has(std::string_view format) {
  const std::optional<QString> mime = MimeType(format);
  QClipboard* clipboard = SystemClipboard();
  if (!mime || !clipboard) return false;
  const QMimeData* data = clipboard->mimeData();
  // Checks the format without fetching the bytes, so it can be true for an empty block that Get
  // turns down.
  return data && data->hasFormat(*mime);
}

bool Clipboard::SetText(std::string_view text) {
  QClipboard* clipboard = SystemClipboard();
  if (!clipboard) return false;
  clipboard->setText(ToQString(text));
  return true;
}

bool Clipboard::GetText(std::string* text) {
  QClipboard* clipboard = SystemClipboard();
  if (!clipboard) return false;
  const QMimeData* data = clipboard->mimeData();
  // Empty text is reported as no text, and the caller's string stays as it was.
  if (!data || !data->hasText() || data->text().isEmpty()) return false;
  *text = FromQString(data->text());
  return true;
}

}  // namespace caldrix::platform
