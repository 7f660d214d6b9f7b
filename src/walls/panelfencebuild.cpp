/*
 * Cuts a fence outline into panels and turns them into the fence's meshes and selection quads.
 * BuildPanelFence first puts the gate openings into the outline, since the flags made there steer
 * the split into bays, then settles for each bay which posts it draws and how tall they are.
 * BuildFencePanel copies the panel model's meshes for one such panel, clips them in model space
 * and only then moves them into place. The copies gather in PanelMeshes under their source mesh
 * and reach the fence's root part at the end, so the panel model must outlive the whole run.
 */
#include "walls/panelfencebuild.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// A remainder this short is dropped (the fence cuts the corner), and one before an opening
// needs more than the edge piece to become a panel of its own.
constexpr float kPanelSmallestPiece = 2.0f;
constexpr float kPanelSmallestEdgePiece = 0.1f;
// A panel this much shorter than the panel width is cut out of the model.
constexpr float kPanelCutTolerance = 0.1f;
// Post vertices this far above the post's foot are the foot, stretched down to lower ground.
constexpr float kPanelFootBand = 2.0f;

// The role decides what happens in a shortened panel: infill and start post are clipped at the
// cut, the end post is moved whole.
enum class PanelRole { kInfill, kStartPost, kEndPost };

// A part's own name beats the inherited role, so a "post_b" nested under "post_a" counts as an end
// post.
PanelRole RoleOf(const ModelPart& part, PanelRole inherited) {
  if (platform::EqualsNoCase(part.name, kPanelStartPost)) return PanelRole::kStartPost;
  if (platform::EqualsNoCase(part.name, kPanelEndPost)) return PanelRole::kEndPost;
  return inherited;
}

// The panel's meshes with the role of the part they belong to (a part under a post goes with
// the post).
void CollectPanelMeshes(ModelPart& part, PanelRole role,
                        std::vector<std::pair<const Mesh*, PanelRole>>& out) {
  const PanelRole own = RoleOf(part, role);
  for (const auto& mesh : part.Meshes()) out.emplace_back(mesh.get(), own);
  for (const auto& child : part.Children()) CollectPanelMeshes(*child, own, out);
}

float PlanLength(const Point3& a, const Point3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// The post's top stays level with the taller neighbour's while its foot reaches the lower
// ground at the bay's ends.
void StretchPost(std::vector<MeshVertex>& vertices, float raise, float top, float lowEnd) {
  // With the panel at level 10, low ground at 4 and a raise of 6, `top` is 16 and d is 12: a foot
  // vertex goes from 10 to 16 and then down to 4, while one at 70 ends at 76. The raise must come
  // first, because the foot band is measured from the raised foot.
  const float d = top - lowEnd;
  for (MeshVertex& v : vertices) {
    v.position.y += raise;
    if (d > 0.01f && v.position.y < top + kPanelFootBand) v.position.y -= d;
  }
}

}  // namespace

void InsertPanelGateOpenings(std::vector<Point3>& points, std::vector<uint8_t>& flags,
                             const std::vector<FenceGateSpan>& gates, float postWidth) {
  InsertGateOpenings(gates, points, flags, postWidth);
}

float GetPanelBayStepHeight(const PanelFenceBuildContext& context, const Point3& from,
                            const Point3& to) {
  if (!context.stepped) return context.HeightAt(to.x, to.y, to.z);
  return GetBayStepHeight(context, from, to);
}

void SplitPanelBays(const PanelFenceBuildContext& context, const std::vector<Point3>& points,
                    bool closed, float width, std::vector<FenceBay>& bays,
                    const std::vector<uint8_t>& flags) {
  BayRules rules;
  rules.spacing = width;
  rules.smallestPiece = kPanelSmallestPiece;
  rules.smallestEdgePiece = kPanelSmallestEdgePiece;
  rules.stepped = context.stepped;
  rules.levelAtEnd = true;
  SplitBays(context, points, bays, rules, closed, flags);
}

PanelMeshes::PanelMeshes() = default;
PanelMeshes::~PanelMeshes() = default;

// Sources are matched by address, so the same mesh object has to be passed for every panel; a copy
// of it would open a builder of its own.
void PanelMeshes::Add(const Mesh& source, const MeshBuilder& copy) {
  auto found = std::find_if(builders_.begin(), builders_.end(),
                            [&source](const auto& entry) { return entry.first == &source; });
  if (found == builders_.end()) {
    builders_.emplace_back(&source, std::make_unique<MeshBuilder>(false));
    found = builders_.end() - 1;
  }
  MeshBuilder& into = *found->second;
  // Taken before the vertices go in: with 24 already there, index 3 of the copy becomes 27.
  const auto base = static_cast<int32_t>(into.rawList.size());
  into.rawList.insert(into.rawList.end(), copy.rawList.begin(), copy.rawList.end());
  for (const int32_t index : copy.indices) into.indices.push_back(base + index);
}

void PanelMeshes::EmitInto(ModelPart& root) {
  MeshList out;
  // The material is read from the source only now, so the source meshes must still be alive.
  for (auto& [source, builder] : builders_) builder->EmitMesh(out, source->GetMaterial(), true);
  root.AppendMeshes(std::move(out));
  builders_.clear();
}

