/*
 * Lets the user set the design's place, date and time zone, and derives sunrise and sunset from
 * them. The dialog works on its own copy of the location, taken in the constructor and written
 * back by OnOK once the sun times are plausible. Edits meet in UpdateData(true): DoDataExchange
 * reads the controls into the members and UpdateSunTimes recomputes and shows the result. Handlers
 * that change a value themselves must therefore put it into its control first, or the old text
 * would be read back over it. A place name is looked up on a worker thread while this thread keeps
 * handling messages.
 */
#include "environment/locationdlg.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "environment/setlocationdlg.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/timetext.h"
#include "panels/settingspage.h"
#include "persist/appservices.h"
#include "persist/location.h"
#include "persist/settings.h"
#include "persist/sunposition.h"
#include "platform/application.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/text.h"
#include "ui/progressdlg.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr uint32_t kNotFoundId = 10807;      // "Poloha nebyla nalezena. ..."
constexpr uint32_t kNoConnectionId = 10808;  // "Nelze se spojit se servrem s polohami. ..."
constexpr uint32_t kFoundId = 10809;  // "Výsledky polohy:\n\n%s\n\nVýška: %f\nŠířka: %f"
constexpr uint32_t kSunTimesTextId = 10812;  // "východ slunce: %s, západ slunce: %s"
constexpr uint32_t kBadZoneId = 10813;       // "Prosím zadejte platnou časovou zónu ..."

// Long enough to draw the wait window and hear a click on Cancel.
constexpr int kPumpBudgetMs = 50;

// OnOK refuses times outside these ranges, such as a sunset at 23.5, and SunTimesText shows
// nothing for them. NaN fails the comparisons too and so counts as unusable.
bool UsableSunTimes(float sunrise, float sunset) {
  return sunrise >= 3.0f && sunrise <= 10.0f && sunset >= 15.0f && sunset <= 23.0f;
}

// `format` with each "%s" or "%f" replaced by the next of `values`; nothing else in it is read
// as a format.
std::string FillPlaceholders(std::string format, const std::vector<std::string>& values) {
  size_t next = 0;
  size_t at = 0;
  while (next < values.size()) {
    at = format.find('%', at);
    if (at == std::string::npos || at + 1 >= format.size()) break;
    // Steps over the sign and the character after it, so "%%" stays as it is and its second sign
    // cannot start a placeholder.
    if (format[at + 1] != 's' && format[at + 1] != 'f') {
      at += 2;
      continue;
    }
    format.replace(at, 2, values[next]);
    // Continues behind the inserted text, so a "%s" inside a place name is not filled in turn.
    // Values left over are dropped; placeholders left over stay in the text.
    at += values[next].size();
    ++next;
  }
  return format;
}

double ParseCoordinate(const std::string& text) {
  const double value = ParseCDouble(text);
  // Infinity and NaN become 0, so they reach neither the sun calculation nor the stored location.
  return std::isfinite(value) ? value : 0.0;
}

// "YYYY-MM-DD" (blanks around it allowed); false when it is not a day of the calendar.
bool ParseDateText(std::string_view text, double& oleDate) {
  CivilDate civil;
  size_t used = 0;
  const std::string trimmed(TrimWhiteSpace(text));
  std::string_view rest = trimmed;
  int* parts[] = {&civil.year, &civil.month, &civil.day};
  for (size_t i = 0; i < 3; ++i) {
    // Signs are refused before the number is parsed, so "2024--5-1" fails at its second dash
    // instead of giving month -5.
    if (rest.empty() || rest[0] == '-' || rest[0] == '+') return false;
    const int64_t value = ParseCInteger(rest, &used);
    // The bound also keeps the value within int for the cast below.
    if (used == 0 || value > 99999) return false;
    *parts[i] = static_cast<int>(value);
    rest.remove_prefix(used);
    if (i < 2) {
      if (rest.empty() || rest[0] != '-') return false;
      rest.remove_prefix(1);
    }
  }
  // Text left after the day, as in "2024-05-01x", makes the date invalid; whether the day exists
  // is left to OleDateOf.
  return rest.empty() && OleDateOf(civil, oleDate);
}

}  // namespace

std::string CoordinateText(double degrees) { return FormatFixed(degrees, 6); }

std::string DateText(double oleDate) {
  const CivilDate civil = CivilDateOf(oleDate);
  char text[32];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d", civil.year, civil.month, civil.day);
  return text;
}

