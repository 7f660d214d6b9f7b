/*
 * Lets the user enter a plant's botanical name, age, height and zones, and writes them as a
 * description file. The page keeps age and height as display text: each edit is parsed, clamped
 * and reformatted when it loses the focus, and parsed again when the description is made. Leaving
 * the page or pressing Next copies the controls into the fields, which has to happen before
 * WritePlantItemInfo reads them. In import mode Next also stores the values in the profile, where
 * the import constructor finds them the next time.
 */
#include "plants/plantinfowizpage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/timetext.h"
#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "panels/editplantzonesdlg.h"
#include "panels/settingspage.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/fileutils.h"
#include "plants/plantinfo.h"
#include "platform/editbox.h"
#include "platform/profile.h"
#include "ui/wizarddialog.h"

namespace caldrix {

namespace {

constexpr const char* kSection = "Settings";
// The fallbacks are texts because they pass through the same parsers as stored settings.
constexpr const char* kDefaultAge = "2 years";
constexpr const char* kDefaultHeight = "36\"";
constexpr const char* kWizardAllZones = "1,2,3,4,5,6,7,8,9,10,11";
// The last four names must keep the order of ItemInfoValues, and PlantInfo::Read takes those
// values by position.
constexpr const char* kColumns[] = {"Filename", "Category",   "Botanical Name",
                                    "Zones",    "Mature Age", "Mature Height"};

}  // namespace

// Start values are clamped too, so a plant with age and height 0 opens with 3 months and 1 inch.
PlantInfoWizPage::PlantInfoWizPage(const PlantInfo& plant, uint32_t caption)
    : WizardPage(kTemplateId), importMode(false), caption_(caption) {
  botanicalName = plant.botanicalName;
  zones = ParsePlantZones(plant.zones);
  ageText = AgeText(plant.matureAge);
  heightText = HeightText(plant.matureHeight, 0);
}

PlantInfoWizPage::PlantInfoWizPage(uint32_t caption)
    : WizardPage(kTemplateId), importMode(true), caption_(caption) {
  const platform::Profile* profile = GetAppProfile();
  const auto setting = [profile](const char* name, const char* fallback) {
    return profile ? profile->GetString(kSection, name, fallback) : std::string(fallback);
  };
  // Stored text is parsed and formatted anew, which brings an out-of-range setting back within the
  // limits.
  ageText = AgeText(ReadAge(setting(kAgeSetting, kDefaultAge)));
  heightText = HeightText(ReadHeight(setting(kHeightSetting, kDefaultHeight)), 0);
  zones = ParsePlantZones(setting(kZonesSetting, kWizardAllZones));
}

std::string PlantInfoWizPage::AgeText(float months) {
  // Finiteness is tested first because std::clamp passes a NaN through; 400 months gives 360, a
  // NaN gives 3.
  const float clamped = std::isfinite(months) ? std::clamp(months, kMinAge, kMaxAge) : kMinAge;
  return FormatAgeRange(clamped, kMaxAge, true);
}

std::string PlantInfoWizPage::HeightText(float inches, unsigned decimals) {
  const float clamped =
      std::isfinite(inches) ? std::clamp(inches, kMinHeight, kMaxHeight) : kMinHeight;
  return FormatUnitValue(kUnitLength, clamped, decimals);
}

float PlantInfoWizPage::ReadAge(std::string_view typed) {
  const float months = ParseAge(typed);
  return std::isfinite(months) ? std::clamp(months, kMinAge, kMaxAge) : kMinAge;
}

float PlantInfoWizPage::ReadHeight(std::string_view typed) {
  std::string text(typed);
  NormalizeNumberText(text);
  const float inches = ParseLength(text);
  return std::isfinite(inches) ? std::clamp(inches, kMinHeight, kMaxHeight) : kMinHeight;
}

std::string PlantInfoWizPage::CleanBotanicalName(std::string_view typed) {
  std::string name(typed);
  // Quotes are swapped before the invalid characters go, as a double quote is one of them and
  // would be lost. Trimming comes last because a removal can leave a blank at the end: Acer "Red"
  // ? ends up as Acer 'Red'.
  std::replace(name.begin(), name.end(), '"', '\'');
  RemoveInvalidFileNameChars(name);
  return std::string(TrimWhiteSpace(name));
}

// Works from the display texts, so what is written is clamped even if an edit was never
// reformatted. An age of 30 months is written as "2.50", which PlantInfo::Read turns back into 30.
std::vector<std::string> PlantInfoWizPage::ItemInfoValues() const {
  const double years = ReadAge(ageText) / 12.0;
  const double inches = ReadHeight(heightText);
  return {botanicalName, FormatPlantZones(zones), FormatFixed(years, 2), FormatFixed(inches, 0)};
}

// The name is kept even while the label does not exist; OnShowPage and DoDataExchange pass it on
// later.
void PlantInfoWizPage::SetCommonName(std::string name) {
  commonName = std::move(name);
  if (platform::Wnd* label = ItemWnd(kCommonNameId); label && label->Text() != commonName) {
    label->SetText(commonName);
    label->Invalidate();
  }
}

void PlantInfoWizPage::OnShowPage() {
  if (owner) owner->SetText(GetResString(caption_));
  SetCommonName(commonName);
}

void PlantInfoWizPage::OnLeavePage() { UpdateData(true); }

int PlantInfoWizPage::GetNextPage() {
  // Fetches the latest edits first, so that the settings stored below match what the page shows.
  UpdateData(true);
  if (importMode) {
    if (platform::Profile* profile = GetAppProfile()) {
      profile->WriteString(kSection, kAgeSetting, ageText);
      profile->WriteString(kSection, kHeightSetting, heightText);
      profile->WriteString(kSection, kZonesSetting, FormatPlantZones(zones));
    }
  }
  return WizardPage::GetNextPage();
}

void PlantInfoWizPage::DoDataExchange(bool save) {
  // Check box k stands for zones[k], so the id list and the flags must keep the same order.
  for (int k = 0; k < kPlantZoneCount; ++k)
    ExchangeCheckItem(*this, save, kPlantZoneCheckIds[k], zones[static_cast<size_t>(k)]);
  ExchangeTextItem(*this, save, kBotanicalId, botanicalName);
  ExchangeTextItem(*this, save, kAgeId, ageText);
  ExchangeTextItem(*this, save, kHeightId, heightText);
  // The common name only goes out to the page; the owning wizard sets it, and nothing is read
  // back.
  if (!save) SetCommonName(commonName);
}

void PlantInfoWizPage::ShowText(int id, const std::string& text) {
  platform::Wnd* edit = ItemWnd(id);
  if (!edit || edit->Text() == text) return;
  edit->SetText(text);
  edit->Invalidate();
}

void PlantInfoWizPage::OnAgeEdited() {
  platform::Wnd* edit = ItemWnd(kAgeId);
  if (!edit) return;
  ageText = AgeText(ReadAge(edit->Text()));
  ShowText(kAgeId, ageText);
}

void PlantInfoWizPage::OnHeightEdited() {
  platform::Wnd* edit = ItemWnd(kHeightId);
  if (!edit) return;
  // One decimal is kept here, while the constructors show none and ItemInfoValues rounds to whole
  // inches for the description.
  heightText = HeightText(ReadHeight(edit->Text()), 1);
  ShowText(kHeightId, heightText);
}

void PlantInfoWizPage::OnBotanicalEdited() {
  platform::Wnd* edit = ItemWnd(kBotanicalId);
  if (!edit) return;
  botanicalName = CleanBotanicalName(edit->Text());
  ShowText(kBotanicalId, botanicalName);
}

void PlantInfoWizPage::OnCommand(const platform::CommandEvent& event) {
  // Reformatting waits for the focus to leave, since doing it on each keystroke would clamp
  // half-typed numbers: the "1" of "12" months would turn into 3.
  if (event.code == platform::EditBox::kKillFocus) {
    switch (event.id) {
      case kAgeId:
        OnAgeEdited();
        return;
      case kHeightId:
        OnHeightEdited();
        return;
      case kBotanicalId:
        OnBotanicalEdited();
        return;
      default:
        break;
    }
  }
  // The code is tested as well as the id, so other notifications of this control do not open the
  // zone map.
  if (event.code == 0 && event.id == kZoneMapId) {
    RunPlantZoneMap(this);
    return;
  }
  WizardPage::OnCommand(event);
}

bool WritePlantItemInfo(const PlantInfoWizPage& page, std::string_view infPath) {
  ResourceInfoTable* table = GetResourceInfoTable();
  bool written = false;
  if (table) {
    ResourceTags& tags = table->tags();
    ResourceInfoFolder record;
    record.folder = tags.Intern(GetFullFolderOfPath(infPath));
    for (const char* column : kColumns) record.columns.push_back(tags.Intern(column));
    ResourceInfo row;
    // The entries hold interned tags instead of text. Only values are set in the row, in the order
    // of the last four columns.
    for (const std::string& value : page.ItemInfoValues()) row.values.push_back(tags.Intern(value));
    record.entries.push_back(std::move(row));
    written = WriteResourceInfo(*table, infPath, record);
  }
  // A missing table and a failed write both end here, so the user is told in either case.
  if (!written) {
    // A string_view need not end in a null character, hence the explicit length, which
    // printf-style formats take as an int.
    LogWarning("Plant description %.*s not written", static_cast<int>(infPath.size()),
               infPath.data());
    ReportFileWriteError(infPath);
  }
  return written;
}

}  // namespace caldrix
