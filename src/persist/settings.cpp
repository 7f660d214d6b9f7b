#include "persist/settings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "foundation/hash64.h"
#include "foundation/log.h"
#include "foundation/text/unitformat.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filedialogs.h"
#include "persist/filekinds.h"
#include "persist/filemgr.h"
#include "persist/settingsvalues.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace caldrix {

namespace {

using detail::kSettingsSection;

Settings* gSettings = nullptr;

constexpr float kSettingsDegree = std::numbers::pi_v<float> / 180.0f;
constexpr int kFolderAutoBackup = 16;

// How a profile value maps onto its field.
enum class ProfileForm : uint8_t {
  kBool,          // true when not 0
  kBoolPositive,  // true when above 0
  kInt,
  kUInt,  // unsigned bits (colours, bit sets) stored as a 32-bit integer
  kString,
  kWholeFloat,   // a float stored as its truncated integer
  kThousandths,  // a float stored as round(value x 1000), clamped to [low, high] on reading
  kClampedInt,   // an integer clamped to [low, high] on reading
};

struct ProfileEntry {
  std::string_view name;
  ProfileForm form;
  bool Settings::*flag = nullptr;
  int32_t Settings::*number = nullptr;
  uint32_t Settings::*bits = nullptr;
  float Settings::*real = nullptr;
  std::string Settings::*text = nullptr;
  float low = 0.0f;
  float high = 0.0f;
};

constexpr ProfileEntry ProfileFlag(std::string_view name, bool Settings::*field) {
  return {name, ProfileForm::kBool, field};
}
constexpr ProfileEntry ProfileInt(std::string_view name, int32_t Settings::*field) {
  return {name, ProfileForm::kInt, nullptr, field};
}
constexpr ProfileEntry ProfileBits(std::string_view name, uint32_t Settings::*field) {
  return {name, ProfileForm::kUInt, nullptr, nullptr, field};
}
constexpr ProfileEntry ProfileText(std::string_view name, std::string Settings::*field) {
  return {name, ProfileForm::kString, nullptr, nullptr, nullptr, nullptr, field};
}

// The profile values in their reading order. "AutoDimFontName" is followed by the font look-up
// and "CustomColors" (binary) comes last; both are handled beside the table.
const ProfileEntry kProfileEntries[] = {
    ProfileFlag("Metric", &Settings::Metric),
    ProfileInt("DecimalSep", &Settings::DecimalSep),
    ProfileFlag("24Hour", &Settings::Hour24),
    ProfileFlag("TWViewInverted", &Settings::TWViewInverted),
    ProfileFlag("TWViewAutoLevel", &Settings::TWViewAutoLevel),
    ProfileInt("AutoBackupFreq", &Settings::AutoBackupFreq),
    ProfileFlag("AutoBackupEnabled", &Settings::AutoBackupEnabled),
    ProfileInt("NavWheelPos", &Settings::NavWheelPos),
    ProfileFlag("ShowIntro", &Settings::ShowIntro),
    ProfileFlag("Highlighting", &Settings::Highlighting),
    ProfileFlag("TWSwapMouseButtons", &Settings::TWSwapMouseButtons),
    ProfileFlag("SortPlantsByBot", &Settings::SortPlantsByBot),
    ProfileInt("PlantZoneMap", &Settings::PlantZoneMap),
    {"TWViewTurnSpeed", ProfileForm::kWholeFloat, nullptr, nullptr, nullptr,
     &Settings::TWViewTurnSpeed},
    ProfileFlag("TWViewStrafe", &Settings::TWViewStrafe),
    ProfileFlag("ReverseZoom", &Settings::ReverseZoom),
    ProfileFlag("ShowRulers", &Settings::ShowRulers),
    ProfileFlag("ShowHelpbar", &Settings::ShowHelpbar),
    ProfileFlag("ShowToolLabels", &Settings::ShowToolLabels),
    ProfileFlag("FullScreenTervalo", &Settings::FullScreenTervalo),
    ProfileFlag("OculusEnabled", &Settings::OculusEnabled),
    {"PrintDimLineWidth", ProfileForm::kThousandths, nullptr, nullptr, nullptr,
     &Settings::PrintDimLineWidth, nullptr, 0.0001f, 1.0f},
    {"PrintDimTextHeight", ProfileForm::kThousandths, nullptr, nullptr, nullptr,
     &Settings::PrintDimTextHeight, nullptr, 0.001f, 1.0f},
    ProfileInt("AutoDimMode", &Settings::AutoDimMode),
    ProfileInt("AutoDimFontSize", &Settings::AutoDimFontSize),
    ProfileText("AutoDimFontName", &Settings::AutoDimFontName),
    ProfileBits("AutoDimColor", &Settings::AutoDimColor),
    ProfileBits("AddShapeColor", &Settings::AddShapeColor),
    ProfileBits("SelGlowColor", &Settings::SelGlowColor),
    ProfileBits("SelGlowLitColor", &Settings::SelGlowLitColor),
    ProfileFlag("SelGlowEnabled", &Settings::SelGlowEnabled),
    ProfileInt("SelGlowAlpha", &Settings::SelGlowAlpha),
    ProfileBits("PlanBackColor", &Settings::PlanBackColor),
    ProfileInt("SnapTolerance", &Settings::SnapTolerance),
    {"PropDlgWidth", ProfileForm::kClampedInt, nullptr, &Settings::PropDlgWidth, nullptr, nullptr,
     nullptr, 10.0f, 1000.0f},
    ProfileInt("MWZoomDelta", &Settings::MWZoomDelta),
    {"NudgeDistance", ProfileForm::kThousandths, nullptr, nullptr, nullptr,
     &Settings::NudgeDistance, nullptr, -1e6f, 1e6f},
    ProfileFlag("ZoomIntoOrtho", &Settings::ZoomIntoOrtho),
    ProfileFlag("ZoomIntoPersp", &Settings::ZoomIntoPersp),
    ProfileInt("AutoBackupNumFiles", &Settings::AutoBackupNumFiles),
    ProfileText("AutoBackupDir", &Settings::AutoBackupDir),
    ProfileFlag("ShowPrintMargins", &Settings::ShowPrintMargins),
    ProfileBits("ML_Options", &Settings::ML_Options),
    ProfileFlag("PasteToCurLayer", &Settings::PasteToCurLayer),
    ProfileInt("ShadowQual", &Settings::ShadowQual),
    ProfileInt("GIQual", &Settings::GIQual),
    ProfileInt("PreviewSize", &Settings::PreviewSize),
    ProfileInt("PlantMassBlend", &Settings::PlantMassBlend),
    ProfileFlag("ShowMoveTool", &Settings::ShowMoveTool),
    ProfileFlag("AutoExp", &Settings::AutoExp),
    ProfileInt("AutoExpDec", &Settings::AutoExpDec),
    ProfileInt("AutoExpInc", &Settings::AutoExpInc),
    ProfileFlag("Vsync", &Settings::Vsync),
    ProfileFlag("AA", &Settings::AA),
    ProfileFlag("FishFood", &Settings::FishFood),
    ProfileFlag("UpdateCheckEnabled", &Settings::UpdateCheckEnabled),
    ProfileFlag("LegacySnap", &Settings::LegacySnap),
    ProfileFlag("PrintPerspDetail", &Settings::PrintPerspDetail),
    ProfileInt("AutoPanSpeed2", &Settings::AutoPanSpeed2),
    ProfileInt("AutoPanSpeed3", &Settings::AutoPanSpeed3),
    {"ZeroEast", ProfileForm::kBoolPositive, &Settings::ZeroEast},
    ProfileInt("GrassQuality", &Settings::GrassQuality),
    ProfileBits("PlanAddShapeColor", &Settings::PlanAddShapeColor),
    ProfileBits("PlanAutoDimColor", &Settings::PlanAutoDimColor),
};

constexpr std::string_view kCustomColorsKey = "CustomColors";
constexpr size_t kCustomColorsBytes = 16 * sizeof(Colour);

// Little-endian, as the colour dialog keeps them.
void WriteCustomColors(platform::Profile& profile, const std::array<Colour, 16>& colours) {
  uint8_t bytes[kCustomColorsBytes];
  for (size_t i = 0; i < colours.size(); ++i)
    for (int k = 0; k < 4; ++k) bytes[i * 4 + k] = static_cast<uint8_t>(colours[i] >> (8 * k));
  profile.WriteBinary(kSettingsSection, kCustomColorsKey, bytes, sizeof(bytes));
}

void LogClampedProfileValue(std::string_view name, double stored, double used) {
  LogWarning("Profile value 'Settings\\%.*s' = %g is out of range; using %g",
             static_cast<int>(name.size()), name.data(), stored, used);
}

void ReadProfileEntry(const platform::Profile* profile, Settings& s, const ProfileEntry& e) {
  if (e.form == ProfileForm::kString) {
    std::string& field = s.*e.text;
    if (!profile) return;
    constexpr std::string_view kAbsent = "\x01";
    std::string value = profile->GetString(kSettingsSection, e.name, kAbsent);
    if (value != kAbsent) {
      field = value;
    } else if (profile->GetBinary(kSettingsSection, e.name)) {
      LogWarning("Profile value 'Settings\\%.*s' is not text; using '%s'",
                 static_cast<int>(e.name.size()), e.name.data(), field.c_str());
    }
    return;
  }
  int stored = 0;
  switch (e.form) {
    case ProfileForm::kBool:
    case ProfileForm::kBoolPositive:
      stored = detail::ReadProfileInt(profile, e.name, (s.*e.flag) ? 1 : 0);
      s.*e.flag = e.form == ProfileForm::kBool ? stored != 0 : stored > 0;
      break;
    case ProfileForm::kInt:
      s.*e.number = detail::ReadProfileInt(profile, e.name, s.*e.number);
      break;
    case ProfileForm::kUInt:
      s.*e.bits = static_cast<uint32_t>(
          detail::ReadProfileInt(profile, e.name, static_cast<int>(s.*e.bits)));
      break;
    case ProfileForm::kWholeFloat:
      s.*e.real = static_cast<float>(
          detail::ReadProfileInt(profile, e.name, static_cast<int>(std::trunc(s.*e.real))));
      break;
    case ProfileForm::kThousandths: {
      // Only a stored value is converted, so a clean profile keeps the exact default.
      constexpr int kAbsent = INT32_MIN;
      stored = detail::ReadProfileInt(profile, e.name, kAbsent);
      if (stored == kAbsent) break;
      float value = static_cast<float>(stored) / 1000.0f;
      float used = std::clamp(value, e.low, e.high);
      if (used != value) LogClampedProfileValue(e.name, stored, used);
      s.*e.real = used;
      break;
    }
    case ProfileForm::kClampedInt: {
      stored = detail::ReadProfileInt(profile, e.name, s.*e.number);
      int used = std::clamp(stored, static_cast<int>(e.low), static_cast<int>(e.high));
      if (used != stored) LogClampedProfileValue(e.name, stored, used);
      s.*e.number = used;
      break;
    }
    case ProfileForm::kString:
      break;
  }
}

bool WriteProfileEntry(platform::Profile& profile, const Settings& s, const ProfileEntry& e) {
  switch (e.form) {
    case ProfileForm::kBool:
    case ProfileForm::kBoolPositive:
      return profile.WriteInt(kSettingsSection, e.name, (s.*e.flag) ? 1 : 0);
    case ProfileForm::kInt:
    case ProfileForm::kClampedInt:
      return profile.WriteInt(kSettingsSection, e.name, s.*e.number);
    case ProfileForm::kUInt:
      return profile.WriteInt(kSettingsSection, e.name, static_cast<int>(s.*e.bits));
    case ProfileForm::kString:
      return profile.WriteString(kSettingsSection, e.name, s.*e.text);
    case ProfileForm::kWholeFloat:
      return profile.WriteInt(kSettingsSection, e.name, static_cast<int>(std::trunc(s.*e.real)));
    case ProfileForm::kThousandths:
      return profile.WriteInt(
          kSettingsSection, e.name,
          static_cast<int>(std::lround(static_cast<double>(s.*e.real) * 1000.0)));
  }
  return false;
}

}  // namespace

