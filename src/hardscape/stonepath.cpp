/*
 * Repeats one stone model along a drawn curve and merges the copies into a single composite model.
 * Template values, property rows and Load fill the same few fields; SetModel turns the chosen
 * model into centred meshes and a natural size, and ClampValues brings the numbers into range.
 * Build then works out the count and headings along the outline and hands each stone to
 * PlaceStone, which gets its matrix from ComputeStoneXform. ClampValues has to run before Build,
 * which divides by the stone's length plus the spacing.
 */
#include "hardscape/stonepath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/math/angles.h"
#include "foundation/math/clamp.h"
#include "foundation/math/plane.h"
#include "foundation/math/random.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "hardscape/stonepathpage.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "solids/geomobj.h"

namespace caldrix {

namespace {

constexpr uint32_t kOrientItemsText = 10674;
constexpr uint32_t kOrientMoreItemsText = 10675;
constexpr uint32_t kExplodeText = 7205;
// Captions the program shows as they stand.
constexpr const char* kSpacingCaption = "Vzdálenost";
constexpr const char* kAngleCaption = "Úhel";
constexpr int32_t kPathLengthUnit = 1;
constexpr int32_t kAngleUnit = 3;
constexpr float kTilt = 1.2217305f;  // 70 degrees
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kFullTurn = 6.2831855f;
constexpr float kQuarterTurn = 1.5707964f;
// More stones than any garden path holds; it only bounds a runaway outline.
constexpr int kMaxStones = 100000;

std::string PathText(uint32_t id) { return GetResString(id); }

Prop SpacingRow(float value) {
  return Prop::MakeFloat(StonePath::kSpacingRow, kPathLengthUnit, value, 0, 0,
                         StonePath::kMaxSpacing, kSpacingCaption, 0, 120, 1, 0);
}

// The row's value is the orientation number itself, which SetKindProp parses back into `orient`.
Prop OrientRow(int32_t value) {
  return Prop::MakeInt(StonePath::kOrientRow, value, Prop::kListBox,
                       PathText(kOrientItemsText) + "," + PathText(kOrientMoreItemsText));
}

Prop AngleRow(float value) {
  return Prop::MakeFloat(StonePath::kAngleRow, kAngleUnit, value, 2, 0, 360, kAngleCaption, 0, 360,
                         1, 0);
}

// Filled by position with many values of the same integer type, so two swapped rows would still
// compile; the order must follow StoneKind's members.
constexpr StoneKind kPathKind{StonePath::TypeId,
                              "StonePath",
                              StonePath::kNameText,
                              StonePath::kLibraryFolder,
                              StonePath::kMaterialsCommand,
                              StonePath::kTitleRow,
                              StonePath::kModelGroupRow,
                              StonePath::kOptionsGroupRow,
                              StonePath::kElevationRow,
                              StonePath::kScaleEvenlyRow,
                              StonePath::kEditPointsRow,
                              StonePath::kShapeOptionsRow,
                              StonePath::kPointTypeRow,
                              StonePath::kInfoGroupRow,
                              StonePath::kCountRow,
                              StonePath::kLengthInfoRow,
                              StonePath::kMinHeight,
                              StonePath::kMaxHeight};

}  // namespace

StonePath::StonePath(const ObjectRef& handle) : StoneObject(handle, "stonepath", kPathKind) {}

StonePath::~StonePath() = default;

// ---- Properties -------------------------------------------------------------------------

void StonePath::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A template that already has rows is kept, so a repeated call neither doubles the rows nor
  // resets their values.
  if (!props.empty()) return;
  AddTemplateHead(props, kPathKind, kDefaultModelPath);
  props.push_back(SpacingRow(12));
  props.push_back(OrientRow(kAlongCurve));
  props.push_back(AngleRow(0));
  AddTemplateTail(props, kPathKind);
  RegisterPropTemplate(TypeId, &props);
}

void StonePath::GetProps(std::vector<Prop>& props) {
  PutStoneHead(props);
  PutStoneSizeRows(props);
  PutStoneElevationRow(props);
  PutProp(props, SpacingRow(spacing));
  PutProp(props, OrientRow(orient));
  PutProp(props, AngleRow(angle));
  PutStoneScaleEvenlyRow(props);
  PutProp(props, Prop(kExplodeRow, PathText(kExplodeText), Prop::kButton));
  PutStoneTail(props);
}