PlaceLookUp LookUpPlaceWithCancel(const std::string& query, PlaceFound& found,
                                  platform::Wnd* parent) {
  PlaceLookUpSetup setup = DefaultPlaceLookUpSetup();
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  // The worker uses this function's locals by reference, so each path must reach the join before
  // returning.
  setup.cancel = &cancel;
  PlaceFound result;
  PlaceLookUp answer = PlaceLookUp::kNoConnection;
  std::thread worker([&] {
    // `answer` and `result` need no lock: the worker writes them and this thread reads them after
    // the join.
    answer = LookUpPlace(query, setup, result);
    done = true;
  });
  platform::Application* application = platform::Application::Instance();
  if (application) {
    bool cancelled = false;
    ProgressDlg wait;
    wait.showProgress = false;
    wait.Open(query, &cancelled, parent);
    wait.SetText(query);
    while (!done) {
      const platform::Application::PumpResult pumped = application->PumpMessages(kPumpBudgetMs);
      // The pump has taken the quit message out of the queue, so it is posted again for the outer
      // message loop to end as well.
      if (pumped.quit) application->PostQuit(pumped.code);
      // Cancelling merely raises the flag; the loop keeps pumping until the worker has noticed it
      // and finished.
      if (cancelled || pumped.quit) cancel = true;
    }
    if (wait.IsWindow()) wait.Destroy();
  }
  worker.join();
  // `found` is left untouched unless a place was found.
  if (answer == PlaceLookUp::kFound) found = std::move(result);
  return answer;
}

LocationDlg::LocationDlg() : BaseDialog(kTemplateId, kHelpTopic) {
  Location location;
  // The reset values serve when there are no settings.
  location.Reset();
  if (const Settings* settings = Settings::Global()) location = settings->Location;
  placeName = location.placeName;
  query = location.placeName;
  latitudeText = CoordinateText(location.latitude);
  longitudeText = CoordinateText(location.longitude);
  date = location.date;
  dst = location.dst;
  tz = location.tzOffset;
  tzName = location.tzName;
  sunrise = location.sunrise;
  sunset = location.sunset;
  // The lambda holds `this` to make the dialog the parent of the wait window. OnSetLocation treats
  // an empty lookUp as no connection.
  lookUp = [this](const std::string& text, PlaceFound& found) {
    return LookUpPlaceWithCancel(text, found, this);
  };
}

bool LocationDlg::UpdateSunTimes() {
  const SunTimes times =
      ComputeSunTimes(date, tz, dst, ParseCoordinate(latitudeText), ParseCoordinate(longitudeText));
  // Unusable times are stored too: SunTimesText then clears the line, and OnOK sees them and
  // refuses to close.
  sunrise = times.sunrise;
  sunset = times.sunset;
  const bool usable = UsableSunTimes(sunrise, sunset);
  if (IsWindow()) {
    SetItemText(kSunTimesId, SunTimesText());
    SetItemText(kPlaceId, placeName);
  }
  return usable;
}

std::string LocationDlg::SunTimesText() const {
  if (!UsableSunTimes(sunrise, sunset)) return {};
  return FillPlaceholders(GetResString(kSunTimesTextId),
                          {FormatTimeOfDay(sunrise), FormatTimeOfDay(sunset)});
}

void LocationDlg::Store(Location& location) const {
  location.placeName = placeName;
  location.dst = dst;
  location.latitude = ParseCoordinate(latitudeText);
  location.longitude = ParseCoordinate(longitudeText);
  location.date = date;
  location.tzOffset = tz;
  location.tzName = tzName;
  location.sunrise = sunrise;
  location.sunset = sunset;
  location.recheck = true;
}

std::string LocationDlg::ItemText(int id) const {
  platform::Wnd* item = ItemWnd(id);
  return item ? item->Text() : std::string();
}

void LocationDlg::SetItemText(int id, std::string_view text) {
  platform::Wnd* item = ItemWnd(id);
  // Unchanged text is left alone, which spares the control a needless repaint.
  if (item && item->Text() != text) {
    item->SetText(text);
    item->Invalidate();
  }
}

// Matches by name or id first, then by offset, then falls back to the first zone. zoneIndex serves
// both as the list's selection and as an index into `zones`, so the items have to stay in the
// order of `zones`.
void LocationDlg::FillTimeZones() {
  zones = platform::ListTimeZones();
  zoneIndex = -1;
  for (size_t i = 0; i < zones.size() && zoneIndex < 0; ++i)
    if (platform::EqualsNoCase(zones[i].displayName, tzName) ||
        platform::EqualsNoCase(zones[i].id, tzName))
      zoneIndex = static_cast<int>(i);
  // A name from another system (a short name, or another system's zone names) shows the
  // first zone of the design's offset, and the design's zone stays until the user picks one.
  zoneKept_ = zoneIndex < 0;
  for (size_t i = 0; i < zones.size() && zoneIndex < 0; ++i)
    if (zones[i].offset == tz) zoneIndex = static_cast<int>(i);
  if (zoneIndex < 0 && !zones.empty()) zoneIndex = 0;
  auto* list = Item<platform::DropList>(kZoneId);
  if (!list) return;
  list->Clear();
  for (const platform::TimeZoneInfo& zone : zones) list->AddItem(zone.displayName);
  list->SetCurSel(zoneIndex);
}

bool LocationDlg::OnInitDialog() {
  // The zones come first because DoDataExchange, when it loads the controls, selects zoneIndex in
  // the list.
  FillTimeZones();
  SetItemText(kPlaceId, placeName);
  const bool result = BaseDialog::OnInitDialog();
  UpdateSunTimes();
  return result;
}