Settings* Settings::Global() { return gSettings; }

Settings::Settings(SettingsServices services)
    : PlantSearchFilter(std::make_unique<caldrix::PlantSearchFilter>()),
      services_(std::move(services)) {
  // The presets hold the all-zero preset until start-up loads the file.
  TimeOfDayPresets.fill(TimeOfDayPreset());
  PlantSearchFilter->Load(GetAppProfile());
  SetDefaults();  // the lists below look at the default ambient sound
  BuildAmbientSoundList();
  BuildMovieMusicList();
  LoadProgramSettings();
}

Settings::~Settings() {
  if (gSettings == this) gSettings = nullptr;
}

void Settings::ResetPhotoCamera() {
  PhotoEyeHeight = kDefaultPhotoEyeHeight;
  PhotoHorizon = kDefaultPhotoHorizon;
  PhotoFieldOfView = kDefaultPhotoFieldOfView;
}

// Movies, pictures and the walkthrough.
void Settings::SetOutputDefaults() {
  MovieRes = {1920, 1080};
  MovieFps = 30.0f;
  MovieSoundFade = 2.0f;
  MovieBitrate = 50000;
  MovieFormat = 0;
  MovieType = 0;
  RenderToFileRes = {1280, 720};
  RenderToFileType = 0;
  RenderToFileStyle = 0;
  RenderToPdfQuality = 2;
  RenderToFilePt = false;
  RenderToFilePtSamples = 64;
  FullScreenTervalo = false;
  TWViewFactors = {0.005f, 0.005f};
  TWViewInverted = false;
  TWViewWalkHeight = 66.0f;
  TWViewTurnSpeed = 60.0f;
  TWWalkSpeed = 1;
  TWRunSpeed = 1;
  TWCameraName.clear();
  TWViewAutoLevel = false;
  TWViewStrafe = false;
  TWType = 0;
}

