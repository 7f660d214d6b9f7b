#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "materials/viewmaterial.h"
#include "objects/object.h"
#include "outline/shape.h"

namespace caldrix {

class ControlCreator;
class Mesh;
class MeshBuilder;
class Model;
class ModelPart;
class Texture;
class WideLine;

// A clipped hedge grown along a drawn centre line: a swept body whose cross-section is a box
// with rounded top edges, standing on the lowest ground under the line and reaching each
// point's own height, with rounded caps at both ends and small leaf cards scattered over it.
// The geometry lives in a model of the hedge's own, so drawing, picking and bounds are the
// model's. In the plan the hedge shows its meshes from above, or with a custom plan look its
// outline line. Lengths inches. UI thread only; the leaves draw from the program-wide random
// generator and put it back.
class Hedge : public Object {
 public:
  static constexpr int32_t TypeId = kHedgeTypeId;
  static constexpr int32_t kVersion = 300;
  static constexpr int32_t kNameText = 6451;
  static constexpr const char* kDefaultTexture = "data\\hedge\\Juniper.jpg";
  // Below this length the line makes no body, only a placeholder box.
  static constexpr float kMinLength = 0.01f;
  // Texture coordinates repeat every this many inches.
  static constexpr float kTextureRepeat = 24.0f;

  // The panel's rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kMaterialGroupRow = 12;
  static constexpr int32_t kMaterialBase = 13;
  static constexpr int32_t kOptionsGroupRow = 37;
  static constexpr int32_t kRoundnessRow = 38;
  static constexpr int32_t kLeafDensityRow = 39;
  static constexpr int32_t kWidthRow = 40;
  static constexpr int32_t kEditPointsRow = 41;
  static constexpr int32_t kShapeOptionsRow = 42;
  static constexpr int32_t kPointTypeRow = 43;
  static constexpr int32_t kHeightRow = 44;
  static constexpr int32_t kInfoGroupRow = 45;
  static constexpr int32_t kLengthRow = 46;

  explicit Hedge(const ObjectRef& handle);
  ~Hedge() override;

  // A new hedge from the creation tool: an open line through `points` of `types`, the
  // material, leaf density, roundness, width and point height from the tool's template.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types);
  // The leaf picture beside the body texture ("<folder>leaf\<title>_leaf.tga"); none when it
  // does not load, and the hedge then has no leaves.
  void LoadLeafTexture();
  // The rounding radius of the top edges for the width and roundness.
  static float ComputeEdgeRadius(float width, float roundness);
  // How many leaf cards a hedge of `length` gets.
  static int LeafCount(float density, float length);
  Model& model() { return *HedgeModel; }

  // ---- Object -------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Hedge"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void Draw() override;
  void DrawSorted() override;
  void DrawSelectionGlow() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetSurfaceDepth() override { return 2; }
  Box3 GetBox3() override;
  Matrix GetXform() override { return Outline.matrix; }
  void SetXform(const Matrix& xform) override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  Shape* GetShape() override { return &Outline; }
  bool HasPointHeights() override { return true; }
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  // One line: the body's texture and the length of the line.
  void AddToMaterialList(MaterialList& list) override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  Shape Outline{0};
  float Width = 36.0f;
  ViewMaterial BodyMaterial;
  Texture* LeafTexture = nullptr;
  float LeafDensity = 50.0f;
  float Roundness = 25.0f;
  float EdgeRadius = 0.0f;
  float TopHeight = 0.0f;
  // The flat top face and outline line of a custom plan look; none otherwise.
  std::unique_ptr<Mesh> PlanMesh;
  std::unique_ptr<WideLine> PlanOutline;
  std::vector<std::vector<Point3>> OutlineLoops;

 private:
  // The body along the stations (with its end caps) into `builder`.
  void BuildBody(MeshBuilder& builder, const std::vector<Point3>& left,
                 const std::vector<Point3>& right);
  void BuildEndCap(MeshBuilder& builder, int32_t first, const Point3& out, const Point3& side,
                   bool mirrored);
  void BuildLeaves(ModelPart& root, const MeshBuilder& body, float length);

  std::unique_ptr<Model> HedgeModel;
};

ControlCreator& GetCreatorHedge();
std::vector<Prop>& GetHedgeTemplate();

}  // namespace caldrix
