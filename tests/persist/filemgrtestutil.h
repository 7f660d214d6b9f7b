#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "persist/datastream.h"
#include "persist/datpackageformat.h"
#include "persistfolders.h"

namespace caldrix::test {

// A program folder to build small data libraries in: loose files and ".dat" packages.
class FileLibrary : public PersistFolders {
 protected:
  // Writes `bytes` to `relative` ("/"-separated, under the program folder).
  std::filesystem::path Put(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path file = programNative() / relative;
    std::filesystem::create_directories(file.parent_path());
    WriteBytes(file, bytes);
    return file;
  }
  // Writes a package to "data/<name>" holding `sources`.
  std::filesystem::path PutPackage(const std::string& name,
                                   const std::vector<PackageSource>& sources,
                                   bool wideOffsets = false) const {
    return Put("data/" + name, BuildDatPackage(sources, wideOffsets));
  }
  // The whole content of a stream from its position on; empty for null.
  static std::string Content(DataStream* stream) {
    if (!stream) return "<null>";
    std::string bytes(static_cast<size_t>(stream->Remaining()), '\0');
    bytes.resize(stream->Read(bytes.data(), bytes.size()));
    return bytes;
  }
  template <typename Stream>
  static std::string Content(const std::unique_ptr<Stream>& stream) {
    return Content(stream.get());
  }
  static void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
  static std::string ReadBytes(const std::filesystem::path& file);
};

inline void FileLibrary::WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr) << file;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

inline std::string FileLibrary::ReadBytes(const std::filesystem::path& file) {
  return TempDir::Read(file);
}

}  // namespace caldrix::test