// Length labels, the grid and snapping.
void Settings::SetEditingDefaults() {
  constexpr float kPi = std::numbers::pi_v<float>;
  AutoDim = true;
  AutoDimMode = 2;
  AutoDimFontName = "Segoe UI";
  AutoDimFontIndex = 0;
  AutoDimFontSize = 24;
  AutoDimColor = 0xFFFFFFFF;
  PlanAutoDimColor = 0xFFFFFFFF;
  AngleSnap = true;
  ShowGrid = true;
  PlanarGrid = false;
  DisableGridSnapWhenHidden = false;
  GridSize = 24.0f;
  GridAngle = 0.0f;
  GridMajorLines = 5;
  SnapTolerance = 25;
  GridColor = 0x80FEDBB8;
  GridMajorColor = 0xFFFEDBB8;
  AngleSnapSize = kPi / 2.0f;
  AngleSnapTolerance = 0.0872665f;
  SnapEnabled = true;
  SnapTypes = 0xFFFFFCFF;
  ShowSnapTips = true;
  ShowSnapAids = true;
}

// The picture's colour settings, render passes and effects.
void Settings::SetRenderingDefaults() {
  CS_Exp = 0;
  CS_Con = 0;
  CS_Sat = -20;
  CS_Blm = 0;
  CS_Amb = 0;
  CS_Ton = 0;
  CS_Cbr = 0;
  CS_Cbg = 0;
  CS_Cbb = 0;
  CS_Wba = 6500;
  NudgeDistance = -1.0f;
  TerrainWallColor = 0xFF004000;
  PreviewSize = 1;
  PlantMassBlend = 3;
  const std::array<uint32_t, 4> masks = DefaultRenderMasks(softwareDevice);
  RP_Design = masks[0];
  RP_Tervalo = masks[1];
  RP_Movie = masks[2];
  RP_Screenshot = masks[3];
  PreviewRenderOption = 256;
  Vig = true;
  VigSize = 50.0f;
  VigColor = 0xFF000000;
  VigIntens = 50.0f;
  Fog = true;
  FogStart = 4800.0f;
  FogHeight = 600.0f;
  FogAmt = 20.0f;
  UseCustomFogColor = false;
  CustomFogColor = 0xFFD1C090;
  Dof = false;
  DofStart = 0.0f;
  DofRange = 240.0f;
  DofBlur = 50.0f;
  ShadowQual = 1;
  GIQual = 1;
  ShowMoveTool = true;
  AutoExp = false;
  AutoExpDec = 10;
  AutoExpInc = 10;
  AddSnow = false;
  SnowLevel = 100;
  SnowPatchDensity = 50;
  SnowPatchSize = 0;
  Snowfall = 1;
  Vsync = false;
  AA = true;
}