void LocationDlg::DoDataExchange(bool save) {
  ExchangeTextItem(*this, save, kLatitudeId, latitudeText);
  ExchangeTextItem(*this, save, kLongitudeId, longitudeText);
  ExchangeCheckItem(*this, save, kDstId, dst);
  // The date travels through a temporary, and on saving the text read back is dropped: `date`
  // itself changes in OnDateKillFocus, which checks the input.
  std::string dateText = DateText(date);
  ExchangeTextItem(*this, save, kDateId, dateText);
  auto* list = Item<platform::DropList>(kZoneId);
  if (!save) {
    if (list) list->SetCurSel(zoneIndex);
    return;
  }
  if (list) {
    const int chosen = list->CurSel();
    // A changed selection means the user picked a zone, so from here on the list's zone replaces
    // the design's offset and name.
    if (chosen != zoneIndex) zoneKept_ = false;
    zoneIndex = chosen;
  }
  // With nothing selected the index is -1, and the previous offset and name stay.
  if (!zoneKept_ && zoneIndex >= 0 && zoneIndex < static_cast<int>(zones.size())) {
    tz = zones[static_cast<size_t>(zoneIndex)].offset;
    tzName = zones[static_cast<size_t>(zoneIndex)].displayName;
  }
  UpdateSunTimes();
}

void LocationDlg::OnCoordinateKillFocus(int id, double limit) {
  std::string& stored = id == kLatitudeId ? latitudeText : longitudeText;
  // Brings the input into range and into the six-decimal form of the stored text: a latitude of 95
  // becomes "90.000000". Leaving an unedited field thus compares equal below and keeps the place
  // name.
  const std::string text = CoordinateText(std::clamp(ParseCoordinate(ItemText(id)), -limit, limit));
  SetItemText(id, text);
  // Other coordinates are another place: its name no longer fits.
  if (!platform::EqualsNoCase(text, stored)) placeName.clear();
  UpdateData(true);
}

void LocationDlg::OnDateKillFocus() {
  // Only the day is replaced and the time of day is kept: 45000.25 with a typed day of 45010
  // becomes 45010.25.
  double typed = 0.0;
  // A date that is no day of the calendar gives way to the one the dialog holds.
  if (ParseDateText(ItemText(kDateId), typed)) date = typed + (date - std::floor(date));
  SetItemText(kDateId, DateText(date));
  UpdateData(true);
}

void LocationDlg::OnSetLocation() {
  // An unknown place asks again with the last text filled in; cancelling, a missing connection or
  // a success leaves the loop.
  for (;;) {
    SetLocationDlg name(query);
    if (name.DoModal(this) != platform::kIdOk) return;
    query = name.text;
    // An empty name removes the place name but keeps the coordinates.
    if (query.empty()) {
      placeName.clear();
      UpdateData(true);
      return;
    }
    PlaceFound found;
    const PlaceLookUp result = lookUp ? lookUp(query, found) : PlaceLookUp::kNoConnection;
    if (result == PlaceLookUp::kCancelled) return;
    if (result == PlaceLookUp::kNoConnection) {
      ShowMessageById(kNoConnectionId, MessageKind::kWarning);
      return;
    }
    if (result == PlaceLookUp::kNoCoordinates) {
      ShowMessageById(kNotFoundId, MessageKind::kWarning);
      continue;
    }
    ShowMessageText(
        MessageKind::kInformation,
        FillPlaceholders(GetResString(kFoundId), {found.displayName, CoordinateText(found.latitude),
                                                  CoordinateText(found.longitude)}));
    placeName = found.displayName.empty() ? query : found.displayName;
    latitudeText = CoordinateText(found.latitude);
    longitudeText = CoordinateText(found.longitude);
    // The controls must hold the new coordinates before UpdateData(true), which reads them back
    // into the members. The same call shows the new place name through UpdateSunTimes.
    SetItemText(kLatitudeId, latitudeText);
    SetItemText(kLongitudeId, longitudeText);
    UpdateData(true);
    return;
  }
}

void LocationDlg::OnOK() {
  // Saving recomputes the sun times, so the test below judges what the controls hold now.
  if (!UpdateData(true)) return;
  if (!UsableSunTimes(sunrise, sunset)) {
    ShowMessageById(kBadZoneId, MessageKind::kWarning);
    return;
  }
  if (Settings* settings = Settings::Global()) Store(settings->Location);
  EndDialog(platform::kIdOk);
}

// Text fields are taken over when they lose the focus, while the zone list and the daylight saving
// box act at once. The limits passed on are 90 degrees for latitude and 180 for longitude; events
// not handled here go to the base dialog.
void LocationDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus) {
    if (event.id == kLatitudeId) return OnCoordinateKillFocus(kLatitudeId, 90.0);
    if (event.id == kLongitudeId) return OnCoordinateKillFocus(kLongitudeId, 180.0);
    if (event.id == kDateId) return OnDateKillFocus();
  }
  if (event.id == kZoneId && event.code == platform::DropList::kSelChange) {
    UpdateData(true);
    return;
  }
  if (event.id == kDstId && event.code == 0) {
    UpdateData(true);
    return;
  }
  if (event.id == kSetLocationId && event.code == 0) return OnSetLocation();
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
