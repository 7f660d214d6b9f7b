#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persist/plantsearchfilter.h"
#include "ui/wizardpage.h"

namespace caldrix {

struct PlantInfo;

// The wizard page on which the user describes a plant being added to the user's own library:
// its common name (set by the owning wizard from the new file's name), botanical name, mature
// age and height, and the hardiness zones it grows in. WritePlantItemInfo turns the values
// into the description (".inf") beside the new file, which the plant library reads back.
//
// Made for a library plant (its description gives the start values) or for an import (the
// values entered last time, remembered in the profile section "Settings" as "PI_MatAge",
// "PI_MatHeight" and "PI_Zones", which Next stores again). Ages are texts of months as
// FormatAgeRange writes them, heights texts in the user's length units. UI thread only.
class PlantInfoWizPage : public WizardPage {
 public:
  static constexpr int kTemplateId = 4035;
  static constexpr int kCommonNameId = 3098;
  static constexpr int kBotanicalId = 3076;
  static constexpr int kAgeId = 3078;
  static constexpr int kHeightId = 3385;
  static constexpr int kZoneMapId = 3367;
  // What the page accepts: mature ages in months, heights in inches.
  static constexpr float kMinAge = 3.0f;
  static constexpr float kMaxAge = 360.0f;
  static constexpr float kMinHeight = 1.0f;
  static constexpr float kMaxHeight = 1200.0f;
  static constexpr const char* kAgeSetting = "PI_MatAge";
  static constexpr const char* kHeightSetting = "PI_MatHeight";
  static constexpr const char* kZonesSetting = "PI_Zones";

  // For a plant of the library: botanical name, zones, mature age and height of `plant`;
  // nothing is remembered. `caption` is the string-table text the wizard's frame shows.
  PlantInfoWizPage(const PlantInfo& plant, uint32_t caption);
  // For an import: the values remembered from the last import.
  explicit PlantInfoWizPage(uint32_t caption);

  // The plant's common name, shown on the page at once when it exists.
  void SetCommonName(std::string name);

  // The page's texts as the page shows them (clamped, reformatted).
  static std::string AgeText(float months);
  static std::string HeightText(float inches, unsigned decimals);
  // A typed botanical name made safe for the description: double quotes become apostrophes,
  // the characters that file names cannot hold go, blanks at both ends too.
  static std::string CleanBotanicalName(std::string_view typed);
  // Inches of a typed height, clamped to the page's range (unreadable text gives the minimum).
  static float ReadHeight(std::string_view typed);
  // Months of a typed age, clamped to the page's range.
  static float ReadAge(std::string_view typed);

  // The description's four values: botanical name, zone list, mature age in years (two
  // decimals) and mature height in whole inches. Numbers are written with "." whatever the
  // user's decimal separator, as the library reads them.
  std::vector<std::string> ItemInfoValues() const;

  void OnShowPage() override;
  void OnLeavePage() override;
  int GetNextPage() override;

  std::string commonName;
  std::string botanicalName;
  std::string ageText;
  std::string heightText;
  PlantZoneFlags zones{};
  const bool importMode;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void OnAgeEdited();
  void OnHeightEdited();
  void OnBotanicalEdited();
  // Puts `text` into edit `id` when it differs (so the caret stays where it is otherwise).
  void ShowText(int id, const std::string& text);

  uint32_t caption_;
};

// Writes the page's description of the plant file to `infPath` (a portable ".inf" path): the
// columns "Filename", "Category", "Botanical Name", "Zones", "Mature Age" and "Mature Height",
// one row with an empty file name and category. The file is replaced whole or not at all; a
// failure is told to the user (the write error of `infPath`) and answers false.
bool WritePlantItemInfo(const PlantInfoWizPage& page, std::string_view infPath);

}  // namespace caldrix