// Stores the value as it comes; SetProp clamps and marks the object dirty when this returns true.
bool StonePath::SetKindProp(int32_t id, const std::string& value, float number) {
  switch (id) {
    case kSpacingRow:
      spacing = number;
      return true;
    case kAngleRow:
      angle = number;
      return true;
    case kOrientRow:
      // Taken from the text, not from `number`. An entry of 7 is stored as 7 here and becomes
      // kAlongCurve (2) in ClampValues.
      orient = static_cast<int32_t>(ParseCInteger(value));
      return true;
    default:
      return false;
  }
}

void StonePath::GetKindProp(int32_t id, std::string& value) {
  switch (id) {
    case kSpacingRow:
      value = FormatFixed(spacing, 6);
      break;
    case kAngleRow:
      value = FormatFixed(angle, 6);
      break;
    case kOrientRow:
      value = std::to_string(orient);
      break;
    default:
      break;
  }
}

PropDlg* StonePath::CreatePropDlg(const std::vector<Object*>& selection) {
  return new StonePathPropDlg(selection);
}

// ---- Creation ---------------------------------------------------------------------------

void StonePath::TakeTemplateValues(const std::vector<Prop>& values) {
  // A zero size makes SetModel below adopt the model's natural size. If the stone can't be taken,
  // the zeros stay until ClampValues raises them.
  size = {0, 0, 0};
  spacing = TemplateNumber(values, kSpacingRow);
  orient = static_cast<int32_t>(TemplateNumber(values, kOrientRow));
  angle = TemplateNumber(values, kAngleRow);
  const std::string path = TemplateText(values, kModelRow);
  SetModel(path.empty() ? kDefaultModelPath : path);
}

// ---- Model and sizes --------------------------------------------------------------------

void StonePath::SetModel(std::string_view path) {
  // Emptied before the stone is taken, so after a failure Build finds no meshes and lays no
  // stones.
  stoneMeshes.clear();
  if (!TakeStoneInstance(path)) return;
  Model& stone = *stone_;
  const Box3 box = stone.GetBounds();
  // The floors keep the divisors in Build above zero: a flat model of height 0 counts as 0.1 high.
  naturalSize = box.IsEmpty() ? Point3{1, 1, 1}
                              : Point3{std::max(1.0f, box.maxX - box.minX),
                                       std::max(kMinHeight, box.maxY - box.minY),
                                       std::max(1.0f, box.maxZ - box.minZ)};
  // A box from x = 2 to 10 with its bottom at y = 3 moves by -6 in x and -3 in y, ending at x = -4
  // to 4 on y = 0.
  Matrix centre;
  if (!box.IsEmpty())
    centre.TranslateXYZ(-(box.minX + box.maxX) / 2.0f, -box.minY, -(box.minZ + box.maxZ) / 2.0f);
  stone.Root()->SetLocalTransform(centre);
  stone.MarkDirty();
  stone.MakeUnique(true);
  std::vector<Mesh*> meshes;
  stone.Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
  for (const Mesh* mesh : meshes) {
    if (auto copy = mesh->CloneTransformed(Matrix::Identity, true))
      stoneMeshes.push_back(std::move(copy));
  }
  // One zero is enough to replace all three sizes. A complete size, loaded or set by the user,
  // survives a change of model.
  if (size.x == 0.0f || size.y == 0.0f || size.z == 0.0f) size = naturalSize;
  MarkDirty(kDirtyFull);
}

void StonePath::ClampValues() {
  // A zero size or a pitch of nothing would put stones without end on the curve.
  size.x = ClampFinite(size.x, kMinSize, kMaxSize);
  size.y = ClampFinite(size.y, kMinHeight, kMaxHeight);
  size.z = ClampFinite(size.z, kMinSize, kMaxSize);
  // The finite test comes first because std::clamp passes NaN through. An infinite spacing becomes
  // 0, not the maximum.
  spacing = std::isfinite(spacing) ? std::clamp(spacing, 0.0f, kMaxSpacing) : 0.0f;
  elevation =
      std::isfinite(elevation) ? std::clamp(elevation, -kMaxElevation, kMaxElevation) : 0.0f;
  // Not wrapped to one turn: 725 stays 725 and turns the stone just as 5 does.
  angle = std::isfinite(angle) ? angle : 0.0f;
  orient = std::clamp(orient, kFixed, kAlongCurve);
}

