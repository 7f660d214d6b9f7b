#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"

namespace caldrix {

class ControlCreator;
class MaterialList;
class MeshBuilder;
class Model;

// The dashes of a painted line along `points` (closed: back to the first point too): each
// `length` long, `spacing` apart, measured in 3D from the first point; the last may be short
// and a closed line's pattern never wraps. A break within 0.01 beyond a segment's end lies on
// that end; segments shorter than 0.01 add no length. Lengths below 0.01 walk as 0.01.
std::vector<std::vector<Point3>> LayOutStripeDashes(const std::vector<Point3>& points, bool closed,
                                                    float length, float spacing);
// The paint's alpha byte of a transparency in percent: opaque at 0 (and for anything that
// would overflow, such as a transparency above 100).
uint32_t StripeAlphaByte(float transparency);
// How many samples a ribbon `width` wide gets across on cells `cell` apart: the nearest whole
// number, at least 2.
int StripeSamplesAcross(float width, float cell);

// A painted line on the ground (a centre line, a stop bar, parking bays): a ribbon `Width`
// wide along a drawn open or closed outline, solid or cut into dashes, draped 1 inch above
// whatever the vertical ground picks find; it shapes no terrain. Lengths in inches.
// UI thread only.
class RoadStripe : public Object {
 public:
  static constexpr int32_t TypeId = kRoadStripeTypeId;
  static constexpr int32_t kNameText = 8301;
  static constexpr float kDefaultLength = 10.0f * 12.0f;
  static constexpr float kDefaultSpacing = 30.0f * 12.0f;
  // Below this spacing the stripe is one ribbon.
  static constexpr float kSolidSpacing = 1e-5f;
  // Rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kColorRow = 13;
  static constexpr int32_t kTranspRow = 14;
  static constexpr int32_t kWidthRow = 15;
  static constexpr int32_t kLengthRow = 16;
  static constexpr int32_t kSpacingRow = 17;
  static constexpr int32_t kClosedRow = 18;
  static constexpr int32_t kEditPointsRow = 19;
  static constexpr int32_t kShapeOptionsRow = 20;
  static constexpr int32_t kPointTypeRow = 21;
  static constexpr int32_t kInfoGroupRow = 22;
  static constexpr int32_t kLengthInfoRow = 23;

  explicit RoadStripe(const ObjectRef& handle);
  ~RoadStripe() override;

  // The new stripe of the creation tool: the points and the settings of the tool's page.
  void SetupFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                       bool closed);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Properties ---------------------------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Object -------------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "RoadStripe"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  void Draw() override;
  // The paint is see-through: it is drawn with the sorted meshes.
  void DrawSorted() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void Pick(PickRecord& pick) override;
  void CollectModels(std::vector<Model*>& models) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
  Shape* GetShape() override { return &outline; }
  int32_t GetSurfaceDepth() override { return 3; }
  Box3 GetBox3() override { return box_; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  Model& model() { return *model_; }
  // The triangles of the last build (tests and benchmarks).
  size_t TriangleCount() const { return triangles_; }

  // --- Settings (saved) ---
  Shape outline;
  uint32_t color = 0xFFFFFFFFu;  // 0x00BBGGRR; the top byte is not drawn
  float transp = 10.0f;          // percent
  float width = 4.0f;
  float length = kDefaultLength;
  float spacing = kDefaultSpacing;

 private:
  // Keeps the numbers within the page's ranges (values from files included).
  void ClampValues();
  // One ribbon along `points` into `builder`, every station on the ground.
  void BuildStrip(const std::vector<Point3>& points, bool closed, float cell, MeshBuilder& builder);

  std::unique_ptr<Model> model_;
  Box3 box_;
  size_t triangles_ = 0;
};

ControlCreator& GetCreatorRoadStripe();

}  // namespace caldrix
