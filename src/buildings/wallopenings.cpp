/*
 * Makes room in walls for doors and windows, either as rectangles or by cutting with solids.
 * OpeningsOnWall projects openings onto one wall line, and its cells have the form
 * SplitAroundOpenings takes as holes when it divides a wall face into the rectangles that remain.
 * CutFacesByOpeningSolids works on polygons instead and takes the clip meshes out of them, while
 * OpeningSolidsMeet tells by boxes alone whether such a mesh may reach a given place. No state is
 * kept between calls.
 */
#include "buildings/wallopenings.h"

#include <algorithm>
#include <cmath>

#include "mesh/csgsolid.h"
#include "mesh/mesh.h"

namespace caldrix {

namespace {

// Grid lines closer than this are one.
constexpr float kSameLine = 0.01f;

// Values within kSameLine of either end are dropped, so the face gets no sliver cells at its edges
// and its own end lines survive the merging in SortBreaks.
void AddBreak(std::vector<float>& breaks, float value, float low, float high) {
  if (value > low + kSameLine && value < high - kSameLine) breaks.push_back(value);
}

// Each value is compared with the last one kept, so 1.000, 1.008 and 1.016 become 1.000 and 1.016.
// Sorting must come first, because unique only looks at neighbours.
void SortBreaks(std::vector<float>& breaks) {
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end(),
                           [](float x, float y) { return std::fabs(x - y) <= kSameLine; }),
               breaks.end());
}

}  // namespace

std::vector<WallCell> OpeningsOnWall(const std::vector<WallOpening>& openings, const Point3& a,
                                     const Point3& b, float reach) {
  std::vector<WallCell> holes;
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float length = std::hypot(dx, dz);
  // A wall this short has no usable direction, and a zero length would divide by zero below.
  if (length < kSameLine) return holes;
  const float ux = dx / length, uz = dz / length;
  for (const WallOpening& opening : openings) {
    // Distances along the wall from a, by dot product with its unit direction. On a wall from x 0
    // to x 400, an opening drawn from x 250 to x 150 gives s 250 and e 150, which min and max
    // below turn into u0 150 and u1 250.
    const float s = (opening.start.x - a.x) * ux + (opening.start.z - a.z) * uz;
    const float e = (opening.end.x - a.x) * ux + (opening.end.z - a.z) * uz;
    // The cross product with the unit direction gives each end's distance from the endless line
    // through the wall.
    const float offS = std::fabs((opening.start.x - a.x) * uz - (opening.start.z - a.z) * ux);
    const float offE = std::fabs((opening.end.x - a.x) * uz - (opening.end.z - a.z) * ux);
    if (offS > reach || offE > reach) continue;
    WallCell hole{std::clamp(std::min(s, e), 0.0f, length), std::clamp(std::max(s, e), 0.0f, length),
                  std::min(opening.bottom, opening.top), std::max(opening.bottom, opening.top)};
    // An opening wholly past either end of the wall has been clamped to zero width and drops out
    // here.
    if (hole.u1 - hole.u0 > kSameLine && hole.y1 - hole.y0 > kSameLine) holes.push_back(hole);
  }
  return holes;
}

// A face 400 long and 300 high with a hole from 150 to 250 along and 80 to 200 up gets three
// columns and three rows; the middle cell is left out and eight are returned.
std::vector<WallCell> SplitAroundOpenings(float length, float bottom, float top,
                                          const std::vector<WallCell>& holes) {
  std::vector<float> us{0.0f, length};
  std::vector<float> ys{bottom, top};
  for (const WallCell& hole : holes) {
    if (hole.u1 <= kSameLine || hole.u0 >= length - kSameLine || hole.y1 <= bottom + kSameLine ||
        hole.y0 >= top - kSameLine)
      continue;
    AddBreak(us, hole.u0, 0.0f, length);
    AddBreak(us, hole.u1, 0.0f, length);
    AddBreak(ys, hole.y0, bottom, top);
    AddBreak(ys, hole.y1, bottom, top);
  }
  SortBreaks(us);
  SortBreaks(ys);
  std::vector<WallCell> cells;
  for (size_t i = 0; i + 1 < us.size(); ++i) {
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
      // The centre is enough to judge a cell, since the holes' edges are themselves grid lines.
      // Overlapping holes need no special care.
      const float cu = (us[i] + us[i + 1]) * 0.5f, cy = (ys[j] + ys[j + 1]) * 0.5f;
      const bool open = std::any_of(holes.begin(), holes.end(), [&](const WallCell& h) {
        return cu > h.u0 && cu < h.u1 && cy > h.y0 && cy < h.y1;
      });
      if (!open) cells.push_back({us[i], us[i + 1], ys[j], ys[j + 1]});
    }
  }
  return cells;
}

namespace {

// Boxes that merely touch count as meeting; an empty box meets nothing.
bool BoxesMeet(const Box3& a, const Box3& b) {
  return !a.IsEmpty() && !b.IsEmpty() && a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY &&
         b.minY <= a.maxY && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

Box3 FaceBox(const WallFace& face) {
  Box3 box;
  for (const DMeshVertex& v : face) box.AddPoint(ToPoint3(v.position));
  return box;
}

}  // namespace

bool OpeningSolidsMeet(const std::vector<WallOpening>& openings, const Box3& box) {
  return std::any_of(openings.begin(), openings.end(), [&](const WallOpening& opening) {
    return !opening.clip.empty() && BoxesMeet(opening.clipBox, box);
  });
}

void CutFacesByOpeningSolids(std::vector<WallFace>& faces, const std::vector<WallOpening>& openings) {
  for (const WallOpening& opening : openings) {
    if (opening.clip.empty()) continue;
    std::vector<WallFace> kept;
    CsgSolid csg;
    bool cutting = false;
    for (WallFace& face : faces) {
      if (!BoxesMeet(FaceBox(face), opening.clipBox)) {
        kept.push_back(std::move(face));
        continue;
      }
      // The solids are handed over once per opening, and only when a first face needs cutting.
      if (!cutting) {
        std::vector<const Mesh*> solids;
        for (const auto& mesh : opening.clip) solids.push_back(mesh.get());
        csg.SetSecondOperand(solids);
        cutting = true;
      }
      csg.ListA().AddPolygon(std::move(face), -1);
    }
    if (cutting) {
      csg.Run(CsgOperation::CsgClip);
      for (const auto& piece : csg.ListA().Polygons()) kept.push_back(piece->corners);
    }
    // The next opening cuts what this one left. Untouched faces come first and cut pieces last, so
    // the order of the faces can change.
    faces = std::move(kept);
  }
}

}  // namespace caldrix
