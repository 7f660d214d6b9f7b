#pragma once

#include <functional>
#include <string>
#include <vector>

#include "environment/lookupplace.h"
#include "platform/timezones.h"
#include "ui/basedialog.h"

namespace caldrix {

struct Location;

// "Nastavení zeměpisné polohy": the design's place by name (looked up on the web) or by
// latitude and longitude, its date and time zone, and the sunrise and sunset they give. It
// works on its own copy; OK writes the design's location only when the sun times are usable
// for lighting, Cancel changes nothing. UI thread only.
class LocationDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 10800;
  static constexpr int kPlaceId = 10799;
  static constexpr int kSetLocationId = 10803;
  static constexpr int kLatitudeId = 10801;
  static constexpr int kLongitudeId = 10802;
  static constexpr int kDateId = 10804;
  static constexpr int kZoneId = 10805;
  static constexpr int kDstId = 10806;
  static constexpr int kSunTimesId = 10811;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 305;

  // Copies the design's location (a default record without a design).
  LocationDlg();

  // The look-up of a place name; by default the web service in a wait window with Cancel.
  std::function<PlaceLookUp(const std::string& query, PlaceFound& found)> lookUp;

  // Computes sunrise and sunset from the texts, the date and the zone; true when they are
  // usable for lighting (sunrise 3..10 h, sunset 15..23 h).
  bool UpdateSunTimes();
  // The sunrise and sunset line, empty when they are not usable.
  std::string SunTimesText() const;
  // Writes the dialog's values into `location` (Enabled is not the dialog's).
  void Store(Location& location) const;

  std::string placeName;
  std::string query;
  std::string latitudeText;
  std::string longitudeText;
  double date = 0.0;
  bool dst = false;
  float tz = 0.0f;
  std::string tzName;
  float sunrise = 0.0f;
  float sunset = 0.0f;
  int zoneIndex = -1;  // the list entry shown; -1 none
  std::vector<platform::TimeZoneInfo> zones;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnOK() override;

 private:
  void FillTimeZones();
  std::string ItemText(int id) const;
  void SetItemText(int id, std::string_view text);
  void OnCoordinateKillFocus(int id, double limit);
  void OnDateKillFocus();
  void OnSetLocation();

  // The design's zone name matched no entry: its zone stays until the user picks one.
  bool zoneKept_ = false;
};

// The text of a latitude or longitude as the dialog shows it: "%f" with a point.
std::string CoordinateText(double degrees);
// The date of an OLE date as "YYYY-MM-DD".
std::string DateText(double oleDate);

// Runs `lookUp` for `query` on a worker thread while a wait window with Cancel shows over
// `parent`; kCancelled when the user cancelled.
PlaceLookUp LookUpPlaceWithCancel(const std::string& query, PlaceFound& found,
                                  platform::Wnd* parent);

}  // namespace caldrix
