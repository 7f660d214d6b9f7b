#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/polylines/polyline.h"
#include "materials/viewmaterial.h"
#include "mesh/mesh.h"
#include "models/accenthost.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"

namespace caldrix {

class ControlCreator;
class MeshBuilder;
class Scene;

// A flat decorative covering (pavers, stones, boards, washes, hatching) drawn as an outline
// and laid on whatever lies under it: the terrain, or the tops of decks, patios, pools and
// pool decking (its hosts). On the terrain alone it keeps its own draped meshes; otherwise it
// hands each host its clipped pieces (AccentRef) and owns no meshes. The two kinds the user
// draws, AccentShape and AccentStrip, add the outline polylines and the triangles. Accents
// update after every host (their own update class) and build their meshes once the whole
// pass has run (PostUpdate). UI thread only.
class Accent : public Object, public AccentPieceDrawer {
 public:
  static constexpr int32_t TypeId = kAccentTypeId;
  // Rows of the property list.
  static constexpr int32_t kKindTitleRow = 48;
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kMaterialGroupRow = 12;
  static constexpr int32_t kMaterialRow = 13;
  static constexpr int32_t kOptionsGroupRow = 37;
  static constexpr int32_t kMaxElevRow = 38;
  static constexpr int32_t kAddBorderRow = 39;
  static constexpr int32_t kBorderWidthRow = 40;
  static constexpr int32_t kBorderColorRow = 41;
  static constexpr int32_t kEditPointsRow = 42;
  static constexpr int32_t kShapeOptionsRow = 43;
  static constexpr int32_t kPointTypeRow = 44;
  static constexpr int32_t kInfoGroupRow = 45;
  static constexpr int32_t kAreaRow = 46;
  static constexpr int32_t kPerimeterRow = 47;
  // Material types of the built meshes.
  static constexpr int32_t kSurfaceKind = 35;
  static constexpr int32_t kBorderKind = 44;
  static constexpr uint32_t kRenderClass = 0x03000000u;
  static constexpr uint32_t kUpdatePriority = 0x18000000u;
  static constexpr float kMinBorderWidth = 0.1f;

  explicit Accent(const ObjectRef& handle);
  ~Accent() override;

  // ---- Properties -----------------------------------------------------------------------
  // The settings every accent kind starts from, registered under the Accent type id.
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;

  // ---- Object ---------------------------------------------------------------------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  bool UsesFrameHooks() override { return true; }
  void OnRemovedFromScene() override;
  int32_t GetSurfaceDepth() override { return 0; }
  uint32_t GetUpdatePriority() override { return kUpdatePriority; }
  uint32_t GetRenderPriority() override { return renderPriority; }
  void SetRenderPriority(uint32_t priority) override { renderPriority = priority; }
  void Draw() override;
  // The screen rectangle of the main polyline and of every outline polyline.
  Box2 GetPlanBounds(RenderPass& pass) override;
  void QueueGrassBlocker() override;
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void AddToMaterialList(MaterialList& list) override;
  Shape* GetShape() override { return &outline; }
  Box3 GetBox3() override { return box; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  // The width of the border band.
  virtual float GetBorderWidth() = 0;

  // ---- Accent ---------------------------------------------------------------------------
  // Draws `meshes` (own meshes, or pieces held by a host): in 3D as they are; in the plan at
  // the plan depth less `heightOffset`, in the accent's own plan look when it has one, with
  // the host's plan transparency.
  void DrawAccentMeshes(const MeshList& meshes, const ViewMaterial* hostMaterial,
                        float heightOffset) override;
  // Finds the hosts under the main polyline (see accentbuild.cpp); sets hosts and hostHeight.
  void FindHosts();
  // Lays the triangles in `builder` (at the host height) on the terrain or on each host.
  void BuildGeometry(MeshBuilder& builder);
  // Moves what lies within the border width inside the outline (and outside each hole) from
  // `builder` into `border`.
  void SplitBorder(MeshBuilder& builder, MeshBuilder& border);
  // Takes the accent's pieces back from every host and deletes the own meshes.
  void DetachFromHosts();
  // Dresses the pieces on every host and the own meshes in the current 3D material, at once.
  void RefreshMaterials();
  // Area (outer polyline less the others, at least 0) and total length of the outline
  // polylines.
  void GetAreaAndPerimeter(float& area, float& perimeter);

  Shape outline{0};
  MeshList meshes;
  ViewMaterial material;
  uint32_t renderPriority = 0x037FFFFFu;
  Box3 box;
  bool addBorder = false;
  uint32_t borderColor = 0xFF000000u;  // 0xAABBGGRR
  float borderWidth = 0.5f;
  float maxElev = 600.0f;
  float hostHeight = 0.0f;
  bool invalid = false;
  std::vector<Polyline> outlinePolylines;
  std::vector<ObjectRef> hosts;

 protected:
  // The first rows of a kind's settings: the kind's heading, then the Accent template after
  // its heading.
  static void AppendTemplate(std::vector<Prop>& props, int32_t kindText);
  // Applies a creation tool's settings (material, border); maxElev only with `withMaxElev`.
  void ApplyValues(const std::vector<Prop>& values, bool withMaxElev);
  // The main polyline refreshed at `height` (mode 0, no ground picks).
  void RefreshMainPolyline(float height, float maxChord);
  // The terrain the scene holds, or null.
  static Object* SceneTerrain();

  // Set by an update outside a live change: the triangles are due at the end of the pass.
  bool buildDue_ = false;
};

// The abstract kind: registers the Accent type and its settings, and makes no object.
ControlCreator& GetCreatorAccent();

// The points turned to face up when there are enough of them to have a turning sense.
void FaceUpAccentPoints(std::vector<Point3>& points);
// Whether the outline, seen from above, crosses itself.
bool AccentOutlineCrossesItself(const std::vector<Point3>& points, bool closed);

}  // namespace caldrix
