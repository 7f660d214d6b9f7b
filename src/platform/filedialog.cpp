/*
 * Answers open, save and folder requests, from the modal script when one is set and otherwise from
 * Qt's modal dialogs. Both entry points ask Scripted first, then require a QApplication, and only
 * then open a ModalScope and block. SaveExtension picks the added extension for script and dialog
 * alike, so both give a typed name the same ending.
 */
#include "platform/filedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include <system_error>

#include "platform/modalscript.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

namespace {

std::optional<FileDialogAnswer> Scripted(const FileDialogRequest& request) {
  // Taken as a copy, so the function being run stays alive even if the script replaces the shared
  // one.
  FileDialogScript script = GetModalScript().file;
  if (!script) return std::nullopt;
  return script(request);
}

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), text.size()); }

QString FromPath(const std::filesystem::path& path) { return FromUtf8(path.string()); }

// Qt reads a filter's patterns from the parentheses that end its label, separated by
// blanks; the program's labels may carry their own list in parentheses or none at all.
QString QtFilter(const FileFilter& filter) {
  QString label = FromUtf8(filter.label).trimmed();
  if (label.endsWith(QLatin1Char(')'))) {
    // The label's own list is dropped in favour of the real patterns: "Images (*.jpg)" with
    // "*.jpg;*.png" becomes "Images (*.jpg *.png)". A label that is nothing but parentheses is
    // kept, as cutting it would leave no text.
    qsizetype open = label.lastIndexOf(QLatin1Char('('));
    if (open > 0) label = label.left(open).trimmed();
  }
  QString patterns = FromUtf8(filter.patterns);
  patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
  return label + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
}

}  // namespace

std::string SaveExtension(const FileDialogRequest& request, int filterIndex) {
  if (filterIndex >= 0 && filterIndex < static_cast<int>(request.filters.size())) {
    const std::string& patterns = request.filters[static_cast<size_t>(filterIndex)].patterns;
    // "*.jpg;*.png" gives "jpg" and "*.tar.gz" gives "tar.gz". "*.*" has a wildcard after the dot
    // and "*." has nothing there, so both fall through to the default, as does an index outside
    // the list.
    const std::string first = patterns.substr(0, patterns.find(';'));
    if (first.size() > 2 && first.compare(0, 2, "*.") == 0 &&
        first.find_first_of("*?", 2) == std::string::npos)
      return first.substr(2);
  }
  return request.defaultExtension;
}

bool CanWriteFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    if (std::filesystem::is_directory(file, ec)) return false;
    return access(file.c_str(), W_OK) == 0;
  }
  std::filesystem::path folder = file.parent_path();
  // A bare file name has no parent path and belongs to the current folder. Creating an entry takes
  // both write and search permission on the folder.
  if (folder.empty()) folder = ".";
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

FileDialogAnswer ShowFileDialog(const FileDialogRequest& request) {
  if (std::optional<FileDialogAnswer> answer = Scripted(request)) {
    // The script types a name and picks a type as a user does.
    const std::string extension = SaveExtension(request, answer->filterIndex);
    // A name counts as having an extension whatever follows its dot, so with PNG chosen "photo"
    // becomes "photo.png" but "photo.v2" stays.
    if (request.save && answer->accepted && !answer->file.empty() &&
        !answer->file.has_extension() && !extension.empty())
      answer->file += "." + extension;
    return *answer;
  }
  // Qt widgets cannot be made without a QApplication; the cast also gives null for a plain core
  // application or none.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};

  QFileDialog dialog(QApplication::activeWindow(), FromUtf8(request.title),
                     FromPath(request.initialFolder));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save || !request.fileMustExist ? QFileDialog::AnyFile
                                                            : QFileDialog::ExistingFile);
  if (request.save && !request.confirmOverwrite)
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters;
  for (const FileFilter& filter : request.filters) filters << QtFilter(filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 0 && request.filterIndex < filters.size())
      dialog.selectNameFilter(filters[request.filterIndex]);
  }
  // The extension added to a typed name follows the type chosen in the dialog: a name typed
  // with PNG chosen is saved as PNG, whatever type was offered first.
  auto followType = [&dialog, &request, filters](const QString& filter) {
    dialog.setDefaultSuffix(
        FromUtf8(SaveExtension(request, static_cast<int>(filters.indexOf(filter)))));
  };
  // Called once by hand, as the signal reports later choices and not the type selected at first. A
  // filter not in the list has index -1, for which SaveExtension returns the default.
  followType(dialog.selectedNameFilter());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followType);
  if (!request.fileName.empty()) dialog.selectFile(FromUtf8(request.fileName));

  FileDialogAnswer answer;
  ModalScope modal;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return answer;
  answer.accepted = true;
  QByteArray chosen = dialog.selectedFiles().first().toUtf8();
  answer.file = std::filesystem::path(std::string(chosen.constData(), chosen.size()));
  answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
  // Without filters the lookup finds nothing and gives -1; the answer then keeps 0, the request's
  // own default.
  if (answer.filterIndex < 0) answer.filterIndex = 0;
  return answer;
}

std::optional<std::filesystem::path> ShowFolderDialog(const std::string& title,
                                                      const std::filesystem::path& initialFolder) {
  // Built for the script's sake; the real folder browser below takes the title and folder
  // directly.
  FileDialogRequest request;
  request.title = title;
  request.initialFolder = initialFolder;
  if (std::optional<FileDialogAnswer> answer = Scripted(request)) {
    if (!answer->accepted) return std::nullopt;
    return answer->file;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
  ModalScope modal;
  QString folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(), FromUtf8(title),
                                                     FromPath(initialFolder));
  // Qt returns an empty string when the user cancels.
  if (folder.isEmpty()) return std::nullopt;
  QByteArray bytes = folder.toUtf8();
  return std::filesystem::path(std::string(bytes.constData(), bytes.size()));
}

}  // namespace caldrix::platform
