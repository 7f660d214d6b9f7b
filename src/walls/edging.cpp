/*
 * Builds a low wall from a drawn line and draws it in the 3D and plan views. Creation, loading and
 * taking over a shape fill the outline, width and look, pass the numbers through ClampValues and
 * mark the object dirty. Update then makes the model, the footprint loops, the bottom and top
 * levels and the plan outline, which the drawing methods read. A new width therefore shows only
 * after the next Update, while ApplyMaterial refills the finished meshes in place.
 */
#include "walls/edging.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/curves/curve.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/surfaceheight.h"
#include "foundation/text/stringtable.h"
#include "materials/material.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "models/modelplanlook.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/storedvalues.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "view/outlinedrawing.h"
#include "walls/lineplaceholder.h"
#include "walls/wallsegmentbuilder.h"

namespace caldrix {

namespace {

constexpr int32_t kEdgingListGroupText = 6066;
constexpr int32_t kEdgingListNameText = 6079;
constexpr int32_t kEdgingListLengthUnit = 1;
constexpr float kEdgingNoGround = 9999999.0f;
constexpr uint32_t kEdgingGroundMask = 0x30000u;
// Height of the points of an edging made from another kind's outline.
constexpr float kEdgingTakenHeight = 8.0f;

void SetUpEdgingSlot(ObjectMaterial& slot, int32_t id, int32_t chooserKind, int32_t rowFlags) {
  slot.basePropId = id;
  slot.ownerTypeId = Edging::TypeId;
  slot.libraryFolders = Edging::kLibraryFolders;
  slot.caption = GetResString(Edging::kMaterialCaptionText);
  slot.chooserText = GetResString(Edging::kChooserText);
  slot.chooserKind = chooserKind;
  slot.optionBits = rowFlags;
  slot.SetTexture(GetTexture(Edging::kDefaultTexture, 0), true);
  slot.UpdateUVTransform();
}

}  // namespace

Edging::Edging(const ObjectRef& handle) : ModelLine(handle, "edging", kNameText) {
  material.basePropId = kMaterialRow;
  SetUpEdgingSlot(material.perspective, kMaterialRow + ViewMaterial::kPerspectiveBase, 2, 3);
  SetUpEdgingSlot(material.plan, kMaterialRow + ViewMaterial::kPlanBase, 3, 1);
  flags |= kCapBlockGrass;
  SetUpOutline();
}

Edging::~Edging() = default;

// Called by the constructor and again by TakeShape, because copying another shape can replace
// these height settings.
void Edging::SetUpOutline() {
  outline.heightSlot = kHeightSlot;
  outline.heightsAreDepths = false;
  outline.minHeight = kMinPointHeight;
  outline.maxHeight = kMaxPointHeight;
}

// ---- Creation ---------------------------------------------------------------------------

void Edging::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                            bool closed, const std::vector<Prop>& values) {
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  const std::vector<Prop>& settings = values.empty() ? GetPropTemplate(TypeId) : values;
  material.ApplyPropValues(settings);
  width = GetPropValueFloat(settings, kWidthRow, 0.0f);
  switchSides = GetPropValueFloat(settings, kSwitchSidesRow, 0.0f) > 0.0f;
  // Written after SetFromPoints, since the points must exist. A missing height row reads as 0,
  // which ClampValues then raises to 1.
  outline.SetPointData(kHeightSlot, GetPropValueFloat(settings, kPointHeightRow, 0.0f), true);
  ClampValues();
  MarkDirty(kDirtyFull);
}

void Edging::TakeShape(const Shape& source, int32_t sourceTypeId, const std::vector<Prop>& values) {
  outline.CopyFrom(source, 0);
  outline.allowHoles = false;
  outline.RemoveHoles();
  SetUpOutline();
  // Given values win. Without them another kind's outline gets a fixed height, and an edging's
  // outline keeps its own point heights.
  if (!values.empty()) {
    material.ApplyPropValues(values);
    width = GetPropValueFloat(values, kWidthRow, 0.0f);
    switchSides = GetPropValueFloat(values, kSwitchSidesRow, 0.0f) > 0.0f;
    outline.SetPointData(kHeightSlot, GetPropValueFloat(values, kPointHeightRow, 0.0f), true);
  } else if (sourceTypeId != TypeId) {
    // Slot 0 of another kind is not a height: an accent strip keeps corner styles of 1 to 3 there,
    // which would be read as a wall 1 to 3 inches high.
    outline.SetPointData(kHeightSlot, kEdgingTakenHeight, true);
  }
  ClampValues();
  MarkDirty(kDirtyFull);
}

// A design may hold any width: a negative or huge one would build nonsense, and a width
// below 0.01 builds nothing and leaves the placeholder.
void Edging::ClampValues() {
  // FiniteOr has to come first, because NaN passes through a clamp unchanged. NaN becomes 4, -3
  // becomes 0 and 500 becomes 60.
  width = std::clamp(FiniteOr(width, 4.0f), 0.0f, kMaxWidth);
  for (size_t c = 0; c < outline.curves.size(); ++c) {
    for (CurvePoint& point : outline.curves[c]->points) {
      float& height = point.data[kHeightSlot];
      // The lower limit here is 1, not 0: a height of 0 becomes 1, and 500 becomes 120.
      height = std::clamp(FiniteOr(height, 8.0f), kMinPointHeight, kMaxPointHeight);
    }
  }
}

// ---- Persistence ------------------------------------------------------------------------

void Edging::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  material.Save(stream);
  stream.WriteFloat("Width", width);
  stream.WriteInt("SwitchSides", switchSides ? 1 : 0);
  outline.SaveCurves(stream);
}

