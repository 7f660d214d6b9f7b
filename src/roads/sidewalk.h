#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/linestyle.h"
#include "foundation/polylines/polyline.h"
#include "materials/viewmaterial.h"
#include "mesh/mesh.h"
#include "mesh/meshmaterial.h"
#include "objects/object.h"
#include "objects/resref.h"
#include "objects/typeids.h"
#include "outline/shape.h"
#include "roads/curbrampmgr.h"
#include "roads/rampedoutline.h"

namespace caldrix {

class ControlCreator;
class MeshBuilder;
class Model;
class SectionGrid;
class ModelPart;
class Sidewalk;
class Texture;
class WideLine;
struct VertexColumn;

// One joint of the last build: from its end on the drawn line to its end on the far edge.
struct SidewalkJoint {
  float x0 = 0.0f;
  float z0 = 0.0f;
  float x1 = 0.0f;
  float z1 = 0.0f;
  bool isFalse = false;
  // The plan line, made on the joint's first plan draw.
  std::shared_ptr<WideLine> line;
};

// A planned run of one band: the piece kind from `from` to `to` along the centre line.
struct SidewalkRun {
  int32_t piece = 0;
  float from = 0.0f;
  float to = 0.0f;
};

// The ramp manager of sidewalks and curbs: the band is the sidewalk's last build.
class CurbRampMgr : public CurbRampMgrBase {
 public:
  void SetHost(Object* owner) override;
  float GetWidth() override;
  float GetHeight() override;
  bool IsSideSwitched() override;

 private:
  Sidewalk* sidewalk_ = nullptr;
};

// A concrete walk of constant width along a drawn line: a slab cut by expansion joints every
// slab length and false joints between them, optionally with a curb along the line, opened by
// curb ramps. Its cross-sections come from the shared piece table, stretched along the line
// and laid on the ground. The band lies towards (-dz, 0, dx) of the line's direction, or on the
// other side with SwitchSides; the drawn line is the curb side. A road makes its own through
// SetupFromRoad; Curb builds the curb band alone. Lengths in inches. UI thread only.
class Sidewalk : public RampedOutline<Object> {
 public:
  static constexpr int32_t TypeId = kSidewalkTypeId;
  static constexpr int32_t kNameText = 8304;
  static constexpr uint32_t kUpdatePriority = 0x12000000u;
  static constexpr const char* kSlabTexture = "data\\road\\sidewalk\\Sidewalk1.jpg";
  static constexpr const char* kCurbTexture = "data\\road\\curb\\Curb1.jpg";
  static constexpr const char* kSlabFolders =
      "#material,data\\road\\sidewalk\\,data\\washes\\,data\\hatch\\";
  static constexpr const char* kCurbFolders =
      "#material,data\\road\\curb\\,data\\retwall\\,data\\washes\\,data\\hatch\\";
  static constexpr const char* kDefaultJoint = "data\\road\\sidewalk\\joint\\Default Sidewalk Joint.tga";
  static constexpr const char* kDefaultFalseJoint =
      "data\\road\\sidewalk\\joint\\Default Sidewalk False Joint.tga";
  static constexpr const char* kDefaultCurbJoint = "data\\road\\curb\\joint\\Default Curb Joint.tga";
  // Material types of the built meshes.
  static constexpr int32_t kCurbSurfaceType = 22;
  static constexpr int32_t kSlabSurfaceType = 23;
  static constexpr int32_t kCurbJointType = 24;
  static constexpr int32_t kJointType = 25;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kSlabGroupRow = 12;
  static constexpr int32_t kSlabMaterialRow = 13;
  static constexpr int32_t kOutlineStyleRow = 36;
  static constexpr int32_t kJointStyleRow = 37;
  static constexpr int32_t kCurbGroupRow = 38;
  static constexpr int32_t kCurbMaterialRow = 39;
  static constexpr int32_t kOptionsGroupRow = 63;
  static constexpr int32_t kWidthRow = 64;
  static constexpr int32_t kHeightRow = 65;
  static constexpr int32_t kSlabLengthRow = 66;
  static constexpr int32_t kJointTypeRow = 67;
  static constexpr int32_t kCurbTypeRow = 68;
  static constexpr int32_t kCurbWidthRow = 69;
  static constexpr int32_t kClosedRow = 70;
  static constexpr int32_t kSwitchSidesRow = 71;
  static constexpr int32_t kEditPointsRow = 72;
  static constexpr int32_t kShapeOptionsRow = 73;
  static constexpr int32_t kPointTypeRow = 74;
  static constexpr int32_t kInfoGroupRow = 75;
  static constexpr int32_t kLengthRow = 76;
  // Limits of the rows, also kept for loaded values.
  static constexpr float kMinWidth = 24.0f;
  static constexpr float kMaxWidth = 240.0f;
  static constexpr float kMinHeight = 2.0f;
  static constexpr float kMaxHeight = 12.0f;
  static constexpr float kMinSlabLength = 24.0f;
  static constexpr float kMaxSlabLength = 144.0f;
  static constexpr float kMinCurbWidth = 2.0f;
  static constexpr float kMaxCurbWidth = 36.0f;
  // The narrowest loaded curb.
  static constexpr float kMinLoadedCurbWidth = 24.0f;

  explicit Sidewalk(const ObjectRef& handle);
  ~Sidewalk() override;

