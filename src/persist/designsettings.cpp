// The design file's "[Settings]" block: the design settings of the program's Settings
// object, one line per setting in a fixed order, then the design's location.

#include <cmath>
#include <numbers>

#include "foundation/hash64.h"
#include "foundation/log.h"
#include "foundation/math/colorbytes.h"
#include "foundation/text/numbertext.h"
#include "persist/datastream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/settingsvalues.h"

namespace caldrix {

namespace {

constexpr std::string_view kBlockKey = "[Settings]";
// SaveDesignSettings stamps each block with this number, and LoadDesignSettings runs its upgrade
// steps on a block with a lower one. Raising it sends designs saved as 606 through those steps
// too, which would reset their `RenderToFileStyle` and `MovieBitrate`.
constexpr int32_t kBlockVersion = 606;

// The form picks the case in both WriteBlockRow and ReadBlockRow, and with it the member pointer
// of BlockRow that is followed. Form and pointer must match, or a null member pointer is followed;
// the Row helpers below set the two together for that reason.
enum class BlockForm : uint8_t {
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
struct BlockRow {
  std::string_view key;
  BlockForm form;
  bool keep = true;
  // A double holds every int32_t, uint32_t and float value exactly, so one member serves all
  // numeric forms; ReadBlockRow casts it to the field's type. Text rows ignore it and are cleared
  // instead.
  double missing = 0.0;
  // A row tied directly to a field sets just one of these pointers, the one its form uses. Rows
  // with a form of their own, such as kPortrait or kSimPaused, leave them all null and name their
  // target in the read and write cases.
  bool Settings::*flag = nullptr;
  int32_t Settings::*number = nullptr;
  uint32_t Settings::*bits = nullptr;
  float Settings::*real = nullptr;
  std::array<float, 2> Settings::*real2 = nullptr;
  Point3 Settings::*real3 = nullptr;
  std::array<int32_t, 2> Settings::*number2 = nullptr;
  std::string Settings::*text = nullptr;
};

// The helpers fill BlockRow by position, so the run of nullptr stands for the pointers before the
// wanted one. A new member placed between the existing ones needs a matching entry in each helper
// that reaches past it.
constexpr BlockRow RowInt(std::string_view k, int32_t Settings::*f) {
  return {k, BlockForm::kInt, true, 0, nullptr, f};
}
// The "Or" helpers turn `keep` off, so a design without the line gets a fixed value rather than
// whatever the Settings object held before the load.
constexpr BlockRow RowIntOr(std::string_view k, int32_t Settings::*f, double m) {
  return {k, BlockForm::kInt, false, m, nullptr, f};
}
constexpr BlockRow RowBool(std::string_view k, bool Settings::*f) {
  return {k, BlockForm::kBool, true, 0, f};
}
constexpr BlockRow RowBoolOr(std::string_view k, bool Settings::*f, double m) {
  return {k, BlockForm::kBool, false, m, f};
}
constexpr BlockRow RowUInt(std::string_view k, uint32_t Settings::*f) {
  return {k, BlockForm::kUInt, true, 0, nullptr, nullptr, f};
}
constexpr BlockRow RowUIntOr(std::string_view k, uint32_t Settings::*f, double m) {
  return {k, BlockForm::kUInt, false, m, nullptr, nullptr, f};
}
constexpr BlockRow RowColour(std::string_view k, uint32_t Settings::*f) {
  return {k, BlockForm::kSwappedColour, true, 0, nullptr, nullptr, f};
}
constexpr BlockRow RowFloat(std::string_view k, float Settings::*f) {
  return {k, BlockForm::kFloat, true, 0, nullptr, nullptr, nullptr, f};
}
constexpr BlockRow RowFloatOr(std::string_view k, float Settings::*f, double m) {
  return {k, BlockForm::kFloat, false, m, nullptr, nullptr, nullptr, f};
}
constexpr BlockRow RowFloat2(std::string_view k, std::array<float, 2> Settings::*f) {
  return {k, BlockForm::kFloat2, true, 0, nullptr, nullptr, nullptr, nullptr, f};
}
// With `keep` off, a missing line sets all three coordinates to 0, as for `RulerOrigin`, which
// then goes back to 0,0,0.
constexpr BlockRow RowFloat3(std::string_view k, Point3 Settings::*f, bool keep = true) {
  return {k, BlockForm::kFloat3, keep, 0, nullptr, nullptr, nullptr, nullptr, nullptr, f};
}
constexpr BlockRow RowInt2(std::string_view k, std::array<int32_t, 2> Settings::*f) {
  return {k, BlockForm::kInt2, true, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, f};
}
// With `keep` off, a missing line empties the text, so the camera name of a design loaded earlier
// does not carry over.
constexpr BlockRow RowText(std::string_view k, std::string Settings::*f, bool keep = true) {
  return {k,       BlockForm::kText, keep,    0,       nullptr, nullptr,
          nullptr, nullptr,          nullptr, nullptr, nullptr, f};
}
constexpr BlockRow RowPath(std::string_view k, std::string Settings::*f, bool keep = true) {
  return {k,       BlockForm::kPath, keep,    0,       nullptr, nullptr,
          nullptr, nullptr,          nullptr, nullptr, nullptr, f};
}
constexpr BlockRow RowLegacy(std::string_view k) { return {k, BlockForm::kLegacy}; }

// The block after its header, in file order, legacy keys at the places older writers put them.
const BlockRow kRows[] = {
    RowLegacy("FullScreenRes"),
    RowInt2("MovieRes", &Settings::MovieRes),
    RowLegacy("ShadowQuality"),
    RowFloat2("TWViewFactors", &Settings::TWViewFactors),
    RowFloat("TWViewWalkHeight", &Settings::TWViewWalkHeight),
    RowInt("TWType", &Settings::TWType),
    RowText("TWCameraName", &Settings::TWCameraName, false),
    RowBool("AutoDim", &Settings::AutoDim),
    RowBool("AngleSnap", &Settings::AngleSnap),
    RowBool("SnapEnabled", &Settings::SnapEnabled),
    RowUInt("SnapTypes", &Settings::SnapTypes),
    RowBool("ShowSnapTips", &Settings::ShowSnapTips),
    RowFloat("GridSize", &Settings::GridSize),
    RowFloat("AngleSnapSize", &Settings::AngleSnapSize),
    RowBool("ShowGrid", &Settings::ShowGrid),
    RowPath("AmbientSound", &Settings::AmbientSound),
    RowInt("SoundVolume", &Settings::SoundVolume),
    RowLegacy("TimeOfDay"),
    RowInt("WindAmt", &Settings::WindAmt),
    RowInt("WildlifeAmt", &Settings::WildlifeAmt),
    {"TerrainRes", BlockForm::kTerrainRes, false},
    RowIntOr("TerrainResIndex", &Settings::TerrainResIndex, 0),
    RowFloat3("CompassPos", &Settings::CompassPos),
    RowFloat("CompassAngle", &Settings::CompassAngle),
    RowFloat("CompassSize", &Settings::CompassSize),
    RowFloat("PrintScaleWorld", &Settings::PrintScaleWorld),
    RowFloat("PrintScalePaper", &Settings::PrintScalePaper),
    RowColour("GridColor", &Settings::GridColor),
    RowInt("PlantGrowth", &Settings::PlantGrowth),
    RowLegacy("BackPicEnabled"),
    RowPath("BackPicTex", &Settings::BackPicTex, false),
    RowFloat2("DrawingSize", &Settings::DrawingSize),
    {"Portrait", BlockForm::kPortrait, false},
    RowColour("GridMajorColor", &Settings::GridMajorColor),
    RowInt("GridMajorLines", &Settings::GridMajorLines),
    RowInt("PrinterOutput", &Settings::PrinterOutput),
    RowInt2("PrinterOutputFitPages", &Settings::PrinterOutputFitPages),
    RowBool("PrintBW", &Settings::PrintBW),
    RowBool("PrintGrid", &Settings::PrintGrid),
    RowBool("PrintCropMarks", &Settings::PrintCropMarks),
    RowInt("PrintQuality", &Settings::PrintQuality),
    RowInt("PhotoTimeOfDay", &Settings::PhotoTimeOfDay),
    RowUInt("PhotoAmbientColor0", &Settings::PhotoAmbientColor0),
    RowBool("PhotoLights0", &Settings::PhotoLights0),
    RowBool("PhotoShadows0", &Settings::PhotoShadows0),
    RowFloat2("PhotoShadowAngles0", &Settings::PhotoShadowAngles0),
    RowFloat("PhotoShadowIntensity0", &Settings::PhotoShadowIntensity0),
    RowUInt("PhotoAmbientColor1", &Settings::PhotoAmbientColor1),
    RowBool("PhotoLights1", &Settings::PhotoLights1),
    RowBool("PhotoShadows1", &Settings::PhotoShadows1),
    RowFloat2("PhotoShadowAngles1", &Settings::PhotoShadowAngles1),
    RowFloat("PhotoShadowIntensity1", &Settings::PhotoShadowIntensity1),
    RowBool("FireEnabled", &Settings::FireEnabled),
    RowLegacy("SunRays"),
    RowFloat3("RulerOrigin", &Settings::RulerOrigin, false),
    {"RenderTerrainDetail", BlockForm::kLegacyFarDetail},
    RowFloat("TerrainMaterialSize", &Settings::TerrainMaterialSize),
    RowFloat("TerrainMaterialAngle", &Settings::TerrainMaterialAngle),
    RowLegacy("PrintTerrain"),
    RowInt2("RenderToFileRes", &Settings::RenderToFileRes),
    RowLegacy("RenderToFileQuality"),
    RowFloat("PerspFov", &Settings::PerspFov),
    RowBool("PlanShadowsEnabled", &Settings::PlanShadowsEnabled),
    {"PlanShadowOffset", BlockForm::kShadowOffset},
    RowInt("PlanShadowDarkness", &Settings::PlanShadowDarkness),
    RowBool("PlanShadowsUseCustomDir", &Settings::PlanShadowsUseCustomDir),
    RowInt("PlanShadowsCustomDir", &Settings::PlanShadowsCustomDir),
    RowInt("RenderToFileStyle", &Settings::RenderToFileStyle),  // searched for ahead
    RowFloat("MovieFps", &Settings::MovieFps),
    RowBool("DisableGridSnapWhenHidden", &Settings::DisableGridSnapWhenHidden),
    RowBool("DisableInactiveLayers", &Settings::DisableInactiveLayers),
    RowInt("SnapTolerance", &Settings::SnapTolerance),
    RowInt("MovieBitrate", &Settings::MovieBitrate),
    RowLegacy("TerrainOverheadLighting"),
    RowUIntOr("Season", &Settings::Season, 4),
    RowBool("FallingLeavesEnabled", &Settings::FallingLeavesEnabled),
    RowLegacy("SkyType"),
    RowPath("Skyline", &Settings::Skyline),
    RowBoolOr("AddSkyline", &Settings::AddSkyline, 0),
    RowFloat("SkylineSize", &Settings::SkylineSize),
    RowFloat("SkylineAngle", &Settings::SkylineAngle),
    RowInt("TWWalkSpeed", &Settings::TWWalkSpeed),
    RowInt("TWRunSpeed", &Settings::TWRunSpeed),
    RowLegacy("SSAO"),
    RowFloat("HourOfDay", &Settings::HourOfDay),
    RowText("SkyStyle", &Settings::SkyStyle),
    RowUInt("MoonStyle", &Settings::MoonStyle),
    RowLegacy("3DGrassEnabled"),
    RowColour("TerrainWallColor", &Settings::TerrainWallColor),
    RowInt("MovieFormat", &Settings::MovieFormat),
    RowInt("MovieType", &Settings::MovieType),
    RowInt("RenderToFileType", &Settings::RenderToFileType),
    RowUInt("RP_Design", &Settings::RP_Design),
    RowUInt("RP_Tervalo", &Settings::RP_Tervalo),
    RowUInt("RP_Movie", &Settings::RP_Movie),
    RowUInt("RP_Screenshot", &Settings::RP_Screenshot),
    RowBool("Vig", &Settings::Vig),
    RowFloat("VigSize", &Settings::VigSize),
    RowColour("VigColor", &Settings::VigColor),
    RowFloat("VigIntens", &Settings::VigIntens),
    RowBool("Fog", &Settings::Fog),
    RowFloat("FogStart", &Settings::FogStart),
    RowFloat("FogHeight", &Settings::FogHeight),
    RowFloat("FogAmt", &Settings::FogAmt),
    RowBoolOr("UseCustomFogColor", &Settings::UseCustomFogColor, 0),
    RowColour("CustomFogColor", &Settings::CustomFogColor),
    RowBool("Dof", &Settings::Dof),
    RowFloat("DofStart", &Settings::DofStart),
    RowFloat("DofRange", &Settings::DofRange),
    RowFloat("DofBlur", &Settings::DofBlur),
    RowBool("PlanarGrid", &Settings::PlanarGrid),
    RowBoolOr("AddSnow", &Settings::AddSnow, 0),
    RowInt("SnowLevel", &Settings::SnowLevel),
    RowIntOr("SnowPatchDensity", &Settings::SnowPatchDensity, 0),
    RowIntOr("SnowPatchSize", &Settings::SnowPatchSize, 0),
    RowInt("Snowfall", &Settings::Snowfall),
    RowIntOr("CS_Exp", &Settings::CS_Exp, 0),
    RowIntOr("CS_Con", &Settings::CS_Con, 0),
    RowIntOr("CS_Sat", &Settings::CS_Sat, -20),
    RowIntOr("CS_Blm", &Settings::CS_Blm, 0),
    RowIntOr("CS_Amb", &Settings::CS_Amb, 0),
    RowIntOr("CS_Ton", &Settings::CS_Ton, 0),
    RowIntOr("CS_Cbr", &Settings::CS_Cbr, 0),
    RowIntOr("CS_Cbg", &Settings::CS_Cbg, 0),
    RowIntOr("CS_Cbb", &Settings::CS_Cbb, 0),
    RowIntOr("CS_Wba", &Settings::CS_Wba, 6500),
    {"SimPaused", BlockForm::kSimPaused, false},
    RowBool("ShowSnapAids", &Settings::ShowSnapAids),
    RowBool("AddTerrainNearDetail", &Settings::AddTerrainNearDetail),
    RowBool("AddTerrainFarDetail", &Settings::AddTerrainFarDetail),
    RowInt("RenderToPdfQuality", &Settings::RenderToPdfQuality),
    RowBoolOr("RenderToFilePt", &Settings::RenderToFilePt, 0),
    RowIntOr("RenderToFilePtSamples", &Settings::RenderToFilePtSamples, 64),
    RowIntOr("DwgPlantSymbol", &Settings::DwgPlantSymbol, 1),
    RowBoolOr("DwgPlanView", &Settings::DwgPlanView, 1),
    RowIntOr("DwgPlanFade", &Settings::DwgPlanFade, 50),
    RowFloatOr("MovieSoundFade", &Settings::MovieSoundFade, 2),
    RowFloatOr("GridAngle", &Settings::GridAngle, 0),
    // Designs saved before the photo camera existed take the default camera.
    RowFloatOr("PhotoEyeHeight", &Settings::PhotoEyeHeight, Settings::kDefaultPhotoEyeHeight),
    RowFloatOr("PhotoHorizon", &Settings::PhotoHorizon, Settings::kDefaultPhotoHorizon),
    RowFloatOr("PhotoFieldOfView", &Settings::PhotoFieldOfView, Settings::kDefaultPhotoFieldOfView),
};

// Puts commas between the values and none at the end, the layout that ScanFloats takes apart again
// in ReadBlockRow. `values` must hold at least `count` floats.
std::string JoinBlockFloats(const float* values, int count) {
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
  // The product is taken in double so that the float's own error stays small and visible: 0.29f
  // gives about 28.9999992, the nudge makes it 29.0000992, and truncation then yields 29 instead
  // of 28.
  const double scaled = static_cast<double>(offset) * 100.0;
  // An infinite or NaN offset is stored as 0, because converting it to an integer is undefined.
  if (!std::isfinite(scaled)) return 0;
  // The nudge points away from zero on both sides, so -0.29 becomes -29 just as 0.29 becomes 29.
  const double nudged = scaled + (scaled < 0 ? -1e-4 : 1e-4);
  // The clamp must come before the cast, since a double outside the int32_t range cannot be
  // converted. An offset of 1e9 scales to 1e11 and is stored as 2147483647.
  return static_cast<int32_t>(std::clamp(std::trunc(nudged), -2147483648.0, 2147483647.0));
}

// Writes at most one line for the row. The value comes from `s`, apart from the constant for
// kTerrainRes and the pause state, which is asked from the services. A new form needs a case here
// and in ReadBlockRow.
void WriteBlockRow(PersistStream& stream, const Settings& s, const BlockRow& row) {
  switch (row.form) {
    case BlockForm::kInt:
      stream.WriteInt(row.key, s.*row.number);
      break;
    case BlockForm::kBool:
      stream.WriteInt(row.key, (s.*row.flag) ? 1 : 0);
      break;
    case BlockForm::kUInt:
      stream.WriteUInt(row.key, s.*row.bits);
      break;
    case BlockForm::kSwappedColour:
      // The exchange is undone by the same call in ReadBlockRow, so the field keeps its own byte
      // order in memory and only the file holds the other one.
      stream.WriteUInt(row.key, SwapRedBlue(s.*row.bits));
      break;
    case BlockForm::kFloat:
      stream.WriteEntry(row.key, detail::FormatFloatExact(s.*row.real));
      break;
    case BlockForm::kFloat2:
      stream.WriteEntry(row.key, JoinBlockFloats((s.*row.real2).data(), 2));
      break;
    case BlockForm::kFloat3: {
      const Point3& p = s.*row.real3;
      // The coordinates are copied into an array because JoinBlockFloats walks consecutive floats,
      // and this way nothing depends on how Point3 is laid out.
      const float values[3] = {p.x, p.y, p.z};
      stream.WriteEntry(row.key, JoinBlockFloats(values, 3));
      break;
    }
    case BlockForm::kInt2: {
      const auto& pair = s.*row.number2;
      stream.WriteEntry(row.key, StringPrintf("%d,%d", pair[0], pair[1]));
      break;
    }
    case BlockForm::kText:
      stream.WriteString(row.key, s.*row.text);
      break;
    case BlockForm::kPath:
      stream.WritePath(row.key, s.*row.text);
      break;
    case BlockForm::kTerrainRes:
      // The constant 0 fails the "above 0" test after loading, so in a file written here the
      // `TerrainResIndex` line alone decides the terrain resolution.
      stream.WriteEntry(row.key, "0");
      break;
    case BlockForm::kPortrait:
      // Only the value 1 counts as portrait; an `Orientation` of 2, say, is written as 0 and comes
      // back as 0.
      stream.WriteInt(row.key, s.Orientation == 1 ? 1 : 0);
      break;
    case BlockForm::kShadowOffset:
      stream.WriteInt(row.key, ShadowOffsetHundredths(s.PlanShadowOffset));
      break;
    case BlockForm::kSimPaused: {
      const auto& paused = s.services().isSimulationPaused;
      // The callback is optional, so it is tested before the call; without one the design is saved
      // as not paused.
      stream.WriteInt(row.key, paused && paused() ? 1 : 0);
      break;
    }
    case BlockForm::kLegacy:
    case BlockForm::kLegacyFarDetail:
      break;  // never written
  }
}

// Only reports; the caller decides what the fields keep. The key goes out with an explicit length
// because a string_view need not end with a null character.
void LogUnreadNumbers(std::string_view key, const std::string& text) {
  LogWarning("Settings value '%.*s' does not hold its numbers ('%s'); the rest kept",
             static_cast<int>(key.size()), key.data(), text.c_str());
}

// What the reader collects besides the fields.
struct BlockReadState {
  // Held back until the whole table is read, because the later `TerrainResIndex` row would
  // overwrite an index set at once. 0 means there is nothing to map.
  float terrainRes = 0.0f;
  // Handed to the services once the table and the location are read. It stays false when the
  // design has no such line.
  bool simPaused = false;
};

// Reads one row into its field, or into `state` where the value can only be used after the whole
// table. When the key is not found, `row.keep` decides for the plain forms between the old value
// and `missing`; the special forms settle it in their own case.
void ReadBlockRow(PersistStream& stream, Settings& s, const BlockRow& row, BlockReadState& state) {
  std::string text;
  switch (row.form) {
    case BlockForm::kInt: {
      // Starting from the field lets the assignment below run in every case: a missing line with
      // `keep` puts the old value back. This needs a failed ReadInt to leave `value` alone.
      // Without `keep`, a missing "CS_Wba" gives 6500.
      int32_t value = s.*row.number;
      if (!stream.ReadInt(row.key, value) && !row.keep) value = static_cast<int32_t>(row.missing);
      s.*row.number = value;
      break;
    }
    case BlockForm::kBool: {
      int32_t value = 0;
      // The flag is true only above 0, so "2" reads as true and "-1" as false. The field is
      // touched only when the line was read or a missing value applies.
      if (stream.ReadInt(row.key, value))
        s.*row.flag = value > 0;
      else if (!row.keep)
        s.*row.flag = row.missing != 0;
      break;
    }
    case BlockForm::kUInt:
    case BlockForm::kSwappedColour: {
      uint32_t value = 0;
      // A value from the file is exchanged back, but `missing` is stored as it stands. A colour
      // row given a missing value would therefore have to state it in the field's own byte order.
      if (stream.ReadUInt(row.key, value))
        s.*row.bits = row.form == BlockForm::kSwappedColour ? SwapRedBlue(value) : value;
      else if (!row.keep)
        s.*row.bits = static_cast<uint32_t>(row.missing);
      break;
    }
    case BlockForm::kFloat:
      // `missing` covers only an absent line. Once the text has been read, TakeFinite alone
      // decides what happens to the field, even if the text is no usable number.
      if (detail::ReadWholeNumberText(stream, row.key, text)) {
        detail::TakeFinite(row.key, text, s.*row.real);
      } else if (!row.keep) {
        s.*row.real = static_cast<float>(row.missing);
      }
      break;
    case BlockForm::kFloat2:
    case BlockForm::kFloat3: {
      float values[3];
      // Both list forms share this case, and for kFloat2 the third array element is never read.
      const int count = row.form == BlockForm::kFloat2 ? 2 : 3;
      if (row.form == BlockForm::kFloat2) {
        // The present field goes in first, so places the list does not fill keep their value:
        // "5,7" for "CompassPos" sets x to 5 and y to 7 and leaves z.
        values[0] = (s.*row.real2)[0], values[1] = (s.*row.real2)[1];
      } else {
        const Point3& p = s.*row.real3;
        values[0] = p.x, values[1] = p.y, values[2] = p.z;
      }
      if (stream.ReadString(row.key, text)) {
        // A short list keeps the rest as it was (older files); more after a whole list is
        // damage, lost on the next save.
        size_t used = 0;
        if (detail::ScanFloats(text, values, count, &used) < count)
          LogUnreadNumbers(row.key, text);
        else
          stream.CheckNumber(row.key, used);
      } else if (!row.keep) {
        values[0] = values[1] = values[2] = static_cast<float>(row.missing);
      }
      if (row.form == BlockForm::kFloat2)
        s.*row.real2 = {values[0], values[1]};
      else
        s.*row.real3 = {values[0], values[1], values[2]};
      break;
    }
    case BlockForm::kInt2:
      if (stream.ReadString(row.key, text)) {
        size_t used = 0;
        // Scans straight into the field, without the local copy used for floats. Only a list with
        // both numbers goes on to the check of what follows them. There is no branch for a missing
        // line, as RowInt2 always keeps.
        if (detail::ScanInts(text, (s.*row.number2).data(), 2, &used) == 2)
          stream.CheckNumber(row.key, used);
      }
      break;
    case BlockForm::kText:
    case BlockForm::kPath:
      if (stream.ReadString(row.key, text)) {
        // An empty path is a valid setting, meaning no sound or picture file is named, so it skips
        // the mounting step and is stored as it is.
        if (row.form == BlockForm::kPath && !text.empty()) stream.MountCustomData(text);
        s.*row.text = text;
      } else if (!row.keep) {
        (s.*row.text).clear();
      }
      break;
    case BlockForm::kLegacy:
      stream.ReadValue(row.key);
      break;
    case BlockForm::kLegacyFarDetail: {
      int32_t value = 0;
      // This row stands before "AddTerrainFarDetail" in the table, so when a design holds both
      // keys the newer one is read later and wins. With neither, the field keeps its value.
      if (stream.ReadInt(row.key, value)) s.AddTerrainFarDetail = value > 0;
      break;
    }
    case BlockForm::kTerrainRes:
      state.terrainRes = 0.0f;
      detail::ReadFiniteFloat(stream, row.key, state.terrainRes);
      break;
    case BlockForm::kPortrait: {
      // Starting at 0 makes a missing line mean not portrait, whatever `Orientation` was before. A
      // number above 1 is brought down to 1.
      int32_t value = 0;
      stream.ReadInt(row.key, value);
      s.Orientation = value > 0 ? 1 : 0;
      break;
    }
    case BlockForm::kShadowOffset: {
      int32_t value = 0;
      // Reverses ShadowOffsetHundredths: 29 becomes 0.29. A missing line leaves the offset alone.
      if (stream.ReadInt(row.key, value)) s.PlanShadowOffset = static_cast<float>(value) / 100.0f;
      break;
    }
    case BlockForm::kSimPaused: {
      int32_t value = 0;
      stream.ReadInt(row.key, value);
      state.simPaused = value > 0;
      break;
    }
  }
}

// The small tolerance accepts a resolution whose text or conversion is slightly off, such as
// 6.000001 for 6, but not 6.1. NaN compares false and matches nothing.
bool NearValue(float value, float target) { return std::fabs(value - target) <= 0.00001f; }

}  // namespace

// Follows the member pointers rather than the forms, so a new row that has a field enters the key
// without a change here. Values go in by table order, which makes moving a row a change to the
// key's input; rows without a pointer add nothing.
void Settings::AddDesignValuesToKey(Hash64& key) const {
  for (const BlockRow& row : kRows) {
    if (row.flag) key.Add(static_cast<int>(this->*row.flag));
    if (row.number) key.Add(this->*row.number);
    if (row.bits) key.Add(this->*row.bits);
    if (row.real) key.Add(this->*row.real);
    if (row.real2) key.Add(this->*row.real2);
    if (row.real3) key.Add(this->*row.real3);
    if (row.number2) key.Add(this->*row.number2);
    if (row.text) {
      key.AddText(this->*row.text);
      // The length marks where a text ends; otherwise "ab" followed by "c" would feed the same
      // characters as "a" followed by "bc".
      key.Add((this->*row.text).size());
    }
  }
}

// Header, table rows and location go out in the order LoadDesignSettings takes them in, so the
// order of kRows is part of the file format.
void Settings::SaveDesignSettings(PersistStream& stream) const {
  stream.WriteInt(kBlockKey, kBlockVersion);
  for (const BlockRow& row : kRows) WriteBlockRow(stream, *this, row);
  Location.Save(stream);
}

// Finds the header, reads the rows and the location, then corrects fields that depend on several
// lines or on the block's version. The corrections must stay after the loop, since reading would
// overwrite them. Without a data stream nothing changes.
void Settings::LoadDesignSettings(PersistStream& stream) {
  DataStream* data = stream.stream();
  if (!data) return;
  const uint64_t start = data->Tell();
  // Stays 0 if the header's number cannot be read, which makes the block count as older and run
  // the upgrade steps below.
  int32_t version = 0;
  // The head where the reading stands (also damaged, when the stream repairs keys), else
  // further on.
  if (!stream.ReadInt(kBlockKey, version)) {
    // Without any header the position is put back for the next reader, and neither the fields nor
    // the services are touched, so the current settings remain.
    if (!stream.SeekKey(kBlockKey)) {
      data->Seek(start);
      return;
    }
    stream.ReadInt(kBlockKey, version);
  }

  BlockReadState state;
  for (const BlockRow& row : kRows) {
    // The row is recognised by its field, not by its key text. Pointing another row at
    // `RenderToFileStyle` would give that row the search ahead as well.
    if (row.number == &Settings::RenderToFileStyle) {
      // Other editions put extra lines before this key: look for it ahead, but never past
      // the block's end for good, so that a block without it still reads on.
      const uint64_t here = data->Tell();
      if (!stream.SeekKey(row.key)) data->Seek(here);
    }
    ReadBlockRow(stream, *this, row, state);
  }
  Location.Load(stream);

  // The top byte is fixed at 0x80 whatever the file held, so 0xFF112233 becomes 0x80112233; the
  // major lines get 0xFF instead. Both apply even when the colour's line was missing.
  GridColor = (GridColor & 0x00FFFFFFu) | 0x80000000u;
  GridMajorColor |= 0xFF000000u;
  // Maps the older resolution to an index: 4 gives 4, 6 gives 3 and 8 gives 2. Any other value
  // leaves the index from the `TerrainResIndex` row, which is 0 when that line is missing.
  if (state.terrainRes > 0.0f) {
    if (NearValue(state.terrainRes, 4.0f))
      TerrainResIndex = 4;
    else if (NearValue(state.terrainRes, 6.0f))
      TerrainResIndex = 3;
    else if (NearValue(state.terrainRes, 8.0f))
      TerrainResIndex = 2;
  }
  // Called for false as well, so loading a design without the line ends a pause left from before.
  if (services_.setSimulationPaused) services_.setSimulationPaused(state.simPaused);

  // Applies to blocks numbered 605 or lower; one with a higher number than this program's is taken
  // as read. The two resets below discard values the table may just have loaded.
  if (version < kBlockVersion) {
    RenderToFileStyle = 0;
    MovieBitrate = 50000;
    // A sound under "Custom Data\" survives only if the service confirms it can be played; with no
    // such service it is cleared. Sounds in other folders are not tested.
    if (detail::HasTextNoCase(AmbientSound, "Custom Data\\") &&
        !(services_.isPlayableWave && services_.isPlayableWave(AmbientSound)))
      AmbientSound.clear();
    // Limits the renaming to the library's own pictures, so a user's ".tga" elsewhere keeps its
    // name. Old and new extension are both four characters long, so replacing during the scan
    // leaves the length and the positions valid.
    if (detail::HasTextNoCase(Skyline, "data\\skyline\\Skyline")) {
      // Older writers kept the skyline pictures as ".tga"; the library now has ".dds".
      for (size_t at = 0; at + 4 <= Skyline.size(); ++at)
        if (detail::HasTextNoCase(std::string_view(Skyline).substr(at, 4), ".tga"))
          Skyline.replace(at, 4, ".dds");
    }
  }
  if (services_.setPrinterOrientation) services_.setPrinterOrientation(Orientation);
  // Runs last so that nothing read or upgraded above can overwrite the values it sets.
  ApplyForcedValues();
}

}  // namespace caldrix
