/*
 * Turns a height, two radii, a side count and a smooth flag into a closed solid, and connects
 * these values to the property rows, the saved data and scaling. SetProp and Load store numbers
 * without applying the rows' limits; Update brings them into range before it builds the mesh.
 * SetProp and ScaleAbout mark the object dirty and leave the rebuilding to Update. The creator at
 * the top supplies the template that holds the settings for new cylinders.
 */
#include "solids/cylinder.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/clamp.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "mesh/meshbuilder.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "solids/cylinderpage.h"

namespace caldrix {

namespace {

constexpr uint32_t kCreationText = 6271;
constexpr uint32_t kCentreModeText = 6583;
constexpr uint32_t kRimModeText = 6594;
constexpr uint32_t kRadius1Text = 6712;
constexpr uint32_t kRadius2Text = 6713;
constexpr uint32_t kSidesText = 6718;

class CreatorCylinder : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Cylinder(handle); }
  int32_t GetTypeId() const override { return Cylinder::TypeId; }
  const char* GetTypeName() const override { return "Cylinder"; }
  // The creation mode rows in front of the solids' rows: the tool takes the size from the
  // drawn circle.
  void BuildPropTemplate() override {
    // A template that already has rows is kept, so a repeated call adds nothing twice.
    if (!GetPropTemplate(Cylinder::TypeId).empty()) return;
    std::vector<Prop>& props = StartSolidTemplate(Cylinder::TypeId, Cylinder::kLabelText);
    const std::vector<Prop> creation = {
        Prop(Cylinder::kCreationGroupRow, GetResString(kCreationText), Prop::kGroup, "1",
             "Cylinder"),
        Prop::MakeCheck(Cylinder::kCentreModeRow, 1, GetResString(kCentreModeText), "0"),
        Prop::MakeCheck(Cylinder::kRimModeRow, 0, GetResString(kRimModeText), "0")};
    // The rows go behind the first one, which StartSolidTemplate must have put there: begin() + 1
    // is out of range on an empty list.
    props.insert(props.begin() + 1, creation.begin(), creation.end());
    RegisterPropTemplate(Cylinder::TypeId, &props);
  }
};

}  // namespace

Cylinder::Cylinder(const ObjectRef& handle) : GeomObj(handle, TypeId, kLabelText) {
  flags &= ~kCapMaterialsList;
}

float Cylinder::Area() const {
  // The slant is the side's length from ring to ring, the hypotenuse over the height and the
  // difference of the radii. The side's area is pi * (Radius1 + Radius2) * slant, and the return
  // line folds the two end discs into it. The default cone (48, 24, 0) has a slant of 53.67 and an
  // area of about 5856. This measures the round shape, whatever Sides is.
  const float slant = std::sqrt(Height * Height + (Radius1 - Radius2) * (Radius1 - Radius2));
  return kPiF * (Radius1 * (Radius1 + slant) + Radius2 * (Radius2 + slant));
}

float Cylinder::Volume() const {
  // Equal radii reduce this to pi * r * r * Height; the default cone gives about 28953.
  return kPiF * Height * (Radius1 * Radius1 + Radius1 * Radius2 + Radius2 * Radius2) / 3.0f;
}

void Cylinder::Save(PersistStream& stream) {
  stream.WriteFloat("Height", Height);
  stream.WriteFloat("Radius1", Radius1);
  stream.WriteFloat("Radius2", Radius2);
  stream.WriteInt("Sides", Sides);
  stream.WriteInt("Smooth", Smooth ? 1 : 0);
  GeomObj::Save(stream);
}

void Cylinder::Load(PersistStream& stream) {
  // The values start from zero and not from the class defaults. One that the stream doesn't set
  // stays 0, and Update raises it to the smallest solid: height 0.25, Radius1 0.25 and 3 sides.
  Height = Radius1 = Radius2 = 0.0f;
  Sides = 0;
  int32_t smooth = 0;
  stream.ReadFloat("Height", Height);
  stream.ReadFloat("Radius1", Radius1);
  stream.ReadFloat("Radius2", Radius2);
  stream.ReadInt("Sides", Sides);
  stream.ReadInt("Smooth", smooth);
  Smooth = smooth > 0;
  GeomObj::Load(stream);
}

