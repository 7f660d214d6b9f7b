// Cutting a builder's triangles by outlines, clip volumes, planes and a grid.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/geometry/meshpolygonclip.h"
#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "foundation/math/plane.h"
#include "mesh/meshbuilder.h"
#include "outline/polygonclip.h"

namespace caldrix {

namespace {

// Reads the builder's index list three at a time and copies the vertices, so the result stays
// valid after the builder is cleared or refilled, which DiceGrid relies on. A leftover of one or
// two indices is ignored, and existing entries in the output are kept.
void CollectTriangles(const MeshBuilder& builder, MeshPolygons& out) {
  const std::vector<MeshVertex>& list = builder.ActiveList();
  const std::vector<int32_t>& indices = builder.indices;
  out.reserve(out.size() + indices.size() / 3);
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    out.push_back({list[indices[t]], list[indices[t + 1]], list[indices[t + 2]]});
  }
}

// Moves the polygon to `out` when it still has an area to fan.
void KeepPiece(MeshPolygon& piece, MeshPolygons& out) {
  if (piece.size() >= 3) out.push_back(std::move(piece));
  // Emptied even after the move, because the caller hands the same vector to the next split and a
  // moved-from vector has no guaranteed content.
  piece.clear();
}

}  // namespace

// Clips the polygon in place and returns true when at least three vertices remain. On false the
// polygon has been emptied, so callers can drop it without looking at its contents.
bool ClipVerticesByPlanes(std::vector<MeshVertex>& polygon, const Plane* planes, int planeCount) {
  const int count = static_cast<int>(polygon.size());
  if (count < 3) {
    polygon.clear();
    return false;
  }
  // Each plane can add at most one vertex per edge it crosses.
  const size_t capacity = static_cast<size_t>(std::max(planeCount, 1)) * count * 2;
  // The clipper receives no buffer size, so the room is set aside beforehand: a triangle against
  // six planes gets 36 slots. Counting at least one plane leaves space for the input when the
  // plane list is empty.
  std::vector<MeshVertex> source(capacity);
  std::vector<MeshVertex> result(capacity);
  std::copy(polygon.begin(), polygon.end(), source.begin());
  std::vector<Float4> clipPlanes(std::max(planeCount, 0));
  for (int i = 0; i < planeCount; ++i) clipPlanes[i] = planes[i].ToFloat4();
  const int kept = ClipMeshPolygonByPlanes(source.data(), count, result.data(), clipPlanes.data(),
                                           static_cast<int>(clipPlanes.size()));
  if (kept < 3) {
    polygon.clear();
    return false;
  }
  polygon.assign(result.begin(), result.begin() + kept);
  return true;
}

// Adds the surviving parts to the destination and leaves this builder unchanged. Outlines are
// applied one after another, each cutting what the previous one left, so a part survives only if
// every outline keeps it; the volumes then cut that remainder. A null or empty list means no
// filter of that kind.
void MeshBuilder::AddClipped(MeshBuilder& destination,
                             const std::vector<const MeshClipOutline*>* outlines,
                             ClipOutlineMode mode,
                             const std::vector<const MeshClipVolume*>* volumes) const {
  const bool anyOutline = outlines && !outlines->empty();
  const bool anyVolume = volumes && !volumes->empty();
  if (!anyOutline && !anyVolume) {
    destination.Append(*this);
    return;
  }
  if (ActiveList().empty() || indices.empty()) return;
  MeshPolygons polygons;
  CollectTriangles(*this, polygons);
  if (anyOutline) {
    MeshPolygons kept;
    for (size_t i = 0; i < outlines->size(); ++i) {
      const MeshClipOutline* outline = (*outlines)[i];
      if (!outline) continue;
      bool keepOutside = false;
      switch (mode) {
        case ClipOutlineMode::kOutside:
          keepOutside = true;
          break;
        case ClipOutlineMode::kInside:
          keepOutside = false;
          break;
        case ClipOutlineMode::kBoundaryThenHoles:
          // The position in the list decides: with three outlines, entry 0 keeps its inside while
          // entries 1 and 2 keep their outside. A null entry 0 is skipped, but the later ones
          // still count as holes.
          keepOutside = i > 0;
          break;
        case ClipOutlineMode::kOutlineChoice:
          keepOutside = outline->KeepsOutside();
          break;
      }
      kept.clear();
      for (const MeshPolygon& polygon : polygons) outline->ClipPolygon(polygon, keepOutside, kept);
      // Makes this outline's output the next one's input. The old polygons land in the scratch
      // list, which is why it is cleared at the start of the next round.
      polygons.swap(kept);
    }
  }
  if (anyVolume) {
    for (const MeshClipVolume* volume : *volumes) {
      if (volume) volume->ClipPolygons(polygons);
    }
  }
  for (const MeshPolygon& polygon : polygons) destination.AddConvexPolygon(polygon);
}

