#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "foundation/polylines/polylinevertexinfo.h"
#include "persist/objectref.h"

namespace caldrix {

class CurbRamp;
class Object;
class PersistStream;
class PickRecord;
class Polyline;
class Shape;
class SnapEngine;

// Where an attached object sits on its host's outline: the host, the point, the edge (the id
// of the control point of the host's first curve where the edge starts; -1 re-anchors from
// the point at the next update) and the fraction of the edge's ground length at the point.
struct EdgeAttachment {
  ObjectRef host;
  Point3 pos;
  int32_t edgeId = 0;
  float dist = 0.0f;

  // Not attached: no host, the origin, edge 0 and fraction 0.
  void Clear() { *this = EdgeAttachment{}; }
};

// Reads the keys "Index", "Magic" (the host as saved), "ID", "Dist" and "Pos" ("x,y,z"), each
// with its default 0 when missing; the host is mapped to the loaded object afterwards.
void ReadEdgeAttachment(EdgeAttachment& attachment, PersistStream& stream);
void WriteEdgeAttachment(const EdgeAttachment& attachment, PersistStream& stream);

// Where a ramp's opening starts along its host's outline (ground length; it can lie before
// the start or past the end).
struct RampStart {
  CurbRamp* ramp = nullptr;
  float start = 0.0f;
};

// The list of curb ramps cut into one host (a sidewalk, a curb or a road), kept inside the
// host. It owns no ramp: each entry is a handle that every operation resolves through the
// object table (a gone ramp is skipped, and dropped at the next ResetRampEdges). The host
// answers the measures of its band. UI thread only.
class CurbRampMgrBase {
 public:
  virtual ~CurbRampMgrBase() = default;

  virtual void SetHost(Object* owner) = 0;
  // Across the outline: the band the ramps open.
  virtual float GetWidth() = 0;
  virtual float GetHeight() = 0;
  virtual float GetHeightOffset() { return 0.0f; }
  virtual bool IsSideSwitched() { return false; }
  // Picks the host's own visible surfaces (a road's sidewalks); nothing by default.
  virtual void PickHostSurface(PickRecord& /*pick*/) {}
  // The host's shape and the outline of its first curve with each vertex's source. False
  // without a host or a shape.
  virtual bool GetOutline(Shape*& shape, std::vector<Point3>& points,
                          std::vector<PolylineVertexInfo>& sources);

  // False when the ramp is listed already; else lists it and dirties the host (unless either
  // is being changed live).
  bool AddRamp(CurbRamp& ramp);
  bool RemoveRamp(CurbRamp& ramp);
  // After a point edit of the host: drops the entries of gone ramps and makes every ramp
  // re-anchor from its position at its next update.
  void ResetRampEdges();
  // The live ramps on a live host, each once (for subIndex -1 only).
  void CollectRamps(std::vector<Object*>& out, int32_t subIndex);
  // The ramps rebuild after their host, without dirtying it again.
  void MarkRampsDirty();
  void GetRampStarts(std::vector<RampStart>& out);
  // A copy of every ramp that lies within 0.5 of `otherHost`'s outline, attached to it; this
  // list is not changed.
  void CopyRampsTo(Object* otherHost, std::vector<CurbRamp*>& out);
  // The vertices of the edge that starts at control point `controlPoint`, with the first
  // vertex of the next edge.
  void GetEdgePoints(int32_t controlPoint, std::vector<Point3>& out);
  // The outline point nearest `position` (in the ground plane) and its 3D distance, 9999999
  // when the outline has no segment or the point lies farther than `limit`. Searched without
  // a limit on an open outline, the point slides so that a ramp `width` long stays on it.
  float ProjectOntoEdge(const Point3& position, float width, EdgeAttachment* attachment,
                        SnapEngine* snap, Point3* point, float limit);
  // The anchor's point on its edge again; an edge that is gone re-projects the point.
  void UpdateRampAnchor(EdgeAttachment& anchor, CurbRamp& ramp);
  // The ramp's footprint (closed) and the stretch of the outline it covers (open).
  void BuildRampOutlines(Polyline& outline, Polyline& edgeLine, const EdgeAttachment& anchor,
                         float width);

  Object* host = nullptr;
  std::vector<ObjectRef> ramps;

 protected:
  bool FirstCurveClosed(const Shape& shape) const;
};

// An object that ramps can be cut into: sidewalks and curbs, and roads. UI thread only.
class CurbRampHost {
 public:
  virtual ~CurbRampHost() = default;
  virtual CurbRampMgrBase& RampManager() = 0;
  // Sidewalks and curbs win over roads when a ramp looks for its nearest host.
  virtual int32_t RampHostRank() const { return 0; }
};

// The ramp manager of a host object, or null for an object that hosts no ramps.
CurbRampMgrBase* GetRampManagerOf(Object* object);

// The ground height under (x, z): terrain picks from above, 0 where nothing is hit.
float RampGroundHeight(float x, float z);

}  // namespace caldrix
