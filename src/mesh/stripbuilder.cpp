#include "mesh/stripbuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/math/angles.h"
#include "foundation/math/lines.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylineoffset.h"
#include "foundation/polylines/reversepoints.h"
#include "mesh/bsp2dclipoutline.h"
#include "mesh/meshbuilder.h"
#include "persist/datapaths.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// Outline points nearer than this to a neighbour or to the chord between them are dropped.
constexpr float kSimplifyDistance = 0.005f;
// Joints whose points differ more than this in height are left as plain mitres; trims and
// butt moves are accepted only when the two lines meet within it.
constexpr float kJointTolerance = 0.01f;
// The offset edge: mitres longer than this many widths are cut, and only hairpins (turning by
// more than 160 degrees) are rounded.
constexpr double kOffsetMaxMiter = 32.0;
constexpr float kOffsetRoundDot = -0.9396926f;

// The horizontal perpendicular the frames face along: (x, z) turned a quarter.
Point3 Rot(const Point3& v) { return {-v.z, v.y, v.x}; }

Point3 Unit(Point3 v) {
  v.Normalize();
  return v;
}

float Length(const Point3& v) { return std::sqrt(Dot(v, v)); }
float GroundLength(const Point3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

Point3 Transformed(const Matrix& m, Point3 p) {
  m.TransformPoints(&p, 1);
  return p;
}

// Long paver textures whose v runs across the strip.
bool IsAcrossProfileTexture(const MaterialColorTexture& texture) {
  if (!texture.present) return false;
  if (texture.aspect > 3.9f) return true;
  const std::string title = GetFileTitle(texture.path);
  for (const char* name : {"Paver222", "Paver223", "Paver224", "Paver225"}) {
    if (platform::EqualsNoCase(title, name)) return true;
  }
  return false;
}

// Where the line a0-a1 meets the segment b0-b1: the point on a0-a1 when the two lines come
// within the joint tolerance of each other in the ground plane inside both.
bool Meet(const Point3& a0, const Point3& a1, const Point3& b0, const Point3& b1, Point3& out) {
  Point3 onA, onB;
  float s = 0.0f, t = 0.0f;
  if (!ClosestPointsOfLines(a0, a1, b0, b1, onA, onB, &s, &t, false)) return false;
  if (GroundLength(onA - onB) >= kJointTolerance) return false;
  if (s < 0.0f || s > 1.0f || t < 0.0f || t > 1.0f) return false;
  out = onA;
  return true;
}

}  // namespace

// One segment's build: its points, its neighbours and how its ends are joined.
struct StripBuilder::Segment {
  int i0 = 0;
  int i1 = 0;
  int prev = -1;  // the point before i0, -1 at the start of an open outline
  int next = -1;  // the point after i1, -1 at the end of an open outline
  bool startFree = false;
  bool endFree = false;
  Point3 dir;  // the mean direction of the outline and the offset edge
};

StripBuilder::StripBuilder() {
  if (const MeshMaterialServices* services = GetMeshMaterialServices()) {
    material = services->CreateDefault();
    sideMaterial = services->CreateDefault();
    roughMaterial = services->CreateDefault();
  }
}

