/*
 * Remembers the last values given to each library plant, writes them out as text blocks, and works
 * out a short key and a first start age where none is stored. The entries sit in a vector that
 * fixes their order, while a map leads from the case-folded title to the position, so the two must
 * change together. Loading runs from the raw bytes through DecodeFile and Parse into Set; saving
 * runs from Format to the byte writer in SaveFile. Get is where missing values are filled in from
 * the library.
 */
#include "plants/plantdefaults.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "plants/plantinfo.h"
#include "plants/plantvariants.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

// The replacements of the key rule, in order.
constexpr std::pair<std::string_view, std::string_view> kKeyReplacements[] = {
    {"  ", " "},    {" X ", " "}, {" VAR.", " "}, {" SP.", " "},
    {" SPP.", " "}, {" SP", " "}, {" ", "_"}};

// Makes one pass and goes on behind the inserted text, so a replacement is not searched again:
// four spaces become two, not one. `from` must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

// `value` is a view into `line`, valid only as long as that string, and stays untouched when the
// answer is false. The callers' keys include the "=", which keeps "Symbol=" from matching a
// "SymbolScale=" line.
bool StartsWithKey(std::string_view line, std::string_view key, std::string_view& value) {
  if (line.size() < key.size() || !platform::EqualsNoCase(line.substr(0, key.size()), key)) {
    return false;
  }
  value = line.substr(key.size());
  return true;
}

// A value written on one line: line breaks inside it would start new lines on reading.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// The first bytes choose the decoding: FF FE means UTF-16 with the low byte first, as SaveFile
// writes it. An odd byte at the end of such a file is dropped by the division.
std::u16string DecodeFile(const std::string& bytes) {
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
      static_cast<uint8_t>(bytes[1]) == 0xFE) {
    std::u16string text((bytes.size() - 2) / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
      // The casts to uint8_t keep bytes from 0x80 up from being sign-extended into the other half
      // of the unit.
      text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 + 2 * i]) |
                                      (static_cast<uint8_t>(bytes[3 + 2 * i]) << 8));
    }
    return text;
  }
  std::string_view body = bytes;
  if (body.size() >= 3 && static_cast<uint8_t>(body[0]) == 0xEF &&
      static_cast<uint8_t>(body[1]) == 0xBB && static_cast<uint8_t>(body[2]) == 0xBF) {
    body.remove_prefix(3);
  }
  return platform::Utf8ToUtf16(platform::DecodeCodePage(body, platform::SystemAnsiCodePage()));
}

}  // namespace

// Each entry has its own heap block, so the returned pointer survives later growth of the vector.
// A new entry starts with age 0, which sends it through the filling below.
PlantDefaultsEntry* PlantDefaults::Get(std::string_view plantPath) {
  const std::string name = GetFileTitle(plantPath);
  const std::string key = platform::NoCaseKey(name);
  auto found = index_.find(key);
  if (found == index_.end()) {
    entries_.push_back(std::make_unique<PlantDefaultsEntry>(name, 0.0f));
    found = index_.emplace(key, entries_.size() - 1).first;
  }
  PlantDefaultsEntry& entry = *entries_[found->second];
  if (entry.Common.empty() || entry.Botanical.empty() || entry.Key.empty() ||
      entry.StartAge < 1e-5f) {
    const PlantInfo info(MakeRelativeDataPath(plantPath));
    if (entry.Common.empty()) entry.Common = info.commonName;
    if (entry.Botanical.empty()) entry.Botanical = info.botanicalName;
    // The key comes from the library's botanical name, even when the entry holds a different one
    // of the user's.
    if (entry.Key.empty()) entry.Key = MakePlantKey(info.botanicalName);
    if (entry.StartAge < 1e-5f) entry.StartAge = EstimatePlantStartAge(plantPath);
  }
  return &entry;
}

// Takes the title itself, not a path as Get does. When the title is already there, the values are
// replaced but its position and first spelling stay, so of two blocks for one plant in a file the
// later values win.
void PlantDefaults::Set(std::string_view name, const PlantDefaultsEntry& values) {
  const std::string key = platform::NoCaseKey(name);
  auto found = index_.find(key);
  if (found == index_.end()) {
    entries_.push_back(std::make_unique<PlantDefaultsEntry>(name));
    found = index_.emplace(key, entries_.size() - 1).first;
  }
  PlantDefaultsEntry& entry = *entries_[found->second];
  // The whole-struct assignment also overwrites the name, so it is saved before and put back
  // after.
  const std::string kept = entry.Plant;
  entry = values;
  entry.Plant = kept;
}

