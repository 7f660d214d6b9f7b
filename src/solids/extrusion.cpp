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
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "scene/scene.h"
#include "solids/extrusionpage.h"
#include "solids/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kTaperText = 6722;
constexpr uint32_t kCapsText = 6721;
constexpr uint32_t kClosedText = 6265;
constexpr uint32_t kEditPointsText = 6286;
constexpr uint32_t kCurveTypesText = 6121;
constexpr uint32_t kTrianglesText = 6720;
// A build narrower than this in x and z made nothing.
constexpr float kNothingBuilt = 1e-5f;

Prop HeightRow(float value) {
  return Prop::MakeFloat(Extrusion::kHeightRow, GeomObj::kLengthUnit, value, 2, 0.1f, 1200.0f,
                         GetResString(GeomObj::kHeightText), 0.1f, 600.0f);
}
Prop TaperRow(float value) {
  return Prop::MakeFloat(Extrusion::kTaperRow, 0, value, 0, 0.0f, 100.0f, GetResString(kTaperText));
}
Prop CheckRow(int32_t id, bool value, uint32_t caption) {
  return Prop::MakeCheck(id, value ? 1 : 0, GetResString(caption), "0");
}
Prop EditPointsRow() {
  return Prop(Extrusion::kEditPointsRow, GetResString(kEditPointsText), Prop::kToggle);
}
Prop PointTypeRow(int32_t value) {
  Prop row = Prop::MakeInt(Extrusion::kPointTypeRow, value, Prop::kCurveType,
                           GetResString(kCurveTypesText), "1");
  return row;
}

int32_t ReadInt(const std::string& text) {
  return static_cast<int32_t>(std::clamp<int64_t>(ParseCInteger(text), INT32_MIN, INT32_MAX));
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
    if (elevation >= 0) props.erase(props.begin() + elevation);
    props.push_back(HeightRow(12.0f));
    props.push_back(TaperRow(0.0f));
    props.push_back(CheckRow(Extrusion::kSmoothRow, true, GeomObj::kSmoothText));
    props.push_back(CheckRow(Extrusion::kCapsRow, true, kCapsText));
    props.push_back(EditPointsRow());
    props.emplace_back(Extrusion::kShapeOptionsRow, "", Prop::kShapeOptions);
    Prop type = PointTypeRow(1);
    type.extra = "0";
    props.push_back(type);
    RegisterPropTemplate(Extrusion::TypeId, &props);
  }
};

float TemplateNumber(const std::vector<Prop>& props, int32_t id) {
  const int index = FindPropIndex(props, id);
  return index < 0 ? 0.0f
                   : static_cast<float>(ParseCDouble(props[static_cast<size_t>(index)].value));
}

}  // namespace

Extrusion::Extrusion(const ObjectRef& handle) : GeomObj(handle, TypeId) {
  flags &= ~kCapMaterialsList;
  outline.allowHoles = true;
}

void Extrusion::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& kinds,
                               bool closed) {
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  Height = TemplateNumber(props, kHeightRow);
  AddCaps = TemplateNumber(props, kCapsRow) > 0.0f;
  Smooth = TemplateNumber(props, kSmoothRow) > 0.0f;
  outline.SetFromPoints(Matrix::Identity, points, kinds, closed);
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
  if (stream.ReadInt("AddCaps", flag)) AddCaps = flag > 0;
  if (stream.ReadInt("Smooth", flag)) Smooth = flag > 0;
  outline.LoadCurves(stream);
  GeomObj::Load(stream);
}

// ---- Properties -----------------------------------------------------------------------

void Extrusion::GetProps(std::vector<Prop>& props) {
  PutKindTitle(props);
  GeomObj::GetProps(props);
  // The outline carries the heading: no rotation rows.
  for (int32_t id : {kRotateXRow, kRotateYRow, kRotateZRow}) {
    const int index = FindPropIndex(props, id);
    if (index >= 0) props.erase(props.begin() + index);
  }
  PutProp(props, HeightRow(Height));
  PutProp(props, TaperRow(Taper));
  PutProp(props, CheckRow(kSmoothRow, Smooth, GeomObj::kSmoothText));
  PutProp(props, CheckRow(kCapsRow, AddCaps, kCapsText));
  const bool closed = !outline.curves.empty() && outline.curves[0]->closed;
  PutProp(props, CheckRow(kClosedRow, closed, kClosedText));
  PutProp(props, EditPointsRow());
  PutProp(props, Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, PointTypeRow(outline.GetCommonPointType()));
  PutProp(props, Prop(kInfoGroupRow, GetResString(kInfoText), Prop::kGroup, "1", "Extrusion"));
  PutProp(props, Prop(kTrianglesRow, std::to_string(model().Root()->CountTriangles()),
                      Prop::kStatic, GetResString(kTrianglesText)));
}

