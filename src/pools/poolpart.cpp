/*
 * Keeps a part in step with the pool it lies in, and draws, picks, saves and moves it. Changes to
 * the outline or settings mostly just mark the object dirty; Update then empties the model, lets
 * the kind's builder fill it and `built`, and takes the top height, pool handle, bounds and plan
 * line from the result. Drawing, picking and ApplyMaterials work from what that last rebuild left.
 * The pool is held as a handle and resolved at each use, so one that no longer resolves reads as
 * null and the part falls back to its own finish.
 */
#include "pools/poolpart.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/stringtable.h"
#include "materials/material.h"
#include "mesh/csgsolid.h"
#include "mesh/mesh.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "objects/pivotmoves.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "objects/storedvalues.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "pools/pool.h"
#include "pools/poolpartkit.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"
#include "scene/scene.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

// These kinds are stamped on the materials by MakeEdges and read back from the meshes by
// ApplyMaterials and DrawPlanView, so all three must agree on them.
constexpr int32_t kPartNosingKind = 2;
constexpr int32_t kPartTileKind = 3;
constexpr int32_t kPartMaterialCaptionText = 6321;
constexpr float kPartMinEdgeSize = 2.0f;
constexpr uint32_t kPartEdgeLineColor = 0xFF404040u;

// Null when the scene services are not a Scene; Update then builds with an empty pool list and
// adds no placeholder box.
Scene* PartScene() { return dynamic_cast<Scene*>(&GetSceneServices()); }

}  // namespace

PoolPart::PoolPart(const ObjectRef& handle, const Layout& layout)
    : Object(handle), layout_(layout), model_(std::make_unique<Model>(layout.typeName)) {
  model_->AddRef();
  model_->ResetRoot();
  const std::string caption = GetResString(kPartMaterialCaptionText);
  // The finish rows start at the same id in both kinds, while the nosing and tile rows take their
  // bases from the layout.
  SetUpPoolPartView(finish, layout.typeId, kFinishBase,
                    "#material,data\\pool\\finish\\,data\\pool\\tile\\,data\\retwall\\,"
                    "data\\region\\,data\\washes\\,data\\hatch\\",
                    caption, "Pool Finishes", "data\\pool\\finish\\plaster.jpg");
  SetUpPoolPartView(nosing, layout.typeId, layout.nosingBase, "#material,data\\pool\\tile\\",
                    caption, "Pool Nosing", "data\\pool\\tile\\Tile347.jpg");
  SetUpPoolPartSlot(tile, layout.typeId, layout.tileBase, "#material,data\\pool\\tile\\", caption,
                    "Pool Tile", 2, 3, "data\\pool\\tile\\Tile208.jpg");
}

PoolPart::~PoolPart() = default;

// ---- Creation ---------------------------------------------------------------------------

void PoolPart::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                              const std::vector<Prop>& values) {
  outline.SetFromPoints(Matrix::Identity, points, types, true);
  // With no values given the creation template stands in. Passing an empty list on would read each
  // value as 0, because ApplyPropValues falls back to 0 for a missing row.
  ApplyPropValues(values.empty() ? GetPropTemplate(layout_.typeId) : values);
  MarkDirty(kDirtyFull);
}

void PoolPart::TakeShape(const Shape& source, int32_t /*sourceTypeId*/,
                         const std::vector<Prop>& values) {
  outline.CopyFrom(source, 0);
  // Holes are dropped before the rebuild when this outline does not allow them, whatever the
  // source shape had.
  if (!outline.allowHoles) outline.RemoveHoles();
  if (!outline.curves.empty()) {
    // An open curve drawn back to its start repeats that point: a square given as 5 points keeps 4
    // here. Otherwise the closing edge would have no length.
    Curve& first = *outline.curves[0];
    if (!first.closed && first.points.size() > 2 &&
        Point3::IsNear(first.points.front().position, first.points.back().position, 1e-5f))
      first.points.pop_back();
  }
  // Unlike InitFromPoints, an empty list leaves the current settings as they are.
  if (!values.empty()) ApplyPropValues(values);
  MarkDirty(kDirtyFull);
}

