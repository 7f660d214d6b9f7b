// datpack: writes a ".dat" data package from loose files, as the program reads them.
//
//   datpack [--masked] <package.dat> <program folder> <file or folder>...
//
// Every file is stored under its path relative to the program folder ("data\plants\rose.cxm");
// folders are packed with everything below them. Resource-information files (".inf") get
// entry kind 0, all others kind 2. With --masked the data of every entry is stored masked.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "persist/datpackageformat.h"
#include "platform/files.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: datpack [--masked] <package.dat> <program folder> <file or folder>...\n");
  return 2;
}

// The stored name of `file`: relative to `base`, with "\" separators; empty when outside.
std::string StoredName(const fs::path& base, const fs::path& file) {
  fs::path relative = file.lexically_relative(base);
  if (relative.empty() || *relative.begin() == "..") return {};
  std::string name = relative.generic_string();
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

bool Add(const fs::path& base, const fs::path& file, bool masked,
         std::vector<caldrix::PackageSource>& sources) {
  caldrix::PackageSource source;
  source.name = StoredName(base, file);
  if (source.name.empty()) {
    std::fprintf(stderr, "datpack: %s is not inside %s\n", file.c_str(), base.c_str());
    return false;
  }
  caldrix::platform::FileStatus status = caldrix::platform::ReadWholeFile(file, source.bytes);
  if (!status.ok()) {
    std::fprintf(stderr, "datpack: %s\n", status.message.c_str());
    return false;
  }
  if (source.bytes.size() > 0xFFFFFFFFull) {
    std::fprintf(stderr, "datpack: %s is larger than a package entry can hold\n", file.c_str());
    return false;
  }
  bool isInfo = caldrix::platform::EqualsNoCase(file.extension().string(), ".inf");
  source.kind = isInfo ? caldrix::kPackageEntryKindInfo : caldrix::kPackageEntryKindFile;
  source.masked = masked;
  sources.push_back(std::move(source));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool masked = false;
  if (!args.empty() && args.front() == "--masked") {
    masked = true;
    args.erase(args.begin());
  }
  if (args.size() < 3) return Usage();
  const fs::path output = fs::absolute(args[0]);
  const fs::path base = fs::absolute(args[1]).lexically_normal();

  std::vector<fs::path> files;
  for (size_t i = 2; i < args.size(); ++i) {
    fs::path item = fs::path(args[i]).is_absolute() ? fs::path(args[i]) : base / args[i];
    item = item.lexically_normal();
    std::error_code ec;
    if (fs::is_directory(item, ec)) {
      for (fs::recursive_directory_iterator it(item, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file()) files.push_back(it->path());
      }
    } else if (fs::is_regular_file(item, ec)) {
      files.push_back(item);
    } else {
      std::fprintf(stderr, "datpack: %s does not exist\n", item.c_str());
      return 1;
    }
  }
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());

  std::vector<caldrix::PackageSource> sources;
  for (const fs::path& file : files) {
    if (file == output) continue;
    if (!Add(base, file, masked, sources)) return 1;
  }
  caldrix::platform::FileStatus status =
      caldrix::platform::WriteFileAtomic(output, caldrix::BuildDatPackage(sources));
  if (!status.ok()) {
    std::fprintf(stderr, "datpack: %s\n", status.message.c_str());
    return 1;
  }
  std::printf("datpack: %zu files into %s\n", sources.size(), output.c_str());
  return 0;
}