void Settings::SetDefaults() {
  SetOutputDefaults();
  SetEditingDefaults();
  SetRenderingDefaults();
  AmbientSound = "Default";
  SoundVolume = 10;
  Metric = true;
  Hour24 = true;
  HourOfDay = 9.0f;
  SkyStyle = "data\\sky\\style\\Sky8.jpg";
  MoonStyle = 4;
  Season = 4;
  WindAmt = 2;
  WildlifeAmt = 2;
  FireEnabled = true;
  FallingLeavesEnabled = true;
  TWSwapMouseButtons = false;
  AutoBackupEnabled = true;
  AutoBackupFreq = 10;
  AutoBackupNumFiles = 5;
  AutoBackupDir.clear();
  ShowIntro = true;
  TerrainResIndex = 0;
  AddTerrainNearDetail = true;
  AddTerrainFarDetail = true;
  PlantZoneMap = -1;
  CompassPos = {};
  CompassSize = 1.0f;
  CompassAngle = 0.0f;
  PlantGrowth = 0;
  Highlighting = true;
  PrintScaleWorld = 120.0f;
  PrintScalePaper = 1.0f;
  DrawingSize = {25.0f, 25.0f};
  PrinterOutput = 1;
  PrinterOutputFitPages = {1, 1};
  PrintGrid = false;
  PrintCropMarks = true;
  PrintQuality = 2;
  Orientation = 1;
  PrintBW = false;
  CustomColors.fill(0);
  AddShapeColor = 0xFFFFFFFF;
  SelGlowColor = 0xFFF5DA9A;
  SelGlowLitColor = 0xFF10A5FF;
  SelGlowEnabled = true;
  SelGlowAlpha = 100;
  PlanBackColor = 0xFFFFFFFF;
  PlanAddShapeColor = 0xFFFFFFFF;
  ReverseZoom = false;
  MWZoomDelta = 20;
  ZoomIntoOrtho = false;
  ZoomIntoPersp = false;
  ShowRulers = true;
  ShowHelpbar = true;
  ShowToolLabels = true;
  RulerOrigin = {};
  TerrainMaterialSize = 72.0f;
  TerrainMaterialAngle = 0.0f;
  PerspFov = 60.0f;
  PrintDimLineWidth = 0.01f;
  PrintDimTextHeight = 0.1875f;
  PlanShadowsEnabled = true;
  PlanShadowOffset = 5.0f;
  PlanShadowDarkness = 45;
  PlanShadowsUseCustomDir = true;
  PlanShadowsCustomDir = 315;
  LogoPicture.clear();
  LogoSize = 50;
  LogoPosition = 7;
  LogoTransparency = 30;
  LogoTargets = 0;
  NavWheelPos = 7;
  DisableInactiveLayers = false;
  PropDlgWidth = services_.propDlgMinWidth;
  SortPlantsByBot = true;
  ShowPrintMargins = true;
  Skyline = "data\\skyline\\Skyline1.dds";
  AddSkyline = true;
  SkylineSize = 5.0f;
  SkylineAngle = 0.0f;
  ML_Options = 39;
  PasteToCurLayer = false;
  OculusEnabled = false;
  PhotoAmbientColor0 = 0xFFFFFFFF;
  PhotoLights0 = false;
  PhotoShadows0 = true;
  PhotoShadowAngles0 = {-35.0f * kSettingsDegree, 20.0f * kSettingsDegree};
  PhotoShadowIntensity0 = 0.25f;
  PhotoAmbientColor1 = 0xFF646464;
  PhotoLights1 = true;
  PhotoShadows1 = false;
  PhotoShadowAngles1 = {-35.0f * kSettingsDegree, 20.0f * kSettingsDegree};
  PhotoShadowIntensity1 = 0.25f;
  PhotoTimeOfDay = 0;
  ResetPhotoCamera();
  BackPicTex.clear();
  FishFood = true;
  UpdateCheckEnabled = true;
  LegacySnap = false;
  PrintPerspDetail = true;
  AutoPanSpeed2 = 100;
  AutoPanSpeed3 = 100;
  ZeroEast = true;
  DwgPlantSymbol = 1;
  DwgPlanView = true;
  DwgPlanFade = 50;
  GrassQuality = 1;
  Location.Reset();
  DecimalSep = 0;
}

