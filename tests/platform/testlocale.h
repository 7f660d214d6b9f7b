#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/tempdir.h"

namespace caldrix::test {

// Switches the whole process (LC_ALL) to `name`, e.g. "cs_CZ.UTF-8". When the system lacks
// that locale it is compiled once per test process with localedef into the private test root
// and found through LOCPATH. Returns false when neither works, so the caller can skip.
inline bool UseProcessLocale(const std::string& name) {
  if (std::setlocale(LC_ALL, name.c_str())) return true;
  const std::filesystem::path folder = TestRoot() / "locales";
  std::filesystem::create_directories(folder);
  const std::string base = name.substr(0, name.find('.'));
  const std::string command =
      "localedef -i " + base + " -f UTF-8 '" + (folder / name).string() + "' >/dev/null 2>&1";
  if (!std::filesystem::exists(folder / name) && std::system(command.c_str()) != 0 &&
      !std::filesystem::exists(folder / name))
    return false;
  setenv("LOCPATH", folder.c_str(), 1);
  return std::setlocale(LC_ALL, name.c_str()) != nullptr;
}

// Puts the process back into the "C" locale when a test ends.
struct ProcessLocaleGuard {
  ~ProcessLocaleGuard() { std::setlocale(LC_ALL, "C"); }
};

}  // namespace caldrix::test
