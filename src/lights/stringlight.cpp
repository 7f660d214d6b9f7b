#include "lights/stringlight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "foundation/curves/curve.h"
#include "foundation/curves/figures.h"
#include "foundation/math/angles.h"
#include "foundation/math/clamp.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/surfaceheight.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "lights/lightsettings.h"
#include "lights/pathlight.h"
#include "lights/stringlightpage.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "outline/shapeeditsettings.h"
#include "persist/persiststream.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/lights/lightshaders.h"
#include "render/shaders/lights/stringlightshaders.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/shadertable.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kSlAddTitleText = 6438;
constexpr uint32_t kSlEditTitleText = 6445;
constexpr int kSlMeshLitShader = 9;
constexpr uint32_t kSlViewMask = 571;
constexpr float kSlNoHeight = 9999999.0f;
constexpr int32_t kSlLengthUnit = 1;
constexpr float kSlCordRadius = 0.1f;
constexpr float kSlKeyTime = 0.1f;

// Per bulb type: body width and length (inches).
struct SlBulbShape {
  float width;
  float length;
};
constexpr SlBulbShape kSlBulbShapes[StringLight::kBulbTypes] = {
    {0.35f, 1.5f}, {0.75f, 1.125f}, {1.0f, 2.0f},  {1.5f, 2.5f},
    {4.0f, 4.0f},  {0.35f, 1.5f},   {1.2f, 12.0f}, {1.0f, 20.0f}};

// Glow sizes (inches, each the side of a square) of the bulb types: the glow sprite's and the
// light around the bulb's.
constexpr float kSlGlowSizes[StringLight::kBulbTypes] = {4, 6, 8, 10, 12, 4, 12, 12};
constexpr float kSlLightSizes[StringLight::kBulbTypes] = {12, 14, 16, 18, 24, 12, 4, 4};

// Icicle strands: bulbs per strand, strand length, first bulb along it.
struct SlStrandPattern {
  int bulbs;
  float length;
  float first;
};
constexpr SlStrandPattern kSlStrands[4] = {
    {7, 18.0f, 0.75f}, {6, 15.0f, 1.6f}, {5, 12.0f, 1.35f}, {4, 9.0f, 1.1f}};

constexpr float kSlDefaultLengths[8][4] = {
    {1.5f, 1.5f, 1.5f, 1.5f},  {1.125f, 1.125f, 1.125f, 1.125f}, {2.0f, 2.0f, 2.0f, 2.0f},
    {2.5f, 2.5f, 2.5f, 2.5f},  {4.0f, 4.0f, 4.0f, 4.0f},         {1.5f, 1.5f, 1.5f, 1.5f},
    {12.0f, 8.0f, 6.0f, 4.0f}, {20.0f, 24.0f, 36.0f, 12.0f}};

int g_stringLightModels = 0;

constexpr CordLightRows kSlRows{StringLight::kProductRow,
                                StringLight::kBrightnessRow,
                                StringLight::kBeamAngleRow,
                                StringLight::kOnTimeRow,
                                StringLight::kElevationRow,
                                StringLight::kClosedRow,
                                StringLight::kShowCordRow,
                                StringLight::kStartRangeRow,
                                StringLight::kEndRangeRow,
                                StringLight::kLineStyleRow,
                                StringLight::kPointTypeRow,
                                StringLight::kHeightRow,
                                StringLight::kDirectionRow,
                                StringLight::kFxSpeedRow,
                                StringLight::kFxOffsetRow,
                                true,
                                12.0f,
                                StringLight::kOptionsGroupRow,
                                StringLight::kLengthRow,
                                StringLight::kEditPointsRow,
                                StringLight::kShapeOptionsRow,
                                4.0f,
                                10219,
                                "StringLight",
                                10254};

// Halves away from zero.
int SlRound(float value) { return static_cast<int>(std::lround(value)); }

float SlLength(const Point3& v) { return std::sqrt(Dot(v, v)); }

Point3 SlUnit(Point3 v) {
  v.Normalize();
  return v;
}

float SlRandomIn(float low, float high) { return low + RandomUnit() * (high - low); }

// The cord's cross-section: six points of a 0.1-inch circle standing across the path.
const std::vector<Point3>& SlCordProfile() {
  static const std::vector<Point3> profile = LightCordProfile(kSlCordRadius, 7);
  return profile;
}

// A bulb body: an ellipsoid `width` across and `length` along `axis` (unit), from `base`.
void SlAddBody(MeshBuilder& builder, const Point3& base, const Point3& axis, float width,
               float length) {
  MeshBuilder sphere(false);
  sphere.AddSphere(0.5f);
  Point3 side = std::fabs(axis.y) < 0.9f ? Cross(axis, {0, 1, 0}) : Cross(axis, {1, 0, 0});
  side = SlUnit(side);
  const Point3 other = SlUnit(Cross(side, axis));
  const Point3 centre = base + axis * (length * 0.5f);
  for (MeshVertex& v : sphere.rawList) {
    const Point3 p = v.position;
    v.position = centre + side * (p.x * width) + axis * (p.y * length) + other * (p.z * width);
    const Point3 n = v.normal;
    v.normal = SlUnit(side * (n.x / width) + axis * (n.y / length) + other * (n.z / width));
  }
  builder.Append(sphere);
}