void Extrusion::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  switch (id) {
    case kHeightRow:
      Height = static_cast<float>(ParseCDouble(value));
      break;
    case kTaperRow:
      Taper = static_cast<float>(ParseCDouble(value));
      break;
    case kCapsRow:
      AddCaps = ReadInt(value) > 0;
      break;
    case kSmoothRow:
      Smooth = ReadInt(value) > 0;
      break;
    case kClosedRow:
      if (extra && !extra->GetText().empty()) {
        // Undo or redo of this row: the whole outline as it was, holes included.
        const std::string bytes = extra->GetText();
        MemStream memory;
        memory.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
        PersistStream stream(&memory, PersistStream::kRead);
        outline.LoadCurves(stream);
      } else {
        const int32_t closed = ReadInt(value);
        if (closed < 1) outline.RemoveHoles();
        if (!outline.curves.empty()) outline.curves[0]->SetClosed(closed > 0, false);
      }
      break;
    case kPointTypeRow:
      if (!outline.SetPointTypeFromText(value, extra)) return;
      break;
    default:
      GeomObj::SetProp(id, value, extra);
      return;
  }
  MarkDirty(kDirtyFull);
}

void Extrusion::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kHeightRow:
      value = FormatFixed(Height, 6);
      break;
    case kTaperRow:
      value = FormatFixed(Taper, 6);
      break;
    case kCapsRow:
      value = AddCaps ? "1" : "0";
      break;
    case kSmoothRow:
      value = Smooth ? "1" : "0";
      break;
    case kClosedRow:
      value = !outline.curves.empty() && outline.curves[0]->closed ? "1" : "0";
      if (extra && outline.curves.size() > 1) {
        // Opening deletes the holes; the saved outline brings them back on undo.
        DynMemStream memory;
        {
          PersistStream stream(&memory, PersistStream::kWrite);
          outline.SaveCurves(stream);
        }
        extra->SetText(std::string(memory.bytes().begin(), memory.bytes().end()));
      }
      break;
    case kPointTypeRow: {
      PropExtra list;
      outline.GetPointTypeText(value, extra ? *extra : list);
      break;
    }
    default:
      GeomObj::GetProp(id, value, extra);
      break;
  }
}

PropDlg* Extrusion::CreatePropDlg(const std::vector<Object*>& selection) {
  return new ExtrusionPropDlg(selection);
}

void Extrusion::TakeShape(const Shape& shape, int32_t /*sourceTypeId*/,
                          const std::vector<Prop>& values) {
  outline.CopyFrom(shape, 0);
  if (!values.empty()) material.ApplyPropValues(values);
  MarkDirty(kDirtyFull);
}

// ---- Building -------------------------------------------------------------------------

void Extrusion::Update() {
  Angles = {};
  outline.UpdatePolyline(1, 0.0f);
  ModelPart& part = ResetModel("Extrusion");

  std::vector<Point3> points = outline.outline.points;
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
      std::reverse(breaks.begin(), breaks.end());
      std::rotate(breaks.begin(), breaks.begin() + 1, breaks.end());
    }
    Box3 bounds;
    for (const Point3& p : points) bounds.AddPoint(p);
    cx = (bounds.minX + bounds.maxX) * 0.5f;
    cz = (bounds.minZ + bounds.maxZ) * 0.5f;
    for (Point3& p : points) p = {p.x - cx, 0.0f, p.z - cz};
    const bool closed = !outline.curves.empty() && outline.curves[0]->closed;
    MeshBuilder builder(true);
    builder.AddExtrusion(points, closed, Height, Taper / 100.0f, AddCaps && closed, kTextureScale,
                         Smooth ? kSmoothingAngle : 0.0f, breaks.data());
    EmitMesh(builder, part);
  }
  const Box3& built = model().GetBounds();
  if (built.IsEmpty() ||
      (built.maxX - built.minX < kNothingBuilt && built.maxZ - built.minZ < kNothingBuilt)) {
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
      AddPlaceholderBox(model(), *scene, {0.0f, 0.0f, 0.0f});
  }
  Pos = {cx, 0.0f, cz};
  UpdateTransform();
  // The drawn outline lies at the solid's base.
  outline.UpdatePolyline(0, 0.0f);
  outline.outline.SetHeight(model().Root()->local.m[3][1]);
}

// ---- Drawing and picking --------------------------------------------------------------

void Extrusion::Draw() {
  GeomObj::Draw();
  if (ShowsEditMarkers()) DrawOutline(*this, outline);
}

// ---- Transforms -----------------------------------------------------------------------

void Extrusion::TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                              bool vertical, bool snap) {
  if (vertical) {
    GeomObj::TranslateFrom(start, startPosition, delta, vertical, snap);
    return;
  }
  Matrix m = start;
  m.Translate(delta);
  outline.matrix = m;
  MarkDirty(kDirtyFull);
}

void Extrusion::RotateAbout(const Matrix& start, const Point3& center, const Point3& /*startPoint*/,
                            float baseAngle, float deltaAngle) {
  Matrix m = start;
  m.Translate(-center);
  m.RotateY(baseAngle + deltaAngle);
  m.Translate(center);
  outline.matrix = m;
  MarkDirty(kDirtyFull);
}

void Extrusion::ScaleAbout(const Matrix& start, const Point3& center, const Point3& /*startPoint*/,
                           const Point3& baseScale, const Point3& deltaScale) {
  Matrix m = start;
  m.Translate(-center);
  m.Scale(baseScale + deltaScale);
  m.Translate(center);
  outline.matrix = m;
  MarkDirty(kDirtyFull);
}

ControlCreator& GetCreatorExtrusion() {
  static CreatorExtrusion creator;
  return creator;
}

}  // namespace caldrix
