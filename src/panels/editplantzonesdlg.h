#pragma once

#include <functional>

#include "persist/plantsearchfilter.h"
#include "ui/basedialog.h"

namespace caldrix {

// The check boxes of the hardiness zones 1 to 11, in zone order; every zone dialog uses them.
inline constexpr int kPlantZoneCheckIds[kPlantZoneCount] = {3356, 3359, 3360, 3361, 3362, 3363,
                                                            3364, 3365, 3366, 3357, 3358};
// The button that opens the zone map dialog, in every zone dialog.
inline constexpr int kPlantZoneMapButtonId = 3367;

// Opens the zone map dialog over `parent`: the plants library installs it (that dialog lives
// there). Null removes it; the buttons then do nothing.
void SetPlantZoneMapRunner(std::function<void(platform::Wnd*)> runner);
void RunPlantZoneMap(platform::Wnd* parent);

// The buttons of every zone dialog: "All" and "None" (ids 9458 and 9459, calling `setAll` with
// true or false), the zone map, and help (id 9, opening `helpTopic`). True when `event` was a
// click of one of them.
bool HandlePlantZoneButtons(platform::Wnd& dialog, const platform::CommandEvent& event,
                            int helpTopic, const std::function<void(bool all)>& setAll);

// Chooses the hardiness zones a plant grows in. Made with a zone list ("3,4,5": see
// ParsePlantZones); after OK the caller reads `zones`. UI thread only.
class EditPlantZonesDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 9457;
  static constexpr int kAllId = 9458;
  static constexpr int kNoneId = 9459;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 62;

  explicit EditPlantZonesDlg(std::string_view zoneList);

  PlantZoneFlags zones;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
};

}  // namespace caldrix