void BuildFencePanel(const PanelFenceBuildContext& context, PanelMeshes& meshes, Model& panelModel,
                     const FencePanel& panel, float width, float height) {
  // The shear needs x to run along the panel, so it comes before the turn: a rise of 12 over 96
  // gives 0.125, which lifts a vertex at x = 48 by 6. A panel of almost no length stays unsheared,
  // which avoids a division by zero.
  Matrix m;
  if (!context.stepped && panel.length >= 1e-5f)
    m.m[0][1] = (panel.end.y - panel.start.y) / panel.length;
  m.RotateY(panel.heading);
  m.Translate(panel.start);
  const bool partial = panel.length < width - kPanelCutTolerance;
  // The plane's distance is length - x: at length 40 a vertex at x = 30 gets 10 and is kept, one
  // at x = 50 gets -10 and is cut away.
  const std::vector<Plane> cut = {Plane{-1.0f, 0.0f, 0.0f, panel.length}};
  Matrix moveEndPost;
  // For a width of 96 and a length of 40 the post shifts back by 56 in model space, then takes the
  // panel's own slope, heading and position.
  moveEndPost.TranslateXYZ(-(width - panel.length), 0.0f, 0.0f);
  moveEndPost.Multiply(m);

  panelModel.RefreshTransforms();
  std::vector<std::pair<const Mesh*, PanelRole>> parts;
  if (panelModel.Root()) CollectPanelMeshes(*panelModel.Root(), PanelRole::kInfill, parts);
  MeshBuilder builder(false);
  for (const auto& [mesh, role] : parts) {
    if (role == PanelRole::kStartPost && !panel.startPost) continue;
    if (role == PanelRole::kEndPost && !panel.endPost) continue;
    const MeshGeometry& g = mesh->Geometry();
    builder.Clear();
    builder.AddMesh(g.vertices.data(), static_cast<int>(g.vertices.size()), g.indices.data(),
                    static_cast<int>(g.indices.size()), nullptr, nullptr);
    if (role == PanelRole::kEndPost) {
      builder.Transform(partial ? moveEndPost : m);
    } else {
      if (partial) {
        builder.ClipByPlanes(cut);
        if (builder.indices.empty()) continue;
      }
      builder.Transform(m);
    }
    if (context.stepped && role != PanelRole::kInfill) {
      const float postHeight =
          role == PanelRole::kStartPost ? panel.startPostHeight : panel.endPostHeight;
      // Only what exceeds the panel height lifts the post: 80 against 72 gives 8. An ordinary post
      // gets 0, and its foot is still stretched down.
      const float raise = std::max(postHeight - height, 0.0f);
      StretchPost(builder.rawList, raise, panel.start.y + raise, panel.lowEnd);
    }
    meshes.Add(*mesh, builder);
  }
}

float BuildPanelFence(PanelFenceBuildContext& context, Model& fence, Model& panelModel,
                      std::vector<Point3> outline, float width, float height, float postWidth,
                      const std::vector<FenceGateSpan>& gates, Model& selection) {
  auto owned = std::make_unique<ModelPart>("", &fence);
  // The reference stays valid after the move below, as only the owning pointer changes hands.
  ModelPart& root = *owned;
  fence.SetRootPart(std::move(owned));
  fence.MarkDirty();
  std::vector<uint8_t> flags;
  InsertPanelGateOpenings(outline, flags, gates, postWidth);
  const bool closed = outline.size() > 2 && Point3::IsNear(outline.front(), outline.back(), 1e-5f);
  std::vector<FenceBay> bays;
  SplitPanelBays(context, outline, closed, width, bays, flags);

  double total = 0.0;
  PanelMeshes meshes;
  std::vector<std::array<Point3, 4>> quads;
  const size_t count = bays.size();
  for (size_t i = 0; i < count; ++i) {
    const FenceBay& bay = bays[i];
    if (bay.gateOpening) continue;
    // The wrap keeps the index in range and decides nothing: the first panel draws its start post
    // and the last its end post whatever the wrapped neighbour is.
    const FenceBay& prev = bays[i == 0 ? count - 1 : i - 1];
    const FenceBay& next = bays[i + 1 == count ? 0 : i + 1];
    FencePanel panel;
    panel.start = bay.start;
    panel.end = bay.end;
    panel.lowEnd = std::min(bay.start.y, bay.end.y);
    if (context.stepped) panel.start.y = panel.end.y = bay.stepHeight;
    // Neighbours share a post: with equal levels the later panel draws it, at a step the
    // higher one.
    const bool stepped = context.stepped;
    // The >= here and the > for the end post leave exactly one owner for a post between two
    // panels. Going up from 0 to 12 the later panel draws it, going down from 12 to 0 the earlier
    // one does. Without stepping the later one draws it.
    panel.startPost = i == 0 || prev.gateOpening || !stepped || bay.stepHeight >= prev.stepHeight;
    panel.endPost =
        next.gateOpening || i + 1 == count || (stepped && bay.stepHeight > next.stepHeight);
    // Beside an opening that stands 8 higher, a 72 high panel gets an 80 high post there, so that
    // the post reaches as high as the fence would at the opening's level.
    panel.startPostHeight = height;
    if (stepped && i > 0 && prev.gateOpening)
      panel.startPostHeight += std::max(prev.stepHeight - bay.stepHeight, 0.0f);
    panel.endPostHeight = height;
    if (stepped && i + 1 < count && next.gateOpening)
      panel.endPostHeight += std::max(next.stepHeight - bay.stepHeight, 0.0f);
    const Point3 along{bay.end.x - bay.start.x, 0.0f, bay.end.z - bay.start.z};
    panel.heading = GetHeadingXZ(along);
    panel.length = PlanLength(bay.start, bay.end);
    BuildFencePanel(context, meshes, panelModel, panel, width, height);
    const Point3& s = panel.start;
    const Point3& e = panel.end;
    quads.push_back({s, Point3{s.x, s.y + height, s.z}, Point3{e.x, e.y + height, e.z}, e});
    total += panel.length;
  }
  BuildFenceSelectionModel(selection, quads);
  // Source meshes of one material become one mesh.
  meshes.EmitInto(root);
  root.MergeChildMeshes();
  fence.MarkDirty();
  return static_cast<float>(total);
}

}  // namespace caldrix
