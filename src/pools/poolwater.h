#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "mesh/plangeometry.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"
#include "watersurfaces/waterlist.h"

namespace caldrix {

class ControlCreator;
class PlanShapeRenderGeom;

// The water of a pool put together from pool walls and other parts: a flat body of still
// water inside a closed outline (holes allowed), its surface `elevation` above the lowest
// ground or object under the outline, shown through one animated water surface with a chosen
// effect and tint, and in plan as a tinted fill. Lengths are inches. UI thread only.
class PoolWater : public Object {
 public:
  static constexpr int32_t TypeId = kPoolWaterTypeId;
  static constexpr int32_t kVersion = 100;
  static constexpr float kMaxElevation = 3600.0f;
  static constexpr int32_t kMaxWaterEffect = 5;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kElevationRow = 13;
  static constexpr int32_t kWaterColorRow = 14;
  static constexpr int32_t kWaterEffectRow = 15;
  static constexpr int32_t kAddSteamRow = 16;
  static constexpr int32_t kEditPointsRow = 17;
  static constexpr int32_t kShapeOptionsRow = 18;
  static constexpr int32_t kPointTypeRow = 19;
  static constexpr int32_t kInfoGroupRow = 20;
  static constexpr int32_t kAreaRow = 21;
  static constexpr int32_t kPerimeterRow = 22;

  explicit PoolWater(const ObjectRef& handle);
  ~PoolWater() override;

  // ---- Creation (poolwater.cpp) -----------------------------------------------------------
  // A water area over the closed outline through `points` with the creation settings
  // `values` (the type's template when empty).
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      const std::vector<Prop>& values);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  // Copies a creation settings list (missing rows: elevation 0, effect 1, white, no steam).
  void ApplyPropValues(const std::vector<Prop>& values);

  // ---- Properties (poolwaterprops.cpp) ----------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void AddToMaterialList(MaterialList& list) override;

  // ---- Update, drawing and picking (poolwater.cpp) ----------------------------------------
  void Update() override;
  void PostUpdate() override { waters.UpdateAll(); }
  bool UsesFrameHooks() override { return true; }
  void Draw() override;
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;
  Box2 GetPlanBounds(RenderPass& pass) override;

  // ---- Object (poolwater.cpp) -------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PoolWater"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  WaterList* GetWaterList() override { return &waters; }
  bool HasWaterReflection() override { return waters.AnyActive(); }
  void DrawReflectionMasks() override { waters.DrawReflectionMasks(); }
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  Shape* GetShape() override { return &outline; }
  Box3 GetBox3() override { return bounds; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  bool HasElevation() override { return true; }
  Point3 GetPivot() override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;

  // The water surface's height and the ground it stands on, from the last update.
  float SurfaceY() const { return surfaceY; }

  // --- Settings (saved) ---
  Shape outline{0};
  float elevation = 1.0f;
  uint32_t waterColor = 0xFFFFFFFFu;
  int32_t waterEffect = 2;
  bool addSteam = false;

  // --- Derived by the last update ---
  Box3 bounds;
  float groundY = 0.0f;
  float surfaceY = 0.0f;
  WaterList waters;

 private:
  void BuildSurface();
  void DrawPlanFill();

  PlanShapeGeometry planFill_;
  std::shared_ptr<const PlanShapeRenderGeom> planFillRender_;
};

// The factory of PoolWater, for the family's registration.
ControlCreator& GetCreatorPoolWater();

}  // namespace caldrix
