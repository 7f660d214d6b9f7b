/*
 * Builds a rain pipe on a house wall out of ready-made fittings and handles its settings, property
 * rows and saved keys. Update finds the house and runs Build, which takes the wall point's frame
 * and the gutter outlet, works out the drop, the offset pair and a possible jog over the veneer,
 * and has PlacePiece chain the fittings from the top down. Setters, placing and loading change
 * fields and mark the object dirty; the mesh itself is redone in Update.
 */
#include "buildings/downspout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "buildings/building.h"
#include "buildings/downspoutelbow.h"
#include "buildings/downspoutpage.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "scene/materialslist.h"

namespace caldrix {

namespace {

constexpr uint32_t kAddTitleText = 6438;
constexpr uint32_t kEditTitleText = 6445;
constexpr uint32_t kOptionsText = 6229;
constexpr uint32_t kAngleText = 6244;
constexpr uint32_t kAngleItemsText = 10702;
constexpr uint32_t kBottomText = 10696;
constexpr uint32_t kBottomItemsText = 10697;
constexpr uint32_t kDropText = 10699;
constexpr uint32_t kOffsetText = 7235;
constexpr uint32_t kHeightText = 6303;
constexpr uint32_t kAutoHeightText = 6249;
constexpr uint32_t kAdjacentText = 10747;
constexpr uint32_t kInfoText = 1928;
constexpr uint32_t kTotalLengthText = 7111;
constexpr int32_t kListGroupText = 6064;
constexpr int32_t kListItemText = 10698;
constexpr int32_t kListUnitLength = 1;
constexpr float kWallReach = 9999999.0f;
// The gutter's half depth: its outlet's centre lies this far inside the roof's edge.
constexpr float kGutterHalfDepth = 2.5f;
// A veneer this thin or thinner is no step for the pipe.
constexpr float kThinVeneer = 0.25f;

// Rounds to the nearest index before limiting it, so a value of 7 becomes 3 in a list whose last
// index is 3.
int32_t ParseIndex(const std::string& text, int32_t last) {
  return std::clamp(static_cast<int32_t>(std::lround(RowValueNumber(text))), 0, last);
}

Prop LengthRow(int32_t id, float value, float maximum, uint32_t text, float sliderMin, float sliderMax,
               float minimum = 0.0f) {
  return Prop::MakeFloat(id, kUnitLength, value, 2, minimum, maximum, GetResString(text), sliderMin,
                         sliderMax);
}

Prop ListRow(int32_t id, int32_t value, uint32_t caption, uint32_t items) {
  return Prop::MakeInt(id, value, Prop::kListBox, GetResString(caption) + "," + GetResString(items));
}

// The rows 12 to 19 with `d`'s values.
void AppendSettingRows(std::vector<Prop>& props, const Downspout& d) {
  PutProp(props, Prop(Downspout::kOptionsGroupRow, GetResString(kOptionsText), Prop::kGroup, "1", "Downspout"));
  PutProp(props, ListRow(Downspout::kElbowAngleRow, d.elbowAngle, kAngleText, kAngleItemsText));
  PutProp(props, ListRow(Downspout::kBottomElbowRow, d.bottomElbow, kBottomText, kBottomItemsText));
  PutProp(props, LengthRow(Downspout::kDropRow, d.drop, 240.0f, kDropText, 0.0f, 120.0f));
  PutProp(props, LengthRow(Downspout::kOffsetRow, d.offset, 60.0f, kOffsetText, 0.0f, 60.0f));
  PutProp(props, LengthRow(Downspout::kMaxHeightRow, d.maxHeight, 600.0f, kHeightText, 4.0f, 360.0f, 4.0f));
  PutProp(props, Prop::MakeCheck(Downspout::kAutoHeightRow, d.autoHeight ? 1 : 0, GetResString(kAutoHeightText)));
  PutProp(props, Prop::MakeCheck(Downspout::kAdjacentRow, d.adjacent ? 1 : 0, GetResString(kAdjacentText)));
}

// The data path of the fittings of gutter style `style`, without its bend and variant.
const char* ElbowBase(int32_t style) {
  // Style 0 has its own set of fittings; every other style shares the second set.
  return style == 0 ? "data\\building\\gutter\\downspout1" : "data\\building\\gutter\\downspout2";
}

// Adds a builder's triangles to `part` as one welded mesh of `material`.
void EmitPipe(MeshBuilder& builder, ModelPart& part, const MaterialRef& material) {
  // Fewer than three indices make no triangle, so the builder is emptied and the part gets no
  // mesh.
  if (builder.ActiveList().empty() || builder.indices.size() < 3) {
    builder.Clear();
    return;
  }
  MeshList meshes;
  builder.EmitMesh(meshes, material, true);
  part.AppendMeshes(std::move(meshes));
}

}  // namespace

Downspout::Downspout(const ObjectRef& handle)
    : BuildingChild(handle), model_(std::make_unique<Model>("downspout")) {
  // No plan shadow.
  flags &= ~0x40000u;
  model_->AddRef();
  model_->ResetRoot();
}

// Defined here because the header only declares Model, and unique_ptr needs the complete type to
// delete it.
Downspout::~Downspout() = default;

float Downspout::BendDegrees(int32_t angle) {
  static constexpr float kBends[4] = {30.0f, 45.0f, 75.0f, 90.0f};
  return kBends[std::clamp(angle, 0, 3)];
}

GutterOutlet Downspout::GetGutterOutlet(const Building& building, float gap) {
  GutterOutlet outlet;
  const float overhang = std::max(building.roofOverhang, 0.0f);
  // With an overhang of 12, a gap of 20 is cut to 12, and the outlet's centre lies 9.5 out from
  // the wall.
  outlet.along = std::clamp(gap, 0.0f, overhang);
  outlet.outward = std::max(overhang - kGutterHalfDepth, 0.0f);
  // The gutter hangs at the eaves: the wall top, the fascia, down the roof's fall over the
  // overhang (the house's own rule for its gutter line).
  const float pitch = std::max(building.roofPitch, 1.0f) * kPiF / 180.0f;
  // The fascia is taken square to the roof's slope, so its upright height is longer: 6 at 45
  // degrees gives about 8.49. The lower limit on the cosine keeps a nearly upright roof from
  // dividing by zero.
  const float lift = building.useLegacyRoofElev ? building.fasciaWidth
                                                : building.fasciaWidth / std::max(std::cos(pitch), 0.01f);
  // A wall of 96 with that lift and an overhang of 12 at 45 degrees puts the outlet at about
  // 92.49.
  outlet.height = std::max(building.wallHeight + lift - overhang * std::tan(pitch), 1.0f);
  return outlet;
}

// Starts from the wall's own outlet and returns it unchanged unless a neighbouring wall is found
// that meets this one at an angle.
GutterOutlet Downspout::GetGutterOutlet(const Building& building, int32_t id, int32_t side, float gap) {
  GutterOutlet outlet = GetGutterOutlet(building, gap);
  if (side == 0 || building.outline.curves.empty() || !building.outline.curves[0]) return outlet;
  const auto& points = building.outline.curves[0]->points;
  const size_t n = points.size();
  // The point count stands for "not found", as no index reaches it.
  size_t at = n;
  for (size_t i = 0; i < n; ++i)
    if (points[i].id == id) at = i;
  Point3 a, b, c, e;
  if (at == n || n < 3 || !building.GetWallSegment(id, a, b)) return outlet;
  // The outline is closed, so the neighbours wrap round: before point 0 of four comes point 3.
  const size_t other = side < 0 ? (at + n - 1) % n : (at + 1) % n;
  if (!building.GetWallSegment(points[other].id, c, e)) return outlet;
  const float ux = b.x - a.x, uz = b.z - a.z, vx = e.x - c.x, vz = e.z - c.z;
  const float lu = std::hypot(ux, uz), lv = std::hypot(vx, vz);
  // A neighbour in line with this wall carries its gutter straight on: the plain outlet.
  if (lu < 1e-4f || lv < 1e-4f || std::fabs(ux * vz - uz * vx) < 1e-3f * lu * lv) return outlet;
  // The turn is a quarter circle whatever the corner's real angle; only its sign follows the side.
  outlet.turn = static_cast<float>(side) * kPiF * 0.5f;
  outlet.variant = "b";
  return outlet;
}

const DownspoutElbow* Downspout::GetElbow(int32_t style, int32_t angle, const std::string& variant) {
  static constexpr int32_t kDegrees[4] = {30, 45, 75, 90};
  // A negative index means the straight fitting, filed under 0 degrees; larger ones are limited to
  // the last bend. Callers must test the result for null.
  const int32_t degrees = angle < 0 ? 0 : kDegrees[std::clamp(angle, 0, 3)];
  return DownspoutPartList().Get(ElbowBase(style), degrees, variant);
}

int32_t Downspout::AdjacentSide(bool adjacent, float dist) {
  if (!adjacent) return 0;
  return dist < 0.5f ? -1 : 1;
}

// Goes through SetProp so that tool settings get the same limits as edited ones. Rows absent from
// the list leave their fields as they are.
void Downspout::ApplyValues(const std::vector<Prop>& values) {
  for (int32_t id = kElbowAngleRow; id <= kAdjacentRow; ++id) {
    const int at = FindPropIndex(values, id);
    if (at >= 0) SetProp(id, values[static_cast<size_t>(at)].value, nullptr);
  }
}

bool Downspout::PlaceNear(const Point3& point) {
  Building* building = attachment.GetBuilding();
  int32_t id = 0;
  float dist = 0.0f;
  // On failure nothing has been changed yet, so the old attachment stays.
  if (!building || !building->FindNearestWallPoint(point, &id, &dist, nullptr)) return false;
  attachment.id = id;
  // Kept at the precision the file holds, so that a reopened design places it where it was.
  attachment.dist = RowValueNumber(FormatFloatShort(dist));
  MarkDirty(kDirtyFull);
  return true;
}

// ---- Geometry ---------------------------------------------------------------------------

// The quarter turn that lays a fitting's sideways axis (x) out of the wall, the child frame's
// +z.
constexpr float kOutOfWall = -kPiF * 0.5f;

// Turns the fitting by `a` about the vertical, then by `b` in the run's upright plane, and moves
// it to `at`. `k` comes in as the previous piece's outlet and leaves as this one's, so pieces must
// be placed in flow order. `q` is applied only when the mesh is added.
void Downspout::PlacePiece(const DownspoutElbow& elbow, const Point3& at, float a, float b, const Matrix& q,
                           MeshBuilder& builder, Point3& k) {
  Matrix t = Matrix::Identity;
  t.RotateY(a);
  t.RotateZ(b);
  t.Translate(at);
  Point3 outlet = elbow.OutletCenter;
  t.TransformPoints(&outlet, 1);
  // The fitting is shared and may be used again, so its vertices are moved in a copy.
  std::vector<MeshVertex> vertices = elbow.vertices;
  for (MeshVertex& v : vertices) {
    t.TransformPoints(&v.position, 1);
    t.TransformNormal(v.normal, true);
  }
  // The inlet ring reaches up to the previous outlet: the fitting's upper end is the pipe
  // from the piece before.
  const Point3 pull{k.x - at.x, k.y - at.y, k.z - at.z};
  for (const uint32_t i : elbow.TopRing)
    if (i < vertices.size()) {
      vertices[i].position.x += pull.x;
      vertices[i].position.y += pull.y;
      vertices[i].position.z += pull.z;
    }
  builder.AddMesh(vertices.data(), static_cast<int>(vertices.size()), elbow.indices.data(),
                  static_cast<int>(elbow.indices.size()), &q, nullptr);
  // Counts the stretched pipe and the fitting's own way to its outlet: a previous outlet 10 above
  // and an outlet 3 across and 4 down add 10 + 5 = 15.
  totalLength += std::hypot(pull.x, pull.y, pull.z) + std::hypot(outlet.x - at.x, outlet.y - at.y, outlet.z - at.z);
  k = outlet;
  ++pieceCount;
}

// Clears the old mesh, length, count and bounds first, so a failed build leaves nothing of the
// previous pipe. From the outlet on, heights are measured from the outlet and are negative below
// it, and x is negative towards the wall.
bool Downspout::Build(Building& building) {
  ModelPart* root = model_->Root();
  root->MutableMeshes().clear();
  model_->MarkDirty();
  totalLength = 0.0f;
  pieceCount = 0;
  bounds = Box3{};
  float h = drop;
  Point3 at;
  float angle = 0.0f;
  if (!building.GetChildFrame(attachment.id, attachment.dist, &at, &angle)) return false;
  pos = at;
  Matrix frame = Matrix::Identity;
  frame.RotateY(angle);
  frame.TranslateXYZ(at.x, at.y, at.z);
  int32_t side = AdjacentSide(adjacent, attachment.dist);
  GutterOutlet outlet = GetGutterOutlet(building, attachment.id, side, offset);
  const DownspoutElbow* e1 = GetElbow(gutterStyle, elbowAngle, outlet.variant);
  // A missing bent fitting falls back to the straight one, which later forces the straight drop.
  const DownspoutElbow* e = e1 ? e1 : GetElbow(gutterStyle, -1, outlet.variant);
  // Without its fittings the pipe cannot be put together: the placeholder shows instead.
  if (!e) return false;
  float d = outlet.outward + (outlet.turn != 0.0f ? e->InletSize.x * 0.5f : 0.0f);
  // `D` is where the run down the wall stands, seen from the outlet: an outlet 9.5 out and a gap
  // of 0 give -9.5. It never lies further out than the outlet.
  float D = std::min(outlet.along - d, 0.0f);
  float vOut = 0.0f, vTop = 0.0f;
  // The veneer counts only when this wall's own slot is set; its cap adds to the thickness the
  // pipe must clear, and its top is limited to the wall's height.
  if (building.addVeneer && !building.outline.curves.empty() && building.outline.curves[0])
    for (const auto& p : building.outline.curves[0]->points)
      if (p.id == attachment.id && p.data[Building::kVeneerSlot] > 0.0f) {
        vOut = building.veneerThickness + (building.veneerCapType != 0 ? building.veneerCapOverhang : 0.0f);
        vTop = std::min(building.veneerHeight, building.wallHeight);
      }
  // `f` is the lowest point allowed: the building's base, or with a manual height `maxHeight`
  // below the outlet, which then limits the drop too.
  float f = -outlet.height;
  if (!autoHeight) {
    h = std::min(h, maxHeight);
    f = -maxHeight;
  }
  // The bends need at least `PairReach` of sideways room: with a reach of 6, a `D` of -4 gives a
  // straight drop and -9.5 gets the pair.
  if (!e1 || -D < e1->PairReach) {
    // No room for the offset pair: a straight drop under this wall's own outlet.
    if (outlet.turn != 0.0f) {
      outlet = GetGutterOutlet(building, attachment.id, 0, offset);
      side = 0;
      d = outlet.outward;
    }
    e = GetElbow(gutterStyle, -1, outlet.variant);
    if (!e) return false;
    D = 0.0f;
    h = 0.0f;
  }
  const float o = outlet.along, F = outlet.height, X = vOut - d, Yv = vTop - F;
  const DownspoutElbow* bottom = bottomElbow != 0 ? GetElbow(gutterStyle, 3, bottomElbow == 1 ? "a" : "b") : nullptr;
  // The end is raised to leave room for the bottom fitting and a small gap under it.
  if (bottom) f += bottom->height + 0.2f;
  // The drop lowers the offset pair no further than the pipe's lowest point (the base, or
  // `MaxHeight` below the outlet), so that the pair never reaches through the ground.
  const float pairFall = e->PairHeight + (-D - e->PairReach) * e->DropPerRun;
  h = std::clamp(h, 0.0f, std::max(-f - pairFall, 0.0f));
  // `H` is the height at which the pair ends: a drop of 10 with that fall gives -19.75.
  float H = -h - pairFall;
  // When the pair is taller than the room it has, the pipe ends at the pair rather than at `f`.
  float low = std::min(f, H);
  const Jog jog = FindJog(vOut, X, Yv, D, low, H);
  // The veneer covers the pair as well, so the whole run moves out to its face. The pair then
  // spans less sideways, and its end must be worked out again for the new `D`.
  if (!jog.elbow && jog.moveOut && side == 0) {
    D = X;
    H = (-h - e->PairHeight) - (-D - e->PairReach) * e->DropPerRun;
  }
  // Carries the run's coordinates to the house: out from the wall and up to the outlet first, then
  // the quarter turn, then the wall point's frame. Another order would turn the shift as well.
  Matrix j = Matrix::Identity;
  j.TranslateXYZ(e->InletSize.x * 0.5f + d, F, 0.0f);
  j.RotateY(kOutOfWall);
  j.Multiply(frame);
  Matrix u = j;
  // For a corner outlet the offset pair alone is turned, about the upright line at the wall gap,
  // so that it comes from the neighbouring gutter while the run below stays on this wall.
  if (outlet.turn != 0.0f) {
    const float s = outlet.turn < -1e-5f ? -1.0f : (outlet.turn > 1e-5f ? 1.0f : 0.0f);
    u = Matrix::Identity;
    u.TranslateXYZ(d - o, 0.0f, s * e->InletSize.x * 0.5f);
    u.RotateY(outlet.turn);
    u.TranslateXYZ(o - d, 0.0f, 0.0f);
    u.TranslateXYZ(d, F, 0.0f);
    u.RotateY(kOutOfWall);
    u.Multiply(frame);
  }
  MeshBuilder upper(true), lower(true);
  // The chain starts at the outlet itself, so the first piece's top ring is stretched up over the
  // whole drop.
  Point3 k{0.0f, 0.0f, 0.0f};
  PlacePiece(*e, {0.0f, -h, 0.0f}, 0.0f, 0.0f, u, upper, k);
  // When the first fitting already reaches below the pipe's end there is no room for more bends.
  if (k.y >= low) {
    // The second fitting is placed half a pair up and out from the pair's end at (`D`, `H`). Half
    // a turn and the bend's tilt set it against the first, so the pipe runs straight down again.
    PlacePiece(*e, {e->PairReach * 0.5f + D, e->PairHeight * 0.5f + H, 0.0f}, kPiF, -e->BendAngle, u, upper, k);
    // The same pairing the other way round leads out over the veneer; `D` then becomes the outer
    // line, where the straight end must stand.
    if (jog.elbow) {
      const DownspoutElbow& p = *jog.elbow;
      PlacePiece(p, {D, jog.height, 0.0f}, kPiF, 0.0f, j, upper, k);
      PlacePiece(p, {X - p.PairReach * 0.5f, p.PairHeight * 0.5f + Yv, 0.0f}, 0.0f, p.BendAngle, j, upper, k);
      D = X;
    }
  }
  // The last outlet may lie lower than planned, and the end must not be placed above it.
  low = std::min(low, k.y);
  if (bottom) {
    // Setting 1 keeps the bottom fitting in the plane square to the wall; 2 and 3 turn it along
    // the wall, in opposite directions.
    const float turn = bottomElbow == 1 ? kPiF : (bottomElbow == 2 ? -kPiF * 0.5f : kPiF * 0.5f);
    PlacePiece(*bottom, {k.x, low, k.z}, turn, 0.0f, j, lower, k);
  } else if (const DownspoutElbow* end = GetElbow(gutterStyle, -1, "a")) {
    PlacePiece(*end, {D, end->PairHeight * 0.5f + low, 0.0f}, 0.0f, 0.0f, j, upper, k);
  }
  auto material = std::make_shared<Material>();
  building.GetGutterMaterial(*material);
  EmitPipe(upper, *root, material);
  EmitPipe(lower, *root, material);
  model_->MarkDirty();
  if (root->Meshes().empty()) return false;
  bounds = model_->GetBounds();
  return true;
}

// The jog of a run `D` that steps out over a veneer `vOut` thick (to `X`, its top `Yv` below
// the outlet): none when the veneer is thin, when the run already ends above the veneer's top,
// or when the veneer reaches above the offset pair (`moveOut`: the whole run stands out).
Downspout::Jog Downspout::FindJog(float vOut, float X, float Yv, float D, float low, float H) const {
  Jog jog;
  if (vOut <= kThinVeneer) return jog;
  const DownspoutElbow* small = GetElbow(gutterStyle, 0, "a");
  // `g` is the sideways step from the run to the veneer's face; one no longer than the small
  // pair's reach gets no jog.
  const float g = X - D;
  if (!small || g <= small->PairReach) return jog;
  const DownspoutElbow* square = GetElbow(gutterStyle, 3, "a");
  // Square bends are preferred as soon as the step is wide enough for them.
  const DownspoutElbow* p = square && g > square->PairReach ? square : small;
  // The jog must start high enough to be clear at the veneer's top: a step of 5, reach 4, 0.5 per
  // unit, top at -60 and pair height 6 give 0.5 - 60 + 6 = -53.5.
  const float i = (g - p->PairReach) * p->DropPerRun + Yv + p->PairHeight;
  if (low > i) return jog;
  // The jog would have to start above the end of the offset pair, where there is no run yet.
  if (i > H) {
    jog.moveOut = true;
    return jog;
  }
  jog.elbow = p;
  jog.height = i;
  return jog;
}

void Downspout::Update() {
  Building* building = attachment.GetBuilding();
  if (!building) {
    model_->Root()->MutableMeshes().clear();
    model_->MarkDirty();
    bounds = Box3{};
    bounds.AddPoint(pos);
    return;
  }
  building->AddChild(handle);
  // Must be set before Build, which picks its fittings by this style.
  gutterStyle = building->gutterStyle;
  // Without a pipe the bounds shrink to the single point `pos`, so that they are not left empty.
  if (!Build(*building) || bounds.IsEmpty()) {
    bounds = Box3{};
    bounds.AddPoint(pos);
  }
}

void Downspout::Draw() { model_->Draw(this); }

void Downspout::Pick(PickRecord& pick) { model_->Pick(pick, this); }

Box2 Downspout::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

Matrix Downspout::GetXform() {
  Matrix m = Matrix::Identity;
  m.TranslateXYZ(pos.x, pos.y, pos.z);
  return m;
}

// A house whose outline changed hands its children their old place: the nearest wall point.
void Downspout::SetXform(const Matrix& m) {
  // The height is kept from `pos`; only x and z come from the matrix. PlaceNear marks the object
  // dirty itself when it succeeds, so this covers the case where no wall was found.
  if (!PlaceNear({m.m[3][0], pos.y, m.m[3][2]})) MarkDirty(kDirtyFull);
}

void Downspout::TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta, bool flag,
                              bool snap) {
  if (MovesWithHouse() || (delta.x == 0.0f && delta.z == 0.0f)) return;
  Object::TranslateFrom(start, startPosition, delta, flag, snap);
}