std::shared_ptr<Material> SlColourMaterial(const Float4& colour, float emission) {
  auto material = std::make_shared<Material>(Material::FromColor(colour, nullptr, 0, -1, true));
  material->shader = kSlMeshLitShader;
  material->pbr[2] = emission;
  material->key = 0;
  return material;
}

void SlAddRows(std::vector<Prop>& props, const StringLight& s, bool forTemplate) {
  const bool t = forTemplate;
  const std::string name = "StringLight";
  s.PutCordLightRows(props, t);
  PutProp(props, Prop::MakeColor(StringLight::kCordColorRow, SwapRedBlue(s.cordColor),
                                 GetResString(10201)));
  s.PutCordOutlineRows(props, t);
  PutProp(props,
          Prop(StringLight::kLightingGroupRow, GetResString(10202), Prop::kGroup, "1", name));
  PutProp(props,
          Prop::MakeFloat(StringLight::kSpacingRow, kSlLengthUnit, s.spacing, 1,
                          StringLight::kMinSpacing, StringLight::kMaxSpacing, GetResString(7096)));
  PutProp(props, Prop::MakeInt(StringLight::kBulbTypeRow, s.bulbType, Prop::kListBox,
                               PathLightListCaption(10203, 10204)));
  const int32_t type = std::clamp(s.bulbType, 0, StringLight::kBulbTypes - 1);
  if (!t) {
    PutProp(props, Prop::MakeInt(StringLight::kNumBulbLenRow, s.numBulbLen - 1, Prop::kListBox,
                                 PathLightListCaption(10220, 10221)));
    for (int i = 0; i < 4; ++i)
      PutProp(props,
              Prop::MakeFloat(StringLight::kBulbLengthRow + i, kSlLengthUnit,
                              s.bulbLengths[static_cast<size_t>(type)][static_cast<size_t>(i)], 1,
                              6, 60, GetResString(10222 + static_cast<uint32_t>(i))));
  }
  PutProp(props, Prop::MakeInt(StringLight::kNumColorsRow, s.numColors - 1, Prop::kListBox,
                               PathLightListCaption(10209, 10210)));
  for (int i = 0; i < 5; ++i)
    PutProp(props, Prop::MakeColor(StringLight::kColorRow + i,
                                   SwapRedBlue(s.colors[static_cast<size_t>(i)]),
                                   GetResString(10211 + static_cast<uint32_t>(i))));
  PutProp(props, Prop::MakeInt(StringLight::kFxTypeRow, s.fxType, Prop::kListBox,
                               PathLightListCaption(10207, 10208)));
  PutProp(props, Prop::MakeFloat(StringLight::kFxSpeedRow, 6, s.fxSpeed, 0, 10, 1000,
                                 GetResString(10114)));
  PutProp(props, Prop::MakeFloat(StringLight::kFxOffsetRow, 5, s.fxOffset, 2, 0, 120,
                                 GetResString(10115)));
}

class CreatorStringLight : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new StringLight(handle); }
  int32_t GetTypeId() const override { return StringLight::TypeId; }
  const char* GetTypeName() const override { return "StringLight"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(StringLight::TypeId);
    if (!props.empty()) return;
    props.push_back(Prop(StringLight::kTitleRow,
                         FormatResString(kSlAddTitleText, StringLight::kNameText), Prop::kTitle));
    AppendObjectTemplate(props);
    // The defaults a new string light shows: C9 bulbs, a 2-inch plan line.
    StringLight defaults{ObjectRef{}};
    defaults.bulbType = 3;
    defaults.lineStyle.width = 2.0f;
    SlAddRows(props, defaults, true);
    RegisterPropTemplate(StringLight::TypeId, &props);
  }
};

}  // namespace

// ---- Effect --------------------------------------------------------------------------------

StringLightEffect SetupStringLightEffect(int32_t bulbType, int32_t& fxType, int32_t numColors) {
  StringLightEffect e;
  e.groups = std::clamp(numColors, 1, 5);
  auto& k = e.keys;
  if (bulbType == 6) {
    fxType = 9;
    e.count = 20;
    k[0] = 1.0f;
    k[1] = 0.75f;
    k[2] = 0.5f;
    k[3] = 0.25f;
    return e;
  }
  if (bulbType == 7) {
    fxType = 10;
    e.count = 30;
    for (int i = 0; i < e.count; ++i) k[static_cast<size_t>(i)] = std::pow(0.5f, i);
    return e;
  }
  if (fxType == 9 || fxType == 10) fxType = 0;
  if (numColors == 1) e.groups = 5;
  const int g = e.groups;
  auto offsets = [&](float step) {
    for (int i = 0; i < g; ++i) e.groupOffsets[static_cast<size_t>(i)] = step * i;
  };
  auto squaredRamp = [](int i, int half) {
    const float x =
        i <= half ? static_cast<float>(i) / half : 1.0f - static_cast<float>(i - half) / half;
    const float c = std::clamp(x, 0.0f, 1.0f);
    return c * c;
  };
  switch (fxType) {
    case 1:
      e.count = 8;
      k[0] = k[1] = k[2] = k[3] = 1.0f;
      e.interpolate = false;
      break;
    case 2:
      if (g > 3) {
        e.count = 2 * g;
        k[0] = 1.0f;
        k[1] = 0.75f;
        k[2] = 0.5f;
        k[3] = 0.25f;
      } else {
        e.count = std::max(3, 2 * g);
        k[0] = k[1] = 1.0f;
        e.interpolate = false;
      }
      offsets(0.2f);
      break;
    case 3:
      e.count = 40;
      for (int i = 0; i < 40; ++i) k[static_cast<size_t>(i)] = squaredRamp(i, 20);
      break;
    case 4:
      e.count = 8 * g;
      k[0] = k[1] = k[2] = k[3] = 1.0f;
      e.interpolate = false;
      offsets(0.8f);
      if (g == 4) std::swap(e.groupOffsets[1], e.groupOffsets[2]);
      if (g == 5) std::swap(e.groupOffsets[1], e.groupOffsets[3]);
      break;
    case 5:
      e.count = SlRound((g - 1 + 3) / 0.1f);
      for (int i = 0; i < 30; ++i) k[static_cast<size_t>(i)] = squaredRamp(i, 15);
      offsets(3.0f);
      break;
    case 6:
      e.count = std::max(3, 2 * g);
      k[0] = k[1] = 1.0f;
      e.interpolate = false;
      offsets(0.2f);
      break;
    case 7:
      e.count = 10;
      for (int i = 0; i < 10; ++i)
        k[static_cast<size_t>(i)] =
            std::clamp(1.0f - std::sin(kPiF * static_cast<float>(i) / 9.0f) + 0.1f, 0.0f, 1.0f);
      break;
    case 8:
      e.count = 18;
      k[0] = k[2] = k[4] = k[6] = 1.0f;
      e.interpolate = false;
      offsets(0.9f);
      break;
    default:
      e.count = 1;
      k[0] = 1.0f;
      break;
  }
  e.count = std::clamp(e.count, 1, StringLightEffect::kMaxKeys);
  return e;
}