void PoolPart::ApplyPropValues(const std::vector<Prop>& values) {
  finish.ApplyPropValues(values);
  // A list without this row turns the pool's finish off, although the member starts as true.
  usePoolMaterial = GetPropValueFloat(values, kUsePoolMaterialRow, 0.0f) > 0.0f;
  for (const int32_t id : ValueRows()) SetValue(id, GetPropValueFloat(values, id, 0.0f));
}

// ---- Update -----------------------------------------------------------------------------

Pool* PoolPart::FindLivePool() const {
  // No table, no reference, a handle that no longer resolves and an object that is not a Pool all
  // end as null, so callers need a single test.
  const ObjectTable* table = GetObjectTable();
  Object* object = table && !poolRef.IsNone() ? table->ResolveObject(poolRef) : nullptr;
  return dynamic_cast<Pool*>(object);
}

// Makes new Material objects on each call. The builder may therefore swap the surface and sides
// for the pool's finish without touching the part's own saved looks.
PoolPartEdges PoolPart::MakeEdges() const {
  PoolPartEdges edges;
  edges.surface = std::make_shared<Material>(
      Material::FromObjectMaterial(finish.perspective, layout_.finishKind, -1));
  ObjectMaterial nose = nosing.perspective;
  // For a single tile the texture size follows the nosing width, so a 6 inch nosing shows a 6 inch
  // tile. The change is made on a copy, which leaves the stored look as the user set it.
  if (nosingSingleTile) {
    nose.size = nosingSize;
    nose.UpdateUVTransform();
  }
  edges.coping =
      std::make_shared<Material>(Material::FromObjectMaterial(nose, kPartNosingKind, -1));
  edges.tile = std::make_shared<Material>(Material::FromObjectMaterial(tile, kPartTileKind, -1));
  ObjectMaterial flat = finish.perspective;
  flat.angle = 0.0f;
  flat.UpdateUVTransform();
  edges.sides =
      std::make_shared<Material>(Material::FromObjectMaterial(flat, layout_.flatFinishKind, -1));
  edges.copingWidth = nosingSize;
  edges.copingFlag = addNosing;
  edges.tileFlag = addTile;
  edges.tileSize = tileSize;
  edges.singleTile = tileSingleTile;
  return edges;
}

void PoolPart::Update() {
  // Tells where the outline belongs while a change is going on: at the last top less the depth in
  // a pool, at the top itself on the ground. With a top of 96 and a depth of 18 that is 78 or 96.
  const bool hadPool = FindLivePool() != nullptr;
  if (IsInChange()) {
    // During a change just the outline follows; the model, bounds and plan line stay as they were
    // until the full rebuild.
    outline.UpdatePolyline(0, hadPool ? topElevation - depth : topElevation);
    return;
  }
  // The builder needs current points before the new top is known, so the old height serves for
  // now. The search for the pool goes by x and z, and the height is put right below.
  outline.UpdatePolyline(0, topElevation - depth);
  bounds = outline.outline.GetBounds();
  // The builders append to the root, so it has to be emptied first or the old meshes would stay
  // beside the new ones.
  model_->ResetRoot();
  PoolPartEdges edges = MakeEdges();
  const Scene* scene = PartScene();
  static const std::vector<Object*> kNoPools;
  const float top = RunBuilder(edges, scene ? scene->Pools() : kNoPools);
  // The outline can stay where it was put only if there is a pool and its top did not move. A part
  // on the ground is always placed again, since its outline lies at the top and not at the top
  // less the depth.
  const bool samePlace = built.host && std::fabs(top - topElevation) < 1e-5f;
  topElevation = top;
  poolRef = built.host ? built.host->handle : ObjectRef{-1, 0};
  if (!samePlace) {
    outline.UpdatePolyline(0, built.host ? top - depth : top);
    bounds = outline.outline.GetBounds();
  }
  const Box3& box = model_->GetBounds();
  // A model that is empty, or has no extent in both x and z, as when higher pools cut the whole
  // part away, gets a small box at the first outline point so that something remains to draw and
  // pick.
  if ((box.IsEmpty() || (box.maxX - box.minX < 1e-5f && box.maxZ - box.minZ < 1e-5f)) &&
      !outline.outline.points.empty()) {
    if (Scene* design = PartScene())
      AddPlaceholderBox(*model_, *design, outline.outline.points.front());
    model_->MarkDirty();
  }
  // The bounds take in both the outline and the model, which can reach further, as the lower steps
  // of a stair do.
  const Box3& grown = model_->GetBounds();
  if (!grown.IsEmpty()) {
    bounds.AddPoint({grown.minX, grown.minY, grown.minZ});
    bounds.AddPoint({grown.maxX, grown.maxY, grown.maxZ});
  }
  // Comes last because the line's height is taken from the new topElevation.
  BuildPlanLine();
}

