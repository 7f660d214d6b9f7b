/*
 * Keeps a box as three side lengths and turns them into rows, stream keys and a mesh. Loading and
 * row edits store the lengths as they come; Update clamps them, rebuilds the mesh and then places
 * it. SetProp (for the three side rows) and ScaleAbout only mark the object dirty, so the new
 * shape waits for the next Update. The creator makes boxes from handles and registers the template
 * that the box tool reads.
 */
#include "solids/boxobj.h"

#include <algorithm>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "mesh/meshbuilder.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "solids/boxpage.h"

namespace caldrix {

namespace {

constexpr uint32_t kWidthText = 6425;
constexpr uint32_t kDepthText = 6310;

// Limits a side to 0.1 up to 36000, so -5 gives 0.1 and 50000 gives 36000. The test is negated
// because a comparison with NaN is false: written as `value < kMinSide` it would let NaN through
// to std::min, which would return it.
float ClampSide(float value) {
  // A side that is not a number becomes the smallest one.
  if (!(value >= BoxObj::kMinSide)) return BoxObj::kMinSide;
  return std::min(value, BoxObj::kMaxSide);
}

// The row gets the same limits that ClampSide applies, so the dialog and the build agree on the
// range.
Prop SideRow(int32_t id, float value, uint32_t caption) {
  return Prop::MakeFloat(id, GeomObj::kLengthUnit, value, 2, BoxObj::kMinSide, BoxObj::kMaxSide,
                         GetResString(caption), BoxObj::kMinSide, 1200.0f);
}

class CreatorBoxObj : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new BoxObj(handle); }
  int32_t GetTypeId() const override { return BoxObj::TypeId; }
  const char* GetTypeName() const override { return "BoxObj"; }
  // The title and the solids' rows: the tool takes the size from the drawn rectangle.
  void BuildPropTemplate() override {
    // A template that already has rows is left alone, so a second call does not append them again.
    if (!GetPropTemplate(BoxObj::TypeId).empty()) return;
    std::vector<Prop>& props = StartSolidTemplate(BoxObj::TypeId, BoxObj::kLabelText);
    RegisterPropTemplate(BoxObj::TypeId, &props);
  }
};

}  // namespace

BoxObj::BoxObj(const ObjectRef& handle) : GeomObj(handle, TypeId, kLabelText) {
  // Cleared in the body, after the GeomObj constructor has run, so that the base cannot set it
  // again.
  flags &= ~kCapMaterialsList;
}

// Twice the three different faces: a Size of {2, 3, 4} gives 2 * (8 + 6 + 12) = 52. Between an
// edit and the next Update this works on lengths that are not clamped yet.
float BoxObj::Area() const { return 2.0f * (Size.x * Size.z + Size.y * Size.x + Size.y * Size.z); }

float BoxObj::Volume() const { return Size.x * Size.y * Size.z; }

void BoxObj::Save(PersistStream& stream) {
  stream.WriteEntry("Size", FormatPointKey(Size));
  GeomObj::Save(stream);
}

void BoxObj::Load(PersistStream& stream) {
  Size = ReadPointKey(stream, "Size");
  GeomObj::Load(stream);
}

void BoxObj::GetProps(std::vector<Prop>& props) {
  PutKindTitle(props);
  GeomObj::GetProps(props);
  PutProp(props, SideRow(kWidthRow, Size.x, kWidthText));
  PutProp(props, SideRow(kDepthRow, Size.z, kDepthText));
  PutProp(props, SideRow(kHeightRow, Size.y, kHeightText));
  PutProp(props, InfoGroupRow(kInfoGroupRow, "BoxObj"));
  PutProp(props, AreaRow(kAreaRow, Area()));
  PutProp(props, VolumeRow(kVolumeRow, Volume()));
}

void BoxObj::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // No clamping here: the build keeps the sides within their limits.
  const float number = static_cast<float>(ParseCDouble(value));
  switch (id) {
    case kWidthRow:
      Size.x = number;
      break;
    case kDepthRow:
      Size.z = number;
      break;
    case kHeightRow:
      Size.y = number;
      break;
    default:
      // Rows of the base class return here, past the MarkDirty below, which belongs to the three
      // side rows alone.
      GeomObj::SetProp(id, value, extra);
      return;
  }
  MarkDirty(kDirtyFull);
}

void BoxObj::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kWidthRow:
      value = FormatFixed(Size.x, 6);
      break;
    case kDepthRow:
      value = FormatFixed(Size.z, 6);
      break;
    case kHeightRow:
      value = FormatFixed(Size.y, 6);
      break;
    default:
      GeomObj::GetProp(id, value, extra);
      break;
  }
}

PropDlg* BoxObj::CreatePropDlg(const std::vector<Object*>& selection) {
  return new BoxPropDlg(selection);
}

void BoxObj::Update() {
  // The clamped sides go back into Size, so the rows, the area and the saved file show the lengths
  // the mesh was built with.
  Size = {ClampSide(Size.x), ClampSide(Size.y), ClampSide(Size.z)};
  ModelPart& part = ResetModel("Box");
  MeshBuilder builder(true);
  Box3 box;
  // Half the width and depth go to each side of the origin, but the full height goes upwards: {4,
  // 3, 2} spans (-2, 0, -1) to (2, 3, 1).
  box.AddPoint({-Size.x / 2, 0.0f, -Size.z / 2});
  box.AddPoint({Size.x / 2, Size.y, Size.z / 2});
  builder.AddBox(box, Matrix::Identity, kTextureScale, true, 0.0f, false);
  EmitMesh(builder, part);
  UpdateTransform();
}

void BoxObj::ScaleAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                        const Point3& startSize, const Point3& delta) {
  // The factors apply to the size at the start of the drag, not to the current one, so repeated
  // calls do not compound: a start of 40 with a delta of 0.5 gives 60 each time.
  const Point3 f{1.0f + delta.x, 1.0f + delta.y, 1.0f + delta.z};
  ScalePositionAbout(center, startPoint, f);
  Size = {ClampSide(f.x * startSize.x), ClampSide(f.y * startSize.y), ClampSide(f.z * startSize.z)};
  MarkDirty(kDirtyFull);
}

ControlCreator& GetCreatorBoxObj() {
  // Made on the first call and shared by later ones, so the returned reference stays valid until
  // the program ends.
  static CreatorBoxObj creator;
  return creator;
}

}  // namespace caldrix