float StringLightEffectValue(const StringLightEffect& effect, float clock, float speed,
                             float timeOffset, bool blend) {
  const int n = std::clamp(effect.count, 1, StringLightEffect::kMaxKeys);
  const double p = ((static_cast<double>(clock) + 100.0) * speed / 100.0 + timeOffset) * 10.0;
  if (!std::isfinite(p)) return effect.keys[0];
  const double whole = std::floor(p);
  const double f = p - whole;
  auto wrap = [n](double j) {
    const double m = std::fmod(j, static_cast<double>(n));
    return static_cast<size_t>(m < 0 ? m + n : m);
  };
  const float a = effect.keys[wrap(whole)];
  const float b = effect.keys[wrap(whole + 1.0)];
  if (!effect.interpolate) return a;
  if (!blend) return f > 0.0 ? b : a;
  return a + (b - a) * static_cast<float>(f);
}

// ---- Object --------------------------------------------------------------------------------

ControlCreator& GetCreatorStringLight() {
  static CreatorStringLight creator;
  return creator;
}

StringLight::StringLight(const ObjectRef& handle)
    : CordLight(handle, kSlRows, kNameText, kSlViewMask,
                "StringLight" + std::to_string(++g_stringLightModels)) {
  bulbModel_ = std::make_unique<Model>("StringLightBulbs" + std::to_string(g_stringLightModels));
  bulbModel_->AddRef();
  bulbModel_->ResetRoot();
  for (size_t r = 0; r < 8; ++r)
    for (size_t c = 0; c < 4; ++c) bulbLengths[r][c] = kSlDefaultLengths[r][c];
}

StringLight::~StringLight() { bulbModel_->Release(); }

void StringLight::ClampSettings() {
  numColors = std::clamp(numColors, 1, 5);
  numBulbLen = std::clamp(numBulbLen, 1, 4);
  bulbType = std::clamp(bulbType, 0, kBulbTypes - 1);
  fxType = std::clamp(fxType, 0, 10);
  spacing = ClampFinite(spacing, kMinSpacing, kMaxSpacing);
  for (auto& row : bulbLengths)
    for (float& length : row) length = ClampFinite(length, 0.0f, 60.0f);
  if (!std::isfinite(fxSpeed)) fxSpeed = 100.0f;
  if (!std::isfinite(fxOffset)) fxOffset = 0.0f;
}

void StringLight::InitFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                               bool closed, float height) {
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  TakeCordTemplate(props);
  const Prop* show = FindRowOf(props, kShowCordRow);
  showCord = show ? RowValueWhole(show->value) > 0 : true;
  const Prop* cord = FindRowOf(props, kCordColorRow);
  cordColor = cord ? SwapRedBlue(static_cast<uint32_t>(ParseCInteger(cord->value))) : 0xFFFFFFFFu;
  fxType = static_cast<int32_t>(PathLightTemplateFloat(props, kFxTypeRow, 0.0f));
  fxOffset = PathLightTemplateFloat(props, kFxOffsetRow, 0.0f);
  fxSpeed = PathLightTemplateFloat(props, kFxSpeedRow, 100.0f);
  // The panel offers bulbs and colours on the tool too, so a new string takes them.
  spacing = PathLightTemplateFloat(props, kSpacingRow, spacing);
  bulbType = static_cast<int32_t>(PathLightTemplateFloat(props, kBulbTypeRow, bulbType));
  numColors =
      static_cast<int32_t>(PathLightTemplateFloat(props, kNumColorsRow, numColors - 1.0f)) + 1;
  for (int i = 0; i < 5; ++i)
    if (const Prop* row = FindRowOf(props, kColorRow + i))
      colors[static_cast<size_t>(i)] =
          SwapRedBlue(static_cast<uint32_t>(ParseCInteger(row->value)));
  ClampSettings();
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  outline.SetPointData(0, height, true);
  outline.SetPointData(3, -90.0f, true);
  const Prop* style = FindRowOf(props, kLineStyleRow);
  lineStyle = LineStyle{};
  LineStyleFromText(lineStyle, style ? style->value : std::string());
  MarkDirty(kDirtyFull);
}