void Cylinder::GetProps(std::vector<Prop>& props) {
  PutKindTitle(props);
  GeomObj::GetProps(props);
  PutProp(props, Prop::MakeFloat(kHeightRow, kLengthUnit, Height, 2, kMinHeight, kMaxHeight,
                                 GetResString(kHeightText), 1.0f, 600.0f));
  PutProp(props, Prop::MakeFloat(kRadius1Row, kLengthUnit, Radius1, 2, kMinRadius, kMaxRadius,
                                 GetResString(kRadius1Text), 1.0f, 240.0f));
  PutProp(props, Prop::MakeFloat(kRadius2Row, kLengthUnit, Radius2, 2, 0.0f, kMaxRadius,
                                 GetResString(kRadius2Text), 0.0f, 240.0f));
  PutProp(props, Prop::MakeFloat(kSidesRow, 0, static_cast<float>(Sides), 0, 5.0f,
                                 static_cast<float>(kMaxSides), GetResString(kSidesText)));
  PutProp(props, Prop::MakeCheck(kSmoothRow, Smooth ? 1 : 0, GetResString(kSmoothText)));
  PutProp(props, InfoGroupRow(kInfoGroupRow, "Cylinder"));
  PutProp(props, AreaRow(kAreaRow, Area()));
  PutProp(props, VolumeRow(kVolumeRow, Volume()));
}

void Cylinder::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const float number = static_cast<float>(ParseCDouble(value));
  switch (id) {
    case kHeightRow:
      Height = number;
      break;
    case kRadius1Row:
      Radius1 = number;
      break;
    case kRadius2Row:
      Radius2 = number;
      break;
    case kSidesRow:
      // Clamped before the cast, so that a huge entry can't wrap into a plausible count:
      // 4294967301 would turn into 5, but here it becomes INT32_MAX, which Update cuts to 60.
      Sides = static_cast<int32_t>(std::clamp<int64_t>(ParseCInteger(value), INT32_MIN, INT32_MAX));
      break;
    case kSmoothRow:
      Smooth = ParseCInteger(value) > 0;
      break;
    default:
      GeomObj::SetProp(id, value, extra);
      return;
  }
  MarkDirty(kDirtyFull);
}

void Cylinder::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kHeightRow:
      value = FormatFixed(Height, 6);
      break;
    case kRadius1Row:
      value = FormatFixed(Radius1, 6);
      break;
    case kRadius2Row:
      value = FormatFixed(Radius2, 6);
      break;
    case kSidesRow:
      value = std::to_string(Sides);
      break;
    case kSmoothRow:
      value = Smooth ? "1" : "0";
      break;
    default:
      GeomObj::GetProp(id, value, extra);
      break;
  }
}

PropDlg* Cylinder::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CylinderPropDlg(selection);
}

void Cylinder::Update() {
  // Values from a file or typed past the rows' limits must not give a broken or empty solid;
  // one radius of 0 is a cone, but not both.
  Height = ClampNumber(Height, kMinHeight, kMaxHeight);
  Radius1 = ClampNumber(Radius1, 0.0f, kMaxRadius);
  Radius2 = ClampNumber(Radius2, 0.0f, kMaxRadius);
  // Applies only when both are too small: 0.1 and 0.2 become 0.25 and 0.2, while 0 and 24 stay as
  // they are.
  if (Radius1 < kMinRadius && Radius2 < kMinRadius) Radius1 = kMinRadius;
  Sides = std::clamp(Sides, kMinSides, kMaxSides);
  ModelPart& part = ResetModel("Cylinder");
  MeshBuilder builder(true);
  builder.AddCylinder(Height, Radius1, Radius2, true, kTextureScale, Sides, Smooth, nullptr);
  EmitMesh(builder, part);
  UpdateTransform();
}

void Cylinder::ScaleAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                          const Point3& startSize, const Point3& delta) {
  // The sizes come from startSize and not from the current fields, so repeated calls during one
  // drag don't add up. startSize has the order of GetScale: Radius1, Height, Radius2. With delta.x
  // 0.5 the default cone goes from 24, 48, 0 to 36, 72, 0; delta.y and delta.z are not used.
  const float f = 1.0f + delta.x;
  ScalePositionAbout(center, startPoint, {f, f, f});
  Radius1 = ClampNumber(f * startSize.x, kMinRadius, kMaxRadius);
  Radius2 = ClampNumber(f * startSize.z, 0.0f, kMaxRadius);
  Height = ClampNumber(f * startSize.y, kMinHeight, kMaxHeight);
  MarkDirty(kDirtyFull);
}

ControlCreator& GetCreatorCylinder() {
  static CreatorCylinder creator;
  return creator;
}

}  // namespace caldrix