void StripBuilder::Build(MeshList& out, const MaterialRef& stripMaterial,
                         const std::vector<Point3>& source, const std::vector<uint8_t>& enabled,
                         const std::vector<uint8_t>& corners, const StripOptions& options) {
  clipOutlines = options.clipOutlines;
  material = stripMaterial;
  sideMaterial = stripMaterial;
  closed = options.closed;
  width = options.width;
  vOffset = options.vOffset;
  overhang = options.overhang;
  kind = options.kind;
  side = options.side;
  cornerNudge = 0.08f;
  twoSided = options.twoSided;
  trimJoints = options.trimJoints;
  trimOutline = options.trimOutline;
  extendStart = options.extendStart;
  extendEnd = options.extendEnd;

  const int kindValue = static_cast<int>(kind);
  if (source.size() < 2 || !(width >= 0.01f) || kindValue < 0 || kindValue > 4) return;
  if (options.offsetOutline && options.offsetOutline->size() != source.size()) return;

  EdgeProfileIndex index = EdgeProfileIndex::kNone;
  switch (kind) {
    case StripKind::kNone:
      break;
    case StripKind::kFlat:
      index = twoSided ? EdgeProfileIndex::kFlatTwoSided : EdgeProfileIndex::kFlat;
      break;
    case StripKind::kBullnose:
    case StripKind::kSeamless:
      index = twoSided ? EdgeProfileIndex::kBullnoseTwoSided : EdgeProfileIndex::kBullnose;
      break;
    case StripKind::kRoughCut:
      index = twoSided ? EdgeProfileIndex::kRoughCutTwoSided : EdgeProfileIndex::kRoughCut;
      break;
  }
  if (options.roundOver) index = EdgeProfileIndex::kRoundOver;
  if (options.height < 0.01f) index = EdgeProfileIndex::kLevel;
  BuildEdgeProfile(index, profile, width, options.noLift ? options.height : options.height + 0.1f,
                   overhang);

  colorTexture_ = GetMaterialColorTexture(material.get());
  alongProfileV = IsAcrossProfileTexture(colorTexture_);
  vScale = 1.0f;
  if (alongProfileV && profile.totalLength > 0.01f && colorTexture_.sizeX > 0.0f) {
    vScale = (kBuilderTextureRepeat / profile.totalLength) /
             (colorTexture_.sizeX / std::max(colorTexture_.sizeY, 1.0f));
  }

  float yOffset = options.yOffset;
  if (!options.noLift) yOffset += 0.1f;
  if (yOffset != 0.0f) {
    for (MeshVertex& p : profile.points) p.position.y += yOffset;
  }

  uvMatrix = Matrix::Identity;
  uvMatrix.RotateX(-kHalfPiF);
  uvMatrix.ScaleXYZ(1.0f / kBuilderTextureRepeat, 1.0f / kBuilderTextureRepeat, 1.0f);

  roughMaterial = sideMaterial;
  if (kind == StripKind::kRoughCut) roughMaterial = MakeRoughCutMaterial(sideMaterial);

  if (options.offsetOutline) {
    const size_t n = source.size();
    outline = source;
    segmentEnabled = enabled;
    segmentEnabled.resize(n, 0);
    cornerTypes = corners;
    cornerTypes.resize(n, 0);
    offsetEdge = *options.offsetOutline;
    trimmedOffsetEdge = offsetEdge;
    trimMarks.assign(n, 0);
  } else {
    PrepareOutline(source, enabled, corners);
  }

  if (kind != StripKind::kNone) BuildSegments(out);
}