void Edging::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  material.Load(stream);
  width = 4.0f;
  stream.ReadFloat("Width", width);
  int32_t flag = 0;
  // The flag counts only when the read succeeds, so a design without it loads as not switched.
  switchSides = stream.ReadInt("SwitchSides", flag) && flag > 0;
  LoadLine(stream);
  // Has to follow LoadLine, because it walks the points just loaded.
  ClampValues();
  MarkDirty(kDirtyFull);
}

// ---- Geometry ---------------------------------------------------------------------------

void Edging::Update() {
  outline.UpdatePolyline(2, 0.0f);
  // The polyline is refreshed even during a change, but the model, footprint and levels stay as
  // they were until it ends.
  if (IsInChange()) return;
  footprint.clear();
  std::vector<Point3> path = outline.outline.points;
  std::vector<uint8_t> corners;
  GetCornerFlags(outline.outline.vertexInfo, corners);
  // Gives every path point a flag, with 0 for points that got none, so both lists can be reversed
  // and passed on together.
  corners.resize(path.size(), 0);
  // The wall's side follows the line's direction, so reversing the path moves the wall across; the
  // corner flags turn with it to stay on their points.
  if (switchSides) {
    std::reverse(path.begin(), path.end());
    std::reverse(corners.begin(), corners.end());
  }
  // The ground and the ground objects below each point, as the points themselves found them.
  float lowest = kEdgingNoGround;
  const SurfaceHeightSource* ground = GetSurfaceHeightSource();
  for (const Point3& p : path) {
    float height = 0.0f;
    // A missing height source or a failed pick counts as level 0. Points at 5 and 7 and one that
    // finds nothing give a lowest level of 0, not 5.
    if (!ground || !ground->PickSurfaceHeight(p.x, p.z, kEdgingGroundMask, &height)) height = 0.0f;
    lowest = std::min(lowest, height);
  }
  // The start value survives only when the path is empty; the base is then 0.
  base = lowest < kEdgingNoGround ? lowest : 0.0f;
  MeshList meshes;
  MeshList copings;
  WallSegmentBuilder builder(material.perspective, material.perspective, material.perspective);
  builder.Build(width, 0.0f, meshes, copings, false, 0, path, std::vector<uint8_t>(path.size(), 0),
                0.0f, 0.0f, &footprint, base, false, IsClosed(), corners, false);
  for (auto& mesh : copings) meshes.push_back(std::move(mesh));
  auto root = std::make_unique<ModelPart>("", model_.get());
  root->AppendMeshes(std::move(meshes));
  // The whole root is replaced, so no meshes of the last build remain.
  model_->SetRootPart(std::move(root));
  model_->MarkDirty();
  // Comes before the bounds are read, so topHeight takes in a placeholder as well.
  AddLinePlaceholderWhenEmpty(*model_, outline.outline.points);
  const Box3& built = model_->GetBounds();
  topHeight = built.IsEmpty() ? 0.0f : built.maxY;
  // Dropped first, so a build without a usable loop leaves no old outline to draw.
  outlineLine.reset();
  std::vector<std::vector<Point3>> loops;
  for (const std::vector<Point3>& loop : footprint)
    if (loop.size() >= 2) loops.push_back(loop);
  if (!loops.empty())
    outlineLine = std::make_unique<WideLine>(material.planLineStyle, std::move(loops), true,
                                             topHeight + 1.0f, 0.0f, false, false);
}

void Edging::ApplyMaterial() {
  ModelPart* root = model_->Root();
  // There is nothing to refill before a root part has been built.
  if (!root) return;
  std::vector<Mesh*> meshes;
  root->CollectMeshes(meshes, false, PartFilter::kAll);
  for (Mesh* mesh : meshes) {
    const MaterialRef& current = mesh->GetMaterial();
    if (!current) continue;
    // Works on a copy, because the material is held by a shared pointer and a change in place
    // would reach every other holder.
    auto refilled = std::make_shared<Material>(*current);
    refilled->SetFromObjectMaterial(material.perspective, -1);
    mesh->SetMaterial(std::move(refilled));
  }
  model_->MarkDirty();
}

// ---- Drawing ----------------------------------------------------------------------------

void Edging::Draw() {
  DrawModelOrPlanLook(*this, *model_, outline, [this] { DrawPlanView(); });
}

void Edging::DrawPlanView() {
  const bool custom = DrawModelPlanFill(*this, *model_, material, topHeight);
  // The outline is drawn only over a custom plan fill. It was built at topHeight + 1 and the same
  // amount is passed back negated: for a top of 8, built at 9 and drawn with -9.
  if (custom && outlineLine) outlineLine->Draw(material.planLineStyle, -(topHeight + 1.0f));
}

// Goes straight to the model, past the choice between model and plan look that Draw makes.
void Edging::QueueGrassBlocker() { model_->Draw(this); }

// The edging is listed by the length of its drawn line, not of the wall's far side; IsClosed()
// tells the measurement whether the line returns to its start.
void Edging::AddToMaterialList(MaterialList& list) {
  list.AddMaterialListItem(
      *this, kEdgingListGroupText, kEdgingListNameText, material.perspective.TextureName(),
      GetPolylineLength(outline.outline.points, IsClosed()), kEdgingListLengthUnit, 0.0f);
}

void Edging::TransformShape(const Matrix& matrix) {
  if (!IsClosed() && !outline.curves.empty()) switchSides = !switchSides;
  Object::TransformShape(matrix);
}

ControlCreator& GetCreatorEdging() {
  static KindCreator<Edging> creator("Edging");
  return creator;
}

}  // namespace caldrix
