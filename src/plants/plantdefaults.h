#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

// What the user last gave plants of one library plant, remembered across designs.
struct PlantDefaultsEntry {
  explicit PlantDefaultsEntry(std::string_view name = {}, float startAge = 0)
      : Plant(name), StartAge(startAge) {}

  std::string Plant;  // the plant file's title
  std::string Key;
  std::string Size;
  std::string Symbol;  // relative data path of the plan symbol picture
  std::string Common;
  std::string Botanical;
  float StartAge = 0;  // months
  bool UseDfltSym = true;
  float SymbolScale = 100;  // percent
  bool IgnoreLimits = false;
};

// The table of per-plant defaults, keyed by plant file title without case, in the order of
// first use. The file "temp\PlantDefaults.dat" of the custom data folder holds it as UTF-16
// text, one block of ten "Key=value" lines per plant. Entries handed out stay valid until the
// next Load. UI thread only.
class PlantDefaults {
 public:
  // The entry of a plant file, made when absent, its empty names, key and start age filled
  // from the plant library (the names and key are looked up again while they stay empty).
  PlantDefaultsEntry* Get(std::string_view plantPath);
  // Stores every field but the name of `values` under `name` (made when absent).
  void Set(std::string_view name, const PlantDefaultsEntry& values);
  void Clear();

  // Replaces the table by the file's blocks; a missing file leaves the table as it is.
  void Load();
  // Replaces the file whole (written aside and renamed over it); false, with "Error writing
  // %s" logged, when it cannot be written.
  bool Save() const;
  // The same on explicit files and text, for the tools and tests.
  bool LoadFile(const std::string& portablePath);
  bool SaveFile(const std::string& portablePath) const;
  void Parse(const std::u16string& text);
  std::u16string Format() const;

  const std::vector<std::unique_ptr<PlantDefaultsEntry>>& entries() const { return entries_; }

 private:
  std::vector<std::unique_ptr<PlantDefaultsEntry>> entries_;
  std::map<std::string, size_t> index_;
};

// The application's table.
PlantDefaults& GetPlantDefaults();
// The path of the table's file: the custom data folder's "temp\PlantDefaults.dat".
std::string GetPlantDefaultsPath();

// A short upper-case plant code (up to four letters) from a botanical name: "Acer rubrum"
// gives "ACRU", "Ilex x meserveae 'Blue Prince'" "IMBP"; "" for a single short word.
std::string MakePlantKey(std::string_view botanicalName);
// The first guess of a plant's start age in months (at least 3): for a model file the tallest
// oldest variant's share of the mature height times the mature age, else 3/4 of the mature age.
float EstimatePlantStartAge(std::string_view plantPath);

}  // namespace caldrix
