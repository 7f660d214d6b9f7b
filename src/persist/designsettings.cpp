// The design file's "[Settings]" block: the design settings of the program's Settings
// object, one line per setting in a fixed order, then the design's location.

#include <cmath>
#include <numbers>

#include "foundation/log.h"
#include "foundation/numbertext.h"
#include "persist/datastream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/settingsvalues.h"

namespace caldrix {

namespace {

constexpr std::string_view kBlockKey = "[Settings]";
constexpr int32_t kBlockVersion = 606;

enum class Form : uint8_t {
  kInt,
  kBool,           // "0"/"1"; true when above 0
  kUInt,           // "%u", read as 64 bits and kept as the low 32
  kSwappedColour,  // "%u" of the colour with red and blue exchanged
  kFloat,
  kFloat2,
  kFloat3,
  kInt2,
  kText,
  kPath,
  kLegacy,           // read only, at the place older writers put it; the value is dropped
  kTerrainRes,       // legacy resolution: "0" written, mapped on reading
  kPortrait,         // `Orientation` as a flag
  kShadowOffset,     // hundredths
  kSimPaused,        // the application's simulation pause
  kLegacyFarDetail,  // "RenderTerrainDetail": older name of `AddTerrainFarDetail`
};

// One line of the block. `keep` means a missing line leaves the field as it is; otherwise the
// field takes `missing`.
struct Row {
  std::string_view key;
  Form form;
  bool keep = true;
  double missing = 0.0;
  bool Settings::*flag = nullptr;
  int32_t Settings::*number = nullptr;
  uint32_t Settings::*bits = nullptr;
  float Settings::*real = nullptr;
  std::array<float, 2> Settings::*real2 = nullptr;
  Point3 Settings::*real3 = nullptr;
  std::array<int32_t, 2> Settings::*number2 = nullptr;
  std::string Settings::*text = nullptr;
};

constexpr Row I(std::string_view k, int32_t Settings::*f) {
  return {k, Form::kInt, true, 0, nullptr, f};
}
constexpr Row IOr(std::string_view k, int32_t Settings::*f, double m) {
  return {k, Form::kInt, false, m, nullptr, f};
}
constexpr Row B(std::string_view k, bool Settings::*f) { return {k, Form::kBool, true, 0, f}; }
constexpr Row BOr(std::string_view k, bool Settings::*f, double m) {
  return {k, Form::kBool, false, m, f};
}
constexpr Row U(std::string_view k, uint32_t Settings::*f) {
  return {k, Form::kUInt, true, 0, nullptr, nullptr, f};
}
constexpr Row UOr(std::string_view k, uint32_t Settings::*f, double m) {
  return {k, Form::kUInt, false, m, nullptr, nullptr, f};
}
constexpr Row C(std::string_view k, uint32_t Settings::*f) {
  return {k, Form::kSwappedColour, true, 0, nullptr, nullptr, f};
}
constexpr Row F(std::string_view k, float Settings::*f) {
  return {k, Form::kFloat, true, 0, nullptr, nullptr, nullptr, f};
}
constexpr Row FOr(std::string_view k, float Settings::*f, double m) {
  return {k, Form::kFloat, false, m, nullptr, nullptr, nullptr, f};
}
constexpr Row F2(std::string_view k, std::array<float, 2> Settings::*f) {
  return {k, Form::kFloat2, true, 0, nullptr, nullptr, nullptr, nullptr, f};
}
constexpr Row F3(std::string_view k, Point3 Settings::*f, bool keep = true) {
  return {k, Form::kFloat3, keep, 0, nullptr, nullptr, nullptr, nullptr, nullptr, f};
}
constexpr Row I2(std::string_view k, std::array<int32_t, 2> Settings::*f) {
  return {k, Form::kInt2, true, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, f};
}
constexpr Row T(std::string_view k, std::string Settings::*f, bool keep = true) {
  return {k,       Form::kText, keep,    0,       nullptr, nullptr,
          nullptr, nullptr,     nullptr, nullptr, nullptr, f};
}
constexpr Row P(std::string_view k, std::string Settings::*f, bool keep = true) {
  return {k,       Form::kPath, keep,    0,       nullptr, nullptr,
          nullptr, nullptr,     nullptr, nullptr, nullptr, f};
}
constexpr Row Legacy(std::string_view k) { return {k, Form::kLegacy}; }

// The block after its header, in file order, legacy keys at the places older writers put them.
const Row kRows[] = {
    Legacy("FullScreenRes"),
    I2("MovieRes", &Settings::MovieRes),
    Legacy("ShadowQuality"),
    F2("TWViewFactors", &Settings::TWViewFactors),
    F("TWViewWalkHeight", &Settings::TWViewWalkHeight),
    I("TWType", &Settings::TWType),
    T("TWCameraName", &Settings::TWCameraName, false),
    B("AutoDim", &Settings::AutoDim),
    B("AngleSnap", &Settings::AngleSnap),
    B("SnapEnabled", &Settings::SnapEnabled),
    U("SnapTypes", &Settings::SnapTypes),
    B("ShowSnapTips", &Settings::ShowSnapTips),
    F("GridSize", &Settings::GridSize),
    F("AngleSnapSize", &Settings::AngleSnapSize),
    B("ShowGrid", &Settings::ShowGrid),
    P("AmbientSound", &Settings::AmbientSound),
    I("SoundVolume", &Settings::SoundVolume),
    Legacy("TimeOfDay"),
    I("WindAmt", &Settings::WindAmt),
    I("WildlifeAmt", &Settings::WildlifeAmt),
    {"TerrainRes", Form::kTerrainRes, false},
    IOr("TerrainResIndex", &Settings::TerrainResIndex, 0),
    F3("CompassPos", &Settings::CompassPos),
    F("CompassAngle", &Settings::CompassAngle),
    F("CompassSize", &Settings::CompassSize),
    F("PrintScaleWorld", &Settings::PrintScaleWorld),
    F("PrintScalePaper", &Settings::PrintScalePaper),
    C("GridColor", &Settings::GridColor),
    I("PlantGrowth", &Settings::PlantGrowth),
    Legacy("BackPicEnabled"),
    P("BackPicTex", &Settings::BackPicTex, false),
    F2("DrawingSize", &Settings::DrawingSize),
    {"Portrait", Form::kPortrait, false},
    C("GridMajorColor", &Settings::GridMajorColor),
    I("GridMajorLines", &Settings::GridMajorLines),
    I("PrinterOutput", &Settings::PrinterOutput),
    I2("PrinterOutputFitPages", &Settings::PrinterOutputFitPages),
    B("PrintBW", &Settings::PrintBW),
    B("PrintGrid", &Settings::PrintGrid),
    B("PrintCropMarks", &Settings::PrintCropMarks),
    I("PrintQuality", &Settings::PrintQuality),
    I("PhotoTimeOfDay", &Settings::PhotoTimeOfDay),
    U("PhotoAmbientColor0", &Settings::PhotoAmbientColor0),
    B("PhotoLights0", &Settings::PhotoLights0),
    B("PhotoShadows0", &Settings::PhotoShadows0),
    F2("PhotoShadowAngles0", &Settings::PhotoShadowAngles0),
    F("PhotoShadowIntensity0", &Settings::PhotoShadowIntensity0),
    U("PhotoAmbientColor1", &Settings::PhotoAmbientColor1),
    B("PhotoLights1", &Settings::PhotoLights1),
    B("PhotoShadows1", &Settings::PhotoShadows1),
    F2("PhotoShadowAngles1", &Settings::PhotoShadowAngles1),
    F("PhotoShadowIntensity1", &Settings::PhotoShadowIntensity1),
    B("FireEnabled", &Settings::FireEnabled),
    Legacy("SunRays"),
    F3("RulerOrigin", &Settings::RulerOrigin, false),
    {"RenderTerrainDetail", Form::kLegacyFarDetail},
    F("TerrainMaterialSize", &Settings::TerrainMaterialSize),
    F("TerrainMaterialAngle", &Settings::TerrainMaterialAngle),
    Legacy("PrintTerrain"),
    I2("RenderToFileRes", &Settings::RenderToFileRes),
    Legacy("RenderToFileQuality"),
    F("PerspFov", &Settings::PerspFov),
    B("PlanShadowsEnabled", &Settings::PlanShadowsEnabled),
    {"PlanShadowOffset", Form::kShadowOffset},
    I("PlanShadowDarkness", &Settings::PlanShadowDarkness),
    B("PlanShadowsUseCustomDir", &Settings::PlanShadowsUseCustomDir),
    I("PlanShadowsCustomDir", &Settings::PlanShadowsCustomDir),
    I("RenderToFileStyle", &Settings::RenderToFileStyle),  // searched for ahead
    F("MovieFps", &Settings::MovieFps),
    B("DisableGridSnapWhenHidden", &Settings::DisableGridSnapWhenHidden),
    B("DisableInactiveLayers", &Settings::DisableInactiveLayers),
    I("SnapTolerance", &Settings::SnapTolerance),
    I("MovieBitrate", &Settings::MovieBitrate),
    Legacy("TerrainOverheadLighting"),
    UOr("Season", &Settings::Season, 4),
    B("FallingLeavesEnabled", &Settings::FallingLeavesEnabled),
    Legacy("SkyType"),
    P("Skyline", &Settings::Skyline),
    BOr("AddSkyline", &Settings::AddSkyline, 0),
    F("SkylineSize", &Settings::SkylineSize),
    F("SkylineAngle", &Settings::SkylineAngle),
    I("TWWalkSpeed", &Settings::TWWalkSpeed),
    I("TWRunSpeed", &Settings::TWRunSpeed),
    Legacy("SSAO"),
    F("HourOfDay", &Settings::HourOfDay),
    T("SkyStyle", &Settings::SkyStyle),
    U("MoonStyle", &Settings::MoonStyle),
    Legacy("3DGrassEnabled"),
    C("TerrainWallColor", &Settings::TerrainWallColor),
    I("MovieFormat", &Settings::MovieFormat),
    I("MovieType", &Settings::MovieType),
    I("RenderToFileType", &Settings::RenderToFileType),
    U("RP_Design", &Settings::RP_Design),
    U("RP_Tervalo", &Settings::RP_Tervalo),
    U("RP_Movie", &Settings::RP_Movie),
    U("RP_Screenshot", &Settings::RP_Screenshot),
    B("Vig", &Settings::Vig),
    F("VigSize", &Settings::VigSize),
    C("VigColor", &Settings::VigColor),
    F("VigIntens", &Settings::VigIntens),
    B("Fog", &Settings::Fog),
    F("FogStart", &Settings::FogStart),
    F("FogHeight", &Settings::FogHeight),
    F("FogAmt", &Settings::FogAmt),
    BOr("UseCustomFogColor", &Settings::UseCustomFogColor, 0),
    C("CustomFogColor", &Settings::CustomFogColor),
    B("Dof", &Settings::Dof),
    F("DofStart", &Settings::DofStart),
    F("DofRange", &Settings::DofRange),
    F("DofBlur", &Settings::DofBlur),
    B("PlanarGrid", &Settings::PlanarGrid),
    BOr("AddSnow", &Settings::AddSnow, 0),
    I("SnowLevel", &Settings::SnowLevel),
    IOr("SnowPatchDensity", &Settings::SnowPatchDensity, 0),
    IOr("SnowPatchSize", &Settings::SnowPatchSize, 0),
    I("Snowfall", &Settings::Snowfall),
    IOr("CS_Exp", &Settings::CS_Exp, 0),
    IOr("CS_Con", &Settings::CS_Con, 0),
    IOr("CS_Sat", &Settings::CS_Sat, -20),
    IOr("CS_Blm", &Settings::CS_Blm, 0),
    IOr("CS_Amb", &Settings::CS_Amb, 0),
    IOr("CS_Ton", &Settings::CS_Ton, 0),
    IOr("CS_Cbr", &Settings::CS_Cbr, 0),
    IOr("CS_Cbg", &Settings::CS_Cbg, 0),
    IOr("CS_Cbb", &Settings::CS_Cbb, 0),
    IOr("CS_Wba", &Settings::CS_Wba, 6500),
    {"SimPaused", Form::kSimPaused, false},
    B("ShowSnapAids", &Settings::ShowSnapAids),
    B("AddTerrainNearDetail", &Settings::AddTerrainNearDetail),
    B("AddTerrainFarDetail", &Settings::AddTerrainFarDetail),
    I("RenderToPdfQuality", &Settings::RenderToPdfQuality),
    BOr("RenderToFilePt", &Settings::RenderToFilePt, 0),
    IOr("RenderToFilePtSamples", &Settings::RenderToFilePtSamples, 64),
    IOr("DwgPlantSymbol", &Settings::DwgPlantSymbol, 1),
    BOr("DwgPlanView", &Settings::DwgPlanView, 1),
    IOr("DwgPlanFade", &Settings::DwgPlanFade, 50),
    FOr("MovieSoundFade", &Settings::MovieSoundFade, 2),
    FOr("GridAngle", &Settings::GridAngle, 0),
};

uint32_t SwapRedBlue(uint32_t colour) {
  return (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
}

std::string JoinFloats(const float* values, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text.push_back(',');
    text += detail::FormatFloatExact(values[i]);
  }
  return text;
}

// Hundredths of the plan shadow offset. Truncation is the stored form; the small allowance
// keeps an offset such as 0.29, whose float lies just below 0.29, from losing a hundredth.
int32_t ShadowOffsetHundredths(float offset) {
  const double scaled = static_cast<double>(offset) * 100.0;
  if (!std::isfinite(scaled)) return 0;
  const double nudged = scaled + (scaled < 0 ? -1e-4 : 1e-4);
  return static_cast<int32_t>(std::clamp(std::trunc(nudged), -2147483648.0, 2147483647.0));
}

void WriteRow(PersistStream& stream, const Settings& s, const Row& row) {
  switch (row.form) {
    case Form::kInt:
      stream.WriteInt(row.key, s.*row.number);
      break;
    case Form::kBool:
      stream.WriteInt(row.key, (s.*row.flag) ? 1 : 0);
      break;
    case Form::kUInt:
      stream.WriteUInt(row.key, s.*row.bits);
      break;
    case Form::kSwappedColour:
      stream.WriteUInt(row.key, SwapRedBlue(s.*row.bits));
      break;
    case Form::kFloat:
      stream.WriteEntry(row.key, detail::FormatFloatExact(s.*row.real));
      break;
    case Form::kFloat2:
      stream.WriteEntry(row.key, JoinFloats((s.*row.real2).data(), 2));
      break;
    case Form::kFloat3: {
      const Point3& p = s.*row.real3;
      const float values[3] = {p.x, p.y, p.z};
      stream.WriteEntry(row.key, JoinFloats(values, 3));
      break;
    }
    case Form::kInt2: {
      const auto& pair = s.*row.number2;
      stream.WriteEntry(row.key, StringPrintf("%d,%d", pair[0], pair[1]));
      break;
    }
    case Form::kText:
      stream.WriteString(row.key, s.*row.text);
      break;
    case Form::kPath:
      stream.WritePath(row.key, s.*row.text);
      break;
    case Form::kTerrainRes:
      stream.WriteEntry(row.key, "0");
      break;
    case Form::kPortrait:
      stream.WriteInt(row.key, s.Orientation == 1 ? 1 : 0);
      break;
    case Form::kShadowOffset:
      stream.WriteInt(row.key, ShadowOffsetHundredths(s.PlanShadowOffset));
      break;
    case Form::kSimPaused: {
      const auto& paused = s.services().isSimulationPaused;
      stream.WriteInt(row.key, paused && paused() ? 1 : 0);
      break;
    }
    case Form::kLegacy:
    case Form::kLegacyFarDetail:
      break;  // never written
  }
}

void LogUnreadList(std::string_view key, const std::string& text) {
  LogWarning("Settings value '%.*s' does not hold its numbers ('%s'); the rest kept",
             static_cast<int>(key.size()), key.data(), text.c_str());
}

// What the reader collects besides the fields.
struct BlockState {
  float terrainRes = 0.0f;
  bool simPaused = false;
};

void ReadRow(PersistStream& stream, Settings& s, const Row& row, BlockState& state) {
  std::string text;
  switch (row.form) {
    case Form::kInt: {
      int32_t value = s.*row.number;
      if (!stream.ReadInt(row.key, value) && !row.keep) value = static_cast<int32_t>(row.missing);
      s.*row.number = value;
      break;
    }
    case Form::kBool: {
      int32_t value = 0;
      if (stream.ReadInt(row.key, value))
        s.*row.flag = value > 0;
      else if (!row.keep)
        s.*row.flag = row.missing != 0;
      break;
    }
    case Form::kUInt:
    case Form::kSwappedColour: {
      uint32_t value = 0;
      if (stream.ReadUInt(row.key, value))
        s.*row.bits = row.form == Form::kSwappedColour ? SwapRedBlue(value) : value;
      else if (!row.keep)
        s.*row.bits = static_cast<uint32_t>(row.missing);
      break;
    }
    case Form::kFloat:
      if (stream.ReadString(row.key, text)) {
        detail::TakeFinite(row.key, text, s.*row.real);
      } else if (!row.keep) {
        s.*row.real = static_cast<float>(row.missing);
      }
      break;
    case Form::kFloat2:
    case Form::kFloat3: {
      float values[3];
      const int count = row.form == Form::kFloat2 ? 2 : 3;
      if (row.form == Form::kFloat2) {
        values[0] = (s.*row.real2)[0], values[1] = (s.*row.real2)[1];
      } else {
        const Point3& p = s.*row.real3;
        values[0] = p.x, values[1] = p.y, values[2] = p.z;
      }
      if (stream.ReadString(row.key, text)) {
        if (detail::ScanFloats(text, values, count) < count) LogUnreadList(row.key, text);
      } else if (!row.keep) {
        values[0] = values[1] = values[2] = static_cast<float>(row.missing);
      }
      if (row.form == Form::kFloat2)
        s.*row.real2 = {values[0], values[1]};
      else
        s.*row.real3 = {values[0], values[1], values[2]};
      break;
    }
    case Form::kInt2:
      if (stream.ReadString(row.key, text)) detail::ScanInts(text, (s.*row.number2).data(), 2);
      break;
    case Form::kText:
    case Form::kPath:
      if (stream.ReadString(row.key, text)) {
        if (row.form == Form::kPath && !text.empty()) stream.MountCustomData(text);
        s.*row.text = text;
      } else if (!row.keep) {
        (s.*row.text).clear();
      }
      break;
    case Form::kLegacy:
      stream.ReadValue(row.key);
      break;
    case Form::kLegacyFarDetail: {
      int32_t value = 0;
      if (stream.ReadInt(row.key, value)) s.AddTerrainFarDetail = value > 0;
      break;
    }
    case Form::kTerrainRes:
      state.terrainRes = 0.0f;
      detail::ReadFiniteFloat(stream, row.key, state.terrainRes);
      break;
    case Form::kPortrait: {
      int32_t value = 0;
      stream.ReadInt(row.key, value);
      s.Orientation = value > 0 ? 1 : 0;
      break;
    }
    case Form::kShadowOffset: {
      int32_t value = 0;
      if (stream.ReadInt(row.key, value)) s.PlanShadowOffset = static_cast<float>(value) / 100.0f;
      break;
    }
    case Form::kSimPaused: {
      int32_t value = 0;
      stream.ReadInt(row.key, value);
      state.simPaused = value > 0;
      break;
    }
  }
}

bool Near(float value, float target) { return std::fabs(value - target) <= 0.00001f; }

}  // namespace

void Settings::SaveDesignSettings(PersistStream& stream) const {
  stream.WriteInt(kBlockKey, kBlockVersion);
  for (const Row& row : kRows) WriteRow(stream, *this, row);
  Location.Save(stream);
}

void Settings::LoadDesignSettings(PersistStream& stream) {
  DataStream* data = stream.stream();
  if (!data) return;
  const uint64_t start = data->Tell();
  if (!stream.SeekKey(kBlockKey)) {
    data->Seek(start);
    return;
  }
  int32_t version = 0;
  stream.ReadInt(kBlockKey, version);

  BlockState state;
  for (const Row& row : kRows) {
    if (row.number == &Settings::RenderToFileStyle) {
      // Other editions put extra lines before this key: look for it ahead, but never past
      // the block's end for good, so that a block without it still reads on.
      const uint64_t here = data->Tell();
      if (!stream.SeekKey(row.key)) data->Seek(here);
    }
    ReadRow(stream, *this, row, state);
  }
  Location.Load(stream);

  GridColor = (GridColor & 0x00FFFFFFu) | 0x80000000u;
  GridMajorColor |= 0xFF000000u;
  if (state.terrainRes > 0.0f) {
    if (Near(state.terrainRes, 4.0f))
      TerrainResIndex = 4;
    else if (Near(state.terrainRes, 6.0f))
      TerrainResIndex = 3;
    else if (Near(state.terrainRes, 8.0f))
      TerrainResIndex = 2;
  }
  if (services_.setSimulationPaused) services_.setSimulationPaused(state.simPaused);

  if (version < kBlockVersion) {
    RenderToFileStyle = 0;
    MovieBitrate = 50000;
    if (detail::HasTextNoCase(AmbientSound, "Custom Data\\") &&
        !(services_.isPlayableWave && services_.isPlayableWave(AmbientSound)))
      AmbientSound.clear();
    if (detail::HasTextNoCase(Skyline, "data\\skyline\\Skyline")) {
      // Older writers kept the skyline pictures as ".tga"; the library now has ".dds".
      for (size_t at = 0; at + 4 <= Skyline.size(); ++at)
        if (detail::HasTextNoCase(std::string_view(Skyline).substr(at, 4), ".tga"))
          Skyline.replace(at, 4, ".dds");
    }
  }
  if (services_.setPrinterOrientation) services_.setPrinterOrientation(Orientation);
  ApplyForcedValues();
}

}  // namespace caldrix
