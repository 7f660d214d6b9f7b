/*
 * Reads tab-separated description files into folders of entries, answers look-ups in them and
 * writes the description of a single item. LoadResourceInfo lists the files, puts the global ones
 * first and has ReadResourceInfoFile turn the rows into entries, whose texts are held as integer
 * tags. Folders are left sorted by name, which the binary search in FindResourceInfo relies on.
 * Where no library folder matches, the look-up reads the ".inf" file beside the item into the
 * table's single userFolder, replacing what was there.
 */
#include "objects/resourceinfo.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "foundation/log.h"
#include "foundation/text/textutils.h"
#include "objects/resourcetags.h"
#include "persist/datapaths.h"
#include "persist/datastream.h"
#include "persist/dynfilemgr.h"
#include "persist/dynmemstream.h"
#include "persist/filekinds.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "persist/tintedtexturename.h"
#include "platform/files.h"
#include "platform/text.h"

namespace caldrix {

namespace {

ResourceInfoTable* installedInfoTable = nullptr;

// Lines are read in pieces of this many characters and joined.
constexpr size_t kLinePiece = 4096;

// Reads the next whole line; false at the end of the stream. Characters beyond
// kResourceInfoLineLimit are dropped and `overLong` is set.
bool ReadWholeLine(DataStream& stream, std::string& line, bool& overLong) {
  line.clear();
  if (stream.Tell() >= stream.Size()) return false;
  std::string piece;
  size_t taken = 0;
  do {
    const size_t count = stream.ReadLine(piece, kLinePiece);
    // The test comes before the append, so text is kept or dropped by whole pieces. Reading goes
    // on past the limit because the next call must start at a new line.
    if (taken < kResourceInfoLineLimit) {
      line += piece;
    } else {
      overLong = true;
    }
    taken += count;
  } while (stream.LastLineCut());
  return true;
}

int32_t FirstDefineOf(const ResourceInfoTable& table, int32_t tag) {
  // Names and values pair up by index, and the first definition of a tag wins over later ones.
  for (size_t i = 0; i < table.defineNames.size() && i < table.defineValues.size(); ++i) {
    if (table.defineNames[i] == tag) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t ApplyDefine(const ResourceInfoTable& table, int32_t tag) {
  // One step only: with A defined as B and B as C, A becomes B. A definition without a value turns
  // the tag into 0.
  const int32_t define = FirstDefineOf(table, tag);
  return define < 0 ? tag : table.defineValues[define];
}

bool IsExcluded(const ResourceInfoTable& table, int32_t tag) {
  return std::find(table.excludes.begin(), table.excludes.end(), tag) != table.excludes.end();
}

bool NameLess(const ResourceInfoTable& table, const ResourceInfo& a, const ResourceInfo& b) {
  return table.Text(a.name) < table.Text(b.name);
}

// The text a written field may hold: the reader splits at TAB, ends lines at CR and LF and
// removes double quotes.
std::string FieldText(std::string_view text) {
  std::string field(text);
  for (char& c : field) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    if (c == '"') c = '\'';
  }
  return field;
}

// Appends TAB (unless first) and the quoted field.
void AppendField(std::string& line, std::string_view text, bool first) {
  if (!first) line.push_back('\t');
  line.push_back('"');
  line.append(FieldText(text));
  line.push_back('"');
}

// The description of a file of the user's custom data, from the ".inf" file beside it.
const ResourceInfo* FindUserResourceInfo(ResourceInfoTable& table, std::string_view path,
                                         int32_t kind) {
  ResourceInfoFolder& user = table.userFolder;
  // The table has one userFolder, so each look-up that ends here overwrites it and the entry
  // returned by the one before is gone. Resetting first keeps old entries from showing after a
  // failed look-up.
  user = ResourceInfoFolder{};
  if (!IsCustomDataPath(path)) return nullptr;
  // Passing `path` as the data path names the entry after this file, whatever the row's first
  // field says.
  if (!ReadResourceInfoFile(table, ResourceInfoPathOf(path), &user, path) || user.entries.empty())
    return nullptr;
  ResourceInfo& entry = user.entries.front();
  std::string folder = GetFullFolderOfPath(path);
  RemoveTrailingBackslash(folder);
  entry.categories = {table.tags().Intern(GetFileNameOfPath(folder))};
  user.kind = kind;
  return &entry;
}

}  // namespace

std::string ResourceInfoPathOf(std::string_view file) {
  const PathParts parts = SplitPath(file);
  return parts.drive + parts.folder + parts.name + ".inf";
}

ResourceInfoTable* GetResourceInfoTable() { return installedInfoTable; }

void SetResourceInfoTable(ResourceInfoTable* table) { installedInfoTable = table; }

ResourceInfoTable::ResourceInfoTable(ResourceTags& tags) : tags_(tags) {}

const std::string& ResourceInfoTable::Text(int32_t tag) const { return tags_.Name(tag); }

const std::string& ResourceInfoTable::FolderKey(int32_t tag) const {
  // The folded key is cached per tag, so repeated scans in FindFolder do not convert the same
  // folder name again.
  auto found = folderKeys_.find(tag);
  if (found == folderKeys_.end()) {
    found = folderKeys_.emplace(tag, platform::NoCaseKey(Text(tag))).first;
  }
  return found->second;
}

const std::vector<ResourceInfo>* ResourceInfoTable::FindFolder(
    std::string_view folderPath, int32_t kind, const ResourceInfoFolder** out) const {
  if (out) *out = nullptr;
  // Data paths compare without regard to case: a design may name "Data\Plants\" for the
  // library's "data\plants\".
  const std::string key = platform::NoCaseKey(MakeRelativeDataPath(folderPath));
  for (const ResourceInfoFolder& folder : folders) {
    // The first folder that fits both kind and path is taken. The returned pointers reach into
    // `folders` and last only until it changes.
    if (folder.kind != kind || FolderKey(folder.folder) != key) continue;
    if (out) *out = &folder;
    return &folder.entries;
  }
  return nullptr;
}

void ResourceInfoTable::CollectCategories(std::string_view folderPath, int32_t kind,
                                          std::vector<std::string>& list) const {
  const std::vector<ResourceInfo>* entries = FindFolder(folderPath, kind);
  if (!entries) return;
  for (const ResourceInfo& entry : *entries) {
    if (entry.excluded) continue;
    for (int32_t category : entry.categories) {
      const std::string& text = Text(category);
      if (text.empty()) continue;
      const bool held = std::any_of(list.begin(), list.end(), [&](const std::string& item) {
        return platform::EqualsNoCase(item, text);
      });
      if (!held) list.push_back(text);
    }
  }
}

// Works line by line: DEFINE and EXCLUDE lines feed the table, the first other line is the header
// that fixes the columns, and later lines become entries. Rows go to `folder` when it is given,
// else to the library folder that matches the file's own folder and the kind of the first named
// row. False means that the file could not be opened or its header has a single field; a file
// without rows still gives true.
bool ReadResourceInfoFile(ResourceInfoTable& table, std::string_view path,
                          ResourceInfoFolder* folder, std::string_view dataPath) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return false;
  std::unique_ptr<DataStream> stream = files->Open(path, TextMode::kDetect);
  if (!stream) return false;
  const std::string pathText(path);
  ResourceTags& tags = table.tags();
  // Only the library's own descriptions may define or exclude: a user's description (or one
  // that came with a design package) must not change how the library reads.
  const bool libraryFile = folder == nullptr && !IsCustomDataPath(path);
  const std::string infFolder = GetRelativeFolderOfPath(path);
  ResourceInfoFolder* target = folder;
  int32_t count = 0;
  std::vector<int32_t> headerTags;
  std::optional<size_t> displayColumn;
  size_t expected = 0;
  bool overLong = false;
  std::string line;
  std::vector<std::string> fields;
  while (ReadWholeLine(*stream, line, overLong)) {
    line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
    line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
    if (line.empty()) continue;
    fields.clear();
    SplitString(line, fields, '\t');
    if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); }))
      continue;
    // These lines are skipped in a user's file too, since they would otherwise be taken for the
    // header or a row.
    if (fields.size() >= 2 && !fields[1].empty() && platform::EqualsNoCase(fields[0], "DEFINE")) {
      if (libraryFile) {
        table.defineNames.push_back(tags.Intern(fields[1]));
        table.defineValues.push_back(fields.size() > 2 ? tags.Intern(fields[2]) : 0);
      }
      continue;
    }
    if (fields.size() >= 2 && !fields[1].empty() && platform::EqualsNoCase(fields[0], "EXCLUDE")) {
      if (libraryFile) table.excludes.push_back(tags.Intern(fields[1]));
      continue;
    }
    // Blank, DEFINE and EXCLUDE lines are not counted, so the header is 1 and the number logged
    // below is not the position in the file.
    ++count;
    if (count == 1) {
      if (fields.size() == 1) {
        LogMessage("Resource info file %s: invalid format (ignoring)", pathText.c_str());
        return false;
      }
      expected = fields.size();
      for (size_t j = 0; j < fields.size();) {
        // DisplayName is taken out of the header here and out of the rows below, so the other
        // columns stay aligned. For Name, Category, DisplayName, Product, displayColumn is 2,
        // `expected` drops from 4 to 3 and Product moves to index 2. Requiring j >= 2 keeps
        // `expected` at 2 or more, which the use of fields[1] below depends on.
        if (j >= 2 && !displayColumn && platform::EqualsNoCase(fields[j], "DisplayName")) {
          displayColumn = j;
          fields.erase(fields.begin() + static_cast<ptrdiff_t>(j));
          --expected;
          continue;
        }
        const int32_t tag = tags.Intern(fields[j]);
        // Definitions leave the first column alone, and only those read so far take effect.
        headerTags.push_back(j >= 1 ? ApplyDefine(table, tag) : tag);
        ++j;
      }
      if (folder) folder->columns = headerTags;
      continue;
    }
    int32_t displayName = 0;
    if (displayColumn && *displayColumn < fields.size()) {
      displayName = tags.Intern(fields[*displayColumn]);
      fields.erase(fields.begin() + static_cast<ptrdiff_t>(*displayColumn));
    }
    if (fields.size() > expected) {
      LogMessage("Resource info file %s: ignoring extra field in line %d (fields=%d, expected=%d)",
                 pathText.c_str(), count, static_cast<int>(fields.size()),
                 static_cast<int>(expected));
    }
    // Short rows are padded with empty fields and long ones cut, so an entry gets exactly expected
    // - 2 values.
    fields.resize(expected);
    if (!dataPath.empty()) {
      fields[0] = GetFileNameOfPath(dataPath);
    } else if (fields[0].empty()) {
      continue;
    }
    if (!target) {
      // Chosen once per file: later rows go to the same folder, whatever their own kind.
      const int32_t kind = GetFileKind(fields[0]);
      for (ResourceInfoFolder& candidate : table.folders) {
        if (candidate.kind == kind &&
            platform::EqualsNoCase(table.Text(candidate.folder), infFolder)) {
          target = &candidate;
          break;
        }
      }
      if (!target) {
        table.folders.push_back({tags.Intern(infFolder), kind, headerTags, {}});
        target = &table.folders.back();
      }
    }
    // Files sharing a folder share its columns by position: with 3 columns known and 5 in this
    // header, the last 2 are added. Entries read earlier keep their shorter value lists, and
    // FindResourceInfoValue returns null for them.
    if (target->columns.size() < headerTags.size()) {
      target->columns.insert(target->columns.end(),
                             headerTags.begin() + static_cast<ptrdiff_t>(target->columns.size()),
                             headerTags.end());
    }
    ResourceInfo entry;
    // Lower case here and in FindResourceInfo's key lets a plain comparison ignore case.
    entry.name = tags.Intern(platform::ToLowerCase(GetFileTitle(fields[0])));
    entry.displayName = displayName;
    std::vector<std::string> categories;
    SplitString(fields[1], categories, ',');
    for (const std::string& category : categories)
      entry.categories.push_back(tags.Intern(category));
    for (size_t j = 2; j < fields.size(); ++j) entry.values.push_back(tags.Intern(fields[j]));
    // Exclusion is tested on the first category as written, before definitions replace it. An
    // excluded entry is still stored and can be found by name; CollectCategories passes it over.
    if (!entry.categories.empty() && IsExcluded(table, entry.categories.front())) {
      entry.excluded = true;
    } else {
      for (int32_t& category : entry.categories) category = ApplyDefine(table, category);
      for (int32_t& value : entry.values) value = ApplyDefine(table, value);
    }
    target->entries.push_back(std::move(entry));
    // A tinted picture has no file of its own: its name is made visible to the file stack,
    // once (descriptions of user files are read again at every look-up).
    const std::string described = infFolder + GetFileNameOfPath(SplitResourcePath(fields[0]));
    if (ParseTintedTextureName(described) != 0) {
      DynFileMgr& names = files->virtualNames();
      if (!names.Exists(GetFullDataPath(described))) names.Register(described);
    }
  }
  if (overLong) {
    LogMessage("Resource info file %s: line longer than %zu characters cut", pathText.c_str(),
               kResourceInfoLineLimit);
  }
  if (target) {
    // Sorting is repeated after each file because its rows were appended at the end. A stable sort
    // keeps equal names in reading order, so the look-up returns the one read first.
    std::stable_sort(
        target->entries.begin(), target->entries.end(),
        [&](const ResourceInfo& a, const ResourceInfo& b) { return NameLess(table, a, b); });
  }
  return true;
}

