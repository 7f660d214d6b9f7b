// A pool decking's update, its pools and its slab: the outline prepared for the shared slab
// builder, cut by the pools it meets, measured on request, and listed in the materials list.

#include <algorithm>
#include <cmath>

#include "materials/material.h"
#include "mesh/copingbuilder.h"
#include "mesh/copingoutlines.h"
#include "mesh/meshbuilder.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "outline/bsp2d.h"
#include "pools/pool.h"
#include "pools/pooldecking.h"
#include "pools/poolshellbuilder.h"
#include "render/shaders/lines/wideline.h"
#include "scene/materialslist.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// Start value of the search for the lowest ground point. If it is still there after the search,
// the outline had no points and the base falls back to 0.
constexpr float kDeckNoHeight = 9999999.0f;
constexpr float kDeckFlat = 0.00001f;
// The coping width handed over for None and Seamless, whatever the length says.
constexpr float kDeckPlainCopingWidth = 2.0f;
constexpr float kDeckMinThickness = 0.01f;
constexpr float kDeckBoxMargin = 2.0f;
// Materials list: the group, the rows, the area unit.
constexpr int32_t kDeckListGroupText = 6525;
constexpr int32_t kDeckListTopText = 5500;
constexpr int32_t kDeckListCopingText = 5505;
constexpr int32_t kDeckListTileText = 5508;
constexpr int32_t kDeckListAreaUnit = 9;

// Null when the scene services are not a Scene, so callers test the result before use.
Scene* DeckingDesign() { return dynamic_cast<Scene*>(&GetSceneServices()); }

// Null when there is no object table or the reference does not lead to a Pool. The decking keeps
// references and resolves them at each use instead of holding pointers, because a pool may go away
// between two passes.
Pool* DeckResolvePool(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  return table ? dynamic_cast<Pool*>(table->ResolveObject(ref)) : nullptr;
}

// Touching counts as meeting: a box that ends at x = 10 meets one that starts there. An empty box
// meets nothing.
bool DeckBoxesMeet(const Box3& a, const Box3& b) {
  return !a.IsEmpty() && !b.IsEmpty() && a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY &&
         b.minY <= a.maxY && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

// The rim outlines of the pools a decking is cut by, for its measurement.
class DeckingPools : public DeckingPoolSource {
 public:
  // False means the pool is gone. A pool without a rim outline still returns true and adds
  // nothing; otherwise just its first offset path is added.
  bool GetPoolOutlines(const ObjectRef& ref,
                       std::vector<std::vector<Point3>>& outlines) const override {
    const Pool* pool = DeckResolvePool(ref);
    if (!pool) return false;
    if (!pool->offsetPaths.empty() && !pool->offsetPaths.front().empty())
      outlines.push_back(pool->offsetPaths.front());
    return true;
  }
};

// The area of the faces of `mesh`, or of those turned up only.
double DeckFaceArea(const Mesh& mesh, bool upOnly) {
  // Each triangle adds half the length of its cross product. For (0,0,0), (0,0,2), (3,0,0) the
  // product is (0,6,0), so the area is 3 and the face turns up. The reverse winding gives y = -6
  // and counts only when upOnly is false.
  const MeshGeometry& g = mesh.Geometry();
  double area = 0.0;
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    const Point3& a = g.vertices[g.indices[i]].position;
    const Point3 n =
        Cross(g.vertices[g.indices[i + 1]].position - a, g.vertices[g.indices[i + 2]].position - a);
    if (n.y > 0.0f || !upOnly) area += 0.5 * std::sqrt(static_cast<double>(Dot(n, n)));
  }
  return area;
}

}  // namespace

// The perimeter highlight: a solid line 3 wide in light yellow.
LineStyle PoolDecking::MeasureLineStyle() {
  LineStyle style;
  style.style = 1;
  style.width = 3.0f;
  style.color = 0xFF3CFFFFu;
  return style;
}

void PoolDecking::ClearMeasurement() {
  area = 0.0f;
  innerPerimeter = 0.0f;
  outerPerimeter = 0.0f;
  measureMeshes.clear();
  measureLine.reset();
}

