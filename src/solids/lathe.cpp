/*
 * Builds a solid by turning a plan outline about a horizontal axis. The settings come from the
 * tool's template, a stream or the property panel, and Update turns whatever they are at that
 * moment into a mesh. Update also sets Pos and axisLine, which DrawExtras later draws without
 * recomputing it. AxisAngle is kept apart from the outline's matrix, so RotateAbout and
 * TransformShape each have to turn it along with the outline.
 */
#include "solids/lathe.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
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
#include "solids/lathepage.h"
#include "view/snap/snappasscanvas.h"

namespace caldrix {

namespace {

constexpr uint32_t kSidesText = 6718;
constexpr uint32_t kSweepText = 7116;
constexpr uint32_t kAxisOffsetText = 7115;
// The axis drops onto the ground only.
constexpr uint32_t kAxisPickMask = 0x10000;

Prop SidesRow(int32_t value) {
  return Prop::MakeFloat(Lathe::kSidesRow, 0, static_cast<float>(value), 0, 2.0f, 60.0f,
                         GetResString(kSidesText));
}
Prop SweepRow(float value) {
  return Prop::MakeFloat(Lathe::kSweepRow, 3, value, 2, 5.0f, 360.0f, GetResString(kSweepText));
}
Prop AxisOffsetRow(float value) {
  return Prop::MakeFloat(Lathe::kAxisOffsetRow, GeomObj::kLengthUnit, value, 0, 1.0f, 600.0f,
                         GetResString(kAxisOffsetText));
}

// The z of `p` in the frame turned by -angle about Y.
float AlongAxis(const Point3& p, float angle) {
  Matrix r;
  r.RotateY(-angle);
  Point3 q = p;
  r.TransformPoints(&q, 1);
  return q.z;
}

// The sign of the normal's y tells the winding of a flat polygon; listing the points the other way
// round flips the answer.
bool FacesUp(const std::vector<Point3>& points) {
  Plane plane;
  ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
  return plane.b > 0.0f;
}

class CreatorLathe : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Lathe(handle); }
  int32_t GetTypeId() const override { return Lathe::TypeId; }
  const char* GetTypeName() const override { return "Lathe"; }
  void BuildPropTemplate() override {
    // A template that is already registered is kept, so a repeated call changes nothing.
    if (!GetPropTemplate(Lathe::TypeId).empty()) return;
    std::vector<Prop>& props = StartSolidTemplate(Lathe::TypeId, Lathe::kLabelText);
    // The tool's page offers no elevation. The index is checked first because erasing at -1 would
    // fall outside the vector.
    const int elevation = FindPropIndex(props, GeomObj::kElevationRow);
    if (elevation >= 0) props.erase(props.begin() + elevation);
    props.push_back(SidesRow(24));
    props.push_back(SweepRow(360.0f));
    props.push_back(AxisOffsetRow(12.0f));
    props.push_back(Prop::MakeCheck(Lathe::kSmoothRow, 1, GetResString(GeomObj::kSmoothText), "0"));
    props.push_back(
        Prop::MakeCheck(Lathe::kCapsRow, 1, GetResString(OutlineSolid::kCapsText), "0"));
    OutlineSolid::AppendTemplateEditingRows(props, Lathe::kRows, 1);
    RegisterPropTemplate(Lathe::TypeId, &props);
  }
};

}  // namespace

Lathe::Lathe(const ObjectRef& handle) : OutlineSolid(handle, TypeId, kLabelText, kRows) {}

void Lathe::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& kinds,
                           bool closed) {
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  // Template values arrive as floats: the sides are cut to a whole number, and a check counts as
  // set when above zero.
  NumSides = static_cast<int32_t>(TemplateNumber(props, kSidesRow));
  SweepAngle = TemplateNumber(props, kSweepRow);
  AxisOffset = TemplateNumber(props, kAxisOffsetRow);
  AddCaps = TemplateNumber(props, kCapsRow) > 0.0f;
  Smooth = TemplateNumber(props, kSmoothRow) > 0.0f;
  outline.SetFromPoints(Matrix::Identity, points, kinds, closed);
  Place({0.0f, 0.0f, 0.0f}, props);
}

// Operation 3 accepts any lathe as its first operand. Otherwise the turn must be full to within a
// tenth of a degree, so 359.95 passes and 359.8 does not, and an open outline needs its caps as
// well.
bool Lathe::IsClosedSolid(int32_t operation, bool first) {
  if (operation == 3 && first) return true;
  return std::fabs(SweepAngle - 360.0f) < 0.1f && (IsOutlineClosed() || AddCaps);
}