void Downspout::RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot, float baseAngle,
                            float deltaAngle) {
  if (MovesWithHouse()) return;
  Object::RotateAbout(start, center, pivot, baseAngle, deltaAngle);
}

void Downspout::ScaleAbout(const Matrix& start, const Point3& center, const Point3& pivot, const Point3& baseScale,
                           const Point3& deltaScale) {
  if (MovesWithHouse()) return;
  Object::ScaleAbout(start, center, pivot, baseScale, deltaScale);
}

void Downspout::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void Downspout::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kNameText);
  name = GetResString(kNameText);
}

void Downspout::AddToMaterialList(MaterialList& list) {
  if (!attachment.GetBuilding()) return;
  // The length is that of the last build, so it is current only after Update.
  list.AddMaterialListText(*this, kListGroupText, kListItemText, "", totalLength, kListUnitLength, 0.0f);
}

// ---- Properties -------------------------------------------------------------------------

void Downspout::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kAddTitleText, kNameText), Prop::kTitle));
  Downspout defaults{ObjectRef{-1, 0}};
  // The template starts with no drop, unlike the field's own default of 1.
  defaults.drop = 0.0f;
  AppendSettingRows(props, defaults);
  RegisterPropTemplate(TypeId, &props);
}

void Downspout::GetProps(std::vector<Prop>& props) {
  if (props.empty()) props.push_back(Prop(kTitleRow, FormatResString(kEditTitleText, kNameText), Prop::kTitle));
  AppendSettingRows(props, *this);
  PutProp(props, Prop(kInfoGroupRow, GetResString(kInfoText), Prop::kGroup, "0", GetTypeName()));
  PutProp(props, Prop(kTotalLengthRow, FormatUnitValue(kUnitLength, totalLength, 1), Prop::kStatic,
                      GetResString(kTotalLengthText)));
}

