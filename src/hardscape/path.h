#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/polylines/polyline.h"
#include "mesh/plangeometry.h"
#include "objects/typeids.h"
#include "outline/shape.h"
#include "terrain/region.h"

namespace caldrix {

class ControlCreator;
class Model;
class PlanShapeRenderGeom;
class Terrain;

// A paved ground area: a Region with path materials, which can lay its surface material along
// a second, user-drawn direction curve (a band `dirWidth` wide swept along the curve, clipped
// to the outline and draped on the ground), so bricks and boards turn with the path. UI thread
// only.
class Path : public Region {
 public:
  static constexpr int32_t TypeId = kPathTypeId;
  static constexpr int32_t kVersion = 301;
  static constexpr int32_t kDirShapeIndex = 1;
  // Region edit mode of direction editing: the point tools act on the direction curve.
  static constexpr int32_t kEditDirection = 4;
  // Rows of the path's own property list.
  static constexpr int32_t kTitleRow = 82;
  static constexpr int32_t kNewWidthRow = 83;  // the width of a newly drawn path (template)
  static constexpr int32_t kDirectionGroupRow = 84;
  static constexpr int32_t kUseDirRow = 85;
  static constexpr int32_t kDirClosedRow = 86;
  static constexpr int32_t kDirWidthRow = 87;
  static constexpr int32_t kEditDirectionRow = 88;
  static constexpr int32_t kDirPointTypeRow = 89;
  static constexpr int32_t kInfoGroupRow = 79;
  static constexpr int32_t kAreaRow = 80;
  static constexpr int32_t kPerimeterRow = 81;
  // The material type the swept surface carries.
  static constexpr int32_t kSurfaceMaterialType = 0;

  explicit Path(const ObjectRef& handle);
  ~Path() override;

  // ---- Properties -----------------------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Path"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  void Draw() override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;

  // ---- Two outlines: the area and the direction curve --------------------------------------
  Shape* GetShape() override;
  Shape* GetShapeOf(int32_t id) override;
  void ClearSubSelection() override;
  bool RestoreSubObject(ShapeSubObjectInfo& info) override;
  void ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                      ShapeSubObjectInfo& result, bool rotateHandles) override;
  void UndoInsertShapePoint(const PropExtra& undo) override;
  void UndoDeleteShapePoints(const std::vector<PropExtra>& undo) override;
  void TransformShape(const Matrix& matrix) override;
  // The placement is the outline's matrix; both outlines take a new one, so the direction
  // curve stays with the area.
  Matrix GetXform() override { return shape.matrix; }
  void SetXform(const Matrix& xform) override;

  // ---- Direction and surface (pathsurface.cpp) -----------------------------------------------
  // The direction curve as a straight line along x through the middle of `bounds`.
  void SetDefaultDirection(const Box3& bounds);
  // Rebuilds the guides and, unless the path is being changed, the swept surface; without
  // `force` a surface laid on the same ground is kept.
  void BuildSurface(bool force);
  // The swept surface as built (draped when a terrain exists); empty without the option.
  Model& surfaceModel() { return *surface_; }
  // The closed flag of the direction curve's first curve (false without one).
  bool DirectionClosed() const;
  // Outline area in the ground plane and its length including the closing segment.
  float OutlineArea() const;
  float OutlinePerimeter();

  Shape dirShape{kDirShapeIndex};
  float dirWidth = 36.0f;
  bool useDir = false;
  std::vector<std::unique_ptr<Polyline>> dirGuides;

 protected:
  void DrawPlan() override;
  void DrawArea(Terrain& terrain) override;

 private:
  void FreeSurface();

  std::unique_ptr<Model> surface_;
  // The surface as the plan shows it: flat, with the swept texture coordinates.
  PlanShapeGeometry surfacePlan_;
  std::shared_ptr<const PlanShapeRenderGeom> surfacePlanRender_;
  // The ground the surface was last laid on.
  const Terrain* surfaceTerrain_ = nullptr;
  int32_t surfaceRevision_ = -1;
};

// The factory of Path, for the family's registration.
ControlCreator& GetCreatorPath();

}  // namespace caldrix
