#pragma once

#include <filesystem>
#include <string>

namespace caldrix::test {

// A fresh folder under the test run's private temporary root, removed with its contents
// when the object goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to `relative` (creating folders) and returns the full path.
  std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;
  static std::string Read(const std::filesystem::path& file);
  // A UTF-16LE text file (its byte-order mark dropped) as UTF-8.
  static std::string ReadUtf16(const std::filesystem::path& file);

 private:
  std::filesystem::path path_;
};

// The private root that the test main made and pointed HOME and the XDG folders into.
const std::filesystem::path& TestRoot();

}  // namespace caldrix::test