// Destroys the entries, so pointers obtained from Get must not be used afterwards.
void PlantDefaults::Clear() {
  index_.clear();
  entries_.clear();
}

// Collects one block at a time and stores it when the next "Plant=" line or the end of the text
// arrives. Lines before the first "Plant=" are dropped with their nameless block, unknown keys are
// skipped, and fields without a line keep the defaults of the struct.
void PlantDefaults::Parse(const std::u16string& text) {
  Clear();
  PlantDefaultsEntry block;
  size_t at = 0;
  while (at < text.size()) {
    // A line ends at LF, CR or CR LF; it is read whole however long it is, so a long value
    // never turns into lines of its own.
    size_t end = at;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
    const std::string line = platform::Utf16ToUtf8(std::u16string_view(text).substr(at, end - at));
    at = end;
    // Testing CR first and LF second takes a CR LF pair as one line end, and either character
    // alone as well.
    if (at < text.size() && text[at] == u'\r') ++at;
    if (at < text.size() && text[at] == u'\n') ++at;
    if (line.empty()) continue;
    std::string_view value;
    if (StartsWithKey(line, "Plant=", value)) {
      if (!block.Plant.empty()) Set(block.Plant, block);
      block = PlantDefaultsEntry(value, 0.0f);
    } else if (StartsWithKey(line, "Key=", value)) {
      block.Key = value;
    } else if (StartsWithKey(line, "Size=", value)) {
      block.Size = value;
    } else if (StartsWithKey(line, "Symbol=", value)) {
      block.Symbol = value;
    } else if (StartsWithKey(line, "Common=", value)) {
      block.Common = value;
    } else if (StartsWithKey(line, "Botanical=", value)) {
      block.Botanical = value;
    } else if (StartsWithKey(line, "StartAge=", value)) {
      const double number = ParseCDouble(value);
      // A value that is not finite becomes 0, which Get treats as missing and replaces by an
      // estimate.
      block.StartAge = std::isfinite(number) ? static_cast<float>(number) : 0.0f;
    } else if (StartsWithKey(line, "SymbolScale=", value)) {
      const double number = ParseCDouble(value);
      block.SymbolScale = std::isfinite(number) ? static_cast<float>(number) : 0.0f;
    } else if (StartsWithKey(line, "UseDfltSym=", value)) {
      block.UseDfltSym = ParseCInteger(value) > 0;
    } else if (StartsWithKey(line, "IgnoreLimits=", value)) {
      block.IgnoreLimits = ParseCInteger(value) > 0;
    }
  }
  if (!block.Plant.empty()) Set(block.Plant, block);
}

// Leaves out the byte order mark, which SaveFile puts in front. Ages and scales keep two decimals,
// so finer fractions do not survive a save and load.
std::u16string PlantDefaults::Format() const {
  std::string text;
  for (const auto& entry : entries_) {
    const PlantDefaultsEntry& e = *entry;
    const std::string lines[] = {"Plant=" + OneLine(e.Plant),
                                 "Key=" + OneLine(e.Key),
                                 "Size=" + OneLine(e.Size),
                                 "Symbol=" + OneLine(e.Symbol),
                                 "StartAge=" + FormatFixed(e.StartAge, 2),
                                 std::string("UseDfltSym=") + (e.UseDfltSym ? "1" : "0"),
                                 std::string("IgnoreLimits=") + (e.IgnoreLimits ? "1" : "0"),
                                 "SymbolScale=" + FormatFixed(e.SymbolScale, 2),
                                 "Common=" + OneLine(e.Common),
                                 "Botanical=" + OneLine(e.Botanical)};
    for (const std::string& line : lines) text += line + "\r\n";
  }
  return platform::Utf8ToUtf16(text);
}

// A failed read returns before Parse clears the table, but a file that is readable and empty does
// empty it.
bool PlantDefaults::LoadFile(const std::string& portablePath) {
  const std::optional<std::filesystem::path> native = NativeFromPortable(portablePath);
  if (!native) return false;
  std::string bytes;
  if (!platform::ReadWholeFile(*native, bytes).ok()) return false;
  Parse(DecodeFile(bytes));
  return true;
}