void StripBuilder::PrepareOutline(const std::vector<Point3>& source,
                                  const std::vector<uint8_t>& enabled,
                                  const std::vector<uint8_t>& corners) {
  const size_t given = source.size();
  outline = source;
  // The flag lists follow the outline point for point; missing entries count as 0.
  segmentEnabled = enabled;
  segmentEnabled.resize(given, 0);
  cornerTypes = corners;
  cornerTypes.resize(given, 0);

  // Points where a strip starts or stops survive the simplification, as do corners.
  std::vector<uint8_t> keep = cornerTypes;
  for (size_t i = 0; i < given; ++i) {
    const size_t next = i + 1 < given ? i + 1 : 0;
    if (segmentEnabled[i] != segmentEnabled[next]) keep[i] = keep[next] = 1;
  }
  std::vector<int32_t> removed;
  SimplifyPolyline(outline, closed, &removed, kSimplifyDistance, 9999999.0f, &keep);
  for (int32_t index : removed) {
    segmentEnabled.erase(segmentEnabled.begin() + index);
    cornerTypes.erase(cornerTypes.begin() + index);
  }

  std::vector<int32_t> inserted;
  PolylineOffset offsetter(kOffsetMaxMiter);
  offsetter.Compute(outline, side * width, closed);
  offsetter.GetResult(outline, offsetEdge, cornerTypes, removed, inserted, true, kOffsetRoundDot,
                      kOffsetRoundDot);
  for (int32_t index : removed) {
    if (index >= 0 && index < static_cast<int32_t>(segmentEnabled.size())) {
      segmentEnabled.erase(segmentEnabled.begin() + index);
    }
  }
  for (int32_t p : inserted) {
    if (p < 0 || p > static_cast<int32_t>(segmentEnabled.size()) || segmentEnabled.empty()) {
      continue;
    }
    const uint8_t value = p > 0 ? segmentEnabled[p - 1] : segmentEnabled.back();
    segmentEnabled.insert(segmentEnabled.begin() + p, value);
  }
  const int n = Count();
  segmentEnabled.resize(n, 0);
  cornerTypes.resize(n, 0);

  // The ends of an open strip stand square to the end segments as the caller gave them.
  if (!closed && n >= 2) {
    auto squareOffset = [this](const Point3& from, const Point3& to) {
      const Point3 d = to - from;
      return Unit(Point3{-d.z, 0.0f, d.x}) * (side * width);
    };
    offsetEdge[0] = source[0] + squareOffset(source[0], source[1]);
    offsetEdge[n - 1] = source[given - 1] + squareOffset(source[given - 2], source[given - 1]);
  }

  // Turned round, the strip lies left of the outline again, and each flag moves to the point
  // its segment now starts from.
  if (side < 0.0f && n >= 2) {
    ReversePoints(outline);
    ReversePoints(offsetEdge);
    std::reverse(segmentEnabled.begin(), segmentEnabled.begin() + n);
    std::rotate(segmentEnabled.begin(), segmentEnabled.begin() + 1, segmentEnabled.begin() + n);
    std::reverse(cornerTypes.begin(), cornerTypes.end());
  }

  trimmedOffsetEdge = offsetEdge;
  trimMarks.assign(n, 0);
}

void StripBuilder::BuildSegments(MeshList& out) {
  const int n = Count();
  if (n < 2) return;
  MeshBuilder main(true);
  MeshBuilder rough(true);
  float u = 0.0f;
  const int last = closed ? n - 1 : n - 2;
  for (int s = 0; s <= last; ++s) {
    if (!Enabled(s)) continue;
    const int prev = s > 0 ? s - 1 : n - 1;
    const int end = s + 1 < n ? s + 1 : 0;
    const bool startFree = !(Enabled(prev) && (closed || s > 0));
    const bool endFree = !(Enabled(end) && (closed || end != n - 1));
    u = BuildSegment(s, end, main, rough, u, startFree, endFree);
  }
  const Bsp2DClipOutlines clips(clipOutlines);
  if (main.indices.size() >= 3) main.BuildMeshes(out, material, clips.List(), nullptr);
  if (rough.indices.size() >= 3) rough.BuildMeshes(out, roughMaterial, clips.List(), nullptr);
}