void LoadResourceInfo(ResourceInfoTable& table) {
  LogMessage("Loading resource information...");
  table.folders.clear();
  std::vector<std::string> paths;
  if (SuperFileMgr* files = GetSuperFileMgr()) files->ListFilesOfKind(kFileKindInfo, {}, paths);
  std::vector<std::string> unique;
  std::vector<std::string> keys;
  for (std::string& path : paths) {
    std::string key = platform::NoCaseKey(path);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    keys.push_back(std::move(key));
    unique.push_back(std::move(path));
  }
  // Global definitions first, and global exclusions before them.
  for (std::string_view marker : {"global_defines", "global_excludes"}) {
    const std::string upperMarker = platform::ToUpperCase(marker);
    for (size_t i = 1; i < unique.size(); ++i) {
      if (platform::ToUpperCase(unique[i]).find(upperMarker) == std::string::npos) continue;
      // Moves the match to the front, so the marker handled last ends up first: a, global_defines,
      // b, global_excludes becomes global_defines, a, b, global_excludes and then global_excludes,
      // global_defines, a, b. The order matters because rows are resolved as they are read, and a
      // later definition does not reach them.
      std::rotate(unique.begin(), unique.begin() + static_cast<ptrdiff_t>(i),
                  unique.begin() + static_cast<ptrdiff_t>(i) + 1);
    }
  }
  for (const std::string& path : unique) {
    if (!ReadResourceInfoFile(table, path)) LogMessage("Warning: Error reading %s", path.c_str());
  }
  LogMessage("Resource information loading complete.");
}