// ---- Persistence ----------------------------------------------------------------------

void Lathe::Save(PersistStream& stream) {
  stream.WriteInt("NumSides", NumSides);
  stream.WriteFloat("SweepAngle", SweepAngle);
  stream.WriteFloat("AxisOffset", AxisOffset);
  stream.WriteFloat("AxisAngle", AxisAngle);
  stream.WriteInt("AddCaps", AddCaps ? 1 : 0);
  stream.WriteInt("Smooth", Smooth ? 1 : 0);
  stream.WriteInt("Mirror", SweepMirror ? 1 : 0);
  outline.SaveCurves(stream);
  GeomObj::Save(stream);
}

void Lathe::Load(PersistStream& stream) {
  stream.ReadInt("NumSides", NumSides);
  stream.ReadFloat("SweepAngle", SweepAngle);
  stream.ReadFloat("AxisOffset", AxisOffset);
  stream.ReadFloat("AxisAngle", AxisAngle);
  int32_t flag = 0;
  // A flag is assigned only when its read succeeds. Without the test a failed read would take over
  // the value the previous entry left in the shared variable.
  if (stream.ReadInt("AddCaps", flag)) AddCaps = flag > 0;
  if (stream.ReadInt("Smooth", flag)) Smooth = flag > 0;
  if (stream.ReadInt("Mirror", flag)) SweepMirror = flag > 0;
  outline.LoadCurves(stream);
  GeomObj::Load(stream);
}

// ---- Properties -----------------------------------------------------------------------

void Lathe::GetProps(std::vector<Prop>& props) {
  PutKindTitle(props);
  GeomObj::GetProps(props);
  // Update clears Angles on every build, so a rotation typed into these rows would not last.
  RemoveRotationRows(props);
  PutProp(props, SidesRow(NumSides));
  PutProp(props, SweepRow(SweepAngle));
  PutProp(props, AxisOffsetRow(AxisOffset));
  PutProp(props, ClosedRow());
  PutProp(props, SmoothRow());
  PutProp(props, CapsRow());
  PutEditingRows(props, "Lathe");
}

void Lathe::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id == kSidesRow) {
    // Negative input becomes 0 and 250000 becomes 100000. The clamp runs in 64 bits, before the
    // value is narrowed.
    NumSides = static_cast<int32_t>(std::clamp<int64_t>(ParseCInteger(value), 0, 100000));
  } else if (id == kSweepRow) {
    SweepAngle = static_cast<float>(ParseCDouble(value));
  } else if (id == kAxisOffsetRow) {
    AxisOffset = static_cast<float>(ParseCDouble(value));
  } else {
    // Rows that are not the lathe's are left wholly to the base, so the rebuild mark below is
    // skipped for them.
    OutlineSolid::SetProp(id, value, extra);
    return;
  }
  MarkDirty(kDirtyFull);
}

void Lathe::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == kSidesRow) {
    value = std::to_string(NumSides);
  } else if (id == kSweepRow) {
    value = FormatFixed(SweepAngle, 6);
  } else if (id == kAxisOffsetRow) {
    value = FormatFixed(AxisOffset, 6);
  } else {
    OutlineSolid::GetProp(id, value, extra);
  }
}

PropDlg* Lathe::CreatePropDlg(const std::vector<Object*>& selection) {
  return new LathePropDlg(selection);
}

// ---- Building -------------------------------------------------------------------------