void Settings::ApplyForcedValues() {
  SnapEnabled = false;
  ShowGrid = false;
  GridSize = 4.0f;
  AngleSnapSize = std::numbers::pi_v<float> / 4.0f;
  AutoDim = false;
  ShowPrintMargins = false;
  OculusEnabled = false;
  ShowMoveTool = false;
}

void Settings::ReadProfile() {
  const platform::Profile* profile = GetAppProfile();
  for (const ProfileEntry& entry : kProfileEntries) {
    ReadProfileEntry(profile, *this, entry);
    if (entry.text == &Settings::AutoDimFontName)
      AutoDimFontIndex =
          services_.findFontWithFallback ? services_.findFontWithFallback(AutoDimFontName) : 0;
  }
  if (!profile) return;
  if (auto bytes = profile->GetBinary(kSettingsSection, kCustomColorsKey)) {
    if (bytes->size() == kCustomColorsBytes) {
      for (size_t i = 0; i < CustomColors.size(); ++i) {
        const uint8_t* b = bytes->data() + i * 4;
        CustomColors[i] = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
      }
    } else {
      LogWarning("Profile value 'Settings\\CustomColors' holds %zu bytes, not %zu; ignored",
                 bytes->size(), kCustomColorsBytes);
    }
  } else if (profile->GetString(kSettingsSection, kCustomColorsKey, "\x01") != "\x01") {
    LogWarning("Profile value 'Settings\\CustomColors' is not binary; ignored");
  }
}