// ---- Layout -----------------------------------------------------------------------------

void StonePath::Build() {
  ClearComposite();
  placedStones.clear();
  // Size wanted over natural size: a stone 18 long set to 9 gets a z factor of 0.5.
  const Point3 scale{size.x / naturalSize.x, size.y / naturalSize.y, size.z / naturalSize.z};
  const std::vector<Point3>& points = outline.outline.points;
  length = GetPolylineLength(points, false);
  // Distance from one stone's centre to the next.
  const float pitch = spacing + size.z;
  // Rounded halves away from zero; bounded so that no outline, however long, overflows it.
  const double stones = std::round(static_cast<double>(length) / static_cast<double>(pitch));
  // With length 105, stone 18 and spacing 12, the pitch is 30 and 3.5 rounds to 4 stones, centred
  // at 9, 39, 69 and 99. Rounding keeps the last centre half a spacing or more before the curve's
  // end. The exception is a curve too short for one stone: it still gets one, whose centre may lie
  // beyond the end.
  const int count = static_cast<int>(std::clamp(stones, 1.0, static_cast<double>(kMaxStones)));
  stoneCount = count;
  if (length > 0.01f && !stoneMeshes.empty()) {
    // Half a stone in, so that the first stone's edge, not its centre, meets the start of the
    // curve.
    float d = size.z / 2.0f;
    // Holds for kFixed alone; the other two orientations overwrite it for each stone.
    float heading = angle * kDegreesToRadians;
    // Declared outside the loop so that each lookup goes on from where the previous stone's left
    // off.
    int cursor = 0;
    float cursorDistance = 0.0f;
    for (int i = 0; i < count; ++i) {
      Point3 p;
      GetPolylinePointAtDistance(points, d, p, cursor, cursorDistance, false);
      if (orient == kRandom) {
        // Drawn anew for each stone on every Build; placedStones keeps the headings that were
        // used. A draw of 8192 gives about a quarter turn.
        heading = static_cast<float>(RandomDraw()) / 32767.0f * kFullTurn;
      } else if (orient == kAlongCurve) {
        // The look-ahead works on copies, so that probing one unit further doesn't move the cursor
        // for the next stone.
        int nextCursor = cursor;
        float nextDistance = cursorDistance;
        Point3 q;
        GetPolylinePointAtDistance(points, d + 1.0f, q, nextCursor, nextDistance, false);
        Point3 v = q - p;
        // If both lookups give the same point there is no direction to follow, and the heading
        // falls back to 0.
        heading = v.Normalize() > 0.0f ? GetHeadingXZ(v) + kQuarterTurn : 0.0f;
      }
      // Replaces the curve's own y, and must come before PlaceStone, which records p and builds
      // the matrix from it.
      p.y = StoneHeight(p.x, p.z);
      PlaceStone(p, scale, heading);
      d += size.z + spacing;
    }
  } else {
    stoneCount = 0;
  }
  FinishComposite();
}