ObjectMaterial PoolDecking::BaseMaterial() const {
  if (!defaultBase) return baseMaterial;
  // A copy, so the top's own look stays untouched. The copied transform still holds the top's
  // rotation, so it has to be worked out again after the angle is set to 0.
  ObjectMaterial base = surfaceLook.perspective;
  base.angle = 0.0f;
  base.UpdateUVTransform();
  return base;
}

// Works out the height, outline and box, then empties the model so that FindTrimPools builds it
// again. With ground points at 3, 5 and 8, an elevation of 2 and a height of 4, the top lies at 3
// + 2 + 4 = 9 and the underside at 5. With absolute height the base is 0 and the top would lie at
// 6.
void PoolDecking::Update() {
  accentSurface_.Clear();
  ClearMeasurement();
  float base = 0.0f;
  if (!IsAbsoluteHeight()) {
    outline.UpdatePolyline(1, 0.0f);
    float lowest = kDeckNoHeight;
    for (const Point3& p : outline.outline.points) lowest = std::min(lowest, p.y);
    base = lowest == kDeckNoHeight ? 0.0f : lowest;
  }
  topHeight = base + elevation + height;
  // Replaces the ground heights read above with the flat top, so it must follow the search for the
  // lowest point.
  outline.UpdatePolyline(0, topHeight);
  // While a change is running only topHeight and the outline follow it; the box, pool list and
  // meshes stay as they were. FindTrimPools makes the same test and does not rebuild either.
  if (IsInChange()) return;
  // With AutoTrim off nothing fills this list again, so clearing it here is what removes the cuts
  // after the setting is switched off.
  trimPools.clear();
  footprintLine.reset();
  copingLine.reset();
  box = Box3{};
  for (const Point3& p : outline.outline.points) box.AddPoint(p);
  if (!box.IsEmpty()) {
    box.maxY = topHeight;
    box.minY = topHeight - height;
    // The margin widens the search for pools sideways: an outline from 0 to 100 gives -2 to 102.
    // The height range gets no margin.
    box.minX -= kDeckBoxMargin;
    box.minZ -= kDeckBoxMargin;
    box.maxX += kDeckBoxMargin;
    box.maxZ += kDeckBoxMargin;
  }
  model_->ResetRoot();
}

// Collects the pools that cut the decking and compares them with the list used for the present
// meshes. Deckings update before pools, so this has to run after the pass, when the pools' boxes
// and update frames are current.
void PoolDecking::FindTrimPools() {
  if (IsInChange()) return;
  if (autoTrim) {
    std::vector<DeckingPoolRef> found;
    if (Scene* scene = DeckingDesign()) {
      for (Object* object : scene->Pools()) {
        auto* pool = dynamic_cast<Pool*>(object);
        if (!pool) continue;
        const Box3 poolBox = pool->GetBox3();
        // With the top at 10, a pool whose top is at 9.5 is left out and one at 9.6 is cut.
        if (!DeckBoxesMeet(poolBox, box) || poolBox.maxY <= topHeight - kTrimDepth) continue;
        found.push_back({pool->handle, pool->lastUpdateFrame});
      }
    }
    bool same = found.size() == trimPools.size();
    for (size_t k = 0; same && k < found.size(); ++k) {
      const Pool* now = DeckResolvePool(trimPools[k].ref);
      // A different stamp means the pool was updated since it was cut, so its region may have
      // changed. The lists are compared in order, so the same pools in another order also cause a
      // rebuild, which costs time but changes no setting.
      same = now && found[k].ref == trimPools[k].ref && found[k].stamp == trimPools[k].stamp;
    }
    if (!same) {
      model_->ResetRoot();
      trimPools = std::move(found);
    }
  }
  // An empty model is the sign that a build is due, whether Update emptied it or the changed pool
  // list above did.
  if (model_->Root()->CountMeshes() == 0) BuildMeshes(false);
}