void Settings::LoadProgramSettings() {
  SetDefaults();
  ReadProfile();
  HourOfDay = 9.0f;
  ApplyForcedValues();
  gSettings = this;
  PublishUnitSettings();
}

void Settings::PublishUnitSettings() const {
  UnitSettings units;
  units.metric = Metric;
  units.decimalSep = DecimalSep;
  units.hour24 = Hour24;
  SetUnitSettings(units);
}

void Settings::AddToKey(Hash64& key) const {
  for (const ProfileEntry& entry : kProfileEntries) {
    if (entry.flag) key.Add(static_cast<int>(this->*entry.flag));
    if (entry.number) key.Add(this->*entry.number);
    if (entry.bits) key.Add(this->*entry.bits);
    if (entry.real) key.Add(this->*entry.real);
    if (entry.text) {
      key.AddText(this->*entry.text);
      key.Add((this->*entry.text).size());
    }
  }
  key.Add(CustomColors);
  key.Add(DisplayFlags);
  AddDesignValuesToKey(key);
}

void Settings::SaveProgramSettings() const {
  platform::Profile* profile = GetAppProfile();
  if (!profile) return;
  for (const ProfileEntry& entry : kProfileEntries) WriteProfileEntry(*profile, *this, entry);
  WriteCustomColors(*profile, CustomColors);
}

bool Settings::SaveProgramValue(std::string_view name) const {
  platform::Profile* profile = GetAppProfile();
  if (!profile) return false;
  for (const ProfileEntry& entry : kProfileEntries) {
    if (!platform::EqualsNoCase(entry.name, name)) continue;
    return WriteProfileEntry(*profile, *this, entry);
  }
  return false;
}

void Settings::SaveCustomColors(const Colour colours[16]) {
  std::copy(colours, colours + 16, CustomColors.begin());
  platform::Profile* profile = GetAppProfile();
  if (!profile) return;
  WriteCustomColors(*profile, CustomColors);
}

void Settings::SaveAutoExposure(bool on, int32_t decrement, int32_t increment) {
  AutoExp = on;
  AutoExpDec = decrement;
  AutoExpInc = increment;
  if (platform::Profile* profile = GetAppProfile()) {
    profile->WriteInt(kSettingsSection, "AutoExp", on ? 1 : 0);
    profile->WriteInt(kSettingsSection, "AutoExpDec", decrement);
    profile->WriteInt(kSettingsSection, "AutoExpInc", increment);
  }
}

std::string Settings::GetAutoBackupFolder() const {
  return AutoBackupDir.empty() ? GetDefaultFolder(kFolderAutoBackup) : AutoBackupDir;
}

void Settings::SetAutoBackupFolder(std::string_view path) {
  std::string folder(path);
  if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
  if (platform::EqualsNoCase(folder, GetDefaultFolder(kFolderAutoBackup))) folder.clear();
  AutoBackupDir = folder;
  if (platform::Profile* profile = GetAppProfile())
    profile->WriteString(kSettingsSection, "AutoBackupDir", AutoBackupDir);
}

std::string Settings::GetLastFolder(int kind) const { return caldrix::GetLastFolder(kind); }

void Settings::SaveBitmapExtension(std::string_view extension) const {
  caldrix::SaveBitmapExtension(extension);
}