// Samples the ground at nine points of the footprint, fits a plane through them and reads pitch
// and roll off two axes lying in that plane. At an absolute height both stay 0 and the stone lies
// level.
Matrix StonePath::ComputeStoneXform(const Point3& p, const Point3& scale, float heading,
                                    float& pitch, float& roll) {
  Matrix m;
  m.ScaleXYZ(scale.x, scale.y, scale.z);
  pitch = 0.0f;
  roll = 0.0f;
  if (!IsAbsoluteHeight()) {
    // Level axes of the turned stone: at heading 0, f is (0, 0, 1) and r points along +x.
    const Point3 f{std::sin(heading), 0, std::cos(heading)};
    const Point3 h = f * (size.z / 2.0f);
    const Point3 r = Point3{f.z, -f.y, -f.x} * (size.x / 2.0f);
    // Corners, edge middles and centre, in three rows across the stone from back to front.
    Point3 samples[9] = {p - h - r, p - h, p - h + r, p + r, p, p - r, p + h + r, p + h, p + h - r};
    for (int i = 0; i < 9; ++i) {
      // Sample 0, a back corner, is the reference for the test below. For a stone 18 long with
      // that corner at 0, a sample at 15 stays, while one at 20 is replaced by the whole corner
      // point, x and z included.
      samples[i].y = GroundHeight(samples[i].x, samples[i].z) + elevation;
      // Ground far off the stone's own (a wall, a ledge) is left out.
      if (i > 0 && std::fabs(samples[i].y - samples[0].y) > size.z) samples[i] = samples[0];
    }
    Plane plane;
    ComputePolygonPlane(plane, samples, 9);
    Point3 normal{plane.a, plane.b, plane.c};
    // Samples that collapse onto one point or line span no plane; the stone is then treated as on
    // level ground.
    if (Dot(normal, normal) < 1e-12f) normal = {0, 1, 0};
    // The plane's sign depends on the order of the samples; an upward normal keeps side and
    // forward from flipping.
    if (normal.y < 0.0f) normal = -normal;
    Point3 side = Cross(normal, f);
    side.Normalize();
    Point3 forward = Cross(side, normal);
    forward.Normalize();
    pitch = GetPitch(forward);
    // Ground steeper than kTilt along the stone drops the pitch altogether instead of limiting it;
    // the roll has no such test.
    if (std::fabs(pitch) > kTilt) pitch = 0.0f;
    roll = -GetPitch(side);
    // Roll, then pitch, then heading: whoever rebuilds the matrix from a PlacedStone must keep
    // this order.
    if (roll != 0.0f) m.RotateZ(roll);
    if (pitch != 0.0f) m.RotateX(pitch);
  }
  m.RotateY(heading);
  m.Translate(p);
  return m;
}

void StonePath::PlaceStone(const Point3& p, const Point3& scale, float heading) {
  float pitch = 0.0f;
  float roll = 0.0f;
  const Matrix m = ComputeStoneXform(p, scale, heading, pitch, roll);
  placedStones.push_back({p, pitch, heading, roll});
  ModelPart& root = *model().Root();
  // Each stone adds its own transformed copies, so the composite grows with stones times meshes.
  for (const auto& mesh : stoneMeshes) {
    if (auto copy = mesh->CloneTransformed(m, true)) root.AddMesh(std::move(copy));
  }
  model().MarkDirty();
}

// ---- Persistence ------------------------------------------------------------------------

void StonePath::Save(PersistStream& stream) {
  // The placed stones, count and length are not among the keys below, because Build derives them
  // again. Random headings therefore differ after loading.
  Object::Save(stream);
  stream.WriteInt("StoneFileVersion", kFileVersion);
  SaveModelAndSize(stream);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteFloat("Spacing", spacing);
  stream.WriteFloat("Angle", angle);
  stream.WriteInt("ScaleEvenly", scaleEvenly ? 1 : 0);
  stream.WriteInt("Orient", orient);
  outline.SaveCurves(stream);
  SaveCustomMaterials(stream);
}

void StonePath::Load(PersistStream& stream) {
  Object::Load(stream);
  std::string path;
  LoadModelAndSize(stream, kDefaultModelPath, path);
  // Missing keys take the values old designs were written with, not the constructor's.
  elevation = 0.0f;
  stream.ReadFloat("Elevation", elevation);
  spacing = 0.0f;
  stream.ReadFloat("Spacing", spacing);
  angle = 0.0f;
  stream.ReadFloat("Angle", angle);
  int32_t value = 0;
  // A missing key counts as off.
  scaleEvenly = stream.ReadInt("ScaleEvenly", value) && value > 0;
  orient = kFixed;
  stream.ReadInt("Orient", orient);
  outline.curves.Clear();
  outline.LoadCurves(stream);
  outline.RemoveHoles();
  SetModel(path);
  // Custom materials come after the first SetModel; when there are some, the second call makes the
  // mesh copies afresh. It clears the old ones, so nothing is doubled.
  if (LoadCustomMaterials(stream)) SetModel(path);
  // Numbers from the stream are unchecked up to this point.
  ClampValues();
  MarkDirty(kDirtyFull);
}

// ---- Object -----------------------------------------------------------------------------

ControlCreator& GetCreatorStonePath() {
  // Constructed on the first call; later calls return the same object.
  static KindCreator<StonePath> creator("StonePath");
  return creator;
}

}  // namespace caldrix
