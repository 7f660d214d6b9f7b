#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix::platform {

// How the profile file was found when it was opened.
enum class ProfileStatus {
  kLoaded,      // read
  kMissing,     // not there yet (first run): defaults; the first write creates it
  kUnreadable,  // there but cannot be read or parsed: defaults, and writes are refused so
                // the user's file is never replaced by one holding only this run's values
};

// The program's registry profile: named sections holding named values (strings, integers and
// binary blocks), kept in an INI file (usually SettingsFilePath). Section and value names
// are compared without regard to case, as in the registry; a write keeps the spelling
// already in the file. Each write goes to the disk at once, replacing the file atomically.
// Reads of a missing value, or of one of another kind (text where an integer is asked, a
// binary block where text is asked), give the caller's default. Names holding "/" or "\"
// are refused (reads give the default, writes fail). Not thread-safe: use from one thread,
// and keep one Profile per file.
class Profile {
 public:
  explicit Profile(std::filesystem::path file);
  ~Profile();
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  const std::filesystem::path& file() const { return file_; }
  ProfileStatus status() const { return status_; }
  // One English line for the log when the file was missing or unreadable; empty when it
  // was read.
  const std::string& problem() const { return problem_; }

  // A 32-bit integer written as decimal text. Values from 2^31 to 2^32 - 1 read as the
  // negative int of the same bits (a colour written as unsigned reads back).
  int GetInt(std::string_view section, std::string_view name, int defaultValue) const;
  std::string GetString(std::string_view section, std::string_view name,
                        std::string_view defaultValue) const;
  // Nothing when the value is missing or not binary.
  std::optional<std::vector<uint8_t>> GetBinary(std::string_view section,
                                                std::string_view name) const;

  // Each returns false when the value could not be stored (unreadable file, refused name, a
  // write error); the file is then unchanged.
  bool WriteInt(std::string_view section, std::string_view name, int value);
  bool WriteString(std::string_view section, std::string_view name, std::string_view value);
  bool WriteBinary(std::string_view section, std::string_view name, const void* data, size_t size);

 private:
  struct Store;
  std::filesystem::path file_;
  ProfileStatus status_ = ProfileStatus::kMissing;
  std::string problem_;
  std::unique_ptr<Store> store_;
};

}  // namespace caldrix::platform