float StripBuilder::BuildSegment(int i0, int i1, MeshBuilder& main, MeshBuilder& rough, float u,
                                 bool startFree, bool endFree) {
  const int n = Count();
  std::vector<Point3>& o = outline;
  std::vector<Point3>& f = offsetEdge;
  const Point3 saved[4] = {o[i0], o[i1], f[i0], f[i1]};
  Segment s;
  s.i0 = i0;
  s.i1 = i1;
  s.prev = i0 > 0 ? i0 - 1 : (closed ? n - 1 : -1);
  s.next = i1 < n - 1 ? i1 + 1 : (closed ? 0 : -1);
  s.startFree = startFree;
  s.endFree = endFree;
  const float cornerSize = profile.cornerSize;
  const float inset = profile.endInset;

  // Free ends of an open outline grow by the overhang beyond the corner size, or are pulled
  // back by the corner size when the segment is long enough to lose it.
  auto extend = [&](int moving, int other, bool grow) {
    const float e = grow ? std::max(overhang - cornerSize, 0.0f) : -cornerSize;
    Point3 d = o[moving] - o[other];
    const float length = d.Normalize();
    if (e > 0.0f || length > 0.01f - e) {
      o[moving] = o[moving] + d * e;
      f[moving] = f[moving] + d * e;
    }
  };
  if (s.startFree && !closed && i0 == 0) extend(0, i1, extendStart);
  if (s.endFree && !closed && i1 == n - 1) extend(i1, i0, extendEnd);

  if (trimJoints) {
    if (s.startFree && s.prev >= 0) TrimJoint(s, true);
    if (s.endFree && s.next >= 0) TrimJoint(s, false);
  }

  bool startButt = false;
  bool endButt = false;
  bool through = false;
  if (cornerTypes[i0] >= kStripButtA && !s.startFree && s.prev >= 0) {
    startButt = ButtJoint(s, true, through);
  }
  if (startButt) u = 0.0f;
  if (cornerTypes[i1] >= kStripButtA && !s.endFree && s.next >= 0) {
    endButt = ButtJoint(s, false, through);
  }

  // Frames: x from the offset edge toward the outline, y up, z along the strip.
  const Point3 up{0.0f, 1.0f, 0.0f};
  Matrix ms, me, ns, ne;
  ms.SetFrame(f[i0], f[i0] + Rot(o[i0] - f[i0]), up);
  me.SetFrame(f[i1], f[i1] + Rot(o[i1] - f[i1]), up);
  // At a seam the normals are the segment's own, so the shading breaks with the texture.
  const Point3 along = Unit(o[i1] - o[i0]);
  ns.SetFrame({}, cornerTypes[i0] == kStripMitre ? Rot(o[i0] - f[i0]) : along, up);
  ne.SetFrame({}, cornerTypes[i1] == kStripMitre ? Rot(o[i1] - f[i1]) : along, up);
  s.dir = Unit((f[i1] - f[i0]) + (o[i1] - o[i0]));
  if (s.startFree && inset > 0.0f) ms.Translate(s.dir * inset);
  if (s.endFree && inset > 0.0f) me.Translate(-s.dir * inset);
  const float ws = Length(f[i0] - o[i0]);
  const float we = Length(f[i1] - o[i1]);
  const float u0 = u;
  const float u1 = u0 + ((GroundLength(o[i1] - o[i0]) + GroundLength(f[i1] - f[i0])) / 2) /
                            kBuilderTextureRepeat;

  // With v across the profile a seam needs its own short piece, so that u can restart there
  // without stretching the texture over the whole segment.
  float result = 0.0f;
  const bool startSeam = cornerTypes[i0] != kStripMitre;
  const bool endSeam = cornerTypes[i1] != kStripMitre;
  if (endSeam && !endButt) {
    if (!s.endFree && alongProfileV) {
      Matrix back = me;
      back.Translate(-s.dir * cornerNudge);
      result =
          SweepSection(s, ms, ws, back, we, main, rough, ns, ne, u0, u1, true, s.startFree, false);
      SweepSection(s, back, we, me, we, main, rough, ne, ne, 0.0f, 0.0f, false, false, false);
    } else {
      result = SweepSection(s, ms, ws, me, we, main, rough, ns, ne, u0, u1, true, s.startFree,
                            s.endFree);
    }
  } else if (endSeam && endButt && s.endFree) {
    result =
        SweepSection(s, ms, ws, me, we, main, rough, ns, ne, u0, u1, true, s.startFree, s.endFree);
  } else if (startSeam && !startButt && !s.startFree && alongProfileV) {
    Matrix on = ms;
    on.Translate(s.dir * cornerNudge);
    SweepSection(s, ms, ws, on, ws, main, rough, ns, ns, 0.0f, 0.0f, false, false, false);
    result =
        SweepSection(s, on, ws, me, we, main, rough, ns, ne, 0.0f, u1 - u0, true, false, s.endFree);
  } else {
    result =
        SweepSection(s, ms, ws, me, we, main, rough, ns, ne, u0, u1, true, s.startFree, s.endFree);
  }

  o[i0] = saved[0];
  o[i1] = saved[1];
  f[i0] = saved[2];
  f[i1] = saved[3];
  return result;
}

namespace {

// The six points of a joint all lie within the tolerance of `height`.
bool IsLevel(std::initializer_list<Point3> points, float height) {
  for (const Point3& p : points) {
    if (std::fabs(p.y - height) > kJointTolerance) return false;
  }
  return true;
}

}  // namespace