// ---- Persistence ---------------------------------------------------------------------------

void StringLight::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WriteString("Product", product);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteFloat("Brightness", brightness);
  stream.WriteFloat("BeamAngle", beamAngle);
  stream.WriteFloat("StartRange", startRange);
  stream.WriteFloat("EndRange", endRange);
  stream.WriteInt("OnTime", onTime);
  stream.WriteUInt("CordColor", SwapRedBlue(cordColor));
  stream.WriteInt("ShowCordTervalo", showCord ? 1 : 0);
  stream.WriteFloat("Spacing", spacing);
  stream.WriteInt("BulbType", bulbType);
  stream.WriteInt("FxType", fxType);
  stream.WriteFloat("FxSpeed", fxSpeed);
  stream.WriteFloat("FxOffset", fxOffset);
  stream.WriteInt("NumColors", numColors);
  stream.WriteInt("NumBulbLen", numBulbLen);
  stream.WriteString("LineStyle", LineStyleToText(lineStyle));
  for (size_t i = 0; i < 5; ++i) stream.WriteUInt("C" + std::to_string(i), SwapRedBlue(colors[i]));
  for (size_t r = 0; r < 8; ++r)
    for (size_t c = 0; c < 5; ++c) {
      const float value = c < 4 ? bulbLengths[r][c] : (r < 7 ? bulbLengths[r + 1][0] : 0.0f);
      stream.WriteFloat("L" + std::to_string(r) + std::to_string(c), value);
    }
  outline.SaveCurves(stream);
}

void StringLight::Load(PersistStream& stream) {
  Object::Load(stream);
  auto number = [&](const char* key) {
    return stream.ReadValue(key) ? RowValueRaw(stream.value()) : 0.0f;
  };
  auto integer = [&](const char* key) {
    return stream.ReadValue(key) ? RowValueWhole(stream.value()) : 0;
  };
  auto colour = [&](const std::string& key) {
    return stream.ReadValue(key) ? SwapRedBlue(static_cast<uint32_t>(ParseCInteger(stream.value())))
                                 : 0u;
  };
  const int32_t version = integer("Version");
  product = stream.ReadValue("Product") ? stream.value() : std::string();
  elevation = number("Elevation");
  brightness = number("Brightness");
  beamAngle = number("BeamAngle");
  number("Falloff");
  startRange = number("StartRange");
  endRange = number("EndRange");
  onTime = integer("OnTime");
  cordColor = colour("CordColor");
  showCord = integer("ShowCordTervalo") > 0;
  spacing = number("Spacing");
  bulbType = integer("BulbType");
  fxType = version > 100 ? integer("FxType") : 0;
  fxSpeed = number("FxSpeed");
  fxOffset = number("FxOffset");
  numColors = integer("NumColors");
  numBulbLen = integer("NumBulbLen");
  lineStyle = LineStyle{};
  LineStyleFromText(lineStyle, stream.ReadValue("LineStyle") ? stream.value() : std::string());
  for (size_t i = 0; i < 5; ++i) colors[i] = colour("C" + std::to_string(i));
  for (size_t r = 0; r < 8; ++r)
    for (size_t c = 0; c < 5; ++c) {
      const std::string key = "L" + std::to_string(r) + std::to_string(c);
      const float value = stream.ReadValue(key) ? RowValueRaw(stream.value()) : 0.0f;
      if (c < 4) bulbLengths[r][c] = value;
    }
  // Values a file holds are kept within the panel's limits: a spacing of 0 would place
  // bulbs without end, other types and counts index past the bulb tables.
  ClampSettings();
  outline.LoadCurves(stream);
  LimitLightOutline(outline);
  MarkDirty(kDirtyFull);
}

// ---- Properties ----------------------------------------------------------------------------

void StringLight::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kSlEditTitleText, kNameText), Prop::kTitle);
  SlAddRows(props, *this, false);
}

void StringLight::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (GetCordProp(id, value, extra)) return;
  const size_t type = static_cast<size_t>(std::clamp(bulbType, 0, kBulbTypes - 1));
  switch (id) {
    case kSpacingRow:
      value = FormatFixed(spacing, 6);
      return;
    case kCordColorRow:
      value = std::to_string(SwapRedBlue(cordColor));
      return;
    case kBulbTypeRow:
      value = std::to_string(bulbType);
      if (extra) extra->SetInt(fxType, 0);
      return;
    case kFxTypeRow:
      value = std::to_string(fxType);
      if (extra) extra->SetInt(bulbType, 0);
      return;
    case kNumBulbLenRow:
      value = std::to_string(numBulbLen - 1);
      return;
    case kNumColorsRow:
      value = std::to_string(numColors - 1);
      return;
    default:
      break;
  }
  if (id >= kBulbLengthRow && id < kBulbLengthRow + 4) {
    value = FormatFixed(bulbLengths[type][static_cast<size_t>(id - kBulbLengthRow)], 6);
  } else if (id >= kColorRow && id < kColorRow + 5) {
    value = std::to_string(SwapRedBlue(colors[static_cast<size_t>(id - kColorRow)]));
  }
}