void MeshBuilder::BuildMeshes(MeshList& out, MaterialRef material,
                              const std::vector<const MeshClipOutline*>* outlines,
                              const std::vector<const MeshClipVolume*>* volumes) {
  const bool anyOutline = outlines && !outlines->empty();
  const bool anyVolume = volumes && !volumes->empty();
  if (!anyOutline && !anyVolume) {
    EmitMesh(out, std::move(material), true);
    return;
  }
  MeshBuilder clipped(true);
  AddClipped(clipped, outlines, ClipOutlineMode::kOutlineChoice, volumes);
  clipped.EmitMesh(out, std::move(material), true);
  // The clipped mesh was emitted from the temporary builder, so this one still holds its triangles
  // and has to be emptied separately.
  Clear();
}

// Rebuilds the triangles through a fresh builder with the same weld setting. Polygons that lose
// all their area are dropped, and those cut to more than three corners are added as convex
// polygons.
void MeshBuilder::ClipByPlanes(const std::vector<Plane>& planes) {
  if (ActiveList().empty() || indices.empty()) return;
  MeshPolygons polygons;
  CollectTriangles(*this, polygons);
  MeshBuilder fresh(weld_);
  for (MeshPolygon& polygon : polygons) {
    if (ClipVerticesByPlanes(polygon, planes.data(), static_cast<int>(planes.size()))) {
      fresh.AddConvexPolygon(polygon);
    }
  }
  ActiveList().swap(fresh.ActiveList());
  indices.swap(fresh.indices);
  if (weld_) {
    welded = fresh.welded;
    warnUnwelded = fresh.warnUnwelded;
  }
}

void MeshBuilder::DiceGrid(float cell) {
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(cell > 0.0f) || !std::isfinite(cell)) {
    LogWarning("Mesh dicing refused a cell size of %g", static_cast<double>(cell));
    return;
  }
  const std::vector<MeshVertex>& list = ActiveList();
  if (list.empty() || indices.size() < 3) return;
  Box3 box;
  for (const MeshVertex& v : list) box.AddPoint(v.position);
  // The cuts step from the box's minimum by adding the cell; a cell below the coordinates'
  // resolution would never get past it.
  auto advances = [cell](float from) { return !(from + cell <= from); };
  // Float spacing grows with magnitude, so testing both ends of each range covers the coordinates
  // between them. At 16777216, for example, adding a cell of 1 rounds back to 16777216 and the
  // loops below would not end.
  if (!advances(box.minX) || !advances(box.maxX) || !advances(box.minZ) || !advances(box.maxZ)) {
    LogWarning("Mesh dicing refused a cell size of %g, too small for coordinates of %g",
               static_cast<double>(cell),
               static_cast<double>(std::max({std::fabs(box.minX), std::fabs(box.maxX),
                                             std::fabs(box.minZ), std::fabs(box.maxZ)})));
    return;
  }

  MeshPolygons rest;
  CollectTriangles(*this, rest);
  MeshPolygons pieces, row, beyond;
  MeshPolygon above, below;
  // Cuts `from` at the plane: what lies above stays in `from`, what lies below joins `to`.
  auto cut = [&](MeshPolygons& from, MeshPolygons& to, int axis, float value) {
    beyond.clear();
    for (const MeshPolygon& polygon : from) {
      SplitVerticesByAxis(polygon, above, below, axis, value);
      KeepPiece(above, beyond);
      KeepPiece(below, to);
    }
    from.swap(beyond);
  };
  // Whole rows are cut off first, so each cut across x works on one row's polygons only.
  for (float z = box.minZ + cell; z < box.maxZ + cell && !rest.empty(); z += cell) {
    row.clear();
    cut(rest, row, 2, z);
    for (float x = box.minX + cell; x < box.maxX + cell && !row.empty(); x += cell) {
      cut(row, pieces, 0, x);
    }
  }
  Clear();
  for (const MeshPolygon& piece : pieces) AddConvexPolygon(piece);
}

}  // namespace caldrix