const ResourceInfo* FindResourceInfo(ResourceInfoTable& table, std::string_view path, int32_t kind,
                                     const ResourceInfoFolder** folder) {
  if (path.empty()) return nullptr;
  const ResourceInfoFolder* found = nullptr;
  const std::vector<ResourceInfo>* entries =
      table.FindFolder(GetRelativeFolderOfPath(path), kind, &found);
  if (folder) *folder = found;
  // The neighbouring ".inf" file is tried only when the library has no folder of this path and
  // kind; an item missing from a known folder gives null. Here `*folder` points to userFolder even
  // if nothing is found.
  if (!entries) {
    if (folder) *folder = &table.userFolder;
    return FindUserResourceInfo(table, path, kind);
  }
  const std::string key = platform::ToLowerCase(GetFileTitle(path));
  auto at = std::lower_bound(entries->begin(), entries->end(), key,
                             [&](const ResourceInfo& entry, const std::string& text) {
                               return table.Text(entry.name) < text;
                             });
  // lower_bound gives the first name not less than `key`, which may be a different one.
  if (at == entries->end() || table.Text(at->name) != key) return nullptr;
  return &*at;
}

const ResourceInfo* FindResourceInfoOfKinds(ResourceInfoTable& table, std::string_view path,
                                            const std::vector<int32_t>& kinds,
                                            const ResourceInfoFolder** folder) {
  for (int32_t kind : kinds) {
    // The first kind with an entry wins. After a null result `*folder` keeps what the last attempt
    // stored, so it means nothing by itself.
    if (const ResourceInfo* info = FindResourceInfo(table, path, kind, folder)) return info;
  }
  return nullptr;
}

