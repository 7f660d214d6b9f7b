#pragma once

#include "buildings/roof/roofrecords.h"
#include "foundation/math/dpoint2.h"

// The section repairs and event searches of the roof's wavefront, apart from the builder so
// that each can be checked on its own.

namespace caldrix {

inline constexpr double kRoofNever = 9999999.0;

// A deep copy with the given step number and height.
RoofLevel CopyRoofLevel(const RoofLevel& level, int32_t index, double height);
// to.position = from.position + dt × from.velocity, vertex for vertex.
void AdvanceRoofLevel(const RoofLevel& from, RoofLevel& to, double dt);
// Each corner's displacement per unit of height: where its two moving edge lines meet.
void ComputeVelocities(RoofLevel& level);
// Erases vertices equal to their successor; rings left with fewer than three go. True when
// anything changed.
bool RemoveDuplicateVertices(RoofLevel& level);
// Erases the first vertex lying on the segment between its neighbours. True when one went.
bool RemoveVertexOnNeighbourSegment(RoofRing& ring);
// Splits ring `r` at the first pair of coincident vertices; the new ring is appended.
bool SplitAtCoincidentVertices(RoofLevel& level, size_t r);
// Splits ring `r` where a vertex lies on a ring edge that does not touch it.
bool SplitAtVertexOnEdge(RoofLevel& level, size_t r);

// The fraction of the step at which the ring edge whose ends move a0→a1 and b0→b1 shrinks to
// a point; kRoofNever when it does not.
double EdgeCollapseTime(const DPoint2& a0, const DPoint2& a1, const DPoint2& b0,
                        const DPoint2& b1);
// The height step (at most dt) at which a vertex of the ring first runs into a ring edge that
// does not touch it; `advanced` is the ring moved by the whole step dt.
double SplitEventTime(const RoofRing& ring, const RoofRing& advanced, double dt);

}  // namespace caldrix