// A free end at a joint whose neighbour has no strip: the end is trimmed to the neighbour's
// outline on the inside of the turn and squared off on the outside.
void StripBuilder::TrimJoint(Segment& s, bool atStart) {
  std::vector<Point3>& o = outline;
  std::vector<Point3>& f = offsetEdge;
  const int j = atStart ? s.i0 : s.i1;
  const int other = atStart ? s.i1 : s.i0;
  const int beyond = atStart ? s.prev : s.next;
  if (!IsLevel({o[s.i0], o[s.i1], o[beyond], f[s.i0], f[s.i1], f[beyond]}, o[s.i0].y)) return;
  Point3 d = o[other] - o[j];
  Point3 a = o[beyond] - o[j];
  if (d.Normalize() == 0.0f || a.Normalize() == 0.0f) return;
  const float length = 2.0f * width;
  const float c = d.x * a.z - d.z * a.x;
  // The perpendicular from the joint toward the offset edge.
  const Point3 across = atStart ? Point3{-d.z, d.y, d.x} : Point3{d.z, -d.y, -d.x};
  const bool onNeighbour = atStart ? c >= 0.0f : c < 0.0f;
  if (onNeighbour) {
    if (Meet(f[j], f[j] - d * length, o[j], o[beyond], f[j])) {
      trimmedOffsetEdge[j] = f[j];
      trimMarks[j] = 1;
    }
  } else if (!trimOutline) {
    if (Meet(o[j], o[j] + across * length, f[s.i0], f[s.i1], f[j])) {
      trimmedOffsetEdge[j] = f[j];
      trimMarks[j] = -1;
    }
  } else {
    Meet(o[j], o[j] - d * length, f[j], f[beyond], o[j]);
  }
}

// A joint where one strip runs through and the other stops against it. True when the end was
// moved; `through` tells whether this strip is the one that runs through.
bool StripBuilder::ButtJoint(Segment& s, bool atStart, bool& through) {
  std::vector<Point3>& o = outline;
  std::vector<Point3>& f = offsetEdge;
  const int j = atStart ? s.i0 : s.i1;
  const int other = atStart ? s.i1 : s.i0;
  const int beyond = atStart ? s.prev : s.next;
  through = false;
  if (!IsLevel({o[s.i0], o[s.i1], o[beyond], f[s.i0], f[s.i1], f[beyond]}, o[s.i0].y)) {
    return false;
  }
  Point3 d = o[other] - o[j];
  Point3 a = o[beyond] - o[j];
  if (d.Normalize() == 0.0f || a.Normalize() == 0.0f) return false;
  const float length = 2.0f * width;
  const int type = cornerTypes[j];
  // At the end the sense of the turn is measured the other way round, so the two corner
  // types pick opposite strips at the two ends of a joint.
  const bool convex = atStart ? d.x * a.z - d.z * a.x >= 0.0f : d.z * a.x - d.x * a.z >= 0.0f;
  const int stops = atStart ? kStripButtB : kStripButtA;
  const int runs = atStart ? kStripButtA : kStripButtB;
  bool moved = false;
  if (convex && type == stops) {
    moved = Meet(f[j], f[j] - a * length, o[s.i0], o[s.i1], o[j]);
  } else if (convex && type == runs) {
    moved = Meet(f[j], f[j] - d * length, o[j], o[beyond], f[j]);
    through = true;
  } else if (!convex && type == runs) {
    moved = Meet(o[j], o[j] - d * length, f[j], f[beyond], o[j]);
    through = true;
  } else if (!convex && type == stops) {
    moved = Meet(o[j], o[j] - a * length, f[s.i0], f[s.i1], f[j]);
  }
  if (!moved) {
    through = false;
    return false;
  }

  const float r = profile.cornerSize;
  const float b = overhang;
  const float inset = profile.endInset;
  const float tucked = r > b ? inset : r - b + inset;
  bool free = through;
  float e = 0.0f;
  if (!twoSided) {
    if (convex) {
      e = through ? std::max(b - r, 0.0f) : 0.0f;
    } else if (through) {
      free = false;  // the end is hidden inside the other strip: no cap
    } else {
      e = tucked;
    }
  } else {
    e = through ? std::max(b - r, 0.0f) + 0.025f : tucked;
  }
  // The sine of the joint angle for level joints: the shift along the segment that moves the
  // end by e across the other strip.
  const float k = atStart ? std::fabs(d.y * a.y - d.x * a.z + d.z * a.x)
                          : std::fabs(d.x * a.z - d.z * a.x - d.y * a.y);
  if (std::fabs(e) >= 1e-5f && k > 1e-5f) {
    const Point3 shift = d * (-e / k);
    o[j] = o[j] + shift;
    f[j] = f[j] + shift;
  }
  (atStart ? s.startFree : s.endFree) = free;
  return true;
}