const std::string* FindResourceInfoValue(const ResourceInfoTable& table,
                                         const ResourceInfoFolder& folder,
                                         const ResourceInfo& entry, std::string_view column) {
  const int32_t i = FindResourceTag(table.tags(), folder.columns, column);
  // Columns 0 and 1, name and categories, are not among the values, so column 3 reads values[1].
  if (i < 2 || folder.columns.size() != entry.values.size() + 2) return nullptr;
  return &table.Text(entry.values[i - 2]);
}

bool WriteResourceInfo(const ResourceInfoTable& table, std::string_view path,
                       const ResourceInfoFolder& folder) {
  if (folder.entries.size() != 1) return false;
  const ResourceInfo& entry = folder.entries.front();
  if (folder.columns.size() != entry.values.size() + 2) return false;
  std::vector<std::string> columns;
  std::vector<std::string> values;
  for (int32_t column : folder.columns) columns.push_back(table.Text(column));
  for (int32_t value : entry.values) values.push_back(table.Text(value));
  // `columns` has at least two items by now, so DisplayName lands at index 2 or later, where the
  // reader looks for it.
  if (!table.Text(entry.displayName).empty()) {
    columns.emplace_back("DisplayName");
    values.push_back(table.Text(entry.displayName));
  }
  if (columns.size() < 3) return false;

  std::string header;
  for (size_t i = 0; i < columns.size(); ++i) AppendField(header, columns[i], i == 0);
  // Two tabs leave name and categories empty. FindUserResourceInfo supplies both on reading, the
  // name from the data file and the category from its folder; read without a data path, the row
  // would be skipped.
  std::string row = "\t\t";
  for (size_t i = 0; i < values.size(); ++i) AppendField(row, values[i], i == 0);
  // UTF-16 keeps every text as it is (8-bit text would lose what the code page lacks).
  DynMemStream text;
  const uint8_t byteOrderMark[2] = {0xFF, 0xFE};
  text.Write(byteOrderMark, sizeof byteOrderMark);
  text.WriteLine(header);
  text.WriteLine(row);
  // The text is built in memory first, so a failure up to here leaves the disk untouched.
  if (text.HadWriteError()) return false;

  const std::string full = GetFullDataPath(path);
  if (full.empty() || !CreateFolderPath(full)) return false;
  std::string whyNot;
  const std::optional<std::filesystem::path> native = NativeFromPortable(full, &whyNot);
  if (!native) {
    LogWarning("Resource info file %s not written: %s", full.c_str(), whyNot.c_str());
    return false;
  }
  const std::vector<uint8_t>& bytes = text.bytes();
  const platform::FileStatus status = platform::WriteFileAtomic(
      *native, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!status.ok()) {
    LogWarning("Resource info file %s not written: %s", full.c_str(), status.message.c_str());
    return false;
  }
  return true;
}

}  // namespace caldrix
