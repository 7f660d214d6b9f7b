#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "panels/settingspage.h"

namespace caldrix {

// Graphics settings page "Možnosti zobrazení": 13 render features switched on or off for
// each of the four render modes (perspective, walkthrough, video, still image). Each
// mode's choice is a bit mask of the design settings ("RP_Design", "RP_Tervalo",
// "RP_Movie", "RP_Screenshot"), applied at once; Cancel puts the masks at opening back.
class GrSettings2 : public GrSettingsChild {
 public:
  static constexpr int kTemplateId = 10314;
  static constexpr int kHelpTopic = 276;
  static constexpr int kPresetTitle = 10460;
  static constexpr int kRows = 13;
  static constexpr int kColumns = 4;
  static constexpr int kFirstCheckId = 10315;
  static constexpr int kGrassLabelId = 10594;
  static constexpr int kLightingLabelId = 9712;
  static constexpr int kNoteId = 10586;
  // The rows the software and DirectX 10 devices cannot draw: 3D grass and global
  // illumination.
  static constexpr int kGrassRow = 0;
  static constexpr int kLightingRow = 7;
  // Masks carry only the bits of the 13 rows.
  static constexpr uint32_t kFeatureBits = 0x1FFF;

  using Grid = std::array<std::array<bool, kColumns>, kRows>;

  // The row names and column names of presets, in table order.
  static const char* const kRowNames[kRows];
  static const char* const kColumnNames[kColumns];

  GrSettings2();

  void OnOK() override;
  void OnCancel() override;
  void ResetPage() override;
  void SavePresetKeys(KeyValueFile& file) override;
  void LoadPresetKeys(const KeyValueFile& file) override;

  static int CheckId(int row, int column) { return kFirstCheckId + 4 * row + column; }
  // The grid of the four masks, the masks of a grid, and the grid of Reset.
  static Grid GridOf(const std::array<uint32_t, kColumns>& masks);
  static std::array<uint32_t, kColumns> MasksOf(const Grid& grid);
  static Grid ResetGrid();
  // The masks in the settings, in column order.
  static std::array<uint32_t, kColumns> StoredMasks();

  // A click on a check box; with `shift` its new state goes to the whole row.
  void OnCheckClicked(bool shift);

  Grid grid{};

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void Apply(const Grid& applied);
  void Store(const std::array<uint32_t, kColumns>& masks);
  // The masks as they were, every bit kept, so that Cancel leaves the design as it was.
  std::array<uint32_t, kColumns> atOpening_{};
};

}  // namespace caldrix