// Needs the outline and topHeight from Update and the list from FindTrimPools. It gathers the
// pools' regions, has the builder make the cut meshes, clips the plan outlines by the same regions
// and moves the meshes into the model.
void PoolDecking::BuildMeshes(bool measure) {
  model_->ResetRoot();
  std::vector<const Bsp2D*> regions;
  std::vector<ObjectRef> poolRefs;
  for (const DeckingPoolRef& entry : trimPools) {
    const Pool* pool = DeckResolvePool(entry.ref);
    if (!pool) continue;
    poolRefs.push_back(entry.ref);
    // These pointers belong to the pools and are used only during this call. A pool without a
    // region cuts nothing, but its reference is still kept for the measurement.
    if (pool->copingRegion) regions.push_back(pool->copingRegion.get());
  }
  const CopingOutlines outlines =
      PrepareCopingOutlines(outline, topHeight, kCopingSlot, kCornerSlot);
  const bool plain = copingType == kCopingNone || copingType == kCopingSeamless;
  CopingBuilder builder;
  builder.surfaceMaterial = std::make_shared<Material>(
      Material::FromObjectMaterial(surfaceLook.perspective, kSurfaceTag, -1));
  builder.copingMaterial = std::make_shared<Material>(
      Material::FromObjectMaterial(copingLook.perspective, kCopingTag, -1));
  builder.tileMaterial =
      std::make_shared<Material>(Material::FromObjectMaterial(tileMaterial, kTileTag, -1));
  builder.wallMaterial =
      std::make_shared<Material>(Material::FromObjectMaterial(BaseMaterial(), kBaseTag, -1));
  CopingOptions options;
  // A height of 0 still gives a slab 0.01 thick, which keeps the top and the bottom apart.
  options.thickness = std::max(height, kDeckMinThickness);
  options.top = topHeight;
  // The type is brought into the range 0 to kCopingRoughCut before the cast, so the builder never
  // gets a kind outside it. The cast relies on StripKind numbering its kinds as copingType does.
  options.kind = static_cast<StripKind>(std::clamp(copingType, 0, kCopingRoughCut));
  // A length of 9 is used for a shaped coping, but None and Seamless get 2 whatever it says. Only
  // None also loses its coping height.
  options.copingWidth = plain ? kDeckPlainCopingWidth : std::max(copingLength, kDeckMinThickness);
  options.copingHeight = copingType == kCopingNone ? 0.0f : std::max(copingHeight, 0.0f);
  options.copingOverhang = std::max(copingOverhang, 0.0f);
  options.clipOutlines = &regions;
  options.addTile = addTile;
  options.tileHeight = tileSize;
  options.tileUvFromHeight = singleTile;
  options.addBottom = true;
  MeshList surface;
  MeshList sides;
  MeshList coping;
  MeshList tile;
  std::vector<std::vector<Point3>> outer;
  std::vector<std::vector<Point3>> inner;
  builder.Build(surface, sides, coping, tile, outlines.points, outlines.edges, outlines.corners,
                options, outer, inner);
  // Clipped by the regions that cut the meshes, so the plan lines stop where the slab stops.
  // BuildPlanLines reads these paths and their closed flags and must come later.
  footprintOutlines = ClipPlanPaths(outer, regions, footprintClosed);
  copingOutlines = ClipPlanPaths(inner, regions, copingClosed);
  ModelPart& root = *model_->Root();
  for (MeshList* list : {&coping, &surface, &tile, &sides}) root.AppendMeshes(std::move(*list));
  model_->MarkDirty();
  const Box3& built = model_->GetBounds();
  // Both directions must be flat: a strip 100 long and 0 wide does not get the placeholder.
  if ((built.IsEmpty() ||
       (built.maxX - built.minX < kDeckFlat && built.maxZ - built.minZ < kDeckFlat)) &&
      !outline.outline.points.empty()) {
    // A decking without extent still gets something to see and pick.
    if (Scene* scene = DeckingDesign()) {
      AddPlaceholderBox(*model_, *scene, outline.outline.points.front());
      model_->MarkDirty();
    }
  }
  BuildPlanLines();
  // Without measuring, the area, perimeters and highlight keep their values; clearing them is left
  // to ClearMeasurement.
  if (!measure) return;
  DeckingPools pools;
  // Takes the uncut outline points together with the regions and pool references, so edges along
  // pools can be told from free ones. The former add up to the inner perimeter, the latter to the
  // outer.
  const DeckingEdges edges = BuildDeckingEdgeMeshes(topHeight, outlines.points, &regions, poolRefs,
                                                    &pools, nullptr, &measureMeshes);
  area = edges.area;
  if (!edges.loops.empty())
    measureLine = std::make_unique<WideLine>(MeasureLineStyle(), edges.loops, true, kKeepHeight,
                                             0.0f, false, false);
  innerPerimeter = edges.poolEdgeLength;
  outerPerimeter = edges.freeEdgeLength;
}

