/*
 * Raises a drawn outline to a height, with an optional taper. The outline keeps the points as
 * drawn and is the source of the shape: Update derives from it a mesh centred on the origin and
 * the position that moves this mesh back over the outline. Height and taper are handled here,
 * while other rows go on to OutlineSolid. A new height or taper marks the object dirty, and Update
 * does the building.
 */
#include "solids/extrusion.h"

#include <algorithm>
#include <memory>

#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "mesh/meshbuilder.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "scene/scene.h"
#include "solids/extrusionpage.h"

namespace caldrix {

namespace {

constexpr uint32_t kTaperText = 6722;
// A build narrower than this in x and z made nothing.
constexpr float kNothingBuilt = 1e-5f;

Prop HeightRow(float value) {
  return Prop::MakeFloat(Extrusion::kHeightRow, GeomObj::kLengthUnit, value, 2, 0.1f, 1200.0f,
                         GetResString(GeomObj::kHeightText), 0.1f, 600.0f);
}
Prop TaperRow(float value) {
  return Prop::MakeFloat(Extrusion::kTaperRow, 0, value, 0, 0.0f, 100.0f, GetResString(kTaperText));
}

class CreatorExtrusion : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Extrusion(handle); }
  int32_t GetTypeId() const override { return Extrusion::TypeId; }
  const char* GetTypeName() const override { return "Extrusion"; }
  // No elevation row: a new extrusion starts on the surface.
  void BuildPropTemplate() override {
    if (!GetPropTemplate(Extrusion::TypeId).empty()) return;
    std::vector<Prop>& props = StartSolidTemplate(Extrusion::TypeId, Extrusion::kLabelText);
    const int elevation = FindPropIndex(props, GeomObj::kElevationRow);
    // The index is negative when the row isn't there, and erasing at that offset would be invalid.
    if (elevation >= 0) props.erase(props.begin() + elevation);
    props.push_back(HeightRow(12.0f));
    props.push_back(TaperRow(0.0f));
    props.push_back(
        Prop::MakeCheck(Extrusion::kSmoothRow, 1, GetResString(GeomObj::kSmoothText), "0"));
    props.push_back(
        Prop::MakeCheck(Extrusion::kCapsRow, 1, GetResString(OutlineSolid::kCapsText), "0"));
    OutlineSolid::AppendTemplateEditingRows(props, Extrusion::kRows, 1);
    RegisterPropTemplate(Extrusion::TypeId, &props);
  }
};

}  // namespace

Extrusion::Extrusion(const ObjectRef& handle) : OutlineSolid(handle, TypeId, kLabelText, kRows) {}

void Extrusion::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& kinds,
                               bool closed) {
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  Height = TemplateNumber(props, kHeightRow);
  AddCaps = TemplateNumber(props, kCapsRow) > 0.0f;
  Smooth = TemplateNumber(props, kSmoothRow) > 0.0f;
  outline.SetFromPoints(Matrix::Identity, points, kinds, closed);
  // Placed at the origin because the points already carry the position; Update works out Pos from
  // them.
  Place({0.0f, 0.0f, 0.0f}, props);
}

// ---- Persistence ----------------------------------------------------------------------

void Extrusion::Save(PersistStream& stream) {
  stream.WriteFloat("Height", Height);
  stream.WriteFloat("Taper", Taper);
  stream.WriteInt("AddCaps", AddCaps ? 1 : 0);
  stream.WriteInt("Smooth", Smooth ? 1 : 0);
  outline.SaveCurves(stream);
  GeomObj::Save(stream);
}

void Extrusion::Load(PersistStream& stream) {
  stream.ReadFloat("Height", Height);
  stream.ReadFloat("Taper", Taper);
  int32_t flag = 0;
  // The flag is taken over only when the read succeeds; otherwise the current setting stays.
  if (stream.ReadInt("AddCaps", flag)) AddCaps = flag > 0;
  if (stream.ReadInt("Smooth", flag)) Smooth = flag > 0;
  outline.LoadCurves(stream);
  GeomObj::Load(stream);
}

// ---- Properties -----------------------------------------------------------------------