// Finds each mesh's role from the kind of the material it wears now. The replacements carry the
// same kinds, so this can be repeated any number of times between rebuilds.
void PoolPart::ApplyMaterials() {
  PoolPartEdges edges = MakeEdges();
  const Pool* pool = FindLivePool();
  // MakeEdges knows just the part's own finish, so a borrowed one has to be put in here, as the
  // builder does during a rebuild.
  if (usePoolMaterial && pool) {
    edges.surface = std::make_shared<Material>(
        Material::FromObjectMaterial(pool->finish.perspective, layout_.finishKind, -1));
  }
  std::vector<Mesh*> meshes;
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
  for (Mesh* mesh : meshes) {
    const MaterialRef& current = mesh->GetMaterial();
    // Copied out before any SetMaterial call, because `current` refers to the mesh's own material,
    // which those calls replace.
    const int32_t kind = current ? current->type : -1;
    if (kind == kPartNosingKind) mesh->SetMaterial(edges.coping);
    if (kind == kPartTileKind) mesh->SetMaterial(edges.tile);
    if (kind == layout_.finishKind) mesh->SetMaterial(edges.surface);
    if (kind == layout_.flatFinishKind) mesh->SetMaterial(edges.sides);
  }
  model_->MarkDirty();
}

// ---- Drawing ----------------------------------------------------------------------------

void PoolPart::BuildPlanLine() {
  // Dropped first, so that a part whose outline was cut away completely does not keep the line of
  // an earlier rebuild.
  planLine_.reset();
  if (built.outlineLines.empty()) return;
  planLine_ =
      std::make_unique<WideLine>(ViewMaterial::DefaultLineStyle(), built.outlineLines,
                                 built.outlineClosed, topElevation + 1.0f, 0.0f, false, false);
}

void PoolPart::Draw() {
  const RenderPass* pass = CurrentPass();
  // With no current pass the part draws its 3D model, as in any pass other than plan.
  if (pass && pass->kind == kPassPlan) {
    DrawPlanView();
  } else {
    model_->Draw(this);
  }
  if (ShowsEditMarkers()) DrawOutline(*this, outline, true);
}

// In plan the finish and nosing wear their plan looks (the pool's finish where the part wears
// the pool's), with the outline as a thin line.
void PoolPart::DrawPlanView() {
  // Looked up at each draw, so a change to the pool's plan look shows without rebuilding this
  // part.
  const Pool* pool = FindLivePool();
  const ViewMaterial& surface = usePoolMaterial && pool ? pool->finish : finish;
  PlanMeshFill finishFill;
  PlanMeshFill nosingFill;
  const bool finishCustom = surface.GetPlanFill(finishFill);
  const bool nosingCustom = nosing.GetPlanFill(nosingFill);
  std::vector<Mesh*> meshes;
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
  // Depth in plan is the negated height: a top at 96 gives -96, and the edge line, one inch
  // higher, is drawn at -97.
  const float planDepth = -topElevation;
  for (const Mesh* mesh : meshes) {
    // Meshes with other tags, such as the tile band and the flat-angle sides, are passed over in
    // plan.
    const int32_t kind = PoolMeshTag(*mesh);
    if (kind == kPartNosingKind) {
      DrawPlanMesh(*mesh, this, nosingCustom ? &nosingFill : nullptr, Matrix::Identity, planDepth);
    } else if (kind == layout_.finishKind) {
      DrawPlanMesh(*mesh, this, finishCustom ? &finishFill : nullptr, Matrix::Identity, planDepth);
    }
  }
  if (planLine_) {
    LineStyle style = finish.customView ? finish.planLineStyle : ViewMaterial::DefaultLineStyle();
    if (!finish.customView) style.color = kPartEdgeLineColor;
    planLine_->Draw(style, -(topElevation + 1.0f));
  }
}