// Limits each value to its row's range. An unknown row returns before the object is marked dirty,
// so it causes no rebuild.
void Downspout::SetProp(int32_t id, const std::string& value, PropExtra* /*extra*/) {
  switch (id) {
    case kElbowAngleRow: elbowAngle = ParseIndex(value, 3); break;
    case kBottomElbowRow: bottomElbow = ParseIndex(value, 3); break;
    case kDropRow:
      drop = std::clamp(RowValueNumber(value), 0.0f, 240.0f);
      break;
    case kOffsetRow:
      offset = std::clamp(RowValueNumber(value), 0.0f, 60.0f);
      break;
    case kMaxHeightRow:
      maxHeight = std::clamp(RowValueNumber(value), 4.0f, 600.0f);
      break;
    case kAutoHeightRow:
      autoHeight = RowValueNumber(value) > 0.0f;
      break;
    case kAdjacentRow:
      adjacent = RowValueNumber(value) > 0.0f;
      break;
    default: return;
  }
  MarkDirty(kDirtyFull);
}

void Downspout::GetProp(int32_t id, std::string& value, PropExtra* /*extra*/) {
  char text[64];
  switch (id) {
    case kElbowAngleRow: std::snprintf(text, sizeof text, "%d", elbowAngle); break;
    case kBottomElbowRow: std::snprintf(text, sizeof text, "%d", bottomElbow); break;
    case kAutoHeightRow: std::snprintf(text, sizeof text, "%d", autoHeight ? 1 : 0); break;
    case kAdjacentRow: std::snprintf(text, sizeof text, "%d", adjacent ? 1 : 0); break;
    case kDropRow: std::snprintf(text, sizeof text, "%f", static_cast<double>(drop)); break;
    case kOffsetRow: std::snprintf(text, sizeof text, "%f", static_cast<double>(offset)); break;
    case kMaxHeightRow: std::snprintf(text, sizeof text, "%f", static_cast<double>(maxHeight)); break;
    // An unknown row leaves `value` untouched.
    default: return;
  }
  value = text;
}