float StripBuilder::SweepSection(const Segment& s, const Matrix& ms, float ws, const Matrix& me,
                                 float we, MeshBuilder& main, MeshBuilder& rough, const Matrix& ns,
                                 const Matrix& ne, float u0, float u1, bool worldU, bool startCap,
                                 bool endCap) {
  std::vector<MeshVertex> a = profile.points;
  std::vector<MeshVertex> b = profile.points;
  const size_t count = a.size();
  double run = 0.0;
  for (size_t k = 0; k < count; ++k) {
    if (k > 0) run += Length(a[k].position - a[k - 1].position);
    a[k].v = b[k].v = vOffset + static_cast<float>(run) / kBuilderTextureRepeat;
  }
  for (size_t k = 0; k < count; ++k) {
    a[k].position.x *= ws / width;
    b[k].position.x *= we / width;
    a[k].u = u0;
    b[k].u = u1;
  }

  float result = 0.0f;
  if (kind != StripKind::kSeamless) {
    const bool startSeam = cornerTypes[s.i0] != kStripMitre;
    const bool endSeam = cornerTypes[s.i1] != kStripMitre;
    // At a seam u is the distance along the strip from the outline's start point.
    if (startSeam && worldU) {
      const float origin = Dot(s.dir, outline[s.i0]);
      for (MeshVertex& p : a)
        p.u = (Dot(s.dir, Transformed(ms, p.position)) - origin) / kBuilderTextureRepeat;
    }
    if ((startSeam || endSeam) && worldU) {
      for (size_t k = 0; k < count; ++k) {
        const Point3 d = Transformed(me, b[k].position) - Transformed(ms, a[k].position);
        b[k].u = a[k].u + Length(d) / kBuilderTextureRepeat;
      }
    }
    double sum = 0.0;
    for (const MeshVertex& p : b) sum += p.u;
    result = count > 0 ? static_cast<float>(sum / count) : u1;
  }

  MeshBuilder& capBuilder = kind == StripKind::kRoughCut ? rough : main;
  if (startCap) BuildEndCap(s, a, ms, capBuilder, ns, true);
  if (endCap) BuildEndCap(s, b, me, capBuilder, ne, false);

  for (size_t k = 0; k < count; ++k) {
    ms.TransformPoints(&a[k].position, 1);
    me.TransformPoints(&b[k].position, 1);
    ns.TransformNormal(a[k].normal, true);
    ne.TransformNormal(b[k].normal, true);
    a[k].v *= vScale;
    b[k].v *= vScale;
  }

  for (size_t k = 0; k + 1 < count; ++k) {
    const Point3 step = a[k + 1].position - a[k].position;
    if (Dot(step, step) <= 0.0001f) continue;
    if (kind == StripKind::kSeamless) {
      main.AddQuad(a[k], b[k], b[k + 1], a[k + 1], uvMatrix);
      continue;
    }
    const int i = static_cast<int>(k);
    const bool roughFace = kind == StripKind::kRoughCut &&
                           ((profile.edgeStart <= i && i + 1 < profile.edgeEnd) ||
                            (profile.innerEdgeStart < i && i + 1 < profile.innerEdgeEnd));
    (roughFace ? rough : main).AddQuad(a[k], b[k], b[k + 1], a[k + 1]);
  }
  return result;
}

