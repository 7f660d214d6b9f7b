/*
 * Builds the sloped block, works out its slope, area and volume, and carries its sizes through
 * files, property rows and scaling. Four numbers drive everything: width, length and a height at
 * each end. Edits only store a number and mark the object dirty; Update then clamps the sizes and
 * rebuilds the mesh from them. The shared solid code handles three sizes as one point, so the
 * second height travels separately in files and in scale records.
 */
#include "hardscape/ramp.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/clamp.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "hardscape/ramppage.h"
#include "mesh/meshbuilder.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/transformobj.h"
#include "persist/persiststream.h"

namespace caldrix {

namespace {

constexpr uint32_t kWidthText = 6425;
constexpr uint32_t kRampLengthText = 6086;
constexpr uint32_t kHeight1Text = 60162;
constexpr uint32_t kHeight2Text = 60163;
constexpr uint32_t kAngleText = 6244;
constexpr uint32_t kGradeText = 6300;
constexpr float kSliderMax = 1200.0f;
constexpr float kHeightSliderMax = 600.0f;

// Rounds halves away from zero, as the information rows show whole numbers.
int RoundHalfAway(double value) {
  return static_cast<int>(value < 0.0 ? std::ceil(value - 0.5) : std::floor(value + 0.5));
}

// The row takes values up to `high`, while its slider ends at `sliderHigh`: a width may be 36000
// although the slider stops at 1200.
Prop SizeRow(int32_t id, float value, uint32_t caption, float high, float sliderHigh) {
  return Prop::MakeFloat(id, GeomObj::kLengthUnit, value, 2, Ramp::kMinSide, high,
                         GetResString(caption), Ramp::kMinSide, sliderHigh);
}

// The scale record of a ramp: the plain one plus height2 at the start of the scale.
class ScaleRamp : public ScaleObj {
 public:
  // Copies height2 when the record is made, so it must be made before the scale changes the ramp.
  explicit ScaleRamp(Ramp& ramp) : ScaleObj(ramp), startHeight2(ramp.height2) {}
  float startHeight2;
};

class CreatorRamp : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Ramp(handle); }
  int32_t GetTypeId() const override { return Ramp::TypeId; }
  const char* GetTypeName() const override { return "Ramp"; }
  // The title, the solids' rows and the two heights: the tool takes the footprint from the
  // drawn rectangle.
  void BuildPropTemplate() override {
    // The template is shared, so a second call keeps the rows already registered along with their
    // values.
    if (!GetPropTemplate(Ramp::TypeId).empty()) return;
    std::vector<Prop>& props = StartSolidTemplate(Ramp::TypeId, Ramp::kLabelText);
    props.push_back(
        SizeRow(Ramp::kHeight1Row, 1.0f, kHeight1Text, Ramp::kMaxHeight, kHeightSliderMax));
    props.push_back(
        SizeRow(Ramp::kHeight2Row, 48.0f, kHeight2Text, Ramp::kMaxHeight, kHeightSliderMax));
    RegisterPropTemplate(Ramp::TypeId, &props);
  }
};

}  // namespace

Ramp::Ramp(const ObjectRef& handle) : GeomObj(handle, TypeId, kLabelText) {
  flags &= ~kCapMaterialsList;
}

float Ramp::SlopeRatio() const {
  // A zero length only exists before the first clamp; it counts as flat.
  if (!(length > 0.0f)) return 0.0f;
  // The absolute difference makes the slope positive whichever end is higher. Heights of 1 and 11
  // over a length of 100 give 0.1.
  return std::fabs(height2 - height1) / length;
}

float Ramp::Area() const {
  // The two ends come first, then top and bottom as equal rectangles. Each side is a trapezoid of
  // length * (height1 + height2) / 2, so the pair adds up to the last two terms.
  return width * height1 + width * height2 + 2.0f * width * length + height1 * length +
         height2 * length;
}

float Ramp::Volume() const {
  // A box up to the lower height plus a wedge of half the difference. With width 10, length 100
  // and heights 1 and 48 it is (100 + 2350) * 10 = 24500.
  return (std::min(height1, height2) * length + std::fabs(height1 - height2) * length * 0.5f) *
         width;
}

std::string Ramp::AngleText() const {
  constexpr double kDegreesPerRadian = 57.29577951308232;
  // A slope of 0.1 is 5.71 degrees and shows as 6. The two bytes added are the degree sign in
  // UTF-8.
  return std::to_string(RoundHalfAway(std::atan(double(SlopeRatio())) * kDegreesPerRadian)) +
         "\xC2\xB0";
}

std::string Ramp::GradeText() const {
  return std::to_string(RoundHalfAway(100.0 * SlopeRatio())) + "%";
}

// Heights stop at a lower limit than the sides, but all four share the same least size, so length
// is never zero after this call.
void Ramp::ClampSizes() {
  width = ClampNumber(width, kMinSide, kMaxSide);
  length = ClampNumber(length, kMinSide, kMaxSide);
  height1 = ClampNumber(height1, kMinSide, kMaxHeight);
  height2 = ClampNumber(height2, kMinSide, kMaxHeight);
}

void Ramp::Save(PersistStream& stream) {
  // Keeps the order width, height1, length, which Load relies on when it reads the point back.
  stream.WriteEntry("Size", FormatPointKey({width, height1, length}));
  stream.WriteFloat("Height2", height2);
  GeomObj::Save(stream);
}

void Ramp::Load(PersistStream& stream) {
  const Point3 size = ReadPointKey(stream, "Size");
  width = size.x;
  height1 = size.y;
  length = size.z;
  // A missing second height becomes 0 here, and the clamp below raises it to the least size.
  if (!stream.ReadFloat("Height2", height2)) height2 = 0.0f;
  // Zero or missing sizes would give an empty block and a slope divided by zero.
  ClampSizes();
  GeomObj::Load(stream);
}