void PoolPart::DrawSorted() { model_->DrawSorted(this); }

void PoolPart::QueuePlanShadows(PlanShadows& /*shadows*/) { model_->Draw(this); }

Box2 PoolPart::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

bool PoolPart::RefreshTexture(std::string_view textureName) {
  bool used = finish.RefreshTexture(textureName) || nosing.RefreshTexture(textureName);
  if (!used && tile.colorTex && platform::EqualsNoCase(tile.colorTex->name(), textureName)) {
    tile.size = 0.0f;
    tile.SetTexture(tile.colorTex.get(), true);
    tile.UpdateUVTransform();
    used = true;
  }
  // The meshes wear Material copies made by MakeEdges, so a reloaded texture reaches them through
  // a rebuild.
  if (used) MarkDirty(kDirtyFull);
  return used;
}

// ---- Picking ----------------------------------------------------------------------------

// In plan the part is hit on its top inside its outline and at its outline.
void PoolPart::Pick(PickRecord& pick) {
  if (pick.mode == 1 && !outline.outline.points.empty()) {
    const float plane = topElevation - depth;
    const float dy = pick.end.y - pick.start.y;
    // A level ray would divide by zero, and one starting below the top cannot hit it from above.
    // From y 200 to y 0 with the top at 78, t is (78 - 200) / -200 = 0.61; a t outside 0 to 1 lies
    // beyond the ray's ends.
    if (std::fabs(dy) > 1e-9f && pick.start.y - plane > -1e-5f) {
      const float t = (plane - pick.start.y) / dy;
      const Point3 hit = pick.start + (pick.end - pick.start) * t;
      if (t >= 0.0f && t <= 1.0f && IsPointInPolygonXZ(outline.outline, {hit.x, hit.z})) {
        const Point3 ray = hit - pick.start;
        pick.AddHit(this, hit, {0.0f, 1.0f, 0.0f}, std::sqrt(Dot(ray, ray)), -1, 0);
      }
    }
    // The test near the outline needs a current pass and is left out without one.
    if (CurrentPass()) PickNearOutline(pick, *this, outline.outline);
  }
  // Runs in plan as well, so the model's own hits join those added above.
  model_->Pick(pick, this);
}

// ---- Persistence ------------------------------------------------------------------------

void PoolPart::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  finish.Save(stream);
  stream.WriteInt("UsePoolMaterial", usePoolMaterial ? 1 : 0);
  SaveValues(stream);
  outline.SaveCurves(stream);
  SaveEdgeSettings(stream);
}

// Written after every other key at level 1, so that readers that do not know them step over
// them; without them a save, an undo or a copy would lose the edge settings. The nosing and
// tile keep their textures (their mapping follows the sizes below).
void PoolPart::SaveEdgeSettings(PersistStream& stream) const {
  stream.WriteInt("AddNosing", addNosing ? 1 : 0, 1);
  stream.WriteString("Nosing", nosing.perspective.TextureName(), 1);
  stream.WriteInt("NosingSingleTile", nosingSingleTile ? 1 : 0, 1);
  stream.WriteFloat("NosingSize", nosingSize, 1);
  stream.WriteInt("AddTile", addTile ? 1 : 0, 1);
  stream.WriteString("Tile", tile.TextureName(), 1);
  stream.WriteInt("TileSingleTile", tileSingleTile ? 1 : 0, 1);
  stream.WriteFloat("TileSize", tileSize, 1);
}

