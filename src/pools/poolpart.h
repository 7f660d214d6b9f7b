#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "materials/objectmaterial.h"
#include "materials/viewmaterial.h"
#include "objects/object.h"
#include "outline/shape.h"
#include "persist/objectref.h"
#include "pools/poolpartbuilder.h"

namespace caldrix {

class Model;
class Pool;
class WideLine;

// What a seat and a flight of stairs share: an outline drawn inside a pool that finds its pool
// again at every rebuild (no saved link: a pool deleted or replaced is simply not found), takes
// its height from that pool, may borrow the pool's finish, and hands its outline to its
// builder, which fills the part's model. The nosing and tile settings are kept but have no
// rows. Lengths are inches. UI thread only.
class PoolPart : public Object {
 public:
  static constexpr int32_t kVersion = 101;
  static constexpr float kMaxDepth = 240.0f;
  static constexpr int32_t kMaxSteps = 12;
  // Rows both kinds share.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kFinishGroupRow = 12;
  static constexpr int32_t kUsePoolMaterialRow = 13;
  static constexpr int32_t kFinishBase = 14;
  static constexpr int32_t kOptionsGroupRow = 38;

  // The rows and material kinds that differ between the twins.
  struct Layout {
    int32_t typeId;
    const char* typeName;
    int32_t nameText;
    int32_t finishKind;      // finish meshes
    int32_t flatFinishKind;  // finish copy at angle 0 (the sides)
    int32_t depthRow;
    int32_t editPointsRow;
    int32_t shapeOptionsRow;
    int32_t pointTypeRow;
    int32_t addNosingRow;
    int32_t nosingBase;
    int32_t nosingSingleTileRow;
    int32_t nosingSizeRow;
    int32_t addTileRow;
    int32_t tileBase;
    int32_t tileSingleTileRow;
    int32_t tileSizeRow;
  };

  PoolPart(const ObjectRef& handle, const Layout& layout);
  ~PoolPart() override;

  const Layout& layout() const { return layout_; }

  // ---- Creation (poolpart.cpp) ------------------------------------------------------------
  // A part over the closed outline through `points` with the creation settings `values`.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      const std::vector<Prop>& values);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  void ApplyPropValues(const std::vector<Prop>& values);

  // ---- Properties (poolpartprops.cpp) -----------------------------------------------------
  // Builds the creation template of a kind once: the finish rows, then `valueRows`, then the
  // outline's rows.
  static void BuildTemplate(const Layout& layout, const std::vector<Prop>& valueRows);
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  // The rows of the kind's own values after the options group (depth; rise, run, steps).
  virtual void AppendValueRows(std::vector<Prop>& props) const = 0;
  void GetProps(std::vector<Prop>& props) override;
  // The rows of the kind's own values.
  virtual std::vector<int32_t> ValueRows() const = 0;
  // The kind's own values: true when `id` was one of them.
  virtual bool SetValue(int32_t id, float number) = 0;
  virtual bool GetValue(int32_t id, std::string& value) const = 0;
  // Gives the built meshes the materials of their kinds again, without a rebuild.
  void ApplyMaterials();

  // ---- Update, drawing and picking (poolpart.cpp) -----------------------------------------
  void Update() override;
  // Runs the kind's builder over the model: returns the top it found.
  virtual float RunBuilder(PoolPartEdges& edges, const std::vector<Object*>& pools) = 0;
  void Draw() override;
  void DrawSorted() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  void Pick(PickRecord& pick) override;
  bool RefreshTexture(std::string_view textureName);
  Box2 GetPlanBounds(RenderPass& pass) override;

  // ---- Persistence (poolpart.cpp) ---------------------------------------------------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  virtual void SaveValues(PersistStream& stream) const = 0;
  virtual void LoadValues(PersistStream& stream) = 0;

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return layout_.typeId; }
  const char* GetTypeName() const override { return layout_.typeName; }
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void CollectModels(std::vector<Model*>& models) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // A part is rebuilt when the pool under it changes.
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  Shape* GetShape() override { return &outline; }
  Box3 GetBox3() override { return bounds; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  bool HasElevation() override { return true; }
  // The move tool's vertical moves change the depth: the pivot's height is the depth.
  Point3 GetPivot() override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;

  // The live pool of the last rebuild, or null.
  Pool* FindLivePool() const;

  // --- Settings (saved) ---
  Shape outline{0};
  float depth = 0.0f;
  ViewMaterial finish;
  ViewMaterial nosing;
  ObjectMaterial tile;
  float nosingSize = 6.0f;
  bool addNosing = false;
  bool addTile = false;
  float tileSize = 6.0f;
  bool usePoolMaterial = true;
  bool tileSingleTile = true;
  bool nosingSingleTile = true;

  // --- Derived by the last rebuild ---
  float topElevation = 0.0f;
  ObjectRef poolRef{-1, 0};
  Box3 bounds;
  PoolPartResult built;

  Model& model() { return *model_; }

 protected:
  void SaveEdgeSettings(PersistStream& stream) const;
  void LoadEdgeSettings(PersistStream& stream);

 private:
  PoolPartEdges MakeEdges() const;
  void BuildPlanLine();
  void DrawPlanView();

  Layout layout_;
  std::unique_ptr<Model> model_;
  std::unique_ptr<WideLine> planLine_;
};

}  // namespace caldrix