void Ramp::GetProps(std::vector<Prop>& props) {
  PutKindTitle(props);
  GeomObj::GetProps(props);
  PutProp(props, SizeRow(kWidthRow, width, kWidthText, kMaxSide, kSliderMax));
  PutProp(props, SizeRow(kLengthRow, length, kRampLengthText, kMaxSide, kSliderMax));
  PutProp(props, SizeRow(kHeight1Row, height1, kHeight1Text, kMaxHeight, kHeightSliderMax));
  PutProp(props, SizeRow(kHeight2Row, height2, kHeight2Text, kMaxHeight, kHeightSliderMax));
  PutProp(props, InfoGroupRow(kInfoGroupRow, "Ramp"));
  // The information rows are worked out from the current sizes at each call and are static, so
  // SetProp has no case for them.
  PutProp(props, Prop(kAngleRow, AngleText(), Prop::kStatic, GetResString(kAngleText)));
  PutProp(props, Prop(kGradeRow, GradeText(), Prop::kStatic, GetResString(kGradeText)));
  PutProp(props, AreaRow(kAreaRow, Area()));
  PutProp(props, VolumeRow(kVolumeRow, Volume()));
}

void Ramp::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // No clamping here: the page's limits keep typed values in range and the build clamps the
  // rest.
  const float number = static_cast<float>(ParseCDouble(value));
  switch (id) {
    case kWidthRow:
      width = number;
      break;
    case kLengthRow:
      length = number;
      break;
    case kHeight1Row:
      height1 = number;
      break;
    case kHeight2Row:
      height2 = number;
      break;
    default:
      GeomObj::SetProp(id, value, extra);
      // Leaves before the MarkDirty below, so marking for rows that are not the ramp's own is up
      // to the base class.
      return;
  }
  MarkDirty(kDirtyFull);
}

void Ramp::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kWidthRow:
      value = FormatFixed(width, 6);
      break;
    case kLengthRow:
      value = FormatFixed(length, 6);
      break;
    case kHeight1Row:
      value = FormatFixed(height1, 6);
      break;
    case kHeight2Row:
      value = FormatFixed(height2, 6);
      break;
    default:
      GeomObj::GetProp(id, value, extra);
      break;
  }
}

PropDlg* Ramp::CreatePropDlg(const std::vector<Object*>& selection) {
  return new RampPropDlg(selection);
}

void Ramp::Update() {
  // Must come before the corners are worked out, since SetProp stores numbers without checking
  // them.
  ClampSizes();
  ModelPart& part = ResetModel("Box");
  // The block is centred on its own origin in plan and stands on y = 0, so its position is the
  // middle of the footprint.
  const float a = width / 2;
  const float b = length / 2;
  // Bottom and top corners; the -z end is height1 high, the +z end height2.
  const Point3 bottomNxNz{-a, 0, -b}, bottomNxPz{-a, 0, b}, bottomPxPz{a, 0, b},
      bottomPxNz{a, 0, -b};
  const Point3 topNxNz{-a, height1, -b}, topNxPz{-a, height2, b}, topPxPz{a, height2, b},
      topPxNz{a, height1, -b};
  MeshBuilder builder(true);
  // The corners of each quad run so that the cross product of its first two edges points out of
  // the block. Changing the order on one face would turn it inward.
  builder.AddQuadUV(topNxNz, topPxNz, bottomPxNz, bottomNxNz, kTextureScale, 0.0f, nullptr);
  builder.AddQuadUV(topPxPz, topNxPz, bottomNxPz, bottomPxPz, kTextureScale, 0.0f, nullptr);
  builder.AddQuadUV(topNxPz, topNxNz, bottomNxNz, bottomNxPz, kTextureScale, 0.0f, nullptr);
  builder.AddQuadUV(topPxNz, topPxPz, bottomPxPz, bottomPxNz, kTextureScale, 0.0f, nullptr);
  builder.AddQuadUV(topNxPz, topPxPz, topPxNz, topNxNz, kTextureScale, 0.0f, nullptr);
  builder.AddQuadUV(bottomNxNz, bottomPxNz, bottomPxPz, bottomNxPz, kTextureScale, 0.0f, nullptr);
  EmitMesh(builder, part);
  UpdateTransform();
}

ScaleObj* Ramp::NewScaleObj() { return new ScaleRamp(*this); }

void Ramp::ApplyScale(ScaleObj& record) {
  // ScaleAbout multiplies the current height2, while the other sizes come from startSize. Without
  // going back to the start value first, repeated steps would pile up: 48 scaled by 1.5 is 72, and
  // a second pass would give 108.
  if (auto* own = dynamic_cast<ScaleRamp*>(&record)) height2 = own->startHeight2;
  GeomObj::ApplyScale(record);
}

void Ramp::RevertScale(ScaleObj& record) {
  // The base class sees only the three sizes of GetScale, so the second height is put back here.
  if (auto* own = dynamic_cast<ScaleRamp*>(&record)) height2 = own->startHeight2;
  GeomObj::RevertScale(record);
}

void Ramp::ScaleAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                      const Point3& startSize, const Point3& delta) {
  // Uniform: the slope keeps its shape.
  const float c = 1.0f + delta.x;
  ScalePositionAbout(center, startPoint, {c, c, c});
  width = c * startSize.x;
  height1 = c * startSize.y;
  length = c * startSize.z;
  height2 = c * height2;
  // At a limit the sizes are cut one by one, so the proportions can change there.
  ClampSizes();
  MarkDirty(kDirtyFull);
}

ControlCreator& GetCreatorRamp() {
  // Made on the first call and shared by all later ones.
  static CreatorRamp creator;
  return creator;
}

}  // namespace caldrix