PropDlg* Downspout::CreatePropDlg(const std::vector<Object*>& selection) {
  return new DownspoutPropDlg(selection);
}

// ---- Keys -------------------------------------------------------------------------------

void Downspout::Save(PersistStream& stream) {
  Object::Save(stream);
  // The position is saved besides the attachment because RemapRefsAfterLoad searches from it when
  // the house is not found.
  stream.WriteString("Pos", FormatFloatShort(pos.x) + "," + FormatFloatShort(pos.y) + "," + FormatFloatShort(pos.z));
  stream.WriteInt("ElbowAngle", elbowAngle);
  stream.WriteFloat("Drop", drop);
  stream.WriteFloat("Offset", offset);
  stream.WriteFloat("MaxHeight", maxHeight);
  stream.WriteInt("AutoHeight", autoHeight ? 1 : 0);
  stream.WriteInt("Adjacent", adjacent ? 1 : 0);
  stream.WriteInt("BottomElbow", bottomElbow);
  attachment.Save(stream);
}

// Every key is read where it stands, so that the second "Offset" is the attachment's.
void Downspout::Load(PersistStream& stream) {
  Object::Load(stream);
  std::string text;
  pos = {0.0f, 0.0f, 0.0f};
  if (stream.ReadString("Pos", text)) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // Takes the position only when all three numbers are there and finite; otherwise the pipe
    // stays at the origin.
    if (std::sscanf(text.c_str(), "%f,%f,%f", &x, &y, &z) == 3 && std::isfinite(x) && std::isfinite(y) &&
        std::isfinite(z))
      pos = {x, y, z};
  }
  int32_t flag = 0;
  // Missing keys therefore load as 0, not as the defaults of a new pipe.
  elbowAngle = 0, drop = 0.0f, offset = 0.0f, maxHeight = 0.0f, bottomElbow = 0;
  stream.ReadInt("ElbowAngle", elbowAngle);
  stream.ReadFloat("Drop", drop);
  stream.ReadFloat("Offset", offset);
  stream.ReadFloat("MaxHeight", maxHeight);
  // A missing key counts as off.
  autoHeight = stream.ReadInt("AutoHeight", flag) && flag != 0;
  flag = 0;
  adjacent = stream.ReadInt("Adjacent", flag) && flag != 0;
  stream.ReadInt("BottomElbow", bottomElbow);
  elbowAngle = std::clamp(elbowAngle, 0, 3);
  bottomElbow = std::clamp(bottomElbow, 0, 3);
  if (!std::isfinite(drop)) drop = 0.0f;
  if (!std::isfinite(offset)) offset = 0.0f;
  if (!std::isfinite(maxHeight)) maxHeight = 0.0f;
  // Must follow the pipe's own keys, in the order Save wrote them, or the two "Offset" values
  // would be mixed up.
  attachment.Load(stream);
  MarkDirty(kDirtyFull);
}

void Downspout::RemapRefsAfterLoad(const LoadedHandleMap& handles) {
  BuildingChild::RemapRefsAfterLoad(handles);
  // Runs after the base class has remapped the references, since only then is it known whether the
  // house exists. The reach is so large that distance hardly limits the search.
  if (!attachment.GetBuilding()) AttachToNearestWall(pos, nullptr, kWallReach);
}

ControlCreator& GetCreatorDownspout() {
  // Created on first use and shared by all later calls.
  static KindCreator<Downspout> creator("Downspout");
  return creator;
}

}  // namespace caldrix