// A line stays null unless its look has a custom view and a line style and there are outlines to
// follow; DrawPlanView skips null lines. The height matches the depth used there.
void PoolDecking::BuildPlanLines() {
  footprintLine.reset();
  copingLine.reset();
  if (surfaceLook.customView && surfaceLook.planLineStyle.style != 0 && !footprintOutlines.empty())
    footprintLine =
        std::make_unique<WideLine>(surfaceLook.planLineStyle, footprintOutlines, footprintClosed,
                                   topHeight + 1.0f, 0.0f, false, false);
  if (copingLook.customView && copingLook.planLineStyle.style != 0 && copingType != kCopingNone &&
      !copingOutlines.empty())
    copingLine = std::make_unique<WideLine>(copingLook.planLineStyle, copingOutlines, copingClosed,
                                            topHeight + 1.0f, 0.0f, false, false);
}

// Swaps materials without touching geometry. Each new material carries the same type number as the
// one it replaces, so a later call finds the meshes again.
void PoolDecking::ApplyMaterials() {
  const auto top = std::make_shared<Material>(
      Material::FromObjectMaterial(surfaceLook.perspective, kSurfaceTag, -1));
  // Seamless coping takes the top's look but keeps the coping type, so AddToMaterialList still
  // counts its area as coping.
  const auto coping = copingType == kCopingSeamless
                          ? std::make_shared<Material>(Material::FromObjectMaterial(
                                surfaceLook.perspective, kCopingTag, -1))
                          : std::make_shared<Material>(Material::FromObjectMaterial(
                                copingLook.perspective, kCopingTag, -1));
  const auto tile =
      std::make_shared<Material>(Material::FromObjectMaterial(tileMaterial, kTileTag, -1));
  const auto base =
      std::make_shared<Material>(Material::FromObjectMaterial(BaseMaterial(), kBaseTag, -1));
  std::vector<Mesh*> meshes;
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (Mesh* mesh : meshes) {
    // A mesh without a material gets -1, which matches no type, and is left alone.
    const int32_t tag = mesh->GetMaterial() ? mesh->GetMaterial()->type : -1;
    if (tag == kSurfaceTag) mesh->SetMaterial(top);
    if (tag == kCopingTag) mesh->SetMaterial(coping);
    if (tag == kTileTag) mesh->SetMaterial(tile);
    if (tag == kBaseTag) mesh->SetMaterial(base);
  }
}

void PoolDecking::AddToMaterialList(MaterialList& list) {
  // The areas are read from the meshes, so they are built afresh first. This also sets the
  // decking's measurement values and highlight.
  BuildMeshes(true);
  double top = 0.0;
  double coping = 0.0;
  double tile = 0.0;
  std::vector<Mesh*> meshes;
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
  for (const Mesh* mesh : meshes) {
    const int32_t tag = mesh->GetMaterial() ? mesh->GetMaterial()->type : -1;
    // Only faces turned up count for the top and the coping, so edges and undersides add nothing
    // to the paved area.
    if (tag == kSurfaceTag) top += DeckFaceArea(*mesh, true);
    if (tag == kCopingTag) coping += DeckFaceArea(*mesh, true);
    // The tile band stands upright, so its faces count whichever way they turn.
    if (tag == kTileTag) tile += DeckFaceArea(*mesh, false);
  }
  // Accents come with the accents of decking tops; until then nothing is taken off the top.
  if (coping > 0.0)
    list.AddMaterialListItem(*this, kDeckListGroupText, kDeckListCopingText,
                             copingType == kCopingSeamless ? surfaceLook.perspective.TextureName()
                                                           : copingLook.perspective.TextureName(),
                             static_cast<float>(coping), kDeckListAreaUnit, 0.0f);
  if (tile > 0.0)
    list.AddMaterialListItem(*this, kDeckListGroupText, kDeckListTileText,
                             tileMaterial.TextureName(), static_cast<float>(tile),
                             kDeckListAreaUnit, 0.0f);
  if (top > 0.0)
    list.AddMaterialListItem(*this, kDeckListGroupText, kDeckListTopText,
                             surfaceLook.perspective.TextureName(),
                             static_cast<float>(std::max(top, 0.0)), kDeckListAreaUnit, 0.0f);
}

}  // namespace caldrix
