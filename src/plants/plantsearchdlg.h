#pragma once

#include "panels/editplantzonesdlg.h"
#include "persist/plantsearchfilter.h"
#include "ui/basedialog.h"

namespace caldrix {

class Object;

// The plant search of the library browser: parts of names, plant kinds and hardiness zones.
// It edits the filter in place (the caller reads it after OK): OK trims the names, recomputes
// the all-flags and writes the flags to the profile; "Všechno" and "Žádné" first take the
// controls in, and what they set stays in the filter even when the dialog is then
// cancelled. UI thread only.
class PlantSearchDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4050;
  static constexpr int kHelpTopic = 62;
  static constexpr int kCommonEditId = 3098;
  static constexpr int kBotanicalEditId = 3076;
  // The buttons every zone dialog has (HandlePlantZoneButtons).
  static constexpr int kAllId = EditPlantZonesDlg::kAllId;
  static constexpr int kNoneId = EditPlantZonesDlg::kNoneId;
  static constexpr int kHelpId = EditPlantZonesDlg::kHelpId;
  // The kinds' check boxes in the order of the filter's kind flags.
  static constexpr int kKindCheckIds[PlantSearchFilter::kKindCount] = {3312, 3315, 3321, 3319,
                                                                       3318, 3320, 3322};

  explicit PlantSearchDlg(PlantSearchFilter& filter);

  PlantSearchFilter& filter() { return filter_; }

 protected:
  PlantSearchDlg(PlantSearchFilter& filter, int templateId, int helpTopic, bool allTakesControls);

  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCommand(const platform::CommandEvent& event) override;
  bool OnHelp() override;

 private:
  // "Všechno" sets every kind and zone; "Žádné" clears them; both set the all-flags.
  void SetAll(bool on);

  PlantSearchFilter& filter_;
  int helpTopic_;
  bool allTakesControls_;
};

// The selection of the design's plants by the same filter. "Všechno" and "Žádné" do not
// take the controls in first, so names typed since the last OK give way to the stored ones.
class PlantSelectDlg : public PlantSearchDlg {
 public:
  static constexpr int kTemplateId = 4424;
  static constexpr int kHelpTopic = 296;

  explicit PlantSelectDlg(PlantSearchFilter& filter);
};

// Runs the browser's search (`select` false) or the selection dialog over the main frame on
// the settings' filter; true on OK. False without settings.
bool RunPlantSearchDialog(bool select);

// Whether a plant object passes `filter`: its own common and botanical names where it has
// them, else its library's, and the zones and kind of its library description.
bool PlantObjectMatchesFilter(Object& plant, const PlantSearchFilter& filter);

}  // namespace caldrix