void Lathe::Update() {
  Angles = {};
  outline.UpdatePolyline(0, 0.0f);
  ModelPart& part = ResetModel("Lathe");

  // The curves in plan, the outer one first: holes count only for a closed outline turned
  // part way.
  const bool closed = IsOutlineClosed();
  const bool fullTurn = std::fabs(SweepAngle - 360.0f) < 1e-5f;
  std::vector<std::vector<Point3>> curves;
  for (size_t c = 0; c < outline.curves.size(); ++c) {
    // The transform goes to a copy; applied to the stored curve, it would add up with each build.
    Curve copy = *outline.curves[c];
    copy.Transform(outline.matrix);
    std::vector<Point3> points;
    copy.Tessellate(points);
    for (Point3& p : points) p.y = 0.0f;
    // The wanted answer is c == 0: the outer curve faces up and the holes face down. A hole that
    // faces up gives true against false and is reversed.
    if (closed && points.size() >= 3 && FacesUp(points) != (c == 0))
      std::reverse(points.begin(), points.end());
    curves.push_back(std::move(points));
    if (!closed || fullTurn) break;
  }
  std::vector<Point3> profile = outline.outline.points;
  for (Point3& p : profile) p.y = 0.0f;
  if (profile.size() >= 2) {
    // A closed profile is judged by its winding. An open one has none, so its two ends are
    // compared along the axis instead: a front end at 2 and a back end at 8 are swapped, so that
    // the profile runs from 8 down to 2.
    const bool reverse =
        closed ? !FacesUp(profile)
               : AlongAxis(profile.back(), AxisAngle) > AlongAxis(profile.front(), AxisAngle);
    if (reverse) {
      std::reverse(profile.begin(), profile.end());
      for (std::vector<Point3>& curve : curves) std::reverse(curve.begin(), curve.end());
    }
    MeshBuilder builder(true);
    // A sweep of 90 degrees becomes about 1.571 radians, or -1.571 when mirrored.
    float sweep = SweepAngle * kPiF / 180.0f;
    if (SweepMirror) sweep = -sweep;
    // Emptied first so that the size test below shows whether this build produced an axis.
    axisLine.clear();
    builder.AddLathe(profile, curves, closed, NumSides, sweep, AxisOffset, AxisAngle, AddCaps,
                     kTextureScale, Smooth, &axisLine);
    if (axisLine.size() == 2) {
      // The lathe's position is the middle of its axis: ends at x = -6 and x = 18 give 6.
      Pos = {(axisLine[0].x + axisLine[1].x) / 2, 0.0f, (axisLine[0].z + axisLine[1].z) / 2};
      auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
      for (Point3& p : axisLine) {
        float height = 0.0f;
        // Each end finds its own height, so the line can tilt over uneven ground. With no scene or
        // no surface under the point, the end stays at 0.
        p.y = scene && scene->PickSurfaceHeight(p.x, p.z, kAxisPickMask, &height) ? height : 0.0f;
      }
    }
    EmitMesh(builder, part);
  }
  const Box3& built = model().GetBounds();
  // Both plan extents have to vanish before the box is added, so a thin wall 100 wide and 0 deep
  // is left as built.
  if (built.IsEmpty() || (built.maxX - built.minX < 1e-5f && built.maxZ - built.minZ < 1e-5f)) {
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
      AddPlaceholderBox(model(), *scene, {0.0f, 0.0f, 0.0f});
  }
  UpdateTransform();
}

void Lathe::DrawExtras() {
  if (!IsSelected() || axisLine.size() < 2) return;
  SnapPassCanvas canvas;
  canvas.DrawWidePolyline(axisLine, false, 2.0f, "data\\ui\\litline.dds", 0xFFFFFFFFu);
}

// ---- Transforms -----------------------------------------------------------------------

void Lathe::RotateAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                        float baseAngle, float deltaAngle) {
  OutlineSolid::RotateAbout(start, center, startPoint, baseAngle, deltaAngle);
  // Set from the base angle, not added to the current one, so repeated calls during one turn do
  // not pile up: base 0.5 with deltas 0.1 and then 0.2 ends at 0.7, not 0.8. It follows the base
  // call so that this value is the one that stays.
  AxisAngle = WrapAnglePi(baseAngle + deltaAngle);
}

void Lathe::TransformShape(const Matrix& matrix) {
  // The angle is carried through the matrix as a direction: +z is turned by AxisAngle, then by the
  // matrix, and the result is read back as a heading. The added quarter turn shifts that heading
  // to AxisAngle's zero.
  Point3 axis{0.0f, 0.0f, 1.0f};
  Matrix turn;
  turn.RotateY(AxisAngle);
  turn.TransformNormal(axis, false);
  matrix.TransformNormal(axis, false);
  AxisAngle = WrapAnglePi(GetHeadingXZ(axis) + kHalfPiF);
  Object::TransformShape(matrix);
  // Toggled, not set, so that mirroring twice restores the first direction.
  if (matrix.IsMirrored()) SweepMirror = !SweepMirror;
  MarkDirty(kDirtyFull);
}

ControlCreator& GetCreatorLathe() {
  static CreatorLathe creator;
  return creator;
}

}  // namespace caldrix
