// The parametric modelling shapes: extrusions, lathes and lofts.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylineframes.h"
#include "mesh/meshbuilder.h"
#include "mesh/sweeppath.h"

namespace caldrix {

namespace {

float SpanLength(const Point3& v) { return std::sqrt(Dot(v, v)); }

Point3 Transformed(const Matrix& m, Point3 p) {
  m.TransformPoints(&p, 1);
  return p;
}

// The normal follows the order of the points, so passing a contour backwards turns the face
// around. The end faces of lathes and lofts depend on this.
Point3 PlaneNormal(const std::vector<Point3>& points) {
  Plane plane;
  ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
  return {plane.a, plane.b, plane.c};
}

// The component of `n` perpendicular to `edge`, normalized.
Point3 PerpendicularTo(const Point3& n, Point3 edge) {
  edge.Normalize();
  // Removes the part of the normal that runs along the edge. For a normal of (0.6, 0.8, 0) and an
  // edge along x, (0, 0.8, 0) is left, which normalizes to (0, 1, 0).
  Point3 out = n - edge * Dot(n, edge);
  out.Normalize();
  return out;
}

// Used for back faces: callers pass the negated corners in reverse order, so that normal and
// winding turn together.
MeshVertex Negated(MeshVertex v) {
  v.normal = -v.normal;
  return v;
}

}  // namespace

// Raises the outline by the height, narrows it about the centre of its bounding box, and joins
// bottom and top with one wall per edge. A nonzero edge flag at i leaves out the wall from point i
// to the next. Caps need a closed outline; without them each wall also gets a back face, since the
// inside can be seen.
void MeshBuilder::AddExtrusion(const std::vector<Point3>& outline, bool closed, float height,
                               float taper, bool caps, float uvScale, float smoothingAngle,
                               const uint8_t* edgeFlags) {
  const size_t count = outline.size();
  if (count < 2 || !(height > 0.0f)) return;
  const float h = height;
  const float t = taper;
  const float s = uvScale;
  // A negative taper widens the top; walls and top then follow the same matrix.
  const bool tapered = t != 0.0f;
  Box3 box;
  BoundBox::AddPoints(box, outline.data(), static_cast<int>(count));
  const Point3 centre = (box.Min() + box.Max()) * 0.5f;
  const float cosSmooth = std::cos(smoothingAngle);

  Matrix taperMatrix;
  taperMatrix.Translate(-centre);
  // Scales x and z only, so the height is unaffected: a taper of 0.25 narrows a top 10 wide to
  // 7.5. The test skips tapers too small to change 1 in float arithmetic.
  if (1.0f - t != 1.0f) taperMatrix.ScaleXYZ(1.0f - t, 1.0f, 1.0f - t);
  if (!(centre == Point3{})) taperMatrix.Translate(centre);
  auto top = [&](const Point3& p) {
    const Point3 raised{p.x, p.y + h, p.z};
    return tapered ? Transformed(taperMatrix, raised) : raised;
  };
  auto flagged = [edgeFlags](size_t i) { return edgeFlags && edgeFlags[i] != 0; };

  // One face normal per point: that of the edge leaving it.
  std::vector<Point3> faceNormals(count);
  for (size_t i = 0; i < count; ++i) {
    if (!closed && i + 1 == count) {
      // The last point of an open outline has no edge leaving it. Repeating the previous normal
      // makes the final wall blend with itself, which leaves its end normal unchanged.
      faceNormals[i] = faceNormals[i - 1];
      break;
    }
    // The normal stays zero here. If smoothing adds it to a neighbour's normal, that neighbour
    // simply keeps its own.
    if (flagged(i)) continue;
    const Point3& a = outline[i];
    const Point3& b = outline[(i + 1) % count];
    // Uses the diagonal to the tapered top corner, so the normal leans with the wall.
    faceNormals[i] = Cross(top(b) - a, a - b);
    faceNormals[i].Normalize();
  }

  const bool capped = closed && caps;
  const size_t edges = closed ? count : count - 1;
  float u0 = 0.0f;
  for (size_t i = 0; i < edges; ++i) {
    // A skipped edge does not advance the running length, so the next wall's texture continues
    // where the last drawn wall ended.
    if (flagged(i)) continue;
    const size_t next = (i + 1) % count;
    const Point3& a = outline[i];
    const Point3& b = outline[next];
    const Point3 aTop = top(a);
    const Point3 bTop = top(b);
    const Point3& n = faceNormals[i];
    Point3 na = n;
    Point3 nb = n;
    if (cosSmooth < 0.99999f) {
      const Point3& before = faceNormals[i == 0 ? (closed ? count - 1 : 0) : i - 1];
      const Point3& after = faceNormals[next];
      // Blends only where the normals differ by less than the smoothing angle. Both walls at a
      // corner form the same sum there, so their shading meets. At a square corner the dot product
      // is 0, below the 0.707 of a 45 degree limit, and the edge stays hard.
      if (Dot(before, n) > cosSmooth) {
        na = n + before;
        na.Normalize();
      }
      if (Dot(after, n) > cosSmooth) {
        nb = n + after;
        nb.Normalize();
      }
    }
    const float u1 = u0 + SpanLength(b - a);
    MeshVertex va{a, na}, vb{b, nb}, vbTop{bTop, nb}, vaTop{aTop, na};
    if (!tapered) {
      // Straight walls take u from the running length, negated: edges of 3 and 4 cover 0 to -3 and
      // then -3 to -7, times the scale.
      va.u = vaTop.u = -s * u0;
      vb.u = vbTop.u = -s * u1;
      vaTop.v = vbTop.v = s * h;
    } else {
      Matrix map;
      // The top corners of a tapered wall are shifted sideways, so the running length alone cannot
      // give their u. The corners are projected onto the wall instead, moved on by the length so
      // far and then mirrored to run in the negative direction like the straight walls.
      map.SetOrthoViewAlong(a, b, -n, s);
      if (s * u0 != 0.0f) map.TranslateXYZ(s * u0, 0.0f, 0.0f);
      Matrix flipU;
      flipU.ScaleXYZ(-1.0f, 1.0f, 1.0f);
      map.Multiply(flipU);
      for (MeshVertex* v : {&va, &vb, &vbTop, &vaTop}) ApplyUvMap(map, *v);
    }
    AddQuad(va, vb, vbTop, vaTop);
    if (!capped) AddQuad(Negated(vaTop), Negated(vbTop), Negated(vb), Negated(va));
    u0 = u1;
  }

  if (!capped) return;
  Matrix capMap;
  capMap.SetOrthoViewAlong(centre, centre + Point3{1, 0, 0}, {0, 1, 0}, s);
  // Reversed because this face looks down while the lid looks up.
  const std::vector<Point3> bottom(outline.rbegin(), outline.rend());
  AddTessellatedPolygon(&bottom, 1, {0, -1, 0}, capMap);
  // At a taper of 1 the top shrinks to a single point and has no area to cover.
  if (t < 1.0f) {
    std::vector<Point3> lid(count);
    for (size_t i = 0; i < count; ++i) {
      lid[i] = Transformed(taperMatrix, outline[i]);
      lid[i].y += h;
    }
    AddTessellatedPolygon(&lid, 1, {0, 1, 0}, capMap);
  }
}

// Works in a frame turned by the axis angle, in which the axis runs along z. The outline points
// fix the bounding box and the axis, while the curves supply the turned surface. The sign of the
// sweep picks the side of the box on which the axis lies.
void MeshBuilder::AddLathe(const std::vector<Point3>& outlinePoints,
                           const std::vector<std::vector<Point3>>& curves, bool closed, int sides,
                           float sweep, float axisOffset, float axisAngle, bool caps, float uvScale,
                           bool smooth, std::vector<Point3>* axisOut) {
  const int n = std::max(3, sides);
  const float s = uvScale;
  const bool fullTurn = std::fabs(std::fabs(sweep) - 2.0f * kPiF) < 1e-5f;
  Matrix toFrame;
  toFrame.RotateY(-axisAngle);
  Matrix fromFrame = toFrame;
  fromFrame.Invert();
  // A closed curve has open ends only when turned part way, and more than one curve forces them
  // shut even without the caps flag. An open curve is closed by discs, which requires a full turn.
  const bool capped = closed ? !fullTurn && (caps || curves.size() > 1) : caps && fullTurn;

  std::vector<Point3> q = outlinePoints;
  toFrame.TransformPoints(q.data(), static_cast<int>(q.size()));
  Box3 box;
  BoundBox::AddPoints(box, q.data(), static_cast<int>(q.size()));
  // With no outline points there is no box to derive an axis from, so the axis output is left
  // untouched as well.
  if (box.IsEmpty()) return;
  const float zMid = (box.minZ + box.maxZ) * 0.5f;
  // For a box from x = 2 to 6 and an offset of 1, the axis lies at 1 for a positive sweep and at 7
  // for a negative one.
  const float axisX = sweep >= 0.0f ? box.minX - axisOffset : box.maxX + axisOffset;
  const Point3 pivot{axisX, box.minY, zMid};
  if (axisOut) {
    // The reported axis extends 18 units beyond the box at each end.
    const float half = ((box.maxZ - box.minZ) + 36.0f) * 0.5f;
    *axisOut = {{axisX, box.minY, zMid - half}, {axisX, box.minY, zMid + half}};
    fromFrame.TransformPoints(axisOut->data(), 2);
  }
  // Places a point of the turning frame at `angle` about the axis.
  auto ringMatrix = [&](float angle) {
    Matrix ring;
    if (!(pivot == Point3{})) ring.Translate(-pivot);
    ring.RotateZ(angle);
    ring.Multiply(fromFrame);
    return ring;
  };

  const float step = sweep / static_cast<float>(n);
  // The arc length of one step at the far side of the box from the axis. A width of 4, an offset
  // of 1 and a twelfth of a full turn give about 2.62 before scaling.
  const float uAdvance = ((box.maxX - box.minX) + axisOffset) * step * s;
  std::vector<std::vector<MeshVertex>> rings(n + 1);
  for (size_t c = 0; c < curves.size(); ++c) {
    std::vector<Point3> curve = curves[c];
    if (curve.size() < 2) continue;
    // A negative sweep also moves the axis to the curve's other side, so the surface would face
    // the opposite way relative to the axis. Reversing an open curve restores its facing.
    if (sweep < 0.0f && !closed) std::reverse(curve.begin(), curve.end());
    toFrame.TransformPoints(curve.data(), static_cast<int>(curve.size()));
    std::vector<Point3> normals;
    ComputePolylineNormalsXZ(curve, nullptr, normals, nullptr, closed);
    // Added only after the normals were computed, so the repeated point does not disturb them. The
    // wall loop can then cover the closing edge without wrapping.
    if (closed) {
      curve.push_back(curve.front());
      normals.push_back(normals.front());
    }
    for (int j = 0; j <= n; ++j) {
      // Angle 0 is used again for the last ring of a full turn, so it meets the first ring exactly
      // rather than within rounding. Its u still differs, which keeps the texture from running
      // backwards at the seam.
      const Matrix ring = ringMatrix(fullTurn && j == n ? 0.0f : static_cast<float>(j) * step);
      std::vector<MeshVertex>& vertices = rings[j];
      vertices.resize(curve.size());
      float along = 0.0f;
      for (size_t i = 0; i < curve.size(); ++i) {
        MeshVertex& v = vertices[i];
        v.position = Transformed(ring, curve[i]);
        v.normal = normals[i];
        ring.TransformNormal(v.normal, false);
        if (i > 0) along += SpanLength(v.position - vertices[i - 1].position);
        v.u = static_cast<float>(j) * uAdvance;
        v.v = s * along;
      }
    }
    // Back faces are for surfaces whose inside stays visible. A closed curve turned full circle
    // seals itself, and capped shapes are sealed by their ends.
    const bool backFaces = c == 0 && !capped && (!closed || !fullTurn);
    for (int j = 0; j < n; ++j) {
      for (size_t i = 0; i + 1 < curve.size(); ++i) {
        MeshVertex a = rings[j][i + 1], b = rings[j + 1][i + 1];
        MeshVertex cc = rings[j + 1][i], d = rings[j][i];
        if (!smooth) {
          Point3 flat = Cross(d.position - b.position, b.position - cc.position);
          flat.Normalize();
          a.normal = b.normal = cc.normal = d.normal = flat;
        }
        AddQuad(a, b, cc, d);
        if (backFaces) AddQuad(Negated(d), Negated(cc), Negated(b), Negated(a));
      }
    }
  }
  if (!capped) return;

  Matrix base;
  if (!closed) {
    // Discs closing the ends of an open curve turned full circle.
    base.SetOrthoViewAlong({}, {1, 0, 0}, {0, 0, -1}, s);
    Matrix map = toFrame;
    map.Multiply(base);
    std::vector<Point3> first, last;
    for (int j = 0; j <= n; ++j) {
      if (rings[j].empty()) continue;
      first.push_back(rings[j].front().position);
      // Collected in the opposite turning order from the first disc, so that the two discs face
      // away from each other.
      last.push_back(rings[n - j].back().position);
    }
    for (const std::vector<Point3>* disc : {&first, &last}) {
      const Point3 normal = disc->empty() ? Point3{0, 1, 0} : PlaneNormal(*disc);
      AddTessellatedPolygon(disc, 1, normal, map);
    }
    return;
  }
  // End faces of a closed curve turned part way, mapped in the outline's own plan.
  base.SetOrthoViewAlong({}, {1, 0, 0}, {0, 1, 0}, s);
  auto endFace = [&](std::vector<Point3> face, float angle) {
    const Matrix ring = ringMatrix(angle);
    ring.TransformPoints(face.data(), static_cast<int>(face.size()));
    // Undoes the rotations in reverse order: first the return to the caller's frame, then the
    // sweep angle. The texture therefore does not turn with the end face.
    Matrix map = toFrame;
    if (angle != 0.0f) map.RotateZ(-angle);
    map.Multiply(base);
    AddTessellatedPolygon(&face, 1, PlaneNormal(face), map);
  };
  // The start face takes the outline backwards so that the two ends face opposite ways.
  endFace(std::vector<Point3>(q.rbegin(), q.rend()), 0.0f);
  endFace(q, sweep);
}

// Places a copy of the profile at each path point, scaled and oriented by the sweep frames, and
// joins neighbouring copies with quads. The caps come from separate contours, so they can contain
// holes that the wall profile does not describe. They need a closed profile, an open path and a
// first contour of at least three points.
void MeshBuilder::AddLoft(const std::vector<std::vector<Point3>>& capContours,
                          const std::vector<Point3>& profile,
                          const std::vector<uint8_t>& profileSharp, bool profileClosed,
                          const std::vector<Point3>& path, const std::vector<uint8_t>& pathSharp,
                          bool pathClosed, const std::vector<float>& pathScales, bool caps,
                          float uvScale, bool doubleSided) {
  if (path.size() < 2 || profile.size() < 2) return;
  const float s = uvScale;
  const bool capped = caps && profileClosed && !pathClosed;
  // Copied because the sweep builder gets pointers through which it can change them, while the
  // caller's lists are const. From here on both are indexed by the sweep's points, not by the
  // original path.
  std::vector<uint8_t> sharp = pathSharp;
  std::vector<float> scales = pathScales;
  detail::SweepPath sweep;
  if (!detail::BuildSweepPath(path, pathClosed, sweep, &sharp, &scales)) return;
  const std::vector<Point3>& p = sweep.points;
  const std::vector<Point3>& d = sweep.directions;
  const size_t n = p.size();
  std::vector<Matrix> rings(n);
  for (size_t k = 0; k < n; ++k) {
    const float scale = k < scales.size() ? scales[k] : 1.0f;
    // Scaling comes before placement, so the profile grows about its own origin and its place on
    // the path is not scaled. Points without an entry use a scale of 1.
    rings[k].ScaleXYZ(scale, scale, scale);
    rings[k].Multiply(sweep.rings[k]);
  }

  // Profile records; a missing edge at an open end counts as zero.
  const size_t count = profile.size();
  auto isSharp = [](const std::vector<uint8_t>& flags, size_t i) {
    return i < flags.size() && flags[i] != 0;
  };
  std::vector<MeshVertex> records(count);
  float length = 0.0f;
  for (size_t j = 0; j < count; ++j) {
    const bool hasBefore = profileClosed || j > 0;
    const bool hasAfter = profileClosed || j + 1 < count;
    Point3 before = hasBefore ? profile[j] - profile[(j + count - 1) % count] : Point3{};
    Point3 after = hasAfter ? profile[(j + 1) % count] - profile[j] : Point3{};
    before.Normalize();
    after.Normalize();
    // Drops the arriving edge, leaving this record with the normal of the edge that starts here.
    // The wall loop spreads that normal across the whole side.
    if (isSharp(profileSharp, j)) before = {};
    Point3 normal{-(before.y + after.y), before.x + after.x, before.z + after.z};
    normal.Normalize();
    if (j > 0) length += SpanLength(profile[j] - profile[j - 1]);
    records[j] = {profile[j], normal, s * length, 0.0f};
  }
  if (profileClosed) {
    // Same position as the first record but with u at the full perimeter: a square with sides of 2
    // has u values 0, 2, 4, 6 and finally 8, times the scale.
    records.push_back(records.front());
    records.back().u = s * (length + SpanLength(profile.front() - profile.back()));
  }

  const size_t ringCount = pathClosed ? n + 1 : n;
  std::vector<std::vector<MeshVertex>> placed(ringCount);
  for (size_t k = 0; k < ringCount; ++k) {
    placed[k] = records;
    for (MeshVertex& v : placed[k]) {
      rings[k % n].TransformPoints(&v.position, 1);
      rings[k % n].TransformNormal(v.normal, true);
    }
  }
  float pathLength = 0.0f;
  for (size_t l = 0; l + 1 < ringCount; ++l) {
    // v runs along the segment and follows the mitre at both of its ends.
    auto alongPath = [&](MeshVertex v) {
      // Measured from the segment's start point along its direction. A mitred corner lying 0.5
      // behind that point, after 5 units of path, gets 4.5 rather than 5, so the texture is not
      // skewed.
      v.v = s * (pathLength + Dot(v.position - p[l], d[l]));
      return v;
    };
    const bool flatAlong = isSharp(sharp, l);
    for (size_t j = 0; j + 1 < records.size(); ++j) {
      MeshVertex a = alongPath(placed[l][j]);
      MeshVertex b = alongPath(placed[l + 1][j]);
      MeshVertex c = alongPath(placed[l + 1][j + 1]);
      MeshVertex dd = alongPath(placed[l][j + 1]);
      // Makes the near normals perpendicular to the lengthwise edges and repeats them at the far
      // ring, so the shading does not bend along this segment.
      if (flatAlong) {
        a.normal = PerpendicularTo(a.normal, b.position - a.position);
        dd.normal = PerpendicularTo(dd.normal, c.position - dd.position);
        b.normal = a.normal;
        c.normal = dd.normal;
      }
      // Runs after the lengthwise step so the two can combine: with both flags set, all four
      // corners end up with the normal of the first.
      if (isSharp(profileSharp, j)) {
        dd.normal = a.normal;
        c.normal = b.normal;
      }
      AddQuad(a, b, c, dd);
      if (doubleSided) AddQuad(Negated(dd), Negated(c), Negated(b), Negated(a));
    }
    // The modulo measures the closing segment of a closed path back to its first point.
    pathLength += SpanLength(p[(l + 1) % n] - p[l]);
  }

  if (!capped || capContours.empty() || capContours.front().size() < 3) return;
  Matrix base;
  base.SetOrthoViewAlong({}, {1, 0, 0}, {0, 0, -1}, s);
  // The far end faces the other way: every contour runs backwards there, holes included, so
  // the non-zero rule still leaves them open.
  auto cap = [&](bool reversed, const Matrix& ring, size_t k) {
    std::vector<std::vector<Point3>> contours = capContours;
    for (std::vector<Point3>& contour : contours) {
      if (reversed) std::reverse(contour.begin(), contour.end());
      ring.TransformPoints(contour.data(), static_cast<int>(contour.size()));
    }
    Matrix map;
    map.SetLookAt(p[k], p[k] + d[k], {0, 1, 0});
    map.Multiply(base);
    AddTessellatedPolygon(contours.data(), static_cast<int>(contours.size()),
                          PlaneNormal(contours.front()), map);
  };
  cap(false, rings.front(), 0);
  cap(true, rings.back(), n - 1);
}

}  // namespace caldrix
