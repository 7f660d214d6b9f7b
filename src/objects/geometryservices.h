#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Mesh;
class MeshCollector;
class Object;
class PickRecord;
class PropExtra;
class PtScene;
class RenderPass;
class Shape;
class ShapeSubObjectInfo;
class SnapEngine;
class WaterList;
struct ArcRecord;
struct Matrix;
struct ScreenView;
struct SubObjectEntry;

// The operations of the outline, snapping, mesh, renderer and material subsystems that
// Object's base behaviour forwards to. Those subsystems sit above the object model, so they
// implement this interface and install it at start-up. Until then an object has no outline
// to forward to, and the base operations answer their neutral values. UI thread only.
class GeometryServices {
 public:
  virtual ~GeometryServices() = default;

  // ---- Outline queries --------------------------------------------------------------
  // The shape's slot in its owner (bits 27-28 of the ids it issues).
  virtual int32_t ShapeIndex(const Shape& shape) = 0;
  virtual int32_t CurveCount(const Shape& shape) = 0;
  virtual int32_t CurvePointCount(const Shape& shape, int32_t curve) = 0;
  virtual bool IsCurveClosed(const Shape& shape, int32_t curve) = 0;
  virtual int32_t MinPointCount(const Shape& shape) = 0;
  // The data slot whose non-zero values mark special points; -1 for none.
  virtual int32_t MarkerDataSlot(const Shape& shape) = 0;
  virtual float PointData(const Shape& shape, int32_t curve, int32_t point, int32_t slot) = 0;
  // Whether the id (without its part bits) is in the outline's selection.
  virtual bool IsPointSelected(const Shape& shape, int32_t id) = 0;

  // ---- Outline edits ---------------------------------------------------------------
  virtual int32_t SelectPoint(Shape& shape, int32_t id, bool select) = 0;
  virtual void ClearSelection(Shape& shape) = 0;
  virtual ShapeSubObjectInfo* NewSubObjectInfo(Shape& shape, int32_t id) = 0;
  virtual bool RestoreSubObject(Shape& shape, ShapeSubObjectInfo& info) = 0;
  virtual Point3 GetSubObjectPosition(Shape& shape, int32_t id, int32_t argument) = 0;
  // Inserts a point where the outline passes nearest to `position` (world); `undo` receives
  // the record that UndoInsertPoint takes back. Returns the split segment's start id or -1.
  virtual int32_t InsertPoint(Shape& shape, const Point3& position, int32_t id,
                              PropExtra& undo) = 0;
  virtual void UndoInsertPoint(Shape& shape, const PropExtra& undo) = 0;
  // Deletes the entries' points (given in descending id order) with one undo list per entry.
  virtual void DeletePoints(Shape& shape, const std::vector<SubObjectEntry>& entries,
                            std::vector<PropExtra>& undo) = 0;
  // Takes back DeletePoints from its lists, given in ascending id order.
  virtual void UndoDeletePoints(Shape& shape, const std::vector<PropExtra>& undo) = 0;
  virtual bool GetPointBetween(Shape& shape, int32_t a, int32_t b, Point3& out) = 0;
  // Drags the point or handle of `start` by the world transform `move` from its saved state;
  // `result` receives the new state.
  virtual void MoveSubObject(Shape& shape, const Matrix& move, const ShapeSubObjectInfo& start,
                             ShapeSubObjectInfo& result, bool rotateHandles) = 0;
  virtual void StepPointData(Shape& shape, int32_t id, int32_t slot) = 0;
  // `target` becomes a copy of `source` and keeps its own shape index.
  virtual void CopyShape(Shape& target, const Shape& source) = 0;
  // Rounds the selected corners by `value` (relative: added to existing roundings; setback:
  // cut back along the edges instead).
  virtual void RoundCorners(Shape& shape, float value, bool relative, bool setback) = 0;
  virtual void Offset(Shape& shape, float distance) = 0;
  // Appends the outline's circles and arcs for `owner`; `threePointArcs` adds arc points.
  virtual void ListArcs(Shape& shape, Object* owner, std::vector<ArcRecord>& arcs,
                        bool threePointArcs) = 0;
  // Transforms the points relative to the outline's own matrix.
  virtual void Transform(Shape& shape, const Matrix& matrix) = 0;
  // Picks in the active viewport `view`, offering hits for `owner`: points and tangent
  // handles, the outline, the segments' start points.
  virtual void PickHandles(Shape& shape, PickRecord& pick, const ScreenView& view,
                           Object* owner) = 0;
  virtual void PickPoints(Shape& shape, PickRecord& pick, const ScreenView& view,
                          Object* owner) = 0;
  virtual void PickSegments(Shape& shape, PickRecord& pick, const ScreenView& view,
                            Object* owner) = 0;
  // Offers the outline edge the ray passes (the id of its start point); no view needed.
  virtual void PickEdge(Shape& shape, PickRecord& pick, Object* owner) = 0;
  // The screen rectangle of one point through the outline's matrix.
  virtual Box2 PointScreenRect(Shape& shape, RenderPass& pass, int32_t curve, int32_t point) = 0;
  virtual void OfferSnapTargets(Shape& shape, SnapEngine& snap, bool own, int32_t argument) = 0;
  virtual void DrawPointMarker(const Point3& position) = 0;

  // ---- Snapping, meshes, lights, passes, names --------------------------------------
  virtual Point3 Snap(SnapEngine& snap, const Point3& point) = 0;
  virtual void AppendMesh(MeshCollector& collector, Mesh* mesh) = 0;
  virtual void AppendWaterMeshes(MeshCollector& collector, WaterList& water) = 0;
  virtual void AddMeshLights(PtScene& scene, Mesh* mesh, int32_t a, int32_t b) = 0;
  // The product of the two view extents of the pass.
  virtual float ViewArea(RenderPass& pass) = 0;
  // The display text of a texture description ("*..." names).
  virtual std::string TextureDescriptionText(const std::string& name) = 0;
  // The materials-list item name of a library path.
  virtual std::string MaterialListItemName(const std::string& path) = 0;
};

// The installed services, or null.
GeometryServices* GetGeometryServices();
// Not owned; null uninstalls.
void SetGeometryServices(GeometryServices* services);

}  // namespace caldrix
