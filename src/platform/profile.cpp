#include "platform/profile.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "platform/numbers.h"
#include "platform/text.h"

namespace caldrix::platform {

namespace fs = std::filesystem;

namespace {

QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool UsableName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos;
}

// The spelling of `name` among `existing`, compared without regard to case; `name` itself
// when it is there exactly or not at all.
QString Spelling(const QStringList& existing, std::string_view name) {
  QString wanted = ToQt(name);
  if (existing.contains(wanted)) return wanted;
  for (const QString& candidate : existing)
    if (EqualsNoCase(candidate.toStdString(), name)) return candidate;
  return wanted;
}

}  // namespace

struct Profile::Store {
  explicit Store(const fs::path& file) : path(QString::fromStdString(file.string())) { Reload(); }

  // Drops what memory holds, failed changes included, and reads the file again. QSettings
  // keeps the first error it met for good, so a fresh object is also the way to learn
  // whether later writes succeed. The old object must go first: while one lives, a new one
  // shares its unwritten changes.
  void Reload() {
    settings.reset();
    settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
  }

  // The key of a value as the file spells it (or as given, for a new one); empty for a
  // refused name.
  QString Key(std::string_view section, std::string_view name) {
    if (!UsableName(section) || !UsableName(name)) return {};
    QString group = Spelling(settings->childGroups(), section);
    settings->beginGroup(group);
    QString value = Spelling(settings->childKeys(), name);
    settings->endGroup();
    return group + '/' + value;
  }

  QVariant Value(std::string_view section, std::string_view name) {
    QString key = Key(section, name);
    return key.isEmpty() ? QVariant() : settings->value(key);
  }

  // Sets the value and writes the file; on failure memory goes back to what the file holds.
  bool Put(std::string_view section, std::string_view name, const QVariant& value) {
    QString key = Key(section, name);
    if (key.isEmpty()) return false;
    settings->setValue(key, value);
    settings->sync();
    if (settings->status() == QSettings::NoError) return true;
    Reload();
    return false;
  }

  QString path;
  std::unique_ptr<QSettings> settings;
};

Profile::Profile(fs::path file) : file_(std::move(file)) {
  std::error_code ec;
  fs::file_status found = fs::status(file_, ec);
  if (!fs::exists(found)) {
    status_ = ProfileStatus::kMissing;
    problem_ = "Settings file '" + file_.string() + "' not found; using default settings";
  } else {
    // Only a regular file is opened: opening a pipe would wait for a writer.
    bool readable = false;
    int error = 0;
    if (fs::is_regular_file(found)) {
      std::ifstream probe(file_, std::ios::binary);
      char byte;
      readable = probe && (probe.read(&byte, 1) || probe.eof());
      error = errno;
    }
    if (readable) {
      status_ = ProfileStatus::kLoaded;
    } else {
      status_ = ProfileStatus::kUnreadable;
      std::string reason = !fs::is_regular_file(found)
                               ? std::string("not a file")
                               : std::generic_category().message(error ? error : EIO);
      problem_ = "Settings file '" + file_.string() + "' cannot be read (" + reason +
                 "); using default settings";
    }
  }
  if (status_ == ProfileStatus::kUnreadable) return;
  store_ = std::make_unique<Store>(file_);
  store_->settings->childGroups();  // reads the file
  if (store_->settings->status() == QSettings::FormatError) {
    // Writing would drop the lines that could not be parsed.
    store_.reset();
    status_ = ProfileStatus::kUnreadable;
    problem_ =
        "Settings file '" + file_.string() + "' cannot be read (damaged); using default settings";
  }
}

Profile::~Profile() = default;

int Profile::GetInt(std::string_view section, std::string_view name, int defaultValue) const {
  if (!store_) return defaultValue;
  QVariant value = store_->Value(section, name);
  if (value.typeId() != QMetaType::QString) return defaultValue;
  std::optional<int64_t> number = ParseInt(value.toString().toStdString());
  if (!number || *number < INT32_MIN || *number > int64_t{UINT32_MAX}) return defaultValue;
  return static_cast<int>(static_cast<uint32_t>(*number));
}

std::string Profile::GetString(std::string_view section, std::string_view name,
                               std::string_view defaultValue) const {
  if (!store_) return std::string(defaultValue);
  QVariant value = store_->Value(section, name);
  switch (value.typeId()) {
    case QMetaType::QString:
      return value.toString().toStdString();
    case QMetaType::QStringList:
      // An unquoted text with commas, as a person may type it into the file.
      return value.toStringList().join(QLatin1Char(',')).toStdString();
    default:
      return std::string(defaultValue);
  }
}

std::optional<std::vector<uint8_t>> Profile::GetBinary(std::string_view section,
                                                       std::string_view name) const {
  if (!store_) return std::nullopt;
  QVariant value = store_->Value(section, name);
  if (value.typeId() != QMetaType::QByteArray) return std::nullopt;
  QByteArray bytes = value.toByteArray();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool Profile::WriteInt(std::string_view section, std::string_view name, int value) {
  // Stored as text so that it reads back under any locale and as MFC's INI profile did.
  return store_ && store_->Put(section, name, ToQt(FormatInt(value)));
}

bool Profile::WriteString(std::string_view section, std::string_view name, std::string_view value) {
  return store_ && store_->Put(section, name, ToQt(value));
}

bool Profile::WriteBinary(std::string_view section, std::string_view name, const void* data,
                          size_t size) {
  QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
  return store_ && store_->Put(section, name, bytes);
}

}  // namespace caldrix::platform