void PoolPart::LoadEdgeSettings(PersistStream& stream) {
  addNosing = ReadPoolFlag(stream, "AddNosing", addNosing, 1);
  std::string text;
  // A missing key or an empty name keeps the constructor's texture. One name serves both the 3D
  // and the plan look, since Save writes just the first.
  if (stream.ReadString("Nosing", text, {}, 1) && !text.empty()) {
    for (ObjectMaterial* look : {&nosing.perspective, &nosing.plan}) {
      look->SetTexture(GetTexture(text, 0), false);
      look->UpdateUVTransform();
    }
  }
  nosingSingleTile = ReadPoolFlag(stream, "NosingSingleTile", nosingSingleTile, 1);
  // NaN and infinity must go here: Load's later std::max(nosingSize, 2) would hand a NaN straight
  // back, because comparisons with NaN are false.
  nosingSize = FiniteOr(ReadPoolFloat(stream, "NosingSize", nosingSize, 1), 6.0f);
  addTile = ReadPoolFlag(stream, "AddTile", addTile, 1);
  if (stream.ReadString("Tile", text, {}, 1) && !text.empty()) {
    tile.SetTexture(GetTexture(text, 0), false);
    tile.UpdateUVTransform();
  }
  tileSingleTile = ReadPoolFlag(stream, "TileSingleTile", tileSingleTile, 1);
  tileSize = FiniteOr(ReadPoolFloat(stream, "TileSize", tileSize, 1), 6.0f);
}

void PoolPart::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  if (version > 100) {
    finish.Load(stream);
  } else {
    // Older files keep only the 3D material; the plan look takes its texture.
    finish.perspective.Load(stream);
    finish.plan.SetTexture(finish.perspective.colorTex.get(), true);
    finish.plan.UpdateUVTransform();
  }
  stream.SetSeekNextKey(true);
  usePoolMaterial = ReadPoolFlag(stream, "UsePoolMaterial", true);
  LoadValues(stream);
  outline.curves.Clear();
  outline.LoadCurves(stream);
  if (!outline.allowHoles) outline.RemoveHoles();
  LoadEdgeSettings(stream);
  // Brings small, zero or negative sizes from the file up to 2 inches; a stored 0.5 becomes 2.
  nosingSize = std::max(nosingSize, kPartMinEdgeSize);
  tileSize = std::max(tileSize, kPartMinEdgeSize);
  // Neither the top nor the pool is saved. Clearing both keeps values from before the load from
  // being used until the rebuild finds the pool again.
  topElevation = 0.0f;
  poolRef = {-1, 0};
  MarkDirty(kDirtyFull);
}

// ---- Object -----------------------------------------------------------------------------

void PoolPart::GetMeshes(std::vector<Mesh*>& meshes, int32_t, int32_t) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void PoolPart::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void PoolPart::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = layout_.nameText;
  name = GetResString(layout_.nameText);
}

// The matrix belongs to the outline alone. The model is built from the placed outline, so a move
// needs a full rebuild.
void PoolPart::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

Point3 PoolPart::GetPivot() { return BoxPivot(model_->GetBounds(), outline.matrix, depth); }

// A vertical move raises or lowers the part in its pool: an upward drag makes it shallower.
void PoolPart::TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                             bool vertical, bool /*snap*/) {
  Matrix m = start;
  if (vertical) {
    // startPosition.y holds the depth at the start of the drag, as GetPivot reports it: from 18, a
    // drag of 6 up gives 12. The matrix keeps its starting value, and the clamp holds the depth
    // between 0 and 240.
    depth = std::clamp(startPosition.y - delta.y, 0.0f, kMaxDepth);
  } else {
    m.Translate(delta);
  }
  // Called for vertical moves too, because it is what marks the part for the rebuild that applies
  // the new depth.
  SetXform(m);
}

}  // namespace caldrix