bool PlantDefaults::SaveFile(const std::string& portablePath) const {
  std::u16string text(1, kByteOrderMark);
  text += Format();
  std::string bytes;
  bytes.reserve(text.size() * 2);
  // Low byte first whatever the machine's own order: the mark 0xFEFF goes out as FF FE, the letter
  // "A" as 41 00.
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  // When the folder step fails, the path stays empty and takes the same logged exit as a failed
  // write.
  const std::optional<std::filesystem::path> native =
      CreateFolderPath(portablePath) ? NativeFromPortable(portablePath) : std::nullopt;
  if (!native || !platform::WriteFileAtomic(*native, bytes).ok()) {
    LogMessage("Error writing %s", portablePath.c_str());
    return false;
  }
  return true;
}

void PlantDefaults::Load() { LoadFile(GetPlantDefaultsPath()); }

bool PlantDefaults::Save() const { return SaveFile(GetPlantDefaultsPath()); }

PlantDefaults& GetPlantDefaults() {
  static PlantDefaults table;
  return table;
}

std::string GetPlantDefaultsPath() { return GetCustomDataFolder() + "temp\\PlantDefaults.dat"; }

// Traced for "Quercus sp.": upper case, " SP." becomes a space, the space becomes "_", and the
// single word left gives "QUER".
std::string MakePlantKey(std::string_view botanicalName) {
  std::string text = platform::ToUpperCase(botanicalName);
  // The order matters: the last pair turns spaces into "_", and the earlier ones can only match
  // while the spaces are still there.
  for (const auto& [from, to] : kKeyReplacements) ReplaceAll(text, from, to);
  if (text.size() > 599) text.resize(599);
  std::string kept;
  for (char c : text) {
    // Digits, quotes, dots and bytes outside ASCII drop out here; "_" stays as the word separator.
    if ((c >= 'A' && c <= 'Z') || c == '_') kept.push_back(c);
  }
  std::vector<std::string> words;
  size_t start = 0;
  // `<=` admits a start at the very end, where substr still gives an empty word; the next start
  // lies beyond the size and ends the loop.
  while (start <= kept.size()) {
    const size_t end = std::min(kept.find('_', start), kept.size());
    std::string word = kept.substr(start, end - start);
    // Dropping words under three letters also removes the empty ones between doubled separators,
    // and guarantees the one- and two-letter slices below.
    if (word.size() >= 3) words.push_back(std::move(word));
    start = end + 1;
  }
  switch (words.size()) {
    case 0:
      return {};
    case 1:
      return words[0].size() >= 4 ? words[0].substr(0, 4) : std::string();
    case 2:
      return words[0].substr(0, 2) + words[1].substr(0, 2);
    case 3:
      // "Acer palmatum dissectum" gives "AC" + "P" + "D".
      return words[0].substr(0, 2) + words[1].substr(0, 1) + words[2].substr(0, 1);
    default:
      return {words[0][0], words[1][0], words[2][0], words[3][0]};
  }
}

// With a chosen variant 60 high, a mature height of 120 and a mature age of 240, the age is 60 /
// 120 * 240 = 120 before rounding.
float EstimatePlantStartAge(std::string_view plantPath) {
  PlantVariants& entry = GetPlantModelCache().GetVariants(plantPath);
  double age = entry.info.matureAge * 0.75;
  if (entry.info.kind == kPlantModel) {
    if (!entry.variantsRead) entry.ReadModel();
    const PlantVariant* chosen = nullptr;
    float tallest = 0;
    for (const auto& variant : entry.variants) {
      if (!variant->model) continue;
      const Box3& box = variant->model->GetBounds();
      const float height = box.IsEmpty() ? 0.0f : box.maxY - box.minY;
      // Age decides first and height only breaks ties, so a taller but younger variant does not
      // count.
      if (!chosen || variant->age > chosen->age ||
          (variant->age == chosen->age && height > tallest)) {
        chosen = variant.get();
        tallest = height;
      }
    }
    // A library entry without a mature height cannot scale the age: the 3/4 rule stays.
    if (chosen && entry.info.matureHeight > 0) {
      age = std::max(tallest, 0.01f) / entry.info.matureHeight * entry.info.matureAge;
    }
  }
  // The floor of 3 also keeps the result above the threshold at which Get would estimate again.
  return static_cast<float>(std::max(3, RoundMonths(age)));
}

}  // namespace caldrix
