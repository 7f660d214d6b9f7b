#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class ResourceInfoTable;

// A library plant's botanical name and the distributor's catalogue code of it ("_IMAG"
// column of the library's description; empty when the plant has none).
struct PlantCode {
  std::string botanicalName;
  std::string code;
  friend bool operator==(const PlantCode&, const PlantCode&) = default;
};

// Every described plant of the plant, shrub, tree, plant picture and procedural plant
// folders, sorted by botanical name ignoring case. Files without a description, with
// descriptions whose columns do not match their values, or without a botanical name are
// left out.
std::vector<PlantCode> CollectPlantLibraryCodes(ResourceInfoTable& table);

// The list file's bytes: UTF-16LE without a byte-order mark, one line per plant (botanical
// name, TAB, code, CR LF).
std::string FormatPlantCodeList(const std::vector<PlantCode>& plants);

// Writes the list to the portable path `path` whole or not at all: the file is replaced
// only once every byte is written. False (and the file as it was) when it cannot be written.
bool WritePlantCodeList(std::string_view path, const std::vector<PlantCode>& plants);

// The command: asks for a text file, writes the library's list to it and says how many
// plants it holds and how many lack a code. An unwritable file is reported as such.
void ExportPlantLibraryList();

}  // namespace caldrix