// Returns the shaped edge round the free end of the strip, mitred at 45 degrees, so that a
// bullnose or rounded edge continues across the end.
void StripBuilder::BuildEndCap(const Segment& s, const std::vector<MeshVertex>& section,
                               const Matrix& frame, MeshBuilder& builder, const Matrix& normalFrame,
                               bool start) {
  const int edgeStart = profile.edgeStart;
  const int edgeEnd = profile.edgeEnd;
  const int count = static_cast<int>(section.size());
  if (edgeStart < 0 || edgeEnd < edgeStart || edgeEnd >= count || profile.topStart < 0 ||
      profile.topStart >= count) {
    return;
  }
  const float sign = start ? 1.0f : -1.0f;
  const std::vector<Point3>& o = outline;
  const std::vector<Point3>& f = offsetEdge;

  std::vector<MeshVertex> c = section;
  for (MeshVertex& p : c) {
    frame.TransformPoints(&p.position, 1);
    normalFrame.TransformNormal(p.normal, true);
  }
  Point3 out = Unit((o[s.i0] - o[s.i1]) + (f[s.i0] - f[s.i1]));
  if (!start) out = -out;
  const Point3 t = start ? Unit(Rot(f[s.i0] - o[s.i0])) : Unit(Rot(o[s.i1] - f[s.i1]));
  const Point3 across = Unit(c[edgeStart].position - c[profile.topStart].position);
  if (alongProfileV) {
    // The middle of the texture, stepped four texels in, so the cap shows no seam.
    const uint32_t pixels = colorTexture_.pixelWidth;
    const float middle = pixels > 0 ? 0.5f - 4.0f / static_cast<float>(pixels) : 0.5f;
    for (MeshVertex& p : c) p.u = middle;
  }

  const int m = edgeEnd - edgeStart + 1;
  const int base = std::max(edgeStart - 2, 0);
  // A two-sided cap runs on round the inner edge, point for point backwards from its end.
  const bool innerRows = twoSided && profile.innerEdgeEnd - (m - 1) >= 0;
  std::vector<MeshVertex> rows[6];
  for (std::vector<MeshVertex>& row : rows) row.resize(m);
  float cumulative = 0.0f;
  for (int j = 0; j < m; ++j) {
    const int k = edgeStart + j;
    if (j > 0) cumulative += Length(c[k].position - c[k - 1].position) / kBuilderTextureRepeat;
    const Point3 r = section[k].position - section[edgeStart].position;
    const Point3 n = section[k].normal;
    const Point3 lift{0.0f, r.y, 0.0f};
    const Point3 turned = t * n.x + Point3{0.0f, n.y, 0.0f};

    rows[0][j] = c[k];
    MeshVertex& r1 = rows[1][j];
    r1.position = c[edgeStart].position + (across + out) * r.x + lift;
    r1.normal = c[k].normal;
    r1.u = c[k].u - sign * Length(c[k].position - r1.position) / kBuilderTextureRepeat;
    r1.v = c[k].v;
    MeshVertex& r2 = rows[2][j];
    const Point3 q = c[base].position + out * r.x + lift;
    r2.position = r1.position;
    r2.normal = Unit(turned);
    r2.u = c[k].u - sign * cumulative;
    r2.v = Length(r2.position - q) / kBuilderTextureRepeat + c[base].v;
    MeshVertex& r3 = rows[3][j];
    if (!innerRows) {
      r3 = {q, turned, r2.u, c[base].v};
    } else {
      r3.position = c[profile.innerEdgeEnd].position + (out - across) * r.x + lift;
      r3.normal = Unit(turned);
      r3.u = r2.u;
      r3.v = r2.v - Length(r3.position - r2.position) / kBuilderTextureRepeat;
      const int inner = profile.innerEdgeEnd - j;
      MeshVertex& r4 = rows[4][j];
      r4.position = r3.position;
      r4.normal = c[inner].normal;
      r4.u = c[inner].u - sign * Length(c[inner].position - r4.position) / kBuilderTextureRepeat;
      r4.v = c[inner].v;
      rows[5][j] = c[inner];
    }
  }
  if (vScale != 1.0f) {
    for (std::vector<MeshVertex>& row : rows) {
      for (MeshVertex& p : row) p.v *= vScale;
    }
  }

  const bool seamless = kind == StripKind::kSeamless;
  auto band = [&](const std::vector<MeshVertex>& first, const std::vector<MeshVertex>& second) {
    for (int j = 0; j + 1 < m; ++j) {
      const MeshVertex& a = first[j];
      const MeshVertex& b = first[j + 1];
      const MeshVertex& cc = second[j + 1];
      const MeshVertex& d = second[j];
      int longSides = 0;
      for (const Point3& side : {b.position - a.position, cc.position - b.position,
                                 d.position - cc.position, a.position - d.position}) {
        if (Dot(side, side) > 0.0001f) ++longSides;
      }
      if (longSides < 2) continue;
      if (seamless) {
        start ? builder.AddQuad(a, b, cc, d, uvMatrix) : builder.AddQuad(d, cc, b, a, uvMatrix);
      } else {
        start ? builder.AddQuad(a, b, cc, d) : builder.AddQuad(d, cc, b, a);
      }
    }
  };
  band(rows[0], rows[1]);
  band(rows[2], rows[3]);
  if (innerRows) {
    band(rows[4], rows[5]);
    return;
  }

  // A one-sided cap is closed on the inner side by the section of its edge.
  std::vector<MeshVertex> inner(m);
  for (int j = 0; j < m; ++j) {
    const int k = edgeStart + j;
    inner[j].position = rows[3][j].position;
    inner[j].normal = -across;
    inner[j].u =
        c[0].u - sign * (section[k].position.x - section[base].position.x) / kBuilderTextureRepeat;
    inner[j].v =
        (section[k].position.y - section[base].position.y) / kBuilderTextureRepeat + c[0].v;
  }
  if (!start) std::reverse(inner.begin(), inner.end());
  if (seamless) {
    builder.AddConvexPolygon(inner, uvMatrix);
  } else {
    builder.AddConvexPolygon(inner);
  }
}

