#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/geometryservices.h"

namespace caldrix {

// The geometry services of the running program: the outline rows work on the object's Shape
// (its curves, points, selection, settings, copy and transform), so that the base outline
// operations of every object (split and join tests, point lists and counts, deletion limits,
// selection, copying a start outline, transforming it) work on any kind with an outline.
// Point editing (selection, snapshots, positions, inserting and deleting with undo records,
// dragging, stepping a point value), picking, corner rounding and the listing of arcs work on
// the Shape itself. Rows whose subsystem is not built yet give neutral answers: a point's
// screen rectangle in a render pass (empty), offsetting (the copied start outline stays as it
// is), snapping
// (the point itself), point markers (nothing drawn), meshes and lights (nothing added), the
// view area of a pass (0) and display names (the name or path unchanged).
// Install one at start-up with SetGeometryServices. UI thread only.
class OutlineGeometryServices : public GeometryServices {
 public:
  // ---- Outline queries: curve and point indices outside the shape answer 0 or false.
  int32_t ShapeIndex(const Shape& shape) override;
  int32_t CurveCount(const Shape& shape) override;
  int32_t CurvePointCount(const Shape& shape, int32_t curve) override;
  bool IsCurveClosed(const Shape& shape, int32_t curve) override;
  int32_t MinPointCount(const Shape& shape) override;
  int32_t MarkerDataSlot(const Shape& shape) override;
  float PointData(const Shape& shape, int32_t curve, int32_t point, int32_t slot) override;
  bool IsPointSelected(const Shape& shape, int32_t id) override;

  // ---- Outline edits.
  int32_t SelectPoint(Shape& shape, int32_t id, bool select) override;
  void ClearSelection(Shape& shape) override;
  ShapeSubObjectInfo* NewSubObjectInfo(Shape& shape, int32_t id) override;
  bool RestoreSubObject(Shape& shape, ShapeSubObjectInfo& info) override;
  Point3 GetSubObjectPosition(Shape& shape, int32_t id, int32_t argument) override;
  int32_t InsertPoint(Shape& shape, const Point3& position, int32_t id, PropExtra& undo) override;
  void UndoInsertPoint(Shape& shape, const PropExtra& undo) override;
  void DeletePoints(Shape& shape, const std::vector<SubObjectEntry>& entries,
                    std::vector<PropExtra>& undo) override;
  void UndoDeletePoints(Shape& shape, const std::vector<PropExtra>& undo) override;
  bool GetPointBetween(Shape& shape, int32_t a, int32_t b, Point3& out) override;
  void MoveSubObject(Shape& shape, const Matrix& move, const ShapeSubObjectInfo& start,
                     ShapeSubObjectInfo& result, bool rotateHandles) override;
  void StepPointData(Shape& shape, int32_t id, int32_t slot) override;
  void CopyShape(Shape& target, const Shape& source) override;
  void RoundCorners(Shape& shape, float value, bool relative, bool setback) override;
  void Offset(Shape& shape, float distance) override;
  void ListArcs(Shape& shape, Object* owner, std::vector<ArcRecord>& arcs,
                bool threePointArcs) override;
  void Transform(Shape& shape, const Matrix& matrix) override;
  void PickHandles(Shape& shape, PickRecord& pick, const ScreenView& view, Object* owner) override;
  void PickPoints(Shape& shape, PickRecord& pick, const ScreenView& view, Object* owner) override;
  void PickSegments(Shape& shape, PickRecord& pick, const ScreenView& view, Object* owner) override;
  void PickEdge(Shape& shape, PickRecord& pick, Object* owner) override;
  Box2 PointScreenRect(Shape& shape, RenderPass& pass, int32_t curve, int32_t point) override;
  void OfferSnapTargets(Shape& shape, SnapEngine& snap, bool own, int32_t argument) override;
  void DrawPointMarker(const Point3& position) override;

  // ---- Snapping, meshes, lights, passes, names.
  Point3 Snap(SnapEngine& snap, const Point3& point) override;
  void AppendMesh(MeshCollector& collector, Mesh* mesh) override;
  void AppendWaterMeshes(MeshCollector& collector, WaterList& water) override;
  void AddMeshLights(PtScene& scene, Mesh* mesh, int32_t a, int32_t b) override;
  float ViewArea(RenderPass& pass) override;
  std::string TextureDescriptionText(const std::string& name) override;
  std::string MaterialListItemName(const std::string& path) override;
};

}  // namespace caldrix