void StringLight::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (SetCordProp(id, value, extra)) return;
  const float number = RowValueRaw(value);
  const bool finite = std::isfinite(number);
  switch (id) {
    case kSpacingRow:
      if (finite) spacing = std::clamp(number, kMinSpacing, kMaxSpacing);
      break;
    case kCordColorRow:
      cordColor = SwapRedBlue(static_cast<uint32_t>(ParseCInteger(value)));
      break;
    case kBulbTypeRow:
      bulbType = std::clamp(RowValueWhole(value), 0, kBulbTypes - 1);
      if (const std::optional<int32_t> kept = extra ? extra->GetInt(0) : std::nullopt) {
        fxType = std::clamp(*kept, 0, 10);
      } else if (bulbType == 6) {
        fxType = 9;
      } else if (bulbType == 7) {
        fxType = 10;
      }
      break;
    case kFxTypeRow:
      fxType = std::clamp(RowValueWhole(value), 0, 10);
      if (const std::optional<int32_t> kept = extra ? extra->GetInt(0) : std::nullopt) {
        bulbType = std::clamp(*kept, 0, kBulbTypes - 1);
      } else if (fxType == 9) {
        bulbType = 6;
      } else if (fxType == 10) {
        bulbType = 7;
      }
      break;
    case kNumBulbLenRow:
      numBulbLen = std::clamp(RowValueWhole(value) + 1, 1, 4);
      break;
    case kNumColorsRow:
      numColors = std::clamp(RowValueWhole(value) + 1, 1, 5);
      break;
    default:
      if (id >= kBulbLengthRow && id < kBulbLengthRow + 4) {
        if (!finite) return;
        const size_t type = static_cast<size_t>(std::clamp(bulbType, 0, kBulbTypes - 1));
        bulbLengths[type][static_cast<size_t>(id - kBulbLengthRow)] =
            std::clamp(number, 6.0f, 60.0f);
      } else if (id >= kColorRow && id < kColorRow + 5) {
        colors[static_cast<size_t>(id - kColorRow)] =
            SwapRedBlue(static_cast<uint32_t>(ParseCInteger(value)));
      } else {
        return;
      }
      break;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* StringLight::CreatePropDlg(const std::vector<Object*>& selection) {
  return new StringLightPropDlg(selection);
}

// ---- Rebuild -------------------------------------------------------------------------------

void StringLight::AddBulb(const Point3& position, const Point3& direction, int32_t colour,
                          float phase, bool glows, bool insideTube) {
  if (fxType == 7) phase += SlRandomIn(0.0f, effect.count * kSlKeyTime);
  StringLightBulb bulb;
  bulb.position = position;
  bulb.direction = direction;
  bulb.colour = static_cast<float>(colour);
  bulb.timeOffset = fxOffset - phase;
  bulb.glows = glows;
  bulb.insideTube = insideTube;
  bulbs.push_back(bulb);
}

void StringLight::AddIcicleStrand(MeshBuilder& builder, const Point3& at, const Point3& along,
                                  int index) {
  const SlStrandPattern& pattern = kSlStrands[index % 4];
  const int g = std::max(effect.groups, 1);
  const float r = SlRandomIn(0.0f, effect.count * kSlKeyTime);
  bool side = (index % 2) != 0;
  std::vector<Point3> wirePoints;
  for (float h = 0.0f; h < pattern.length + 6.0f; h += 3.0f) {
    const float shift = SlRandomIn(0.05f, 0.25f);
    wirePoints.push_back(Point3{at.x, at.y - h, at.z} + along * (side ? -shift : shift));
    side = !side;
  }
  Curve wire;
  wire.SetPoints(wirePoints, nullptr, false);
  std::vector<Point3> tessellated;
  wire.Tessellate(tessellated);
  if (tessellated.empty()) return;
  const float length = GetPolylineLength(tessellated, false);
  const float step = length / static_cast<float>(pattern.bulbs - 1);
  auto tilt = [] {
    Matrix m = Matrix::Identity;
    const float z = SlRandomIn(-15.0f, 15.0f) * kPiF / 180.0f;
    const float y = SlRandomIn(-15.0f, 15.0f) * kPiF / 180.0f;
    if (z != 0.0f) m.RotateZ(z);
    if (y != 0.0f) m.RotateY(y);
    return m;
  };
  int q = 0;
  float a = pattern.first;
  int cursor = 0;
  float cursorDistance = 0.0f;
  for (int j = 0; j <= pattern.bulbs - 2; ++j) {
    Point3 p;
    GetPolylinePointAtDistance(tessellated, a, p, cursor, cursorDistance, false);
    const Matrix m = tilt();
    Point3 dir{side ? 1.0f : -1.0f, 0.0f, 0.0f};
    m.TransformNormal(dir, true);
    side = !side;
    StringLightBulb bulb;
    bulb.position = p;
    bulb.direction = dir;
    bulb.colour = static_cast<float>(q);
    float phase = r + effect.groupOffsets[static_cast<size_t>(q)];
    if (fxType == 7) phase += SlRandomIn(0.0f, effect.count * kSlKeyTime);
    bulb.timeOffset = fxOffset - phase;
    bulbs.push_back(bulb);
    if (j < pattern.bulbs - 2) q = (q + 1) % g;
    a += step;
  }
  std::vector<Point3> cord = tessellated;
  SimplifyPolyline(cord, false, nullptr, 0.005f, kSlNoHeight);
  builder.AddSweep(SlCordProfile(), cord, false);
  const Matrix m = tilt();
  Point3 down{0.0f, -1.0f, 0.0f};
  m.TransformNormal(down, true);
  const int last = (q + 1) % g;
  AddBulb(tessellated.back(), down, last, r + effect.groupOffsets[static_cast<size_t>(last)], true,
          false);
}

void StringLight::AddStick(const Point3& at, int index) {
  const int g = std::max(effect.groups, 1);
  const int q = index % g;
  const float start = SlRandomIn(0.0f, effect.count * kSlKeyTime);
  const size_t type = static_cast<size_t>(bulbType);
  const float h = kSlBulbShapes[type].length;
  const float e = bulbLengths[type][static_cast<size_t>(index % std::max(numBulbLen, 1))];
  AddBulb(at, {0.0f, -e / h, 0.0f}, 0, 0.0f, false, false);
  const int count = SlRound(e);
  if (count <= 0) return;
  const float d = bulbType == 6 ? 0.1f : 0.05f;
  const float gap = e / static_cast<float>(count);
  for (int j = 0; j < count; ++j)
    AddBulb({at.x, at.y - gap * (static_cast<float>(j) + 0.5f), at.z}, {0.0f, -1.0f, 0.0f}, q,
            static_cast<float>(j) * d + start, true, true);
}

void StringLight::PlaceBulbs(MeshBuilder& builder, const std::vector<Point3>& path, bool closed) {
  bulbs.clear();
  // An outline without points (a file can hold one) hangs no bulb at the origin.
  if (path.empty()) return;
  const int g = std::max(effect.groups, 1);
  float s = 0.0f;
  int i = 0;
  int c = 0;
  int cursor = 0;
  float cursorDistance = 0.0f;
  for (;;) {
    if (!bulbs.empty() && (s >= cordLength - 0.01f || spacing > s)) break;
    Point3 p;
    GetPolylinePointAtDistance(path, s, p, cursor, cursorDistance, closed);
    if (bulbType == 5) {
      int cursor2 = cursor;
      float cursorDistance2 = cursorDistance;
      Point3 q;
      GetPolylinePointAtDistance(path, s + 0.1f, q, cursor2, cursorDistance2, false);
      Point3 d = q - p;
      const float length = SlLength(d);
      d = length > 0.00001f ? d * (1.0f / length) : Point3{1, 0, 0};
      AddIcicleStrand(builder, p, d, i);
    } else if (bulbType == 6 || bulbType == 7) {
      AddStick(p, i);
    } else {
      AddBulb(p, {0.0f, -1.0f, 0.0f}, c, effect.groupOffsets[static_cast<size_t>(c)], true, false);
    }
    s += spacing;
    c = (c + 1) % g;
    ++i;
    // A negative spacing stops after the second bulb; a file's spacing is clamped on load.
    if (!(spacing > 0.0f) && i > 1) break;
  }
}

void StringLight::BuildBulbMeshes() {
  batches_.clear();
  auto root = std::make_unique<ModelPart>("", bulbModel_.get());
  const size_t type = static_cast<size_t>(std::clamp(bulbType, 0, kBulbTypes - 1));
  const SlBulbShape shape = kSlBulbShapes[type];
  const bool sticks = bulbType == 6 || bulbType == 7;
  // Bulbs whose phases match within a twentieth of a keyframe share one mesh (and so one
  // brightness per frame); the phase repeats every count keyframes.
  const float period = static_cast<float>(std::max(effect.count, 1)) * kSlKeyTime;
  struct Batch {
    BulbBatch info;
    MeshBuilder builder{false};
  };
  std::vector<std::unique_ptr<Batch>> batches;
  auto batchFor = [&](int32_t colour, float offset, bool stick) -> MeshBuilder& {
    float phase = std::fmod(offset, period);
    if (phase < 0) phase += period;
    phase = std::round(phase / (kSlKeyTime * 0.5f)) * kSlKeyTime * 0.5f;
    for (auto& b : batches)
      if (b->info.colour == colour && b->info.stick == stick &&
          std::fabs(b->info.timeOffset - phase) < 1e-4f)
        return b->builder;
    auto b = std::make_unique<Batch>();
    b->info.colour = colour;
    b->info.timeOffset = phase;
    b->info.stick = stick;
    batches.push_back(std::move(b));
    return batches.back()->builder;
  };
  for (const StringLightBulb& bulb : bulbs) {
    const int32_t colour = static_cast<int32_t>(bulb.colour);
    if (bulb.insideTube) {
      SlAddBody(batchFor(colour, bulb.timeOffset, false), bulb.position, {0, -1, 0}, 0.5f, 0.5f);
      continue;
    }
    const float scale = SlLength(bulb.direction);
    if (!(scale > 1e-6f)) continue;
    const Point3 axis = bulb.direction * (1.0f / scale);
    SlAddBody(batchFor(colour, bulb.timeOffset, sticks && !bulb.glows), bulb.position, axis,
              shape.width, shape.length * (sticks ? scale : 1.0f));
  }
  for (auto& b : batches) {
    MeshList meshes;
    b->builder.EmitMesh(
        meshes,
        SlColourMaterial(
            ColourFloats(colors[static_cast<size_t>(b->info.colour % std::max(numColors, 1))],
                         1.0f),
            0.0f),
        true);
    root->AppendMeshes(std::move(meshes));
    batches_.push_back(b->info);
  }
  bulbModel_->SetRootPart(std::move(root));
  bulbModel_->MarkDirty();
  bulbGeomStale_ = true;
}

void StringLight::Update() {
  // The cord keeps its drawn shape over the lowest ground under it.
  groundBase = RaiseLightOutline(outline, elevation, IsAbsoluteHeight());
  const bool closed = IsClosed();

  // Every rebuild of this object draws the same random numbers.
  const uint32_t savedRandom = RandomState;
  RandomState = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this));

  LightPath light = MakeLightPath(outline);
  const std::vector<Point3>& path = light.points;
  cordLength = light.length;
  ClampSettings();
  effect = SetupStringLightEffect(bulbType, fxType, numColors);

  MeshBuilder builder(true);
  builder.AddSweep(SlCordProfile(), path, closed);
  PlaceBulbs(builder, path, closed);
  auto part = std::make_unique<ModelPart>(showCord ? "cord" : "preview", cordModel_.get());
  if (!builder.indices.empty()) {
    MeshList meshes;
    builder.EmitMesh(meshes, SlColourMaterial(ColourFloats(cordColor, 1.0f), 0.0f), true);
    part->AppendMeshes(std::move(meshes));
  }
  cordModel_->SetRootPart(std::move(part));
  cordModel_->MarkDirty();
  BuildBulbMeshes();
  BuildCordBounds(*cordModel_);
  const Box3 bulbBox = bulbModel_->GetBounds();
  if (!bulbBox.IsEmpty()) {
    bounds.AddPoint(bulbBox.Min());
    bounds.AddPoint(bulbBox.Max());
  }

  BuildCordLights(light);
  RandomState = savedRandom;
}