void StripBuilder::GetSurfaceOutline(std::vector<Point3>& inner, std::vector<Point3>& edge,
                                     std::vector<uint8_t>& edgeFlags) const {
  if (kind == StripKind::kNone) {
    inner = outline;
    edge = outline;
    edgeFlags.resize(edge.size(), 0);
    return;
  }
  const int n = Count();
  if (n == 0) return;
  const std::vector<Point3>& o = outline;
  const std::vector<Point3>& f = offsetEdge;
  const std::vector<Point3>& t = trimmedOffsetEdge;
  bool previous = Enabled(n - 1);
  inner.push_back(previous ? t[n - 1] : o[n - 1]);
  for (int i = 0; i < n; ++i) {
    const bool current = Enabled(i);
    AddEdgePoint(i, previous, edge, edgeFlags);
    const bool untrimmed = Point3::IsNear(f[i], t[i], 1e-5f);
    if (current == previous) {
      if (i < n - 1) inner.push_back(current ? t[i] : o[i]);
    } else if (current) {
      if (untrimmed) {
        inner.push_back(o[i]);
        if (i < n - 1) inner.push_back(t[i]);
      } else if (trimMarks[i] == -1) {
        inner.insert(inner.end(), {o[i], t[i]});
      } else {
        inner.insert(inner.end(), {t[i], f[i]});
      }
    } else {
      if (untrimmed) {
        inner.push_back(f[i]);
        if (i < n - 1) inner.push_back(o[i]);
      } else if (trimMarks[i] == -1) {
        inner.insert(inner.end(), {t[i], o[i]});
      } else {
        inner.insert(inner.end(), {f[i], t[i]});
      }
    }
    previous = current;
  }
}

void StripBuilder::AddEdgePoint(int i, bool previous, std::vector<Point3>& edge,
                                std::vector<uint8_t>& edgeFlags) const {
  if (trimMarks[i] == 1) {
    if (previous) {
      edge.insert(edge.end(), {outline[i], trimmedOffsetEdge[i]});
      edgeFlags.insert(edgeFlags.end(), {1, 0});
    } else {
      edge.insert(edge.end(), {trimmedOffsetEdge[i], outline[i]});
      edgeFlags.insert(edgeFlags.end(), {1, 1});
    }
  } else {
    edge.push_back(outline[i]);
    edgeFlags.push_back(Enabled(i) ? 1 : 0);
  }
}

}  // namespace caldrix
