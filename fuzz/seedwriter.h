#pragma once

// What the seed writers share: the corpus folder they fill and the writing of one seed file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace caldrix::fuzz {

// The corpus folder: one sub-folder per target.
inline std::filesystem::path corpus;

// Writes <corpus>/<target>/seed-<name>; a seed that cannot be written ends the writer.
inline void Put(const char* target, const std::string& name, const std::string& bytes) {
  const std::filesystem::path folder = corpus / target;
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / ("seed-" + name);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    std::exit(1);
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    std::exit(1);
  }
}

inline std::string Bytes(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace caldrix::fuzz