// ---- Drawing -------------------------------------------------------------------------------

Point3 StringLight::GetLightColour(float clock) const {
  Point3 sum{0, 0, 0};
  int count = 0;
  const int colours = std::max(numColors, 1);
  for (const StringLightBulb& bulb : bulbs) {
    if (!bulb.glows) continue;
    const int index = static_cast<int>(bulb.colour) % colours;
    const float value = StringLightEffectValue(effect, clock, fxSpeed, bulb.timeOffset, false);
    sum = sum + LinearColour(colors[static_cast<size_t>(index)]) * value;
    ++count;
  }
  if (count == 0) return {0, 0, 0};
  sum = sum * (1.0f / static_cast<float>(count));
  return {std::pow(sum.x, 1.0f / 2.2f), std::pow(sum.y, 1.0f / 2.2f), std::pow(sum.z, 1.0f / 2.2f)};
}

Point3 StringLight::SegmentColour(float clock) const {
  const Point3 c = GetLightColour(clock);
  const float scale = brightness / (4.0f * kPiF);
  return {std::pow(c.x, 2.2f) * scale, std::pow(c.y, 2.2f) * scale, std::pow(c.z, 2.2f) * scale};
}

void StringLight::SetBulbGlow(bool lit, float clock) {
  ModelPart* root = bulbModel_->Root();
  if (!root) return;
  const std::vector<std::unique_ptr<Mesh>>& meshes = root->Meshes();
  for (size_t i = 0; i < meshes.size() && i < batches_.size(); ++i) {
    BulbBatch& batch = batches_[i];
    float emission = 0.0f;
    if (lit) {
      emission =
          batch.stick ? 0.2f : StringLightEffectValue(effect, clock, fxSpeed, batch.timeOffset);
    }
    if (std::fabs(emission - batch.shown) < 0.002f) continue;
    batch.shown = emission;
    const uint32_t colour =
        batch.stick ? cordColor
                    : colors[static_cast<size_t>(batch.colour % std::max(numColors, 1))];
    Float4 tint = ColourFloats(colour, 1.0f);
    if (batch.stick) tint = {0.9f, 0.9f, 0.95f, 1.0f};
    meshes[i]->SetMaterial(SlColourMaterial(tint, emission));
  }
}