  // ---- Creation ---------------------------------------------------------------------------
  // A new sidewalk (or curb) through the points with the creation settings `values`.
  void SetupFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                       bool closed, const std::vector<Prop>& values);
  // A road's own sidewalk along `curve`.
  void SetupFromRoad(const Curve& curve, bool closed, const ViewMaterial& slab,
                     const ViewMaterial& curb, float slabWidth, float slabHeight,
                     float slabLengthValue, int32_t jointTypeValue, const LineStyle& jointStyle,
                     int32_t curbTypeValue, float curbWidthValue, float groundOffsetValue);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  // Chooses the three joint textures beside the two surface textures.
  void UpdateJointTextures();
  // A library texture of this name was edited: the surfaces that show it take it again, and
  // the sidewalk rebuilds. True when either did.
  bool RefreshTexture(std::string_view textureName);
  virtual bool IsCurb() const { return false; }
  bool IsClosed() const;

  // ---- Properties (sidewalkprops.cpp) -----------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Geometry (sidewalkbuild.cpp) -------------------------------------------------------
  void BuildGeometry();
  // The runs of one band over a centre line `length` long, with the ramps' openings
  // (`rampSpans`: start and width, sorted by start). Fills `jointsOut` (expansion joints as
  // positive distances, false joints negated) when it is empty and joints are asked for.
  void PlanPieces(float length, const std::vector<std::pair<float, float>>& rampSpans,
                  std::vector<SidewalkRun>& runs, std::vector<float>& jointsOut) const;

  // Where the ramps' openings start along the centre line (ground length) and how wide they
  // are, sorted by start; on a closed line an opening over the end is also cut at the start.
  void RampSpansAlong(const std::vector<Point3>& inner, const std::vector<Point3>& centre,
                      bool closed, float length, std::vector<std::pair<float, float>>& spans);

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Sidewalk"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  void Draw() override;
  void DrawSorted() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  void QueueGrassBlocker() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void CollectModels(std::vector<Model*>& models) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  Shape* GetShape() override { return &shape; }
  Box3 GetBox3() override;
  Matrix GetXform() override { return shape.matrix; }
  void SetXform(const Matrix& xform) override;
  void TransformShape(const Matrix& matrix) override;
  void ListAttached(std::vector<Object*>& out, int32_t id) override;
  uint32_t GetUpdatePriority() override { return kUpdatePriority; }
  float GetTopHeight() const { return topHeight; }

  // ---- CurbRampHost -----------------------------------------------------------------------
  CurbRampMgrBase& RampManager() override { return rampMgr; }

  // --- Settings (saved) ---
  Shape shape{0};
  ViewMaterial slabMaterial;
  ViewMaterial curbMaterial;
  float width = 60.0f;
  float height = 6.0f;
  float slabLength = 120.0f;
  bool switchSides = false;
  int32_t jointType = 2;
  int32_t curbType = 3;
  float curbWidth = 12.0f;
  LineStyle jointLineStyle{1, 0.1f, 1, 0, 0xFF000000u};
  // Subtracted from the ground height under every vertex (a road's own sidewalks).
  float groundOffset = 0.0f;

  // --- Chosen beside the surface textures ---
  std::string jointTextureName;
  std::string falseJointTextureName;
  std::string curbJointTextureName;
  ResRef<Texture> jointTexture;
  ResRef<Texture> falseJointTexture;
  ResRef<Texture> curbJointTexture;

  // --- Derived by the last build ---
  Polyline planOutline;
  Polyline curbLine;
  float topHeight = 0.0f;
  float totalWidth = 0.0f;
  std::vector<SidewalkJoint> joints;
  // The cross-sections laid along the line, of both bands.
  int32_t sectionCount = 0;
  ModelPart* decalsPart = nullptr;
  CurbRampMgr rampMgr;

  Model& model() { return *model_; }

 protected:
  // Keeps every value within its row's range (a loaded design may hold anything).
  void ClampValues();
  void DrawPlanView();
  // The joints of the planned positions (false joints negative) where they cross the band.
  void MakeJointRecords(const std::vector<Point3>& inner, const std::vector<Point3>& far,
                        const std::vector<uint8_t>& corners, const std::vector<float>& along,
                        bool closed, float offset, const std::vector<float>& positions);
  // The sections of one band over one segment of the line, laid across it and on the ground.
  void PlaceSegmentSections(const std::vector<VertexColumn>& sections,
                            std::vector<VertexColumn>& out, const Point3& q0, const Point3& q1,
                            const Point3& p0, const Point3& p1, float a, float b, bool corner0,
                            bool corner1);
  // The band's surface lofted between the placed sections (one mesh per run of the profile),
  // its end caps on an open line and its joint decals.
  void BuildKindMeshes(const std::vector<VertexColumn>& placed, ModelPart& part,
                       const SectionGrid& straight, int kind, MeshBuilder& jointDecals,
                       MeshBuilder& falseDecals, MeshBuilder& curbDecals);
  void AddWalkEndCaps(const std::vector<VertexColumn>& placed, const MaterialRef& material,
                      MeshList& meshes) const;
  void AddJointDecals(ModelPart& part, int kind, MeshBuilder& jointDecals,
                      MeshBuilder& falseDecals, MeshBuilder& curbDecals) const;

 private:
  void TakeCreationValues(const std::vector<Prop>& values);

  std::unique_ptr<Model> model_;
  // The plan lines of the outline and of the curb's inner edge, made on their first draw.
  std::unique_ptr<WideLine> outlineLine_;
  std::unique_ptr<WideLine> curbLineLine_;
};

ControlCreator& GetCreatorSidewalk();

}  // namespace caldrix
