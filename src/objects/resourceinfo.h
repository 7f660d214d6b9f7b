#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Descriptions of library files, read from the resource information files (".inf") of the
// library folders: one table per folder and file kind, one row per described file with a
// display name, library categories and further named columns (manufacturer, product,
// botanical name ...). A file of the user's "Custom Data" folder is described instead by an
// ".inf" file of the same name beside it, read at each look-up.
//
// File form: text lines (UTF-16LE after FF FE, else 8-bit ANSI text), fields separated by
// TAB, double quotes removed, fields trimmed. The first line that is not a directive is the
// header of column names (file, categories, then value columns; a "DisplayName" column from
// the third on holds the display name). "DEFINE<TAB>name<TAB>value" replaces the name by the
// value in later headers, categories and values; "EXCLUDE<TAB>category" hides later rows
// whose first category it names. Directives count only in library files read at start-up,
// and hold for every later line, in this file and later ones.
//
// All texts are tags of the table's ResourceTags. UI thread only.

namespace caldrix {

class ResourceTags;

// One described data file.
struct ResourceInfo {
  // The file's title (no folder, no extension) in lower case: the look-up key.
  int32_t name = 0;
  // The "DisplayName" column; 0 when the file has none.
  int32_t displayName = 0;
  // The category field split at commas.
  std::vector<int32_t> categories;
  // One per value column (the folder's columns from the third on).
  std::vector<int32_t> values;
  // The first category is excluded: the row is left out of the library and category lists.
  bool excluded = false;
};

// The descriptions of one folder and file kind.
struct ResourceInfoFolder {
  // The relative data folder of the ".inf" files, ending with "\".
  int32_t folder = 0;
  // The file kind (GetFileKind) of the first described file.
  int32_t kind = -1;
  // Column names; columns[i] for i >= 2 names values[i - 2] of every entry.
  std::vector<int32_t> columns;
  // Sorted by the text of name (code unit order).
  std::vector<ResourceInfo> entries;
};

class ResourceInfoTable {
 public:
  // `tags` (not owned) must outlive the table.
  explicit ResourceInfoTable(ResourceTags& tags);
  ResourceInfoTable(const ResourceInfoTable&) = delete;
  ResourceInfoTable& operator=(const ResourceInfoTable&) = delete;

  // The entries of the first folder entry of `folderPath` (compared in its relative form,
  // without regard to case) and `kind`, or null. `out`, when given, receives that folder
  // entry (null first).
  const std::vector<ResourceInfo>* FindFolder(std::string_view folderPath, int32_t kind,
                                              const ResourceInfoFolder** out = nullptr) const;
  // Appends every non-empty category text of the folder's entries that are not excluded and
  // that `list` does not hold yet (compared without regard to case), in entry and category
  // order. Nothing when the table has no such folder.
  void CollectCategories(std::string_view folderPath, int32_t kind,
                         std::vector<std::string>& list) const;

  // The text of a tag, and `tags()` for interning.
  const std::string& Text(int32_t tag) const;
  ResourceTags& tags() const { return tags_; }

  // One per folder and kind, in the order first met (addresses stay valid while the table
  // lives).
  std::deque<ResourceInfoFolder> folders;
  // Filled by each look-up of a user file; overwritten by the next.
  ResourceInfoFolder userFolder;
  // The DEFINE lines read so far: names and values at the same positions.
  std::vector<int32_t> defineNames;
  std::vector<int32_t> defineValues;
  // The EXCLUDE lines read so far.
  std::vector<int32_t> excludes;

 private:
  // The case-free key of a folder tag's text, made once per tag (look-ups compare folders
  // without regard to case).
  const std::string& FolderKey(int32_t tag) const;

  ResourceTags& tags_;
  mutable std::unordered_map<int32_t, std::string> folderKeys_;
};

// The longest line the reader takes, in characters; the rest of a longer line is dropped.
inline constexpr size_t kResourceInfoLineLimit = 1 << 20;

// Reads every ".inf" file the data-file stack lists into `table` (emptied first): first the
// files whose paths contain "global_excludes", then those with "global_defines", then the
// rest in listing order; a path listed twice is read once. Logs a warning for each file that
// cannot be read.
void LoadResourceInfo(ResourceInfoTable& table);

// Reads one ".inf" file through the data-file stack. Without `folder` its rows go to the
// table's entry of the file's folder and the first row's kind (made when missing), and the
// file's directives count unless it lies in the user's custom data. With `folder`, the
// header and rows go there and directives are ignored; with a non-empty `dataPath` every row
// describes that file. False when the file cannot be opened or its header has a single field.
bool ReadResourceInfoFile(ResourceInfoTable& table, std::string_view path,
                          ResourceInfoFolder* folder = nullptr, std::string_view dataPath = {});

// The description of a data file: by its folder and lower-cased title in the table, or, for
// a file in the user's custom data, from the ".inf" file beside it (then the entry's one
// category is the name of the folder holding the file, and `folder` receives the table's
// userFolder, valid until the next such look-up). Null for an empty path or when nothing
// describes the file. `folder`, when given, receives the folder entry whose columns name the
// entry's values.
const ResourceInfo* FindResourceInfo(ResourceInfoTable& table, std::string_view path, int32_t kind,
                                     const ResourceInfoFolder** folder = nullptr);
// FindResourceInfo for each kind in turn; the first found.
const ResourceInfo* FindResourceInfoOfKinds(ResourceInfoTable& table, std::string_view path,
                                            const std::vector<int32_t>& kinds,
                                            const ResourceInfoFolder** folder = nullptr);

// The value of the column named `column` (compared without regard to case) of `entry`;
// null when the folder has no such column or its columns do not match the entry's values.
const std::string* FindResourceInfoValue(const ResourceInfoTable& table,
                                         const ResourceInfoFolder& folder,
                                         const ResourceInfo& entry, std::string_view column);

// The path of the description of one file of the user's custom data: the ".inf" file of the
// same name beside it.
std::string ResourceInfoPathOf(std::string_view file);

// Writes a per-file description: `folder` must hold exactly one entry and two columns more
// than the entry has values (a display name is written as a "DisplayName" column), at least
// three in all. The file (UTF-16LE with a byte-order mark, CR LF lines) holds the quoted
// column names and then two empty fields and the quoted values; TAB, CR, LF and double quotes
// inside a text are replaced so that it reads back as one field. The folders are made; the
// file is replaced whole. False when the entry does not fit or the file cannot be written.
bool WriteResourceInfo(const ResourceInfoTable& table, std::string_view path,
                       const ResourceInfoFolder& folder);

// The application's table, or null before it installs one.
ResourceInfoTable* GetResourceInfoTable();
// Not owned; null uninstalls.
void SetResourceInfoTable(ResourceInfoTable* table);

}  // namespace caldrix