void StringLight::FillBulbGeometry() {
  const size_t type = static_cast<size_t>(std::clamp(bulbType, 0, kBulbTypes - 1));
  const float half = kSlBulbShapes[type].length * 0.5f;
  std::vector<StringLightVertex> body;
  std::vector<StringLightVertex> glow;
  auto addQuad = [](std::vector<StringLightVertex>& out, const StringLightBulb& bulb,
                    const Point3& centre) {
    for (int corner = 0; corner < 4; ++corner) {
      StringLightVertex v;
      v.centre[0] = centre.x;
      v.centre[1] = centre.y;
      v.centre[2] = centre.z;
      v.centre[3] = static_cast<float>(corner);
      v.direction[0] = bulb.direction.x;
      v.direction[1] = bulb.direction.y;
      v.direction[2] = bulb.direction.z;
      v.direction[3] = bulb.insideTube ? 1.0f : 0.0f;
      v.effect[0] = bulb.colour;
      v.effect[1] = bulb.timeOffset;
      out.push_back(v);
    }
  };
  for (const StringLightBulb& bulb : bulbs) {
    const Point3 centre = bulb.position + bulb.direction * half;
    if (!bulb.insideTube) addQuad(body, bulb, centre);
    if (bulb.glows) addQuad(glow, bulb, bulb.insideTube ? bulb.position : centre);
  }
  // New buffers each time: the GPU never reads a buffer while it is written.
  auto make = [](const std::vector<StringLightVertex>& vertices) {
    std::unique_ptr<StringLightGeom> geom;
    if (vertices.empty()) return geom;
    geom = std::make_unique<StringLightGeom>(static_cast<int>(vertices.size() / 4));
    if (!geom->vertexBuffer || !geom->indexBuffer) return std::unique_ptr<StringLightGeom>();
    platform::gpu::WriteBuffer(geom->vertexBuffer, 0, vertices.data(),
                               vertices.size() * sizeof(StringLightVertex));
    return geom;
  };
  bodyGeom_ = make(body);
  glowGeom_ = make(glow);
  bulbGeomStale_ = false;
}