std::string Settings::GetBitmapExtension(std::string_view fallback) const {
  return caldrix::GetBitmapExtension(fallback);
}

std::array<uint32_t, 4> Settings::DefaultRenderMasks(bool software) {
  std::array<uint32_t, 4> masks = {0xFFFFF97D, 0xFFFFFF7D, 0xFFFFFF7D, 0xFFFFFFFF};
  if (software) {
    masks[0] &= ~kSoftwareDeviceEffectsOff;
    masks[1] &= ~kSoftwareDeviceEffectsOff;
  }
  return masks;
}

int Settings::GetDeviceType() const {
  const platform::Profile* profile = GetAppProfile();
  std::string type = profile ? profile->GetString(kSettingsSection, "DeviceType", "11") : "11";
  if (platform::EqualsNoCase(type, "10")) return 1;
  if (platform::EqualsNoCase(type, "warp")) return 0;
  return 2;
}

void Settings::SaveDeviceType(int type) const {
  platform::Profile* profile = GetAppProfile();
  if (!profile) return;
  profile->WriteString(kSettingsSection, "DeviceType",
                       type == 0   ? "warp"
                       : type == 1 ? "10"
                                   : "11");
}

void Settings::SaveUpdateCheckTime() const {
  platform::Profile* profile = GetAppProfile();
  if (!profile) return;
  // 100-nanosecond units since 1601-01-01 UTC.
  constexpr uint64_t kUnixEpochIn1601Units = 116444736000000000ull;
  const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  const uint64_t fileTime = kUnixEpochIn1601Units + static_cast<uint64_t>(since1970.count() / 100);
  uint8_t bytes[8];
  for (int k = 0; k < 8; ++k) bytes[k] = static_cast<uint8_t>(fileTime >> (8 * k));
  profile->WriteBinary(kSettingsSection, "UpdateCheckTime", bytes, sizeof(bytes));
}

void Settings::BuildAmbientSoundList() {
  AmbientSounds.clear();
  std::vector<std::string> work;
  if (services_.files) {
    services_.files->ListFilesOfKind(kFileKindSound, GetFullDataPath("data\\sound\\ambient\\"),
                                     work);
    services_.files->ListFilesOfKind(kFileKindSound, GetCustomDataFolder() + "sound\\", work);
  }
  AmbientSounds = work;
  if (!AmbientSound.empty() && detail::HasTextNoCase(AmbientSound, "Custom Data\\")) {
    const std::string title = GetFileTitle(AmbientSound);
    const bool listed = std::any_of(work.begin(), work.end(), [&](const std::string& entry) {
      return platform::EqualsNoCase(GetFileTitle(entry), title);
    });
    if (!listed) AmbientSounds.push_back(AmbientSound);
  }
  std::stable_sort(AmbientSounds.begin(), AmbientSounds.end());
  AmbientSounds.insert(AmbientSounds.begin(), {"None", "Default"});
}

void Settings::BuildMovieMusicList() {
  MovieMusic.clear();
  if (services_.files) {
    services_.files->ListFilesOfKind(kFileKindVideo, GetFullDataPath("data\\movie\\"), MovieMusic);
    services_.files->ListFilesOfKind(kFileKindVideo, GetCustomDataFolder() + "movie\\Custom\\",
                                     MovieMusic);
  }
  std::stable_sort(MovieMusic.begin(), MovieMusic.end());
  MovieMusic.insert(MovieMusic.begin(), "None");
}

void Settings::GetAmbientSoundNames(std::vector<std::string>& list) const {
  for (const std::string& entry : AmbientSounds) list.push_back(MakeRelativeDataPath(entry));
}

std::string Settings::GetAmbientSoundPath(bool usePreset) const {
  if (usePreset && platform::EqualsNoCase(AmbientSound, "default")) {
    // A design may hold any hour; the preset table has 24.
    const int hour = std::isfinite(HourOfDay) ? std::clamp(static_cast<int>(HourOfDay), 0, 23) : 0;
    return TimeOfDayPresets[hour].SoundPath;
  }
  if (platform::EqualsNoCase(AmbientSound, "none")) return {};
  if (!platform::EqualsNoCase(AmbientSound, "default") &&
      !(services_.files && services_.files->Exists(GetFullDataPath(AmbientSound))))
    return {};
  return AmbientSound;
}

}  // namespace caldrix