void Extrusion::GetProps(std::vector<Prop>& props) {
  PutKindTitle(props);
  GeomObj::GetProps(props);
  // Update resets Angles on each build, so a rotation typed here would not last.
  RemoveRotationRows(props);
  PutProp(props, HeightRow(Height));
  PutProp(props, TaperRow(Taper));
  PutProp(props, SmoothRow());
  PutProp(props, CapsRow());
  PutProp(props, ClosedRow());
  PutEditingRows(props, "Extrusion");
}

void Extrusion::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id == kHeightRow) {
    Height = static_cast<float>(ParseCDouble(value));
  } else if (id == kTaperRow) {
    Taper = static_cast<float>(ParseCDouble(value));
  } else {
    OutlineSolid::SetProp(id, value, extra);
    return;
  }
  MarkDirty(kDirtyFull);
}

void Extrusion::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == kHeightRow) {
    value = FormatFixed(Height, 6);
  } else if (id == kTaperRow) {
    value = FormatFixed(Taper, 6);
  } else {
    OutlineSolid::GetProp(id, value, extra);
  }
}

PropDlg* Extrusion::CreatePropDlg(const std::vector<Object*>& selection) {
  return new ExtrusionPropDlg(selection);
}

// ---- Building -------------------------------------------------------------------------

void Extrusion::Update() {
  Angles = {};
  outline.UpdatePolyline(1, 0.0f);
  ModelPart& part = ResetModel("Extrusion");

  std::vector<Point3> points = outline.outline.points;
  // One flag for each point, set where the vertex's sourceId is -1. Points beyond the end of
  // vertexInfo keep 0, so the builder finds an entry for every point.
  std::vector<uint8_t> breaks(points.size(), 0);
  for (size_t i = 0; i < points.size() && i < outline.outline.vertexInfo.size(); ++i)
    breaks[i] = outline.outline.vertexInfo[i].sourceId == -1 ? 1 : 0;
  float cx = 0.0f;
  float cz = 0.0f;
  if (points.size() >= 2) {
    Plane plane;
    ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
    if (plane.b <= 0.0f) {
      // Anticlockwise seen from above, whichever way it was drawn.
      std::reverse(points.begin(), points.end());
      // A flag belongs to the edge from its point to the next, so reversing alone would leave it
      // one edge off. Points A B C D with flags a b c d become D C B A with d c b a; turning the
      // flags by one gives c b a d. D now carries c, the flag of the edge between C and D.
      std::reverse(breaks.begin(), breaks.end());
      std::rotate(breaks.begin(), breaks.begin() + 1, breaks.end());
    }
    // The points are moved so that the middle of their bounds is the origin. With x from 10 to 30,
    // cx is 20 and the points run from -10 to 10; Pos below adds the 20 again.
    Box3 bounds;
    for (const Point3& p : points) bounds.AddPoint(p);
    cx = (bounds.minX + bounds.maxX) * 0.5f;
    cz = (bounds.minZ + bounds.maxZ) * 0.5f;
    for (Point3& p : points) p = {p.x - cx, 0.0f, p.z - cz};
    const bool closed = IsOutlineClosed();
    MeshBuilder builder(true);
    // Taper is a percentage, so 25 is passed as 0.25. An open outline gets no caps even when
    // AddCaps is set.
    builder.AddExtrusion(points, closed, Height, Taper / 100.0f, AddCaps && closed, kTextureScale,
                         Smooth ? kSmoothingAngle : 0.0f, breaks.data());
    EmitMesh(builder, part);
  }
  const Box3& built = model().GetBounds();
  // Both directions must be narrow: a straight wall along x has no extent in z but is kept. An
  // outline of fewer than two points skips the build and also comes to this test.
  if (built.IsEmpty() ||
      (built.maxX - built.minX < kNothingBuilt && built.maxZ - built.minZ < kNothingBuilt)) {
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
      AddPlaceholderBox(model(), *scene, {0.0f, 0.0f, 0.0f});
  }
  Pos = {cx, 0.0f, cz};
  UpdateTransform();
  // The drawn outline lies at the solid's base.
  outline.UpdatePolyline(0, 0.0f);
  // The root's height is read here, after UpdateTransform, so that the outline takes the height of
  // the placed solid.
  outline.outline.SetHeight(model().Root()->local.m[3][1]);
}

ControlCreator& GetCreatorExtrusion() {
  static CreatorExtrusion creator;
  return creator;
}

}  // namespace caldrix
