/*
 * Hands web addresses, help files, other files and folders to the desktop's default programs,
 * after checks that differ by kind. OpenWithDesktop takes a text and lets through http and https
 * addresses, or local paths inside the folders given to SetDocumentationFolders, so those must be
 * set before help can open. OpenFileWithDesktop and OpenFolderWithDesktop take paths and look at
 * the file system instead. The folder list is shared and guarded by one mutex.
 */
#include "platform/desktop.h"

#include <sys/stat.h>

#include <QDesktopServices>
#include <QUrl>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/platformlog.h"
#include "platform/qtbridge.h"
#include "platform/text.h"

namespace caldrix::platform {

namespace fs = std::filesystem;

namespace {

// A static inside a function is built at first use, so it does not depend on the order in which
// globals are initialised.
std::mutex& DocumentationMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<fs::path>& Documentation() {
  static std::vector<fs::path> folders;
  return folders;
}

// The path with every link and "." or ".." resolved; nothing when it does not exist.
std::optional<fs::path> Resolved(const fs::path& path) {
  // With the error code, a missing path gives a result to test instead of an exception.
  std::error_code error;
  fs::path resolved = fs::canonical(path, error);
  if (error) return std::nullopt;
  return resolved;
}

bool InDocumentation(const fs::path& file) {
  const std::optional<fs::path> resolved = Resolved(file);
  if (!resolved) return false;
  std::lock_guard lock(DocumentationMutex());
  for (const fs::path& allowed : Documentation()) {
    // Both sides are resolved, so a documentation folder reached through a link still matches. One
    // that does not exist is passed over.
    const std::optional<fs::path> root = Resolved(allowed);
    if (!root) continue;
    if (*resolved == *root) return true;
    // The slash stops a match on part of a name: "/opt/help" must not admit
    // "/opt/help-old/a.html".
    const std::string folder = root->string() + "/";
    if (resolved->string().starts_with(folder)) return true;
  }
  return false;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithAsciiNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsWebAddress(std::string_view target) {
  return StartsWithAsciiNoCase(target, "http://") || StartsWithAsciiNoCase(target, "https://");
}

}  // namespace

void SetDocumentationFolders(std::vector<fs::path> folders) {
  std::lock_guard lock(DocumentationMutex());
  Documentation() = std::move(folders);
}

bool OpenWithDesktop(std::string_view target) {
  if (target.empty()) return false;
  const QString text = ToQString(target);
  if (IsWebAddress(target)) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
  }
  // A scheme of two or more letters: a Windows drive letter ("C:") is no scheme.
  const QUrl url(text, QUrl::StrictMode);
  // "mailto:x" has a scheme and is refused, and so is a "file:" address, even one that points into
  // the help. "C:/x" has the one-letter scheme "c", so it goes on to the folder check as a path.
  const bool hasScheme = url.isValid() && url.scheme().size() > 1 && !text.startsWith('/');
  if (hasScheme || !InDocumentation(fs::path(std::string(target)))) {
    PlatformLog("Not opening %.*s: only web addresses and the program's help are opened",
                static_cast<int>(target.size()), target.data());
    return false;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(text));
}

bool OpenFileWithDesktop(const fs::path& file) {
  struct stat info {};
  const bool regular = ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  // One execute bit, whether for owner, group or others, is enough to refuse. Desktop entries are
  // refused by extension because they can start programs without such a bit.
  if (!regular || (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) ||
      EqualsNoCase(file.extension().string(), ".desktop")) {
    PlatformLog("Not opening %s: not a plain file the program wrote", file.c_str());
    return false;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(file.string())));
}

}  // namespace caldrix::platform

namespace caldrix::platform {

bool OpenFolderWithDesktop(const fs::path& folder) {
  struct stat info {};
  // Plain files are turned away here, so this cannot be used to get round the checks of
  // OpenFileWithDesktop.
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    PlatformLog("Not opening %s: not a folder", folder.c_str());
    return false;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(folder.string())));
}

}  // namespace caldrix::platform