void StringLight::FillBulbConstants(StringLightConstants& c, bool dividedByPi) const {
  for (int i = 0; i < kStringLightMaxKeys; ++i)
    c.keys[i][0] = i < effect.count ? effect.keys[static_cast<size_t>(i)] : 0.0f;
  const int colours = std::clamp(numColors, 1, kStringLightColours);
  for (int i = 0; i < kStringLightColours; ++i) {
    Point3 linear = LinearColour(colors[static_cast<size_t>(i < colours ? i : 0)]);
    if (dividedByPi) linear = linear * (1.0f / kPiF);
    c.colours[i][0] = linear.x;
    c.colours[i][1] = linear.y;
    c.colours[i][2] = linear.z;
    c.colours[i][3] = 1.0f;
  }
  c.groups = effect.groups;
  c.keyCount = std::clamp(effect.count, 1, kStringLightMaxKeys);
  c.interpolate = effect.interpolate ? 1.0f : 0.0f;
  c.speed = fxSpeed;
}

void StringLight::DrawBulbs(bool lit) {
  if (bulbGeomStale_) FillBulbGeometry();
  const size_t type = static_cast<size_t>(std::clamp(bulbType, 0, kBulbTypes - 1));
  const bool sticks = bulbType == 6 || bulbType == 7;
  StringLightConstants c{};
  FillBulbConstants(c, false);
  c.strength[0] = lit && !sticks ? 1.0f : 0.0f;
  c.strength[1] = lit && sticks ? 0.2f : 0.0f;
  const Point3 tint = LinearColour(cordColor);
  c.tint[0] = tint.x;
  c.tint[1] = tint.y;
  c.tint[2] = tint.z;
  c.tint[3] = 1.0f;
  c.size[0] = kSlBulbShapes[type].width;
  c.size[1] = kSlBulbShapes[type].length;
  auto* bulbShader = dynamic_cast<StringLightShaderBase*>(GetShader(kShaderStringBulb));
  if (bulbShader && bodyGeom_) bulbShader->AddItem(*bodyGeom_, c);
  if (!lit || !glowGeom_) return;
  c.strength[0] = 1.0f;
  c.strength[1] = 0.0f;
  for (float& t : c.tint) t = 1.0f;
  c.size[0] = c.size[1] = kSlGlowSizes[type];
  if (auto* glowShader = dynamic_cast<StringLightShaderBase*>(GetShader(kShaderStringGlow)))
    glowShader->AddItem(*glowGeom_, c);
  FillBulbConstants(c, true);
  c.size[0] = c.size[1] = kSlLightSizes[type];
  if (auto* lightShader = dynamic_cast<StringLightShaderBase*>(GetShader(kShaderStringLight)))
    lightShader->AddItem(*glowGeom_, c);
}

void StringLight::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  const bool view3d = pass->kind == kPassPerspective || pass->kind == kPassDepthOnly;
  const bool lit = IsLightLitInCurrentPass(onTime);
  const float clock = IsInChange() ? 0.0f : GetRenderInputs().animationClock;
  const bool walkthrough = GetSceneServices().IsWalkthrough();
  if (view3d) {
    DrawBulbs(lit);
    if ((pass->mask == kRenderInteractive && !walkthrough) || showCord) cordModel_->Draw(this);
  }
  if (lit && brightness > 0.00001f) QueuePathLightGroups(groups, renderBox, SegmentColour(clock));
  DrawCordPlan(*pass, walkthrough);
}

void StringLight::DrawSelectionGlow() {
  bulbModel_->QueueSelectionGlow(this);
  CordLight::DrawSelectionGlow();
}

void StringLight::GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) {
  CordLight::GetMeshes(meshes, a, b);
  bulbModel_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void StringLight::AddPathTracerLights(PtScene& scene, int32_t /*a*/, int32_t /*b*/) {
  // The bulbs come through the meshes the path-tracer source adds; they glow for the hour.
  const RenderPass* pass = CurrentPass();
  const bool lit = pass && IsLightOn(pass->timeOfDay, onTime);
  const float clock = GetRenderInputs().animationClock;
  SetBulbGlow(lit, clock);
  if (lit && brightness > 0.00001f)
    AddPathLightsToScene(scene, groups, renderBox, SegmentColour(clock));
}

// ---- Picking -------------------------------------------------------------------------------

void StringLight::Pick(PickRecord& pick) {
  if (!PickCord(pick)) return;
  cordModel_->Pick(pick, this);
  bulbModel_->Pick(pick, this);
}

}  // namespace caldrix
