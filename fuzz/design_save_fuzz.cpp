// A design file opened, saved and opened again, as a user opens a design and saves it: when
// the program accepts the input, the copy it saves must open, and saving that again must write
// the same design. So whatever a save writes, the next open reads back unchanged. The two
// saves name their packages of custom data differently, and each save counts the generation
// of the files it takes over from an earlier package; both are set aside before the comparison.
//
// And nothing is lost unnoticed: an input that opens without being called damaged saves every
// key and value it held (in the stream's terms: entries of level 0, numbers as the values they
// stand for) in the blocks of the design itself (settings, layers, objects, the type filter,
// the price list); an input called damaged is never saved over its own file.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "designsupport.h"
#include "persist/filestream.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "scene/designfile.h"

using namespace caldrix;

namespace {

// Every object gets a handle of the session that opened it, so a save writes the handles anew:
// each "Index"/"Magic" pair becomes the number of its first appearance, which keeps what the
// references point at (two saves must refer to the same objects) and nothing of the numbers.
void NumberHandles(std::u16string& text) {
  const std::u16string indexKey = u"Index=";
  const std::u16string magicKey = u"Magic=";
  const auto lineEnd = [&text](size_t from) {
    const size_t end = text.find_first_of(u"\r\n", from);
    return end == std::u16string::npos ? text.size() : end;
  };
  const auto nextLine = [&text](size_t end) {
    if (end < text.size() && text[end] == u'\r') ++end;
    if (end < text.size() && text[end] == u'\n') ++end;
    return end;
  };
  std::map<std::u16string, size_t> seen;
  size_t at = 0;
  while ((at = text.find(indexKey, at)) != std::u16string::npos) {
    const size_t magic = nextLine(lineEnd(at));
    if ((at > 0 && text[at - 1] != u'\n') || text.compare(magic, magicKey.size(), magicKey) != 0) {
      at += indexKey.size();
      continue;
    }
    const size_t end = lineEnd(magic);
    const std::u16string pair = text.substr(at, end - at);
    const size_t number = seen.emplace(pair, seen.size()).first->second;
    std::u16string mark = u"Index=#";
    for (char c : std::to_string(number)) mark.push_back(static_cast<char16_t>(c));
    text.replace(at, end - at, mark);
    at += mark.size();
  }
}

// The text part of a saved design as UTF-16 units, with the package's name and offset
// replaced by fixed marks and the handles numbered (NumberHandles); `packaged` tells whether a
// package follows.
std::u16string SavedText(const std::string& bytes, bool& packaged) {
  std::u16string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                         (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  const std::u16string offsetKey = u"CustomDataOffset=";
  fuzz::Require(text.compare(0, offsetKey.size(), offsetKey) == 0,
                "a saved design begins with its package offset");
  std::string digits;
  for (size_t i = offsetKey.size(); i < offsetKey.size() + 16 && i < text.size(); ++i)
    if (text[i] != u' ') digits.push_back(static_cast<char>(text[i]));
  const uint64_t offset = std::strtoull(digits.c_str(), nullptr, 10);
  packaged = offset != 0;
  if (packaged) text.resize(std::min<size_t>(text.size(), (offset - 2) / 2));
  text.replace(offsetKey.size(), 16, u"#");
  const std::u16string name = u"scene\\custom";
  for (size_t at = text.find(name); at != std::u16string::npos; at = text.find(name, at + 1)) {
    // The package's number and, for files already in a package, its generation ("_2").
    size_t end = at + name.size();
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    if (end < text.size() && text[end] == u'_') {
      ++end;
      while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    }
    text.replace(at + name.size(), end - at - name.size(), u"#");
  }
  NumberHandles(text);
  return text;
}

// A value made of numbers separated by "," (as whole values: "12", "0.5,1e3") written as the
// single-precision numbers they stand for; any other value as it stands.
std::string NumbersAsValues(const std::string& value) {
  if (value.empty()) return value;
  std::string out;
  size_t at = 0;
  while (at <= value.size()) {
    size_t comma = value.find(',', at);
    if (comma == std::string::npos) comma = value.size();
    const std::string part = value.substr(at, comma - at);
    char* stop = nullptr;
    const float number = std::strtof(part.c_str(), &stop);
    if (part.empty() || stop != part.c_str() + part.size() || part.find_first_of(" \t") == 0)
      return value;
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(number));
    if (!out.empty()) out += ',';
    out += text;
    at = comma + 1;
  }
  return out;
}

// The entries of a design's text as its reader meets them, each as "key=value" with the key
// in lower case and a value that stands for numbers written as the numbers it holds. Left out:
// keys of a later version (level above 0: readers step over them), the handles and the
// version and package lines every save writes anew, the block counts no reader uses, and
// the blocks that are the program's own (the defaults of the kinds, the views).
std::multiset<std::string> DesignEntries(const std::filesystem::path& file) {
  std::multiset<std::string> entries;
  FileStream stream;
  if (!stream.Open(PortableFromNative(file), FileStream::kRead, TextMode::kDetect)) return entries;
  uint64_t end = stream.Size();
  enum class Part { kDesign, kOwn, kPriceList } part = Part::kDesign;
  std::string line;
  while (stream.Tell() < end) {
    stream.ReadLine(line, PersistStream::kLineCapacity);
    if (part == Part::kPriceList) {
      if (line == "[End]") break;
      if (!line.empty()) entries.insert("price=" + line);
      continue;
    }
    uint32_t level = 0;
    if (!line.empty() && line[0] == '#') {
      const size_t second = line.find('#', 1);
      level = static_cast<uint32_t>(std::atoi(line.c_str() + 1));
      if (second != std::string::npos) line = line.substr(second + 1);
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string value = line.substr(equals + 1);
    if (key == "customdataoffset") {
      const uint64_t offset = std::strtoull(value.c_str(), nullptr, 10);
      if (offset > 0 && offset < end) end = offset;
      continue;
    }
    if (key == "[pricelist]") {
      part = Part::kPriceList;
      continue;
    }
    if (key == "[defaultprops]" || key.starts_with("[viewsettings")) part = Part::kOwn;
    if (part == Part::kOwn || level > 0) continue;
    if (key == "fileversion" || key == "index" || key == "magic" || key == "customdatapath" ||
        key == "[sceneobjects]" || key == "[settings]" ||
        value.find("scene\\custom") != std::string::npos)
      continue;
    if (key == "compasspos") {
      // The compass keeps itself on the ground: its height is the program's to set at every
      // update, so only where it stands in the plan is the design's.
      const size_t first = value.find(',');
      const size_t second = first == std::string::npos ? first : value.find(',', first + 1);
      if (second != std::string::npos) {
        entries.insert(key + "=" + NumbersAsValues(value.substr(0, first) + "," +
                                                   value.substr(second + 1)));
        continue;
      }
    }
    entries.insert(key + "=" + NumbersAsValues(value));
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  (void)ready;
  fuzz::DesignSession session;
  DesignFile& design = session.design();
  const std::filesystem::path input = fuzz::PutFile("design.oyp", data, size);
  if (!design.OpenDesign(PortableFromNative(input), false, false)) return 0;
  if (!design.lastDamage.empty()) {
    fuzz::Require(!design.SaveDesign(PortableFromNative(input), false, false, false, true),
                  "a design called damaged is never saved over its file");
    fuzz::Require(fuzz::ReadFile(input) == std::string(reinterpret_cast<const char*>(data), size),
                  "the file of a damaged design keeps its bytes");
  }
  const std::filesystem::path first = fuzz::PrivateFolder() / "files" / "first.oyp";
  const std::filesystem::path second = fuzz::PrivateFolder() / "files" / "second.oyp";
  // A design that cannot be written is refused with a message, which is no fault here.
  if (!design.SaveDesign(PortableFromNative(first), false, true, false, false)) return 0;
  if (design.lastDamage.empty()) {
    const std::multiset<std::string> held = DesignEntries(input);
    const std::multiset<std::string> saved = DesignEntries(first);
    for (auto it = held.begin(); it != held.end(); it = held.upper_bound(*it)) {
      if (saved.count(*it) < held.count(*it)) {
        std::fprintf(stderr, "lost: %s\n", it->c_str());
        fuzz::Require(false, "a design opened as sound saves every key and value it held");
      }
    }
  }
  fuzz::Require(design.OpenDesign(PortableFromNative(first), false, false), "a saved design opens");
  fuzz::Require(design.SaveDesign(PortableFromNative(second), false, true, false, false),
                "a design opened from a save saves again");
  bool firstPackaged = false, secondPackaged = false;
  const std::u16string firstText = SavedText(fuzz::ReadFile(first), firstPackaged);
  const std::u16string secondText = SavedText(fuzz::ReadFile(second), secondPackaged);
  fuzz::Require(firstPackaged == secondPackaged, "both saves carry a package or neither does");
  fuzz::Require(firstText == secondText, "a saved design reads back as it was written");
  return 0;
}
