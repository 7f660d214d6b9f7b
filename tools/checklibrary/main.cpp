// Checks that every file the data library names is in it: each data path ("data\...\x.ext")
// that a library file holds, in 8-bit or UTF-16 text (designs, styles, seeds, models and
// resource descriptions keep them either way), and each file a resource description (".inf")
// lists in its own folder. Files are looked for without regard to case, as the program looks
// for them. Prints every missing file with the file that names it.
// Usage: checklibrary [program folder]   (the source tree's by default)
// Exit 0 when nothing is missing, 1 when something is, 2 when the folder has no data library.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "persist/tintedtexturename.h"
#include "platform/folders.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// Pictures, shaders and movies name no other files; the rest is read.
bool NamesNoFiles(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::set<std::string> kinds = {".dds", ".png",  ".jpg", ".jpeg", ".bmp", ".tga",
                                              ".svg", ".glsl", ".mp4", ".ies",  ".md"};
  return kinds.contains(ext);
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text of UTF-16LE code units from byte `offset` on, as UTF-8; control characters and
// unpaired surrogates become line breaks, which end any path.
std::string FromUtf16(const std::string& bytes, size_t offset) {
  std::string text;
  for (size_t i = offset; i + 1 < bytes.size(); i += 2) {
    const unsigned unit = static_cast<unsigned char>(bytes[i]) |
                          (static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8);
    if (unit < 0x20 || (unit >= 0xD800 && unit <= 0xDFFF)) {
      text += '\n';
    } else if (unit < 0x80) {
      text += static_cast<char>(unit);
    } else if (unit < 0x800) {
      text += static_cast<char>(0xC0 | (unit >> 6));
      text += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | (unit >> 12));
      text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return text;
}

bool EndsAPath(char c) {
  return static_cast<unsigned char>(c) < 0x20 ||
         std::string_view("\"=|*,;<>").find(c) != std::string_view::npos;
}

// Every "data\...\name.ext" in `text`: from "data\" (not inside a longer word) to the last
// extension before the text's next separator.
void FindDataPaths(std::string_view text, std::set<std::string>& paths) {
  for (size_t at = 0; at + 5 <= text.size(); ++at) {
    const std::string_view head = text.substr(at, 5);
    const bool starts = (head[0] == 'd' || head[0] == 'D') && (head[1] == 'a' || head[1] == 'A') &&
                        (head[2] == 't' || head[2] == 'T') && (head[3] == 'a' || head[3] == 'A') &&
                        head[4] == '\\';
    if (!starts) continue;
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
      continue;
    size_t end = at + 5;
    while (end < text.size() && !EndsAPath(text[end])) ++end;
    std::string_view run = text.substr(at, end - at);
    // The path ends after the last extension of one to five letters or digits in the run.
    size_t cut = std::string_view::npos;
    for (size_t dot = run.find('.'); dot != std::string_view::npos; dot = run.find('.', dot + 1)) {
      size_t letters = 0;
      while (dot + 1 + letters < run.size() &&
             std::isalnum(static_cast<unsigned char>(run[dot + 1 + letters])))
        ++letters;
      const bool last = dot + 1 + letters == run.size() || run[dot + 1 + letters] == ' ' ||
                        run[dot + 1 + letters] == '\t';
      if (letters >= 1 && letters <= 5 && last) cut = dot + 1 + letters;
    }
    if (cut != std::string_view::npos && run.find('\\', 5) != std::string_view::npos)
      paths.insert(std::string(run.substr(0, cut)));
    at = end;
  }
}

// The files a resource description lists: the first column of each row after the header,
// in the description's own folder.
void FindListedFiles(const std::string& bytes, const std::string& folder,
                     std::set<std::string>& paths) {
  const bool wide = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                    static_cast<unsigned char>(bytes[1]) == 0xFE;
  std::string text;
  if (wide) {
    // Tabs separate the columns here, so they stay.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      if (bytes[i] == '\t' && bytes[i + 1] == 0) {
        text += '\t';
        continue;
      }
      text += FromUtf16(bytes.substr(i, 2), 0);
    }
  } else {
    text = bytes;
  }
  size_t line = text.find('\n');  // the header
  while (line != std::string::npos) {
    const size_t next = text.find('\n', line + 1);
    std::string row =
        text.substr(line + 1, next == std::string::npos ? std::string::npos : next - line - 1);
    line = next;
    const std::string name = row.substr(0, row.find('\t'));
    if (!name.empty() && name.find_first_not_of(" \r") != std::string::npos)
      paths.insert(folder + name);
  }
}

// The portable data path of a file under the program folder: "data\sub\name.ext".
std::string DataPathOf(const fs::path& program, const fs::path& file) {
  std::string path = fs::relative(file, program).generic_string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

int Check(const fs::path& program) {
  if (!fs::is_directory(program / "data")) {
    std::fprintf(stderr, "checklibrary: %s holds no data library\n", program.string().c_str());
    return 2;
  }
  platform::SetProgramFolder(program);
  // Missing path, to the library files that name it.
  std::map<std::string, std::set<std::string>> missing;
  size_t files = 0;
  size_t named = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(program / "data")) {
    if (!entry.is_regular_file() || NamesNoFiles(entry.path())) continue;
    // Thumbnails the program renders beside library items are not part of the library.
    if (entry.path().parent_path().filename() == "preview") continue;
    ++files;
    const std::string bytes = ReadBytes(entry.path());
    std::set<std::string> paths;
    FindDataPaths(bytes, paths);
    FindDataPaths(FromUtf16(bytes, 0), paths);
    FindDataPaths(FromUtf16(bytes, 1), paths);
    const std::string self = DataPathOf(program, entry.path());
    if (entry.path().extension() == ".inf") {
      FindListedFiles(bytes, DataPathOf(program, entry.path().parent_path()) + "\\", paths);
    }
    for (const std::string& path : paths) {
      ++named;
      // A tinted picture has no file of its own: it is there when the picture it tints is.
      std::string picture;
      ParseTintedTextureName(path, &picture);
      if (PortablePathKind(GetFullDataPath(picture)) != platform::PathKind::kFile)
        missing[path].insert(self);
    }
  }
  for (const auto& [path, namers] : missing) {
    for (const std::string& namer : namers)
      std::printf("missing: %s (named by %s)\n", path.c_str(), namer.c_str());
  }
  std::printf("checklibrary: %zu names in %zu files, %zu missing\n", named, files, missing.size());
  return missing.empty() ? 0 : 1;
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  const std::filesystem::path program = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  return caldrix::Check(program);
}
