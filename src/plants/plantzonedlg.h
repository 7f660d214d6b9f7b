#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "ui/basedialog.h"

namespace caldrix {

class TextureImage;

// One world region whose hardiness zone map the zone dialog shows.
struct PlantZoneMap {
  const char* picture;  // file name in PlantZoneDlg::kFolder
  uint32_t nameId;      // string-table name
};

// The regions in the order of the dialog's list.
inline constexpr PlantZoneMap kPlantZoneMaps[] = {
    {"plantzone_us_east.dds", 6144}, {"plantzone_us_west.dds", 6145},
    {"plantzone_canada.dds", 6142},  {"plantzone_alaska.dds", 6141},
    {"plantzone_europe.dds", 6671},  {"plantzone_australia.dds", 6673},
    {"plantzone_mexico.dds", 6672},  {"plantzone_hawaii.dds", 6670},
};
inline constexpr int kPlantZoneMapCount = static_cast<int>(std::size(kPlantZoneMaps));

// Shows the hardiness zone map of a world region chosen in a list. Close remembers the region
// in the program setting "PlantZoneMap" (written at once); Esc stores nothing. UI thread only.
class PlantZoneDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4051;
  static constexpr int kCommandId = 1901;
  static constexpr int kPictureId = 3367;
  static constexpr int kRegionComboId = 3368;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 62;
  // The region shown when none valid is remembered.
  static constexpr int kEurope = 4;
  static constexpr const char* kFolder = "data\\ui\\plantzone\\";

  // Starts on the remembered region, or Europe.
  PlantZoneDlg();
  ~PlantZoneDlg() override;

  // The data path of a region's map; empty for an index outside the table.
  static std::string MapPath(int region);
  // Shows the map of `region` (the current index).
  void ShowZoneMap();
  TextureImage* picture() const { return picture_.get(); }

  int region;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCommand(const platform::CommandEvent& event) override;
  bool OnHelp() override;

 private:
  std::unique_ptr<TextureImage> picture_;
};

// Runs the zone dialog modally over `parent` (the main frame when null).
void RunPlantZoneDlg(platform::Wnd* parent);

}  // namespace caldrix
